#pragma once
// The player's language and the game's text tables: one table per language.
//
// A text is keyed by itself as it was first written (the game's Chinese
// texts by their Chinese, texts first written in English by their English);
// a language's table gives the text that language shows for a key. A key
// that the current language's table lacks shows as it is, so a language
// always shows every text, and a table lists only what it translates.
//
// The language is chosen by the front-end before the scenes are built (a
// builder reads Say() as it builds); a change shows in scenes built after
// it and in texts looked up after it. New engines speak kDefault.
//
// Usage:
//   engine.Use<platform::Language>().AddTable("en", {{"开始", "Start"}});
//   label.text = platform::Say(engine, "开始");   // "开始", or "Start" in English
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class Language : public EngineSystem {
 public:
  static constexpr std::string_view kDefault = "zh";

  explicit Language(Engine&) {}

  // The language's code ("zh", "en", ...); never empty.
  const std::string& code() const { return code_; }
  // Any non-empty code; an empty one is taken as kDefault.
  void SetCode(std::string_view code);

  // Adds `entries` (key, text) to the table of `language`; a later entry
  // for the same key replaces the earlier one.
  void AddTable(std::string_view language, const std::vector<std::pair<std::string_view, std::string_view>>& entries);
  // The text the current language shows for `key`: its table's entry, else the key.
  std::string Text(std::string_view key) const;

 private:
  std::string code_{kDefault};
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
};

// Shorthand for engine.Use<Language>().Text(key).
std::string Say(Engine& engine, std::string_view key);

}  // namespace platform
