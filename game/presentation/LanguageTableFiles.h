#pragma once
// The language tables as the build embedded them: each file's name and its text, in name order.
#include <string_view>
#include <vector>

namespace game {

struct TableFile {
    std::string_view name;  // "polish.json"
    std::string_view text;  // the file's UTF-8 text
};

const std::vector<TableFile>& languageTableFiles();

} // namespace game
