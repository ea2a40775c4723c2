/*
 * Fills a world with a small fixed scene when it is loaded under its registered name, which the
 * session does in place of the game's start-up. The builder places the camera and sun first, then
 * a ground plane and three coloured solids that a small component keeps turning, and last a canvas
 * with words and a button. Pressing the button plays a tone that was synthesised while the scene
 * was built. The objects all belong to the world; this code keeps no state of its own.
 */
#include "app/Showcase.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "game/scenes/UiKit.h"

namespace app {

namespace {

// Turns its object slowly, so the lighting shows on every face.
class Spin : public engine::Component {
public:
    float degreesPerSecond = 30;

protected:
    // Scaled by the frame time, so the speed does not depend on the frame rate: at 30 degrees per
    // second a frame of 0.02 s turns the object by 0.6 degrees.
    void update() override { object().turn({0, 1, 0}, degreesPerSecond * world().time().deltaTime()); }
};

void buildShowcase(engine::World& w) {
    auto& cam = w.createObject("Main Camera");
    cam.setPosition({0, 6.5f, -9});
    cam.lookAt({0, 0.6f, 0});
    cam.addComponent<engine::Camera>().fieldOfView = 50;
    auto& sun = w.createObject("Sun");
    sun.setLocalEuler({50, 30, 0});
    sun.addComponent<engine::DirectionalLight>();

    auto ground = std::make_shared<engine::Mesh>(engine::makeQuad({14, 14}));
    w.createObject("ground").addComponent<engine::MeshRenderer>(ground, glm::vec4(0.45f, 0.75f, 0.4f, 1));

    struct Shape { std::shared_ptr<engine::Mesh> mesh; glm::vec3 at; glm::vec4 colour; glm::vec2 shadow; };
    // Each y is half the height of its solid, which rests it on the ground at 0: 1.4 gives 0.7,
    // 1.6 gives 0.8 and 0.5 gives 0.25.
    const Shape shapes[] = {
        {std::make_shared<engine::Mesh>(engine::makeBox({1.4f, 1.4f, 1.4f})), {-1.9f, 0.7f, -0.4f}, {0.95f, 0.3f, 0.25f, 1}, {2.2f, 2.2f}},
        {std::make_shared<engine::Mesh>(engine::makeCylinder(0.7f, 1.6f, 12)), {0, 0.8f, 0.6f}, {0.25f, 0.55f, 0.95f, 1}, {2, 2}},
        {std::make_shared<engine::Mesh>(engine::makeHexPrism(0.9f, 0.5f)), {1.9f, 0.25f, -0.2f}, {1.0f, 0.8f, 0.2f, 1}, {2.2f, 2.2f}},
    };
    for (const auto& s : shapes) {
        auto& o = w.createObject("shape");
        o.setPosition(s.at);
        o.addComponent<engine::MeshRenderer>(s.mesh, s.colour);
        o.addComponent<Spin>();
        // The shadow hangs on an object of its own at ground height, because as part of the shape
        // it would turn with it.
        auto& holder = w.createObject("shadow_holder");
        holder.setPosition({s.at.x, 0, s.at.z});
        engine::addBlobShadow(holder, s.shadow, 0.55f, 0.02f);
    }

    // A tone for the button.
    engine::Synth synth;
    engine::Tone tone;
    tone.wave = engine::Waveform::Triangle;
    tone.frequency = 660;
    tone.endFrequency = 990;
    tone.held = 0.25f;
    auto& beep = w.createObject("snd_tone").addComponent<engine::AudioSource>(synth.makeClip("tone", synth.render(tone)));

    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    namespace ui = game::ui;
    ui::text(w, canvas, "t_title", "Quorvane engine showcase", ui::kTop, {0, -60}, {1000, 110}, 72);
    const char* words[] = {"Play", "Spielen", "Graj", "играй", "进行游戏", "進行遊戲", "재생", "プレイする", "jouez", "giocare", "jugar"};
    float y = -200;
    int column = 0;
    for (const char* word : words) {
        ui::text(w, canvas, "t_word", word, ui::kTop, {column == 0 ? -250.0f : 250.0f, y}, {460, 90}, 64,
                 {1, 1, 1, 1});
        // Two words to a row, and y drops by 100 after the second. The eleventh word stands alone
        // on the left at y -700.
        if (++column == 2) {
            column = 0;
            y -= 100;
        }
    }
    // The handler holds a reference to the audio source, so that source has to live as long as the
    // button.
    ui::button(w, canvas, "btn_tone", "play a tone", ui::kBottom, {0, 120}, {600, 180}, {0.18f, 0.74f, 0.36f, 1},
               [&beep] { beep.play(); }, 72);
}

} // namespace

void registerShowcase(engine::World& world) { world.registerScene(kShowcaseScene, buildShowcase); }

} // namespace app
