// The stored moment of the next free gift, as any text: parsing never crashes or overflows, and a
// parsed moment can be shown, moved and packed again.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/WallClock.h"

namespace {

// A zone with a fixed offset taken from the input, so odd offsets are tried too.
class FixedZone final : public engine::TimeZone {
public:
    explicit FixedZone(int offset) : m_offset(offset) {}
    int offsetAtUtc(std::int64_t) const override { return m_offset; }
    int offsetForLocal(std::int64_t) const override { return m_offset; }

private:
    int m_offset;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int offset = 0;
    if (size >= 2) offset = (static_cast<int>(data[0]) - 128) * 900; // -32 h .. +32 h in quarter hours
    const FixedZone fixed(offset);
    const engine::SystemTimeZone system;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const engine::TimeZone* zone : {static_cast<const engine::TimeZone*>(&fixed),
                                         static_cast<const engine::TimeZone*>(&system)}) {
        if (auto t = engine::DateTime::fromPackedText(text, *zone)) {
            (void)t->toLocalString();
            (void)t->addSeconds(5, *zone).toPackedText();
            (void)t->addMinutes(-90, *zone).secondsSince(*t);
        }
        if (size >= 8) {
            std::int64_t packed = 0;
            std::memcpy(&packed, data, sizeof packed);
            const auto t = engine::DateTime::fromPacked(packed, *zone);
            (void)t.toLocalString();
            (void)t.toPacked();
        }
    }
    return 0;
}
