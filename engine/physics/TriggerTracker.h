#pragma once
// Trigger overlaps of one physics step compared with those of the step before, so that each
// overlap is reported once, when it begins.
#include <cstdint>
#include <vector>

namespace engine {

class TriggerTracker {
public:
    // One collider in an overlap.
    struct Side {
        std::uint64_t object = 0;    // the scene object's id
        std::uint64_t collider = 0;  // the collider's registration serial
    };
    // An overlap; first is the side with the lower (object, collider).
    struct Contact {
        Side first;
        Side second;
    };

    // Records an overlap found in this step, sides in any order; repeats are fine.
    void add(const Side& a, const Side& b);
    // Ends the step: returns the overlaps that did not exist after the previous step, sorted by
    // object ids and then collider serials (valid until the next call: the buffers are reused,
    // so a steady step allocates nothing). This step's overlaps become the previous ones.
    const std::vector<Contact>& finishStep();
    // Overlaps that existed after the last finished step.
    std::size_t overlapCount() const { return m_previous.size(); }

private:
    std::vector<Contact> m_current;
    std::vector<Contact> m_previous;
    std::vector<Contact> m_began;
};

} // namespace engine
