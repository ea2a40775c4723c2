/*
 * Turns a running world into one JSON object that automation can compare between runs.
 * describeState asks one builder per section, and each looks its objects up afresh in the world or
 * in the game's globals, so nothing is cached between calls. A section whose source is absent
 * gives null or an empty list, and shared rounding helpers keep floating-point noise out of poses,
 * rectangles and volumes. What the platform section can report depends on which service
 * implementations the world was given. The log is read last and emptied by reading, so two readers
 * of one world split its lines between them.
 */
#include "app/StateJson.h"

#include <cmath>
#include <string>
#include <variant>

#include "app/ObservedApplication.h"
#include "app/ObservedJavaBridge.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/desktop/StandInAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/daily/DailyRound.h"
#include "game/daily/Ghost.h"
#include "game/flow/GameCore.h"
#include "game/history/History.h"
#include "game/flow/GlobalVars.h"
#include "game/presentation/SettingToggle.h"
#include "game/replay/PlayMode.h"
#include "game/shop/Awards.h"
#include "game/shop/FreeGiftManager.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/PlayerController.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace app {

using Json = nlohmann::ordered_json;

double roundedTo(double value, int decimals) {
    if (!std::isfinite(value)) return 0; // JSON has no infinities; a broken value reads as 0
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    // A small negative value would print as -0.0: with 4 decimals, -0.00004 scales to -0.4, rounds
    // to -0.0 and is still -0.0 after the division. Since -0.0 == 0 is true, it is replaced by a
    // plain 0.0 here.
    return r == 0 ? 0.0 : r;
}

Json positionJson(const glm::vec3& p) {
    return Json::array({roundedTo(p.x, 4), roundedTo(p.y, 4), roundedTo(p.z, 4)});
}

// Turns the +z axis by the rotation and measures where it points on the ground plane. The y part
// is ignored, so a nose tilted up or down still reads as its direction over the ground.
double headingDegrees(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    // With x first and z second the angle starts at +z and grows towards +x: a forward of (1, 0,
    // 0) gives 90, and (-1, 0, 0) gives -90, which the next step turns into 270.
    double deg = std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) * 180.0 / 3.14159265358979323846;
    if (deg < 0) deg += 360;
    deg = roundedTo(deg, 2);
    // Rounding can climb back to the full circle: -0.001 becomes 359.999, which rounds to 360.00
    // and has to read as 0 like any other straight heading.
    return deg >= 360 ? 0.0 : deg;
}

namespace {

// Every object under each canvas (inactive ones too), in hierarchy order.
Json uiJson(const engine::World& world) {
    Json out = Json::array();
    // Without a UI system focused stays null, so no entry is marked, but the objects are still
    // listed.
    const auto* ui = world.system<engine::UiSystem>();
    // The button the keyboard and controller act on; none while they steer the car.
    const engine::SceneObject* focused = ui && !ui->focus().suspended() ? ui->focus().focused() : nullptr;
    // Adds one object to the list. The keys text, interactable, on and image are present only
    // where the object has the matching component, so a reader has to test for the key first.
    auto entry = [&](const engine::SceneObject& o) {
        Json e;
        e["name"] = o.name();
        e["active"] = o.activeInHierarchy();
        if (auto* t = o.getComponent<engine::UiText>()) e["text"] = t->text();
        if (auto* b = o.getComponent<engine::Button>()) e["interactable"] = b->interactable();
        if (auto* t = o.getComponent<game::SettingToggle>()) e["on"] = t->on();
        // Where it is drawn, in window pixels from the top-left (also while hidden).
        const engine::UiPlacement place = engine::RectTransform::placementOf(o);
        // An image's drawnRect can differ from the layout rectangle, so it replaces the rectangle
        // in a copy of the placement before the window bounds are taken. The reported area is then
        // that of the picture and not of its layout box.
        engine::UiPlacement drawn = place;
        const auto* img = o.getComponent<engine::UiImage>();
        if (img) drawn.rect = img->drawnRect(place.rect);
        const engine::UiRect r = drawn.windowBounds();
        e["rect"] = Json::array({roundedTo(r.min.x, 1), roundedTo(r.min.y, 1), roundedTo(r.size().x, 1),
                                 roundedTo(r.size().y, 1)});
        if (img) {
            // Null stands for an image component whose sprite has no name; an object without an
            // image component has no such key at all.
            if (img->sprite().name.empty())
                e["image"] = nullptr;
            else
                e["image"] = img->sprite().name;
        }
        // Compared by address, because several objects may share a name.
        if (&o == focused) e["focused"] = true;
        out.push_back(std::move(e));
    };
    // The outer walk looks for outermost canvases and the inner one lists what lies below them.
    // The outermost canvas object itself is not listed, while a nested canvas appears as an
    // ordinary entry of the tree around it. Without the parent check its children would be listed
    // twice.
    for (auto* root : world.roots())
        root->visit([&](const engine::SceneObject& o) {
            if (!o.getComponent<engine::Canvas>()) return;
            // A canvas inside another canvas's tree is listed with that tree.
            for (auto* p = o.parent(); p; p = p->parent())
                if (p->getComponent<engine::Canvas>()) return;
            for (auto* child : o.children()) child->visit(entry, true);
        }, true);
    return out;
}

// The controller comes from a global instance and not from a search of the world. When there is
// none the whole section is null, even the parts that do not belong to the controller, such as
// language and demo.
Json gameJson(engine::World& world) {
    const game::GameCore* core = game::GameCore::instance.get();
    if (!core) return nullptr;
    Json g;
    g["score"] = core->score;
    g["snake_length"] = core->snake_length;
    g["money"] = core->money;
    g["best_score"] = core->best_score;
    // The daily run's day ("YYYY-MM-DD"), or null in a normal round; its best of that day (today's
    // outside a daily run).
    const auto& day = game::DailyRound::of(world).date;
    g["daily"] = day ? Json(day->text()) : Json(nullptr);
    g["today_best"] = core->today_best;
    // The ghost of the day's best: the recorded frame it shows and its pose, or null.
    const game::Ghost* ghost = world.findComponent<game::Ghost>();
    // A ghost can exist without a pose to show, so both the component and its pose are tested
    // before anything is read.
    const game::ReplayPose* pose = ghost ? ghost->pose() : nullptr;
    // The braces make a JSON object because each inner pair starts with a string. Both branches
    // must be of type Json for the conditional to compile, hence the explicit Json(nullptr).
    g["ghost"] = pose ? Json{{"frame", ghost->frame()},
                             {"pos", positionJson(pose->position())},
                             {"heading_deg", roundedTo(pose->headingDegrees(), 2)}}
                      : Json(nullptr);
    g["gameover"] = core->gameover;
    g["gameover_shown"] = core->gameover_shown;
    g["character"] = core->character;
    g["unlocked_cars"] = core->unlocked_cars;
    g["is_scissors"] = core->is_scissors;
    const auto* gift = core->object().getComponent<game::FreeGiftManager>();
    g["free_gift_no"] = gift ? Json(gift->free_gift_no) : Json(nullptr);
    // next_fg_time is null both without a gift manager and with no gift scheduled; free_gift_no
    // tells the two apart, as it is null only in the first case.
    const auto due = gift ? gift->scheduledText() : std::nullopt;
    g["next_fg_time"] = due ? Json(*due) : Json(nullptr);
    // The gift manager is expected on the controller's own object, but the awards may sit on any
    // object, so they are searched for in the whole world.
    const auto* awards = core->world().findComponent<game::Awards>();
    g["to_be_awarded"] = awards ? Json(awards->to_be_awarded) : Json(nullptr);
    g["language"] = game::GlobalVars::language;
    // A round played back from a replay, or the title's demo.
    const game::PlayMode& mode = game::PlayMode::of(world);
    g["replaying"] = mode.replaying;
    g["demo"] = mode.demo;
    return g;
}

Json playerJson(const engine::World& world) {
    engine::SceneObject* car = world.find("Player");
    // The car is found by its object name. An object called Player that lacks a PlayerController
    // counts as no player and gives null.
    const game::PlayerController* pc = car ? car->getComponent<game::PlayerController>() : nullptr;
    if (!pc) return nullptr;
    Json p;
    p["pos"] = positionJson(car->position());
    p["heading_deg"] = headingDegrees(car->rotation());
    p["stopped"] = pc->stopped;
    p["last_fps"] = pc->last_fps;
    p["index"] = pc->index;
    return p;
}

// No followers gives an empty list, not null. The entries keep the order of findComponents and are
// not sorted, so the place in the queue has to be read from pos_in_queue.
Json followersJson(const engine::World& world) {
    Json out = Json::array();
    for (const game::FollowerController* fc : world.findComponents<game::FollowerController>()) {
        Json f;
        f["follow"] = fc->follow;
        f["pos_in_queue"] = fc->pos_in_queue;
        f["pos"] = positionJson(fc->object().position());
        f["heading_deg"] = headingDegrees(fc->object().rotation());
        out.push_back(std::move(f));
    }
    return out;
}

Json positionsOf(const std::vector<engine::SceneObject*>& objects) {
    Json out = Json::array();
    for (const auto* o : objects) out.push_back(positionJson(o->position()));
    return out;
}

Json objectsJson(const engine::World& world) {
    Json o;
    // The object name doubles as the JSON key, so renaming one of these objects in a scene would
    // leave its list empty without an error.
    for (const char* name : {"money", "scissors", "money_hex", "hex"}) o[name] = positionsOf(world.findAllNamed(name));
    o["asphalt"] = positionsOf(world.findAllWithTag("Asphalt"));
    return o;
}

Json prefsJson(engine::World& world) {
    // Created as an object so that a world without preferences gives {} and not null, which is
    // what a default Json would print.
    Json out = Json::object();
    for (const auto& [key, value] : world.prefs().values()) {
        // A value that is not a 32-bit integer must be a string, since std::get throws on a
        // mismatch. A new type among the preference values needs its own branch here.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            out[key] = *i;
        else
            out[key] = std::get<std::string>(value);
    }
    return out;
}

// The round history: how many rounds were ever played, and the scores of the last 50.
Json historyJson(engine::World& world) {
    const game::RoundHistory& h = game::History::of(world).history();
    Json out;
    out["rounds"] = h.count();
    out["last"] = h.lastScores(50);
    return out;
}

Json audioJson(const engine::World& world) {
    Json a;
    Json playing = Json::array();
    // Lists the names of the objects that carry the sources, so a name appears once for each
    // source playing under it.
    for (const engine::AudioSource* s : world.findComponents<engine::AudioSource>())
        if (s->isPlaying()) playing.push_back(s->object().name());
    a["playing"] = std::move(playing);
    // The volume is read whether or not the music is playing; null means that the object or its
    // audio source is missing.
    engine::SceneObject* music = world.find("snd_music_main");
    const engine::AudioSource* src = music ? music->getComponent<engine::AudioSource>() : nullptr;
    if (src)
        a["music_volume"] = roundedTo(src->volume(), 4);
    else
        a["music_volume"] = nullptr;
    return a;
}

// Strings as strings, numbers as numbers, objects as "#<handle>", nothing as null.
Json javaValueJson(const engine::JavaValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* o = std::get_if<engine::JavaObject>(&v)) return "#" + std::to_string(o->handle);
    return nullptr;
}

// {"op", "class", "name", "args"}; a call adds its "target", and a request that gave an object
// its "result", so that later arguments can be traced to it.
Json javaCallJson(const engine::JavaCall& c) {
    Json j;
    j["op"] = c.op;
    // Handles are written in the same "#<number>" form as object arguments and results, so a text
    // search for "#7" finds where object 7 was made and where it was used. A call without a class
    // name shows this handle in its place.
    const std::string target = "#" + std::to_string(c.target.handle);
    j["class"] = c.op == "call" && c.className.empty() ? target : c.className;
    j["name"] = c.name;
    Json args = Json::array();
    for (const auto& a : c.args) args.push_back(javaValueJson(a));
    j["args"] = std::move(args);
    if (c.op == "call") j["target"] = target;
    // The second test converts the object itself to bool, so a request that returned a null object
    // gets no result key.
    if (std::holds_alternative<engine::JavaObject>(c.result) && std::get<engine::JavaObject>(c.result))
        j["result"] = javaValueJson(c.result);
    return j;
}

Json platformJson(engine::World& world) {
    Json p;
    Json urls = Json::array();
    // The concrete type of the application decides where the URLs are kept. With any other
    // implementation the list stays empty, and the ad service and the Java bridge below are
    // treated the same way.
    if (auto* app = dynamic_cast<const ObservedApplication*>(&world.app()))
        for (const auto& u : app->urls()) urls.push_back(u);
    else if (auto* rec = dynamic_cast<const engine::RecordingApplication*>(&world.app()))
        for (const auto& u : rec->urls) urls.push_back(u);
    p["urls"] = std::move(urls);

    int interstitials = 0, banners = 0, inits = 0;
    // Optional, so that an answer of false stays distinct from no answer, which prints as null.
    std::optional<bool> consent;
    if (auto* ads = dynamic_cast<const engine::StandInAdService*>(&world.ads())) {
        interstitials = ads->interstitials();
        banners = ads->banners();
        inits = ads->initialisations();
        consent = ads->consent();
    } else if (auto* rec = dynamic_cast<const engine::RecordingAdService*>(&world.ads())) {
        interstitials = rec->interstitials;
        banners = rec->banners;
        inits = rec->initialised;
        consent = rec->consent;
    }
    p["interstitials"] = interstitials;
    p["banners"] = banners;
    p["ads_initialised"] = inits;
    if (consent)
        p["consent"] = *consent;
    else
        p["consent"] = nullptr;

    Json java = Json::array();
    if (auto* bridge = dynamic_cast<const ObservedJavaBridge*>(&world.java()))
        for (const auto& c : bridge->calls()) java.push_back(javaCallJson(c));
    else if (auto* rec = dynamic_cast<const engine::RecordingJavaBridge*>(&world.java()))
        for (const auto& c : rec->calls) java.push_back(javaCallJson(c));
    p["java_calls"] = std::move(java);

    p["quit"] = world.app().quitRequested();
    // File names only: the data folder differs between machines, the name is what the game chose.
    Json captures = Json::array();
    for (const auto& file : world.capturesRequested()) captures.push_back(file.filename().string());
    p["captures"] = std::move(captures);
    return p;
}

} // namespace

Json describeState(engine::World& world) {
    Json s;
    s["frame"] = world.time().frameCount();
    s["scene"] = world.activeSceneName();
    s["time_scale"] = roundedTo(world.time().timeScale(), 4);
    s["ui"] = uiJson(world);
    s["game"] = gameJson(world);
    s["player"] = playerJson(world);
    s["followers"] = followersJson(world);
    s["objects"] = objectsJson(world);
    s["prefs"] = prefsJson(world);
    s["history"] = historyJson(world);
    s["audio"] = audioJson(world);
    s["platform"] = platformJson(world);
    // Taken after the other sections, so that lines logged while those were built belong to this
    // state and not to the next one.
    Json log = Json::array();
    for (auto& line : world.log().takeRecent()) log.push_back(std::move(line));
    s["log"] = std::move(log);
    return s;
}

} // namespace app
