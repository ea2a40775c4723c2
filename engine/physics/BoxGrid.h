#pragma once
// Boxes by number in a uniform grid over the ground (x and z), so that the boxes near a place
// are found without looking at all of them. A box is listed in every cell it covers; the cells
// are hashed into a fixed number of buckets, so the grid is unbounded and its size fixed, and a
// query may also hand back boxes from far cells that share a bucket: the caller tests the boxes
// it is given. A box over more than four cells is a wide one, kept in one list that every query
// hands back. The buckets are lists threaded through four links a box, so that listing, moving
// and taking out a box allocate nothing once its number has been seen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

namespace engine {

class BoxGrid {
public:
    // cell: the cells' side in units.
    explicit BoxGrid(btScalar cell);

    // Lists box `id` (a small number: the grid keeps a few words per number up to the largest).
    void insert(unsigned id, const btVector3& min, const btVector3& max);
    // Lists it where its new bounds are (nothing to do while they stay in the same cells).
    void move(unsigned id, const btVector3& min, const btVector3& max);
    void erase(unsigned id);
    bool contains(unsigned id) const { return id < m_at.size() && m_at[id].listed; }

    // Calls found(id) once for every listed box whose cells meet those of the box given (and
    // every wide one). Returns false, having called nothing, when the box covers more cells
    // than a look at every box would cost: the caller looks at every box itself.
    template <class Found>
    bool query(const btVector3& min, const btVector3& max, Found&& found) {
        const Cells c = cellsOf(min, max);
        if (c.count() > kMostCellsQueried) return false;
        if (++m_stamp == 0) {  // wrapped: no number may look seen already
            std::fill(m_seen.begin(), m_seen.end(), 0u);
            m_stamp = 1;
        }
        const auto visit = [&](unsigned id) {
            if (m_seen[id] == m_stamp) return;
            m_seen[id] = m_stamp;
            found(id);
        };
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z)
                for (std::int32_t link = m_head[bucketOf(x, z)]; link >= 0; link = m_links[static_cast<std::size_t>(link)].next)
                    visit(static_cast<unsigned>(link) / kLinks);
        for (unsigned id : m_wide) visit(id);
        return true;
    }

private:
    static constexpr std::size_t kBuckets = 1024;  // a power of two
    static constexpr unsigned kLinks = 4;           // a box over more cells is a wide one
    static constexpr long kMostCellsQueried = 256;

    struct Cells {
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
        long count() const { return static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1); }
        bool operator==(const Cells&) const = default;
    };
    struct Place {
        Cells cells;
        bool listed = false;
        bool wide = false;
    };

    // Box id's k-th link is number id * kLinks + k, in the list of one bucket.
    struct Link {
        std::int32_t next = -1, prev = -1;
        std::int32_t bucket = -1;  // -1: not in use
    };

    Cells cellsOf(const btVector3& min, const btVector3& max) const;
    int cellOf(btScalar v) const;
    static std::size_t bucketOf(int x, int z);
    void add(unsigned id, const Cells& cells);
    void take(unsigned id);

    btScalar m_perUnit;
    std::vector<std::int32_t> m_head;  // by bucket: its first link, -1 when empty
    std::vector<Link> m_links;
    std::vector<unsigned> m_wide;
    std::vector<Place> m_at;             // by number
    std::vector<std::uint32_t> m_seen;   // by number: the query that last handed it back
    std::uint32_t m_stamp = 0;
};

} // namespace engine
