/*
 * Maps the game's language name to a built-in table and puts the capitalised translation of
 * text_id into the text on the same object. Creation and start both lead to one guarded attempt,
 * while the static functions serve callers that have no such component. A missing table or key
 * leaves the English wording in place.
 */
#include "game/presentation/MyLocale.h"

#include "engine/core/World.h"
#include "engine/ui/TextCase.h"
#include "engine/ui/UiText.h"
#include "game/flow/GlobalVars.h"
#include "game/presentation/LanguageTables.h"

namespace game {

std::string_view MyLocale::TableName(std::string_view language) {
    if (language == "Polish") return "Polish";
    if (language == "German") return "German";
    if (language == "Russian") return "Russian";
    // A substring test, so "ChineseSimplified" and "ChineseTraditional" share one table.
    if (language.find("Chinese") != std::string_view::npos) return "Chinese";
    if (language == "Korean") return "Korean";
    if (language == "Japanese") return "Japanese";
    if (language == "Spanish") return "Spanish";
    if (language == "French") return "French";
    if (language == "Italian") return "Italian";
    return {};
}

const LanguageTable* MyLocale::TableFor(std::string_view language, engine::Log& log) {
    const std::string_view name = TableName(language);
    // An empty name means no table, so the built-in tables are not even loaded for English.
    return name.empty() ? nullptr : LanguageTables::find(name, log);
}

std::string MyLocale::Translate(std::string_view language, std::string_view key, std::string_view english,
                                engine::Log& log) {
    if (const LanguageTable* table = TableFor(language, log))
        if (const std::string* t = table->lookup(key)) return engine::toUpperUtf8(*t);
    return std::string(english);
}

const LanguageTable* MyLocale::GetLanguage() { return TableFor(GlobalVars::language, world().log()); }

void MyLocale::TranslateOnce() {
    // A component whose key is set after it was created is translated when it starts.
    if (m_translated || text_id.empty()) return;
    // Records the attempt, not its success: after a missing table or key, onStart does not try
    // again. While text_id is empty the flag stays unset, which leaves onStart its chance.
    m_translated = true;
    SetStrings();
}

void MyLocale::SetStrings() {
    const LanguageTable* table = GetLanguage();
    if (!table) return;
    const std::string* translation = table->lookup(text_id);
    if (!translation) return;
    if (auto* text = object().getComponent<engine::UiText>())
        text->setText(engine::toUpperUtf8(*translation));
    else
        world().log().warning("MyLocale on '" + object().name() + "' has no text to translate");
}

} // namespace game
