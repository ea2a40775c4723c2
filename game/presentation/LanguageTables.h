#pragma once
// The game's built-in language tables, read from the embedded table files at first use.
#include <string_view>
#include <vector>

#include "game/presentation/LanguageTable.h"
#include "game/presentation/LanguageTableFiles.h"

namespace engine { class Log; }

namespace game {

class LanguageTables {
public:
    // The built-in table named so ("Polish", "Chinese", ...); null when there is none. The files
    // are read once per process: a file that does not read is reported then, in this log, and
    // left out, so its language shows the English texts.
    static const LanguageTable* find(std::string_view language, engine::Log& log);
    // Every built-in table that read, in file order.
    static const std::vector<LanguageTable>& all(engine::Log& log);
    // Reads table files, reporting and skipping the bad ones (and a second table of a language).
    static std::vector<LanguageTable> load(const std::vector<TableFile>& files, engine::Log& log);
};

} // namespace game
