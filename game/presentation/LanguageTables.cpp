/*
 * Builds the list of usable tables from the embedded files and keeps it for the life of the
 * process. A search goes through the shared list, whose first use parses the files; one bad file
 * costs only its own language.
 */
#include "game/presentation/LanguageTables.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

std::vector<LanguageTable> LanguageTables::load(const std::vector<TableFile>& files, engine::Log& log) {
    std::vector<LanguageTable> tables;
    for (const TableFile& file : files) {
        std::string error;
        auto table = parseLanguageTable(file.text, error);
        if (!table) {
            log.error("language table " + std::string(file.name) + " cannot be used (" + error +
                      "); its language shows the English texts");
            continue;
        }
        bool twice = false;
        // Compares the language named inside the file, not the file name, so the earlier file
        // wins.
        for (const auto& t : tables) twice = twice || t.language == table->language;
        if (twice) {
            log.error("language table " + std::string(file.name) + " is a second table for " + table->language +
                      "; it is left out");
            continue;
        }
        tables.push_back(std::move(*table));
    }
    return tables;
}

const std::vector<LanguageTable>& LanguageTables::all(engine::Log& log) {
    // Initialised by the first call only, so later calls leave their log unused. The list never
    // changes afterwards, which keeps pointers from find() valid.
    static const std::vector<LanguageTable> tables = load(languageTableFiles(), log);
    return tables;
}

const LanguageTable* LanguageTables::find(std::string_view language, engine::Log& log) {
    for (const auto& t : all(log))
        if (t.language == language) return &t;
    return nullptr;
}

} // namespace game
