#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Terms × languages, read from a JSON table file:
//
//   {
//     "languages": ["en", "ru", "ua", "kz"],
//     "terms": {
//       "language_en": {"en": "English", "ru": "English"},
//       "lvl":         {"en": "Level {0}", "ru": "Уровень {0}"}
//     }
//   }
//
// - "languages": the offered codes in order; the first is the fallback for a term that lacks a
//   text in the current language. At least one.
// - "terms": term → { language code → text }. Texts are UTF-8 and kept verbatim ("{0}"
//   placeholders, "\n"). A term may leave languages out.
// - A text for a code not listed, or a text that is not a string, is skipped with a warning;
//   anything else malformed makes the whole file unreadable.
class LocalizationTable {
  public:
    // None on malformed text, with the reason in `error`.
    static std::optional<LocalizationTable> Parse(std::string_view text, std::string& error);
    static std::optional<LocalizationTable> LoadFile(const std::string& path, std::string& error);

    // Appends a language when it is new.
    void AddLanguage(std::string_view code);
    // Sets a term's text; the language is added when new.
    void SetText(std::string_view term, std::string_view language, std::string_view text);

    const std::vector<std::string>& Languages() const { return _languages; }
    bool HasLanguage(std::string_view code) const;
    // The term's text in exactly that language; null when the table has none.
    const std::string* Find(std::string_view term, std::string_view language) const;
    std::size_t TermCount() const { return _terms.size(); }

  private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    std::vector<std::string> _languages;
    std::map<std::string, Texts, std::less<>> _terms;
};

}  // namespace eng
