/*
 * Builds the sounds from added tones and keeps each finished buffer under its name. A request
 * tries the cache first; on a miss the name is looked up in a constant table, whose row gives a
 * length, a peak and a function that adds tones into a silent buffer. The ends are then faded and
 * the result is scaled to the row's peak, so gains inside a recipe set the balance between its
 * layers, not the final loudness. Times are seconds from the start of the buffer, and nothing here
 * checks a recipe's times against the length in its row.
 */
#include "art/game_sounds.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace art {

namespace {

using platform::desktop::PcmBuffer;
using platform::desktop::SharedPcm;
using namespace platform::desktop::synth;

// A struck sound: up in `attack`, down to nothing over `decay`.
constexpr Adsr Hit(double attack, double decay) { return {attack, decay, 0.0f, 0.005}; }

// The sine falling from 1800 to 700 Hz is the body of the click, the 12 ms of noise above 2500 Hz
// its sharp front. Neither sets a start, so they begin together and are heard as one event.
void ButtonClick(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Sine, .length = 0.06, .startHz = 1800, .endHz = 700, .envelope = Hit(0.001, 0.05),
                      .gain = 0.6f});
  AddTone(out, rate, {.wave = Wave::Noise, .length = 0.012, .envelope = Hit(0.0005, 0.011), .gain = 0.35f,
                      .highPassHz = 2500, .seed = 11});
}

// A giggle: a run of short "ha"s. Each variant has its own pitch, count and
// contour (odd ones rise, even ones fall), with seeded jitter.
void Laugh(std::span<float> out, int rate, int variant) {
  // Seeded by the variant, so a given laugh comes out the same each time. Two values are drawn per
  // syllable, length first and then pitch; an extra draw or a swap would change the rest of the
  // run.
  Noise jitter(1000 + static_cast<std::uint64_t>(variant));
  // Variants 0 to 4 give 5, 6, 7, 5 and 6 syllables, on base pitches from 430 to 570 Hz.
  const int syllables = 5 + variant % 3;
  const double base = 430.0 + 35.0 * variant;
  // The syllables share 1.08 s whatever their number, so their slots run from 0.03 to 1.11 s and
  // stay inside the 1.2 s the table gives a laugh.
  const double gap = 1.08 / syllables;
  double t = 0.03;
  for (int i = 0; i < syllables; ++i) {
    // A syllable sounds for about 0.6 of its slot; the silence left over is what separates one
    // "ha" from the next.
    const double len = gap * (0.6 + 0.12 * jitter.Next());
    // For example, the sixth syllable of variant 1 sits at 1.2 times the base, the seventh of
    // variant 2 at 0.73 times.
    const double contour = variant % 2 ? 1.0 + 0.04 * i : 1.0 - 0.045 * i;
    const double pitch = base * contour * (1.0 + 0.04 * jitter.Next());
    // Falls from 1.0 to 0.52 at the seventh syllable. A much longer run would need a smaller step
    // to keep this above zero.
    const float loud = 1.0f - 0.08f * static_cast<float>(i);
    // Decay and release are shares of the syllable, so together they take three quarters of it at
    // whatever length the jitter gives.
    const Adsr voiced{0.012, len * 0.3, 0.55f, len * 0.45};
    AddTone(out, rate, {.wave = Wave::Triangle, .start = t, .length = len, .startHz = pitch * 1.1,
                        .endHz = pitch * 0.9, .vibratoHz = 16, .vibratoDepth = 0.03, .envelope = voiced,
                        .gain = 0.5f * loud, .lowPassHz = 3200});
    // An octave above the triangle with the same fall (2.2 to 1.8 against 1.1 to 0.9), so the two
    // glide as one voice.
    AddTone(out, rate, {.wave = Wave::Sine, .start = t, .length = len, .startHz = pitch * 2.2, .endHz = pitch * 1.8,
                        .envelope = voiced, .gain = 0.18f * loud});
    // The breathy "h" at the front of the syllable. With at most seven syllables, variant * 10 + i
    // gives no two laugh syllables the same noise seed.
    AddTone(out, rate, {.wave = Wave::Noise, .start = t, .length = 0.05, .envelope = Hit(0.004, 0.045),
                        .gain = 0.1f * loud, .lowPassHz = 2800, .highPassHz = 700,
                        .seed = 50 + static_cast<std::uint64_t>(variant * 10 + i)});
    t += gap;
  }
}
// A recipe's fill is a plain function pointer with no place for a variant number, so the number is
// built into a separate function for each laugh.
template <int V>
void LaughVariant(std::span<float> out, int rate) {
  Laugh(out, rate, V);
}

// Two soft pats well inside the buffer, so it loops without a seam.
void Footsteps(std::span<float> out, int rate) {
  // The pats are 0.4 s apart, and in the table's 0.8 s buffer the wrap from 0.5 back to 0.1 is 0.4
  // s too, so the looped walk keeps an even step. Changing either time or the table length breaks
  // that.
  const std::array<double, 2> at{0.1, 0.5};
  for (std::size_t i = 0; i < at.size(); ++i) {
    // The second pat is slightly lower, so the two feet can be told apart.
    const double low = i == 0 ? 140.0 : 125.0;
    AddTone(out, rate, {.wave = Wave::Sine, .start = at[i], .length = 0.09, .startHz = low, .endHz = low * 0.45,
                        .envelope = Hit(0.004, 0.085), .gain = 0.6f});
    AddTone(out, rate, {.wave = Wave::Noise, .start = at[i], .length = 0.05, .envelope = Hit(0.002, 0.048),
                        .gain = 0.35f, .lowPassHz = 700, .seed = 70 + i});
  }
}

// A struck bell: the note and an inharmonic partial that dies sooner.
void Bell(std::span<float> out, int rate, double start, double hz, double length, float gain) {
  // Attack, decay and the 5 ms tail from Hit come to 3 ms less than the length, so the note has
  // died away before its tone ends.
  AddTone(out, rate, {.wave = Wave::Sine, .start = start, .length = length, .startHz = hz, .endHz = hz,
                      .envelope = Hit(0.002, length - 0.01), .gain = gain});
  // Half as long as the note, so a bell starts bright and ends pure. Its decay is length * 0.5 -
  // 0.01, so a length must be well over 0.02 s; the shortest used here is 0.2, which leaves 0.09.
  AddTone(out, rate, {.wave = Wave::Sine, .start = start, .length = length * 0.5, .startHz = hz * 2.76,
                      .endHz = hz * 2.76, .envelope = Hit(0.001, length * 0.5 - 0.01), .gain = gain * 0.3f});
}

// A short high tick and a low thump come first, then two bells, the second higher.
void ShopBuy(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Noise, .length = 0.03, .envelope = Hit(0.001, 0.028), .gain = 0.4f,
                      .highPassHz = 1500, .seed = 90});
  AddTone(out, rate, {.wave = Wave::Sine, .length = 0.08, .startHz = 180, .endHz = 90, .envelope = Hit(0.002, 0.075),
                      .gain = 0.3f});
  // The bells overlap and end at 0.56 and 0.59 s, just inside the 0.6 s in the table.
  Bell(out, rate, 0.06, 1568.0, 0.5, 0.4f);
  Bell(out, rate, 0.14, 2093.0, 0.45, 0.35f);
}

// Two square notes, the second higher and four times as long. It enters at 0.07 s, 10 ms before
// the first ends, so there is no gap between them, and it ends at 0.39 of the table's 0.4 s.
void Coin(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Square, .length = 0.08, .startHz = 988, .endHz = 988,
                      .envelope = {0.002, 0.02, 0.8f, 0.01}, .gain = 0.3f, .lowPassHz = 6000});
  AddTone(out, rate, {.wave = Wave::Square, .start = 0.07, .length = 0.32, .startHz = 1319, .endHz = 1319,
                      .envelope = Hit(0.002, 0.31), .gain = 0.3f, .lowPassHz = 6000});
}

// Two sobs, "waah", each falling, with a breath between.
void Cry(std::span<float> out, int rate) {
  // The sobs cover 0.02 to 0.67 s and 0.78 to 1.48 s of a 1.5 s sound; the breath below is placed
  // in the gap.
  const std::array<double, 2> at{0.02, 0.78};
  const std::array<double, 2> len{0.65, 0.7};
  for (std::size_t i = 0; i < at.size(); ++i) {
    const double hz = i == 0 ? 520.0 : 560.0;
    const Adsr sob{0.08, 0.15, 0.8f, 0.2};
    AddTone(out, rate, {.wave = Wave::Saw, .start = at[i], .length = len[i], .startHz = hz, .endHz = hz * 0.75,
                        .vibratoHz = 7, .vibratoDepth = 0.05, .envelope = sob, .gain = 0.4f, .lowPassHz = 2500});
    // An octave above the saw, with the same fall to three quarters and the same vibrato, so it
    // adds colour to the voice without being heard as a second one.
    AddTone(out, rate, {.wave = Wave::Sine, .start = at[i], .length = len[i], .startHz = hz * 2, .endHz = hz * 1.5,
                        .vibratoHz = 7, .vibratoDepth = 0.05, .envelope = sob, .gain = 0.15f});
  }
  // Runs from 0.68 to 0.77 s, between the sobs; moving a sob means moving this too.
  AddTone(out, rate, {.wave = Wave::Noise, .start = 0.68, .length = 0.09, .envelope = {0.03, 0.03, 0.5f, 0.03},
                      .gain = 0.12f, .lowPassHz = 3000, .highPassHz = 800, .seed = 120});
}

// Three layers at once: noise for the body, a 20 ms snap of high noise on the front, and a quick
// low thump. The body's envelope is over after about 0.13 s, well before its 0.25 s length.
void Burst(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Noise, .length = 0.25, .envelope = Hit(0.001, 0.12), .gain = 0.8f,
                      .lowPassHz = 4000, .seed = 130});
  AddTone(out, rate, {.wave = Wave::Noise, .length = 0.02, .envelope = Hit(0.0005, 0.019), .gain = 0.3f,
                      .highPassHz = 3000, .seed = 131});
  AddTone(out, rate, {.wave = Wave::Sine, .length = 0.06, .startHz = 200, .endHz = 60, .envelope = Hit(0.001, 0.055),
                      .gain = 0.4f});
}

// A crowd: band-limited roar swelling and fading, with many detuned voices
// shouting an "ahh" that rises as they cheer.
void GoalCrowd(std::span<float> out, int rate) {
  // The roar fills the whole 2.5 s of the table row; its slow attack and release make the swell
  // and the fade.
  AddTone(out, rate, {.wave = Wave::Noise, .length = 2.5, .envelope = {0.4, 0.6, 0.7f, 0.8}, .gain = 0.5f,
                      .lowPassHz = 1500, .highPassHz = 250, .seed = 140});
  // One seeded stream scatters the voices. Four values are drawn for each, in the order pitch,
  // start, length and vibrato rate, so adding or moving a draw changes the whole crowd.
  Noise pick(141);
  for (int i = 0; i < 14; ++i) {
    const double hz = 300.0 + 120.0 * pick.Next();
    const double start = 0.15 + 0.15 * pick.Next();
    const double length = 2.1 + 0.15 * pick.Next();
    // Quiet on purpose: 14 voices at 0.07 add up to 0.98 at the very most. The differing vibrato
    // rates keep them from wavering together.
    AddTone(out, rate, {.wave = Wave::Saw, .start = start, .length = length, .startHz = hz, .endHz = hz * 1.15,
                        .vibratoHz = 5.5 + 1.5 * pick.Next(), .vibratoDepth = 0.035, .envelope = {0.3, 0.5, 0.6f, 0.7},
                        .gain = 0.07f, .lowPassHz = 1200});
  }
}

// The saw runs at 1.5 times the square, and both fall to a tenth of their start, so the interval
// between them holds through the whole sweep.
void Laser(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Square, .length = 0.33, .startHz = 1800, .endHz = 180,
                      .envelope = Hit(0.002, 0.32), .gain = 0.4f, .lowPassHz = 5000});
  AddTone(out, rate, {.wave = Wave::Saw, .length = 0.33, .startHz = 2700, .endHz = 270,
                      .envelope = Hit(0.002, 0.32), .gain = 0.15f, .lowPassHz = 5000});
}

// Split by pitch: a crack above 2000 Hz that is over in 50 ms, a body below 900 Hz, a rumble below
// 200 Hz and a sine sinking to 30 Hz. The noise layers have different seeds so that they are not
// copies of one signal. The gains total 2.8, and the level is brought down to the row's peak in
// Synthesize.
void Explosion(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Noise, .length = 0.05, .envelope = Hit(0.0005, 0.045), .gain = 0.5f,
                      .highPassHz = 2000, .seed = 160});
  AddTone(out, rate, {.wave = Wave::Noise, .length = 1.2, .envelope = Hit(0.005, 1.1), .gain = 0.9f,
                      .lowPassHz = 900, .seed = 161});
  AddTone(out, rate, {.wave = Wave::Noise, .length = 1.2, .envelope = Hit(0.02, 1.1), .gain = 0.9f,
                      .lowPassHz = 200, .seed = 162});
  AddTone(out, rate, {.wave = Wave::Sine, .length = 0.8, .startHz = 70, .endHz = 30, .envelope = Hit(0.005, 0.75),
                      .gain = 0.5f});
}

// A rocket volley leaving: a hiss that rises, over a low rumble.
void Rocket(std::span<float> out, int rate) {
  AddTone(out, rate,
          {.wave = Wave::Noise,
           .length = 0.7,
           .envelope = Hit(0.03, 0.65),
           .gain = 0.7f,
           .lowPassHz = 3500,
           .highPassHz = 600,
           .seed = 170});
  // The climb from 90 to 260 Hz gives the sense of leaving; the noise above keeps a fixed band
  // from 600 to 3500 Hz.
  AddTone(out, rate,
          {.wave = Wave::Saw,
           .length = 0.6,
           .startHz = 90,
           .endHz = 260,
           .envelope = Hit(0.02, 0.55),
           .gain = 0.3f,
           .lowPassHz = 1200});
}

// The end of a game: three falling notes.
void GameOverTune(std::span<float> out, int rate) {
  // Notes start at 0.05, 0.45 and 0.85 s and last 0.42, so each overlaps the next by 20 ms. The
  // last sags to 0.9 of its pitch, about 297 Hz, and ends at 1.27 s, within the 1.4 s in the
  // table.
  const std::array<double, 3> notes{523.25, 415.3, 329.63};
  for (std::size_t i = 0; i < notes.size(); ++i)
    AddTone(out, rate,
            {.wave = Wave::Triangle,
             .start = 0.05 + 0.4 * static_cast<double>(i),
             .length = 0.42,
             .startHz = notes[i],
             .endHz = notes[i] * (i + 1 == notes.size() ? 0.9 : 1.0),
             .envelope = {0.01, 0.1, 0.6f, 0.25},
             .gain = 0.5f});
}

// The pitch triples, rising by equal steps in Hz over time, since the sweep is set to linear here.
void Jump(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Square, .length = 0.33, .startHz = 220, .endHz = 660, .sweep = Sweep::Linear,
                      .envelope = Hit(0.005, 0.32), .gain = 0.35f, .lowPassHz = 3000});
}

// A sine dropping from 160 to 50 Hz carries the weight, and a brief dull noise the contact.
void Land(std::span<float> out, int rate) {
  AddTone(out, rate, {.wave = Wave::Sine, .length = 0.2, .startHz = 160, .endHz = 50, .envelope = Hit(0.002, 0.19),
                      .gain = 0.6f});
  AddTone(out, rate, {.wave = Wave::Noise, .length = 0.08, .envelope = Hit(0.002, 0.075), .gain = 0.4f,
                      .lowPassHz = 600, .seed = 180});
}

// The ball off a wall or a paddle: a short hollow knock.
void BallBounce(std::span<float> out, int rate) {
  // The sine is the knock itself; the 20 ms of noise after it in the code sounds at the same
  // moment and gives the hard edge.
  AddTone(
      out, rate,
      {.wave = Wave::Sine, .length = 0.1, .startHz = 420, .endHz = 180, .envelope = Hit(0.001, 0.09), .gain = 0.7f});
  AddTone(out, rate,
          {.wave = Wave::Noise,
           .length = 0.02,
           .envelope = Hit(0.0005, 0.018),
           .gain = 0.3f,
           .lowPassHz = 3000,
           .highPassHz = 800,
           .seed = 190});
}

// The referee's whistle on the computer's goal: two trilled blasts.
void Whistle(std::span<float> out, int rate) {
  // Pairs of start and length: blasts from 0.02 to 0.24 s and from 0.32 to 0.82 s, inside the
  // table's 0.9 s. Both entries must keep the same pair type, so write whole numbers as doubles.
  for (const auto& [start, length] : {std::pair{0.02, 0.22}, std::pair{0.32, 0.5}})
    AddTone(out, rate,
            {.wave = Wave::Sine,
             .start = start,
             .length = length,
             .startHz = 2900,
             .endHz = 2750,
             .vibratoHz = 28,
             .vibratoDepth = 0.04,
             .envelope = {0.01, 0.05, 0.8f, 0.05},
             .gain = 0.5f});
}

// The minefield's music: a light two-bar tune over soft bass notes, eight
// seconds, ending where it starts so it loops without a seam.
void MinefieldMusic(std::span<float> out, int rate) {
  // One note per half second, so 16 notes fill the 8 s in the table exactly. Adding or removing a
  // note means changing that length and the bass as well.
  const std::array<double, 16> tune{523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0,  698.46,
                                    523.25, 659.25, 783.99, 1046.5, 987.77, 783.99, 587.33, 523.25};
  // A note is 0.45 s in a 0.5 s slot; the last ends at 7.95 s, which leaves the loop point silent.
  for (std::size_t i = 0; i < tune.size(); ++i)
    AddTone(out, rate,
            {.wave = Wave::Triangle,
             .start = 0.5 * static_cast<double>(i),
             .length = 0.45,
             .startHz = tune[i],
             .endHz = tune[i],
             .envelope = {0.01, 0.08, 0.5f, 0.2},
             .gain = 0.3f});
  // One bass note under each four tune notes, 2 s apart; the last ends at 7.9 s.
  const std::array<double, 4> bass{130.81, 146.83, 130.81, 196.0};
  for (std::size_t i = 0; i < bass.size(); ++i)
    AddTone(out, rate,
            {.wave = Wave::Sine,
             .start = 2.0 * static_cast<double>(i),
             .length = 1.9,
             .startHz = bass[i],
             .endHz = bass[i],
             .envelope = {0.05, 0.3, 0.6f, 0.6},
             .gain = 0.35f});
}

// The room's music: a slow lullaby in 3/4 over a soft pad, twelve seconds
// that loop without a seam (every note ends inside the buffer, the pad
// fades in and out at its ends).
void RoomMusic(std::span<float> out, int rate) {
  // C major, a bar of three beats per 1.5 s: melody notes in beats (0 a rest).
  const std::array<std::pair<double, double>, 16> tune{{{659.25, 2},
                                                        {587.33, 1},
                                                        {523.25, 3},
                                                        {587.33, 2},
                                                        {659.25, 1},
                                                        {783.99, 3},
                                                        {698.46, 2},
                                                        {659.25, 1},
                                                        {587.33, 3},
                                                        {523.25, 2},
                                                        {587.33, 1},
                                                        {659.25, 2},
                                                        {587.33, 1},
                                                        {523.25, 3},
                                                        {0.0, 3},
                                                        {0.0, 3}}};
  // Seconds per beat, so a bar of three beats lasts 1.5 s.
  constexpr double kBeat = 0.5;
  double t = 0.05;
  for (const auto& [hz, beats] : tune) {
    // A note sounds for 92% of its slot, so repeated pitches stay apart: two beats sound for 0.92
    // s of their 1 s.
    const double length = beats * kBeat * 0.92;
    if (hz > 0.0)
      AddTone(out, rate,
              {.wave = Wave::Sine,
               .start = t,
               .length = length,
               .startHz = hz,
               .endHz = hz,
               .vibratoHz = 5,
               .vibratoDepth = 0.004,
               .envelope = {0.04, 0.2, 0.55f, 0.3},
               .gain = 0.22f});
    // Outside the test above, so a rest moves the time on without adding a tone.
    t += beats * kBeat;
  }
  // The pad: a root and a fifth for each two bars.
  const std::array<double, 4> roots{130.81, 174.61, 196.0, 130.81};
  // Four chords, 3 s apart and 2.95 s long, cover 0 to 11.95 s. The ratio 1.5 is the fifth: 130.81
  // Hz is paired with about 196.2.
  for (std::size_t i = 0; i < roots.size(); ++i)
    for (const double ratio : {1.0, 1.5})
      AddTone(out, rate,
              {.wave = Wave::Triangle,
               .start = 3.0 * static_cast<double>(i),
               .length = 2.95,
               .startHz = roots[i] * ratio,
               .endHz = roots[i] * ratio,
               .envelope = {0.5, 0.5, 0.7f, 0.9},
               .gain = 0.1f,
               .lowPassHz = 1200});
}

// The care answers: soft, short and low in level, so they sit under the
// baby's voice. Hearts: two warm bells a fifth apart; a filled bar: a run of
// small high bells; coins won: a quick pair of bright pings.
void CareHearts(std::span<float> out, int rate) {
  // 1175 / 784 is about 1.5, the fifth. The second bell ends at 0.64 s, inside the table's 0.7.
  Bell(out, rate, 0.0, 784.0, 0.45, 0.35f);
  Bell(out, rate, 0.14, 1175.0, 0.5, 0.3f);
}
void CareSparkle(std::span<float> out, int rate) {
  // Bells start every 60 ms and ring for 0.3 s, so they blur into one shimmer; the last ends at
  // 0.48 s of 0.5.
  const std::array<double, 4> notes{2093.0, 2637.0, 3136.0, 4186.0};
  for (std::size_t i = 0; i < notes.size(); ++i) Bell(out, rate, 0.06 * static_cast<double>(i), notes[i], 0.3, 0.2f);
}
void CareCoin(std::span<float> out, int rate) {
  // The second ping is higher, 80 ms later, and ends at 0.38 s of 0.4.
  Bell(out, rate, 0.0, 1760.0, 0.2, 0.3f);
  Bell(out, rate, 0.08, 2637.0, 0.3, 0.3f);
}

// Name, seconds, peak and fill. The seconds must cover the latest end time in the fill function,
// and the peak sets how loud a sound is beside the others: 0.95 for the explosion, 0.35 for the
// care sparkle. Names should be unique, since a lookup stops at the first match.
constexpr std::array kRecipes{
    GameSoundRecipe{"button_click", 0.15, 0.6f, ButtonClick},
    GameSoundRecipe{"baby_laugh_0", 1.2, 0.8f, LaughVariant<0>},
    GameSoundRecipe{"baby_laugh_1", 1.2, 0.8f, LaughVariant<1>},
    GameSoundRecipe{"baby_laugh_2", 1.2, 0.8f, LaughVariant<2>},
    GameSoundRecipe{"baby_laugh_3", 1.2, 0.8f, LaughVariant<3>},
    GameSoundRecipe{"baby_laugh_4", 1.2, 0.8f, LaughVariant<4>},
    GameSoundRecipe{"baby_footsteps", 0.8, 0.5f, Footsteps},
    GameSoundRecipe{"shop_buy", 0.6, 0.7f, ShopBuy},
    GameSoundRecipe{"coin", 0.4, 0.6f, Coin},
    GameSoundRecipe{"cry", 1.5, 0.8f, Cry},
    GameSoundRecipe{"burst", 0.3, 0.9f, Burst},
    GameSoundRecipe{"goal_crowd", 2.5, 0.8f, GoalCrowd},
    GameSoundRecipe{"laser", 0.35, 0.6f, Laser},
    GameSoundRecipe{"explosion", 1.2, 0.95f, Explosion},
    GameSoundRecipe{"rocket", 0.75, 0.7f, Rocket},
    GameSoundRecipe{"game_over", 1.4, 0.6f, GameOverTune},
    GameSoundRecipe{"jump", 0.35, 0.6f, Jump},
    GameSoundRecipe{"land", 0.25, 0.7f, Land},
    GameSoundRecipe{"soccer_bounce", 0.15, 0.6f, BallBounce},
    GameSoundRecipe{"soccer_whistle", 0.9, 0.6f, Whistle},
    GameSoundRecipe{"minefield_music", 8.0, 0.6f, MinefieldMusic},
    GameSoundRecipe{"room_music", 12.0, 0.45f, RoomMusic},
    GameSoundRecipe{"care_hearts", 0.7, 0.4f, CareHearts},
    GameSoundRecipe{"care_sparkle", 0.5, 0.35f, CareSparkle},
    GameSoundRecipe{"care_coin", 0.4, 0.4f, CareCoin},
};

}  // namespace

std::span<const GameSoundRecipe> GameSoundRecipes() { return kRecipes; }

// Compares whole names in table order. The result points into the constant table, so callers may
// keep it and must not free it.
const GameSoundRecipe* FindGameSoundRecipe(std::string_view name) {
  for (const GameSoundRecipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

// The steps depend on their order: fill adds to what is in the buffer, so it needs the fresh one,
// and the peak is set last.
PcmBuffer Synthesize(const GameSoundRecipe& recipe, int sampleRate) {
  PcmBuffer pcm = MakePcm(recipe.seconds, sampleRate);
  // Passes the buffer's own rate, not the argument, because the requested rate may have been
  // clamped.
  recipe.fill(pcm.samples, pcm.sampleRate);
  // Fades of 2 and 10 ms bring the ends to silence and prevent clicks. Fading after normalising
  // could lower the loudest sample below the wanted peak.
  FadeEdges(pcm.samples, pcm.sampleRate, 0.002, 0.01);
  Normalize(pcm.samples, recipe.peak);
  return pcm;
}

SharedPcm GameSounds::Find(std::string_view name) {
  // The map's transparent comparison takes the string_view directly, so a hit builds no string.
  if (auto it = made_.find(name); it != made_.end()) return it->second;
  const GameSoundRecipe* recipe = FindGameSoundRecipe(name);
  // An unknown name is not remembered; asking again searches the map and the table again.
  if (!recipe) return nullptr;
  // Held as const and shared: later requests get this same buffer, and a holder keeps it alive
  // even if the cache goes away.
  auto pcm = std::make_shared<const PcmBuffer>(Synthesize(*recipe, sampleRate_));
  made_.emplace(std::string(name), pcm);
  return pcm;
}

// Calls Find for its side effect of filling the cache. Sounds already made are just looked up, so
// calling it again builds nothing new.
void GameSounds::PrepareAll() {
  for (const GameSoundRecipe& r : kRecipes) Find(r.name);
}

// The function holds a bare pointer to this object, so it does not follow a copy or a move of it.
platform::desktop::SoundProvider GameSounds::Provider() {
  return [this](std::string_view name) { return Find(name); };
}

}  // namespace art
