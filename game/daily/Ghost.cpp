/*
 * Plays a recorded track back as a set of see-through cars, one pose for each update in which time
 * runs. onStart prepares the recoloured meshes and a table of recorded times, then hides the cars.
 * physicsStep holds the playback until the player's car has forward force, and update then
 * advances through the poses until the track is used up. The chain has no track of its own: its
 * cars are placed from earlier poses of the same track, found through the time table.
 */
#include "game/daily/Ghost.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/vehicles/PlayerController.h"

namespace game {

const ReplayPose* Ghost::pose() const {
    return m_frame >= 0 ? &track.poses[static_cast<std::size_t>(m_frame)] : nullptr;
}

namespace {

// A copy of a mesh with every vertex colour changed by `look` (one copy per mesh shared by the
// ghost's cars).
template <class Look>
std::shared_ptr<engine::Mesh> recoloured(const std::shared_ptr<engine::Mesh>& mesh, const Look& look,
                                         std::unordered_map<std::uint64_t, std::shared_ptr<engine::Mesh>>& made) {
    if (!mesh) return nullptr;
    // The map is keyed by mesh id alone, so each look needs a map of its own; a shared one would
    // hand the washed copy back for grey.
    auto& copy = made[mesh->id()];
    if (!copy) {
        copy = std::make_shared<engine::Mesh>(*mesh);
        for (auto& v : copy->vertices) v.colour = glm::vec4(look(glm::vec3(v.colour)), v.colour.a);
    }
    return copy;
}

} // namespace

void Ghost::onStart() {
    m_player = world().findComponent<PlayerController>();
    double t = 0;
    m_endTimes.reserve(track.size());
    // Running sums: frames of 0.1, 0.1 and 0.2 s give 0.1, 0.2 and 0.4. A frame without a recorded
    // length adds 0, so the table has one entry per pose and update can use the same index for
    // both.
    for (std::size_t i = 0; i < track.size(); ++i) m_endTimes.push_back(t += i < track.seconds.size() ? track.seconds[i] : 0.0);
    const auto washed = [](glm::vec3 c) { return glm::mix(c, kWash, kWashShare); };
    // The three weights add up to 1, so white becomes 0.62 + 0.3 = 0.92 and black 0.62.
    const auto grey = [](glm::vec3 c) { return glm::vec3(kGreyFloor + kGreyShare * glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f))); };
    std::unordered_map<std::uint64_t, std::shared_ptr<engine::Mesh>> madeWashed, madeGrey;
    m_parts.clear();
    for (auto* r : object().getComponentsInChildren<engine::MeshRenderer>(true)) {
        Part part{r, {recoloured(r->mesh, washed, madeWashed), recoloured(r->lowDetail, washed, madeWashed)},
                  {recoloured(r->mesh, grey, madeGrey), recoloured(r->lowDetail, grey, madeGrey)}};
        m_parts.push_back(std::move(part));
    }
    hide();
}

void Ghost::place(engine::SceneObject& o, const ReplayPose& p) {
    if (!o.activeSelf()) o.setActive(true);
    o.setPosition(p.position());
    o.setRotation(p.rotation());
}

void Ghost::hide() {
    // This also makes pose() return null.
    m_frame = -1;
    if (car) car->setActive(false);
    for (auto& c : chain)
        if (c) c->setActive(false);
}

void Ghost::tint(double seconds) {
    const AccessibilitySettings& settings = AccessibilitySettings::of(world());
    // The strength follows the track's time: 0.5 at 0 s, 0.6 at 0.4 s, 0.4 at 1.2 s, and round
    // again after 1.6 s.
    const float alpha =
        settings.reducedMotion()
            ? kAlpha
            : kAlpha + kBreath * static_cast<float>(std::sin(seconds * (2 * std::numbers::pi / kBreathSeconds)));
    // Under reduced motion the alpha stays the same, so the renderers are left alone until the
    // settings' revision changes.
    if (m_tinted && alpha == m_alpha && settings.revision() == m_settingsRevision) return;
    m_alpha = alpha;
    m_settingsRevision = settings.revision();
    const bool grey = settings.colourSafe();
    // The meshes are exchanged only the first time or when the palette changes; the alpha is
    // written on every pass.
    const bool swap = !m_tinted || grey != m_grey;
    m_tinted = true;
    m_grey = grey;
    for (Part& part : m_parts) {
        engine::MeshRenderer* r = part.renderer.get();
        if (!r) continue;
        r->colour = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        if (!swap) continue;
        const Look& look = grey ? part.grey : part.washed;
        r->mesh = look.mesh;
        r->lowDetail = look.lowDetail;
    }
}

void Ghost::physicsStep() {
    if (m_started) {
        engine::Component::physicsStep(); // nothing more to do in the fixed steps
        return;
    }
    const PlayerController* pc = m_player.get();
    // Once true it stays true, so the ghost drives on even if the player's car loses its force.
    // Without a player's car it never sets off.
    m_started = pc && pc->current_forward_force > 0;
}

void Ghost::update() {
    if (m_ended || !m_started) return;
    if (world().time().deltaTime() <= 0) return; // paused frames were not recorded
    // The count is read before it goes up, so the first frame shows pose 0.
    const std::size_t at = m_elapsed++;
    if (at >= track.size()) {
        // Its round ended in the frame before: gone for the rest of this one.
        m_ended = true;
        hide();
        return;
    }
    m_frame = static_cast<int>(at);
    const ReplayPose& p = track.poses[at];
    tint(m_endTimes[at]);
    if (car) place(*car, p);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if (!chain[k]) continue;
        // The k+1-th car of the chain is where the ghost's car was (k+1) half seconds before.
        const double when = m_endTimes[at] - kChainDelay * static_cast<double>(k + 1);
        const auto end = m_endTimes.begin() + static_cast<std::ptrdiff_t>(at);
        // Finds the last earlier frame that had ended by then. With end times 0.2, 0.4, 0.6, 0.8
        // and 1.0 s, the first chain car at 1.0 s looks for 0.5 s: the first later end is 0.6, so
        // it takes the pose of 0.4.
        const auto it = std::upper_bound(m_endTimes.begin(), end, when);
        // A car beyond the pose's chain count is hidden, and so is one for which no recorded frame
        // is old enough yet.
        if (k + 1 > p.chain || it == m_endTimes.begin()) {
            if (chain[k]->activeSelf()) chain[k]->setActive(false);
            continue;
        }
        place(*chain[k], track.poses[static_cast<std::size_t>(it - m_endTimes.begin() - 1)]);
    }
}

} // namespace game
