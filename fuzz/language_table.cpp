// A language table file, as any bytes: reading never crashes, and a table that was read answers
// lookups of its own keys.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game/presentation/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = game::parseLanguageTable(text, error);
    if (!table) {
        if (error.empty()) fuzz::fail("a refused table without a reason");
        return 0;
    }
    for (const auto& [key, translation] : table->pairs) {
        if (!table->lookup(key)) fuzz::fail("a key of the table is not found");
        (void)table->phraseBeforeNumber(key);
    }
    return 0;
}
