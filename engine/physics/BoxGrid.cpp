/*
 * Turns a box's x and z bounds into a range of cells and threads its number into one doubly linked
 * list per covered cell's bucket, or into the wide list. insert, move and erase all work through
 * add and take, which must alternate for a number, since add doesn't look for an earlier listing.
 * The cells and the wide flag kept in Place tell move whether anything changed and take which
 * listing to undo.
 */
#include "engine/physics/BoxGrid.h"

namespace engine {

BoxGrid::BoxGrid(btScalar cell) : m_perUnit(1 / cell), m_head(kBuckets, -1) {}

int BoxGrid::cellOf(btScalar v) const {
    // Clamped far enough out that no box of the world reaches it, and well inside an int (not a
    // number: the far end). Rounded down by hand: std::floor, fmin and fmax are calls into the
    // maths library on the processors the game is built for, and a move asks for four cells.
    const btScalar c = v * m_perUnit;
    if (!(c < 1e6f)) return 1000000;
    if (c <= -1e6f) return -1000000;
    const int toZero = static_cast<int>(c);
    // The cast cuts towards zero: -2.5 becomes -2, which is greater, so the result is -3; exactly
    // -2 stays -2.
    return static_cast<btScalar>(toZero) > c ? toZero - 1 : toZero;
}

BoxGrid::Cells BoxGrid::cellsOf(const btVector3& min, const btVector3& max) const {
    return {cellOf(min.x()), cellOf(max.x()), cellOf(min.z()), cellOf(max.z())};
}

std::size_t BoxGrid::bucketOf(int x, int z) {
    const auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    return (h ^ (h >> 16)) & (kBuckets - 1);
}

void BoxGrid::add(unsigned id, const Cells& cells) {
    Place& p = m_at[id];
    p.cells = cells;
    p.listed = true;
    p.wide = cells.count() > static_cast<long>(kLinks);
    if (p.wide) {
        m_wide.push_back(id);
        return;
    }
    // Box 5 over two cells uses links 20 and 21; 22 and 23 keep bucket -1.
    auto link = static_cast<std::int32_t>(id * kLinks);
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z, ++link) {
            const std::size_t bucket = bucketOf(x, z);
            Link& l = m_links[static_cast<std::size_t>(link)];
            l.bucket = static_cast<std::int32_t>(bucket);
            l.prev = -1;
            l.next = m_head[bucket];
            // Two cells of one box may share a bucket; each has its own link, so both can be in
            // that list.
            if (l.next >= 0) m_links[static_cast<std::size_t>(l.next)].prev = link;
            m_head[bucket] = link;
        }
}

void BoxGrid::take(unsigned id) {
    Place& p = m_at[id];
    p.listed = false;
    if (p.wide) {
        const auto it = std::find(m_wide.begin(), m_wide.end(), id);
        *it = m_wide.back();
        m_wide.pop_back();
        return;
    }
    for (unsigned k = 0; k < kLinks; ++k) {
        const auto link = static_cast<std::int32_t>(id * kLinks + k);
        Link& l = m_links[static_cast<std::size_t>(link)];
        if (l.bucket < 0) continue;
        if (l.prev >= 0)
            m_links[static_cast<std::size_t>(l.prev)].next = l.next;
        else
            m_head[static_cast<std::size_t>(l.bucket)] = l.next;
        if (l.next >= 0) m_links[static_cast<std::size_t>(l.next)].prev = l.prev;
        // Back to bucket -1, or a later take would unlink it again after the box covers fewer
        // cells.
        l = Link{};
    }
}

void BoxGrid::insert(unsigned id, const btVector3& min, const btVector3& max) {
    // Links refer to each other by index, so growing the vectors leaves the lists intact.
    if (id >= m_at.size()) {
        m_at.resize(id + 1);
        m_seen.resize(id + 1, 0u);
        m_links.resize((id + 1) * kLinks);
    }
    if (m_at[id].listed) take(id);
    add(id, cellsOf(min, max));
}

void BoxGrid::move(unsigned id, const btVector3& min, const btVector3& max) {
    if (!contains(id)) return;
    const Cells cells = cellsOf(min, max);
    if (cells == m_at[id].cells) return;
    take(id);
    add(id, cells);
}

void BoxGrid::erase(unsigned id) {
    if (contains(id)) take(id);
}

} // namespace engine
