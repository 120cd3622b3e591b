/*
 * Converts visit messages to and from bytes and cleans the values a peer may send. A message is a
 * version byte, a type byte and then the fields of that type, with no padding. DecodePeerMessage
 * checks only the form: lengths, finite numbers and the walking flag. Style indices, colour range
 * and name text are left to SanitizeStyle, which needs the caller's list sizes, so a decoded style
 * must pass through it before use.
 */
#include "visit/peer_messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/net/peer_link.h"

namespace visit {

namespace {

// These numbers travel in the message, so renumbering one makes the two sides disagree unless the
// version changes too.
enum class Type : std::uint8_t { HostStyle = 1, GuestStyle = 2, Move = 3, Walk = 4 };

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // The low byte goes first whatever the machine's own order: 0x01020304 is sent as 04 03 02 01,
  // and Reader::U32 reverses this.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutFloat(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t v;
  // Copies the bit pattern, so the float arrives exactly; a pointer cast would break the aliasing
  // rules.
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}
void PutVec(std::vector<std::uint8_t>& out, glm::vec3 v) {
  for (int i = 0; i < 3; ++i) PutFloat(out, v[i]);
}

// Reads fields off the front of a message; any read past the end marks it short.
class Reader {
 public:
  // Holds a reference, so the bytes must outlive the reader.
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::uint8_t U8() {
    if (at_ + 1 > bytes_.size()) return Short();
    return bytes_[at_++];
  }
  std::uint32_t U32() {
    if (at_ + 4 > bytes_.size()) return Short();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[at_++]} << (8 * i);
    return v;
  }
  float Float() {
    const std::uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    // Only marks the number, so reading goes on and the decoder reports it at the end. A short
    // read yields 0, which is finite and does not set this mark.
    if (!std::isfinite(f)) bad_ = true;
    return f;
  }
  glm::vec3 Vec() {
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = Float();
    return v;
  }
  std::string Text() {
    const std::size_t n = U8();
    // The length is checked before copying: a length byte of 5 with 3 bytes left gives an empty
    // string and the short mark.
    if (at_ + n > bytes_.size()) return Short(), std::string();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return s;
  }
  bool shortRead() const { return short_; }
  bool badNumber() const { return bad_; }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::uint8_t Short() {
    short_ = true;
    // Jumping to the end makes every later read that needs a byte fail as well, so fields after a
    // gap are never read from the wrong place. It also makes done() true, so shortRead() has to be
    // tested first.
    at_ = bytes_.size();
    return 0;
  }
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
  bool short_ = false, bad_ = false;
};

// The length of the UTF-8 sequence starting at s[i], or 0 when it is not a
// valid one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t Utf8Length(std::string_view s, std::size_t i, std::uint32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  if (c < 0x80) return cp = c, 1;
  if ((c & 0xE0) == 0xC0)
    n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    n = 4, cp = c & 0x07;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Indexed by sequence length, the smallest code point that needs that many bytes. The bytes C0
  // 80 decode to 0, below the 0x80 for length 2, and are refused as overlong.
  static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

// Invisible characters that steer or join text (Unicode's format class):
// a name with them can read backwards, hide letters or look blank.
struct Range {
  std::uint32_t first, last;
};
constexpr Range kFormat[] = {
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};
// Spaces other than U+0020 (no-break, wide, thin, ideographic): shown as a plain space.
constexpr Range kSpaces[] = {{0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A},
                             {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};

template <std::size_t N>
bool In(const Range (&table)[N], std::uint32_t cp) {
  for (const Range& r : table)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

}  // namespace

// A style takes 23 bytes plus the name, a move 14 and a walk 3. The field order here must match
// the reads in DecodePeerMessage.
std::vector<std::uint8_t> EncodePeerMessage(const PeerMessage& message) {
  std::vector<std::uint8_t> out{kPeerMessageVersion};
  if (const auto* s = std::get_if<StyleMessage>(&message)) {
    out.push_back(static_cast<std::uint8_t>(s->host ? Type::HostStyle : Type::GuestStyle));
    // A negative index keeps its bits: -1 is sent as FF FF FF FF, is read back as -1 and becomes 0
    // in SanitizeStyle.
    PutU32(out, static_cast<std::uint32_t>(s->eyes));
    PutU32(out, static_cast<std::uint32_t>(s->hair));
    PutVec(out, s->skin);
    const std::string name = CleanBabyName(s->name);  // at most 24 bytes: fits the length byte
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
  } else if (const auto* m = std::get_if<MoveMessage>(&message)) {
    out.push_back(static_cast<std::uint8_t>(Type::Move));
    PutVec(out, m->destination);
  } else if (const auto* w = std::get_if<WalkMessage>(&message)) {
    out.push_back(static_cast<std::uint8_t>(Type::Walk));
    out.push_back(w->walk ? 1 : 0);
  }
  return out;
}

// `out` is written only on success, so after an error the caller's message is unchanged.
platform::Status DecodePeerMessage(const std::vector<std::uint8_t>& bytes, PeerMessage& out) {
  using platform::Status;
  if (bytes.size() > platform::kMaxPeerMessageBytes)
    return Status::Error("peer message of " + std::to_string(bytes.size()) + " bytes is over the cap");
  Reader r(bytes);
  const std::uint8_t version = r.U8();
  if (r.shortRead()) return Status::Error("empty peer message");
  if (version != kPeerMessageVersion)
    return Status::Error("peer message of version " + std::to_string(version) + ", this game reads version " +
                         std::to_string(kPeerMessageVersion));
  // The enum has a fixed underlying type, so casting any byte is defined, and unknown values reach
  // the default case.
  const auto type = static_cast<Type>(r.U8());
  PeerMessage message;
  switch (type) {
    case Type::HostStyle:
    case Type::GuestStyle: {
      StyleMessage s;
      s.host = type == Type::HostStyle;
      s.eyes = static_cast<std::int32_t>(r.U32());
      s.hair = static_cast<std::int32_t>(r.U32());
      s.skin = r.Vec();
      s.name = r.Text();
      message = std::move(s);
      break;
    }
    case Type::Move: message = MoveMessage{r.Vec()}; break;
    case Type::Walk: {
      const std::uint8_t walk = r.U8();
      // A missing flag byte reads as 0 and passes here; the short-read test below then refuses the
      // message.
      if (walk > 1) return Status::Error("peer walking flag is neither 0 nor 1");
      message = WalkMessage{walk == 1};
      break;
    }
    default: return Status::Error("peer message of unknown type " + std::to_string(static_cast<int>(type)));
  }
  if (r.shortRead()) return Status::Error("peer message cut short");
  if (!r.done()) return Status::Error("peer message with bytes past its end");
  if (r.badNumber()) return Status::Error("peer message with a number that is not finite");
  out = std::move(message);
  return Status::Ok();
}

std::string_view PeerMessageName(const PeerMessage& message) {
  if (const auto* s = std::get_if<StyleMessage>(&message))
    return s->host ? "SetNetworkHostBabyStyle" : "SetNetworkGuestBabyStyle";
  return std::holds_alternative<MoveMessage>(message) ? "Move" : "SetWalking";
}

void SanitizeStyle(StyleMessage& style, int eyeCount, int hairCount) {
  // An index outside the list becomes 0: with 5 eye styles, 5 and -1 both do. With a count of 0
  // the result is still 0, so an empty list needs its own check before indexing.
  if (style.eyes < 0 || style.eyes >= eyeCount) style.eyes = 0;
  if (style.hair < 0 || style.hair >= hairCount) style.hair = 0;
  for (int i = 0; i < 3; ++i)
    style.skin[i] = std::isfinite(style.skin[i]) ? std::clamp(style.skin[i], 0.0f, 1.0f) : 1.0f;
  style.name = CleanBabyName(style.name);
}

// Builds the name one character at a time, dropping invalid bytes, controls and format characters
// without counting them. Inner spaces count towards the limit and are kept, even several in a row.
std::string CleanBabyName(std::string_view name) {
  std::string out;
  int chars = 0;
  std::size_t trimmedSize = 0;  // `out` up to its last character that is not a space
  for (std::size_t i = 0; i < name.size() && chars < kMaxBabyNameChars;) {
    std::uint32_t cp = 0;
    const std::size_t n = Utf8Length(name, i, cp);
    if (n == 0) {
      // Skips one byte rather than a whole sequence, so a valid letter right after a broken lead
      // byte survives.
      ++i;  // a stray byte: dropped
      continue;
    }
    const std::string_view character = name.substr(i, n);
    i += n;
    if (IsControl(cp) || In(kFormat, cp)) continue;
    const bool space = cp == ' ' || In(kSpaces, cp);
    if (space && out.empty()) continue;  // leading spaces do not count
    out.append(space ? std::string_view(" ") : character);
    ++chars;
    if (!space) trimmedSize = out.size();
  }
  // Cuts trailing spaces: "Al  " has trimmedSize 2 and becomes "Al". A name of spaces alone stays
  // empty and gets the default.
  out.resize(trimmedSize);
  if (out.empty()) return std::string(kDefaultBabyName);
  return out;
}

}  // namespace visit
