/*
 * Keeps one text table per language and looks keys up in the current one; a missing table or entry
 * yields the key itself, so a lookup has no failure case.
 */
#include "platform/ui/language.h"

namespace platform {

void Language::SetCode(std::string_view code) { code_ = code.empty() ? std::string(kDefault) : std::string(code); }

void Language::AddTable(std::string_view language,
                        const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
  // Repeated calls for one language add to its table; earlier keys stay.
  auto& table = tables_[std::string(language)];
  for (const auto& [key, text] : entries) table[std::string(key)] = std::string(text);
}

std::string Language::Text(std::string_view key) const {
  if (auto table = tables_.find(code_); table != tables_.end())
    if (auto entry = table->second.find(key); entry != table->second.end()) return entry->second;
  return std::string(key);
}

std::string Say(Engine& engine, std::string_view key) { return engine.Use<Language>().Text(key); }

}  // namespace platform
