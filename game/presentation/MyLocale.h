#pragma once
// Translates the UI text on its own object, once: the phrase named by text_id is looked up in the
// current language's table and shown in capitals. English and every language without a table
// keep the text as the designers typed it. The text is translated before its first update, and
// already when it is created (for a text on a hidden screen: when the screen is first shown), so
// that it is never drawn untranslated for a frame.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/presentation/LanguageTable.h"

namespace engine { class Log; }

namespace game {

class MyLocale : public engine::Component {
public:
    // The English phrase to look up.
    std::string text_id;

    // The table of the current language (GlobalVars::language); null when it has none.
    const LanguageTable* GetLanguage();
    // Replaces the text with the translation of text_id in capitals; without a table or a
    // matching key the text stays as it is.
    void SetStrings();

    // The name of the table a language selects, tested in this order, ordinal and case-sensitive:
    // "Polish", "German", "Russian", anything containing "Chinese", "Korean", "Japanese",
    // "Spanish", "French", "Italian". Empty for every other name ("English", "Unknown", "polish").
    static std::string_view TableName(std::string_view language);
    // The built-in table for a language; null when it has none.
    static const LanguageTable* TableFor(std::string_view language, engine::Log& log);
    // A key's text in a language: the translation in capitals, or `english` unchanged.
    static std::string Translate(std::string_view language, std::string_view key, std::string_view english,
                                 engine::Log& log);

protected:
    void onCreate() override { TranslateOnce(); }
    void onStart() override { TranslateOnce(); }

private:
    void TranslateOnce();
    bool m_translated = false;
};

} // namespace game
