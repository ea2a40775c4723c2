// A replay file, as any bytes: reading never crashes, and a replay that was read is written and
// read back the same. The input is tried as it is and, so that the search gets past the check
// sum, with a correct CRC-32 appended.
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "game/replay/ReplayFile.h"

namespace {

void check(std::span<const std::uint8_t> bytes) {
    const game::ReplayParse parsed = game::parseReplay(bytes);
    if (!parsed.replay) {
        if (parsed.error.empty()) fuzz::fail("a refused replay without a reason");
        return;
    }
    const auto again = game::parseReplay(game::serialiseReplay(*parsed.replay));
    if (!again.replay || !(*again.replay == *parsed.replay)) fuzz::fail("a replay does not survive writing and reading");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    check(input);
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t crc = game::replayCheckSum(input);
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    check(sealed);
    return 0;
}
