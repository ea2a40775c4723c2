/*
 * Keeps a driven path twice: as a list of all samples, and as a grid whose cells remember when the
 * path came by. Adding a sample numbers it and stamps the cells around it, where stamps close in
 * time merge into one passage. A closeness query then only compares a cell's passages with the
 * range of samples the chain occupies. Samples must arrive in rising order, because a stamp is
 * compared with the newest passage alone.
 */
#include "autopilot/ChainTrail.h"

#include <cmath>

namespace autopilot {

namespace {
// Samples further apart than this start a new passage. It must exceed the spacing of the cars
// (25 samples) so that two passages newer than the first car can never hide an older one.
constexpr std::int32_t kPassageGap = 40;
} // namespace

ChainTrail::ChainTrail() { reset(); }

void ChainTrail::reset() {
    m_cells.assign(static_cast<std::size_t>(cellsPerSide() * cellsPerSide()), Cell{});
    m_path.clear();
    m_samples = 0;
}

void ChainTrail::add(glm::vec2 position, bool onGrid) {
    const auto sample = static_cast<std::int32_t>(m_samples++);
    m_path.push_back(position);
    if (onGrid && sample % kStride == 0) stamp(position, sample);
}

glm::vec2 ChainTrail::position(std::int64_t sample) const {
    if (m_path.empty()) return {0, 0};
    if (sample < 0) sample = 0;
    if (sample >= static_cast<std::int64_t>(m_path.size())) sample = static_cast<std::int64_t>(m_path.size()) - 1;
    return m_path[static_cast<std::size_t>(sample)];
}

void ChainTrail::note(Span& now, Span& before, std::int32_t sample) {
    // The check on last keeps an empty span from being extended, which would leave its first at
    // -1. After a stamp at 100, sample 140 still extends the passage and 142 starts a new one.
    if (now.last >= 0 && sample - now.last <= kPassageGap) {
        now.last = sample;
        return;
    }
    before = now;
    now = {sample, sample};
}

void ChainTrail::stamp(glm::vec2 p, std::int32_t sample) {
    const int n = cellsPerSide();
    const int reach = static_cast<int>(std::ceil(kNear / kCell));
    const int cx = static_cast<int>(std::floor((p.x + kExtent) / kCell));
    const int cz = static_cast<int>(std::floor((p.y + kExtent) / kCell));
    for (int z = cz - reach; z <= cz + reach; ++z) {
        if (z < 0 || z >= n) continue;
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (x < 0 || x >= n) continue;
            const glm::vec2 centre{-kExtent + (static_cast<float>(x) + 0.5f) * kCell,
                                   -kExtent + (static_cast<float>(z) + 0.5f) * kCell};
            const glm::vec2 d = centre - p;
            const float d2 = d.x * d.x + d.y * d.y;
            if (d2 > kNear * kNear) continue;
            Cell& c = m_cells[static_cast<std::size_t>(z * n + x)];
            note(c.nearNow, c.nearBefore, sample);
            if (d2 <= kHit * kHit) note(c.hitNow, c.hitBefore, sample);
        }
    }
}

ChainTrail::Closeness ChainTrail::closeness(glm::vec2 p, std::int64_t j, int length, int spacing) const {
    // Without cars the range below would be inverted, 991 to 975 at j 1000 and spacing 25, and a
    // passage spanning both ends would still count as an overlap.
    if (length <= 0) return Closeness::Clear;
    const int n = cellsPerSide();
    const int x = static_cast<int>(std::floor((p.x + kExtent) / kCell));
    const int z = static_cast<int>(std::floor((p.y + kExtent) / kCell));
    if (x < 0 || z < 0 || x >= n || z >= n) return Closeness::Clear;
    const Cell& c = m_cells[static_cast<std::size_t>(z * n + x)];
    // At j 1000, 3 cars spaced 25 samples apart cover samples 916 to 975.
    const std::int64_t from = j - static_cast<std::int64_t>(length) * spacing - kTail;
    const std::int64_t to = j - spacing;
    if (overlaps(c.hitNow, from, to) || overlaps(c.hitBefore, from, to)) return Closeness::Hit;
    if (overlaps(c.nearNow, from, to) || overlaps(c.nearBefore, from, to)) return Closeness::Near;
    return Closeness::Clear;
}

} // namespace autopilot
