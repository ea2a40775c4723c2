#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/arena/CameraControl.h"
#include "game/arena/CreateScenery.h"
#include "game/arena/FallingSensor.h"
#include "game/arena/ShadowFollow.h"
#include "game/content/ArenaContent.h"
#include "game/content/CarModels.h"
#include "game/content/CarPictures.h"
#include "game/content/SoundContent.h"
#include "game/flow/GameCore.h"
#include "game/flow/GetNewCarNotice.h"
#include "game/flow/HideObject.h"
#include "game/platform/gdprshowing.h"
#include "game/presentation/NumberNotice.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundOptions.h"
#include "game/presentation/SteeringButtonToggle.h"
#include "game/scenes/RoundEffects.h"
#include "game/scenes/SaveNoticeScreen.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Sharing.h"
#include "game/scenes/ShopScreens.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/KeyboardSteering.h"
#include "game/vehicles/PlayerController.h"

namespace game::scenes {

using engine::SceneObject;
using engine::World;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {

// The screens' colours.
using ui::kCard;
using ui::kCool;
using ui::kGo;
using ui::kGold;
using ui::kInk;
using ui::kMuted;
using ui::kShade;
using ui::kSteer;
using ui::kWarm;

// ---------------------------------------------------------------- world

SceneObject& buildPlayer(World& w) {
    auto& car = w.createObject("Player");
    car.setTag("Player");
    car.setPosition(tuning::kPlayerStart);
    auto& rb = car.addComponent<engine::RigidBody>();
    rb.setUseGravity(false); // until the hint is dismissed
    rb.setMass(tuning::kPlayerMass);
    car.addComponent<engine::BoxCollider>(tuning::kPlayerCollider, tuning::kPlayerColliderCentre, false);
    auto& pc = car.addComponent<PlayerController>();
    pc.buffer_size = tuning::kBufferSize;
    pc.forward_force = tuning::kForwardSpeed;
    pc.turn_speed = tuning::kTurnSpeed;
    pc.up_force = tuning::kCrashUpSpeed;
    for (int i = 0; i < content::carModelCount(); ++i)
        pc.models.emplace_back(&content::buildCarModelShell(w, car, i, content::CarUse::Player));
    car.addComponent<KeyboardSteering>();
    auto& shadow = engine::addBlobShadow(car, {1.3f, 1.9f}, 0.45f, 0.02f);
    shadow.addComponent<ShadowFollow>().offset = tuning::kCarShadowOffset;
    return car;
}

SceneObject& buildFollower(World& w) {
    auto& car = w.createObject("Follower");
    car.setTag("Follower");
    car.addComponent<engine::BoxCollider>(tuning::kFollowerTrigger, tuning::kFollowerTriggerCentre, true);
    auto& fc = car.addComponent<FollowerController>();
    for (int i : tuning::kLooseModels) {
        auto& model = content::buildCarModelShell(w, car, i, content::CarUse::Loose);
        engine::addBlobShadow(model, {1.3f, 1.9f}, 0.4f, 0.02f); // inside the model: cars lists models only
        fc.cars.emplace_back(&model);
    }
    return car;
}

void buildSounds(World& w) {
    auto& manager = w.createObject("SoundManager");
    auto add = [&](const char* name, std::shared_ptr<engine::AudioClip> clip, float volume, bool loop) {
        auto& src = w.createObject(name, &manager).addComponent<engine::AudioSource>(std::move(clip));
        src.setVolume(volume);
        src.setLoop(loop);
    };
    add("snd_coin", content::coinClip(), 0.8f, false);
    add("snd_point", content::pointClip(), 0.8f, false);
    add("snd_fail", content::failClip(), 0.9f, false);
    add("snd_cut", content::cutClip(), 0.8f, false);
    add("snd_music_main", content::musicClip(), 1.0f, true);
    manager.addComponent<SoundManager>();
}

// ---------------------------------------------------------------- screens

struct Screens {
    SceneObject* canvas = nullptr;
    GameCore* core = nullptr;
};

void buildTitle(World& w, Screens& s) {
    GameCore& core = *s.core;
    auto& start = ui::panel(w, *s.canvas, "pnl_start");
    core.pnl_start = &start;
    ui::image(w, start, "img_title_band", ui::kTop, {0, 0}, {1080, 470}, {0.04f, 0.06f, 0.15f, 0.45f});
    ui::localised(ui::text(w, start, "t_title", "QUORVANE", ui::kTop, {0, -170}, {1000, 220}, 170, kInk));
    ui::localised(ui::text(w, start, "t_subtitle", "collect as many cars as you can!", ui::kTop, {0, -360}, {900, 80},
                           44, {1, 1, 1, 0.85f}));

    // Money counter, top right; its coin pops ("go") when money is granted.
    auto& coin = ui::image(w, start, "img_money", ui::kTopRight, {-250, -60}, {90, 90}, kGold, 45);
    coin.object().addComponent<engine::Animator>().addClip("go", engine::UiClip::scalePop(1.35f, 0.3f));
    core.t_money = &ui::text(w, start, "t_money", "0", ui::kTopRight, {-40, -60}, {190, 90}, 64, kInk,
                             engine::HAlign::Right);

    // The active car.
    auto& card = ui::image(w, start, "img_car_card", ui::kCentre, {0, 120}, {620, 620}, {1, 1, 1, 0.18f}, 80);
    auto& car = ui::image(w, card.object(), "img_active_car", ui::kCentre, {0, 0}, {560, 560}, {1, 1, 1, 1});
    car.setPreserveAspect(true);
    car.setRaycastTarget(false);

    ui::localised(ui::button(w, start, "btn_play", "play", ui::kBottom, {0, 560}, {640, 210}, kGo,
                             [&core] { core.GameReady(); }, 96));

    // A draw of a new car, or how much money is still missing for one.
    auto& getNew = ui::localised(
        ui::button(w, start, "btn_get_new_car", "get new car", ui::kBottom, {0, 400}, {560, 120}, kWarm, {}, 54));
    core.btn_get_new_car = &getNew.object();
    auto& toGo = ui::box(w, start, "pnl_to_go", ui::kBottom, {0, 400}, {640, 110});
    core.pnl_to_go = &toGo;
    core.t_money_to_go = &ui::text(w, toGo, "t_money_to_go", "100", ui::kCentre, {-220, 0}, {180, 90}, 60, kGold);
    auto& toGoText = ui::localised(ui::text(w, toGo, "t_to_go", "to go", ui::kCentre, {100, 0}, {440, 90}, 52, kInk));
    auto& notice = toGo.addComponent<NumberNotice>();
    notice.number = core.t_money_to_go.get();
    notice.phrase = &toGoText;
    notice.phrase_id = "to go";
    getNew.object().setActive(false);
    toGo.addComponent<GetNewCarNotice>();

    // Corner buttons; the middle of the row is kept for the shop, the free gift and the awards.
    ui::button(w, start, "btn_credits", "credits", ui::kBottomLeft, {60, 110}, {250, 120}, kMuted,
               [&core] { core.GoCredits(); }, 44);
    auto& video = ui::localised(ui::button(w, start, "btn_video", "free money here", ui::kBottom, {0, 250}, {480, 110},
                                           kCool, [&core] { core.ShowVideoAd(); }, 44));
    core.btn_video = &video.object();
    video.object().setActive(false);
    ui::localised(ui::button(w, start, "btn_language", "language", ui::kTopLeft, {40, -55}, {280, 100}, kMuted,
                             [&core] { core.GoScene(kLanguage); }, 44));
}

void buildSoundOptions(World& w, Screens& s) {
    auto& start = *s.core->pnl_start.get();
    // The panel rests above its button and rolls in from the left edge.
    auto& panel = ui::image(w, start, "pnl_sound_options", ui::kBottomLeft, {60, 260}, {250, 420}, kCard, 40).object();
    auto& rect = *panel.getComponent<engine::RectTransform>();
    auto& anim = panel.addComponent<engine::Animator>();
    const vec2 rest = rect.anchoredPosition();
    const vec2 away{-420, 0};
    anim.setBasePosition(rest);
    anim.addClip("in", engine::UiClip::slideIn(away, 0.3f));
    anim.addClip("out", engine::UiClip::slideOut(away, 0.25f));
    rect.setAnchoredPosition(rest + away);
    auto& options = panel.addComponent<SoundOptions>();

    struct Choice { const char* name; const char* label; int option; };
    const Choice choices[] = {{"btn_sound_off", "off", 1}, {"btn_sound_sfx", "sound", 2}, {"btn_sound_music", "music", 3}};
    std::vector<SteeringButtonToggle*> made;
    float y = 140;
    for (const auto& c : choices) {
        auto& b = ui::button(w, panel, c.name, c.label, ui::kTop, {0, -y + 100}, {200, 110}, kMuted, {}, 42);
        auto& t = b.object().addComponent<SteeringButtonToggle>();
        t.img = b.object().getComponent<engine::UiImage>();
        t.color_pressed = kGo;
        t.color_released = kMuted;
        b.onPointerDown.add([&t] { t.OnPointerDown(); });
        const int option = c.option;
        b.onClick.add([&options, option] {
            if (option == 1) options.Option1();
            if (option == 2) options.Option2();
            if (option == 3) options.Option3();
        });
        made.push_back(&t);
        y += 130;
    }
    for (auto* t : made)
        for (auto* other : made)
            if (other != t) t->untoggle.emplace_back(other);
    options.option1 = made[0];
    options.option2 = made[1];
    options.option3 = made[2];

    ui::localised(ui::button(w, start, "btn_sound_options", "music and sound", ui::kBottomRight, {-60, 110},
                             {250, 120}, kMuted, [&options] { options.RollIn(); }, 44));
}

void buildRunning(World& w, Screens& s) {
    GameCore& core = *s.core;
    auto& running = ui::panel(w, *s.canvas, "pnl_running");
    core.pnl_running = &running;
    core.t_score = &ui::text(w, running, "t_score", "0", ui::kTop, {0, -80}, {500, 170}, 150, kInk);
    buildRunningEffects(w, running, core.t_score->object());
    ui::button(w, running, "btn_pause", "II", ui::kTopRight, {-50, -60}, {150, 150}, {0, 0, 0, 0.35f},
               [&core] { core.GamePause(); }, 70);

    // Two large hold-to-turn buttons over the lower corners.
    auto steer = [&](const char* name, const char* label, vec2 anchor, vec2 pos, bool left) {
        auto& b = ui::localised(ui::button(w, running, name, label, anchor, pos, {500, 620}, kSteer, {}, 50));
        auto* player = core.player.get();
        auto* pc = player ? player->getComponent<PlayerController>() : nullptr;
        if (!pc) return;
        b.onPress.add([pc, left] { left ? pc->TurnLeft(true) : pc->TurnRight(true); });
        b.onRelease.add([pc, left] { left ? pc->TurnLeft(false) : pc->TurnRight(false); });
    };
    steer("btn_turn_left", "turn left", ui::kBottomLeft, {20, 20}, true);
    steer("btn_turn_right", "turn right", ui::kBottomRight, {-20, 20}, false);

    // The hint covers the running screen until the player taps it.
    auto& hint = ui::panel(w, running, "pnl_how_to_play");
    core.pnl_how_to_play = &hint;
    auto& btn = ui::panel(w, hint, "btn_how_to_play", {0, 0, 0, 0.3f});
    btn.addComponent<engine::Button>().onClick.add([&core] { core.GameStart(); });
    ui::localised(ui::text(w, btn, "t_tap_to_start", "tap to start", ui::kCentre, {0, 160}, {960, 260}, 110, kInk));
    auto& explain = ui::localised(ui::text(w, btn, "t_how_to_play", "collect as many cars as you can!", ui::kCentre,
                                           {0, -40}, {900, 110}, 56, {1, 1, 1, 0.9f}));
    explain.object().addComponent<HideObject>();
    ui::text(w, btn, "t_keys", "hold the buttons below - or A / D - to steer", ui::kCentre, {0, -150}, {900, 80}, 38,
             {1, 1, 1, 0.75f});
}

SceneObject& modal(World& w, Screens& s, const char* name, const char* title, vec2 cardSize, bool localise = false) {
    return ui::modal(w, *s.canvas, name, title, cardSize, localise);
}

void buildOverlays(World& w, Screens& s) {
    GameCore& core = *s.core;

    auto& pause = modal(w, s, "pnl_pause", "paused", {820, 700}, true);
    core.pnl_pause = pause.parent();
    ui::localised(ui::button(w, pause, "btn_continue", "continue", ui::kCentre, {0, 20}, {600, 170}, kGo, [&core] {
        core.GameResume();
        core.pnl_pause->setActive(false);
    }, 70));
    ui::localised(ui::button(w, pause, "btn_main_menu", "main menu", ui::kCentre, {0, -190}, {600, 150}, kMuted,
                             [&core] { core.GameBackToMain(); }, 60));

    auto& exit = modal(w, s, "pnl_exit", "do you want to leave?", {900, 700}, true);
    core.pnl_exit = exit.parent();
    ui::localised(ui::button(w, exit, "btn_exit_yes", "exit", ui::kCentre, {0, 0}, {600, 160}, kWarm, [&core] {
        core.pnl_exit->setActive(false);
        core.GameExit();
    }, 64));
    ui::localised(ui::button(w, exit, "btn_exit_no", "back to game", ui::kCentre, {0, -200}, {600, 160}, kGo,
                             [&core] { core.pnl_exit->setActive(false); }, 60));

    auto& over = modal(w, s, "pnl_gameover", "game over", {900, 1100});
    core.pnl_gameover = over.parent();
    ui::text(w, over, "t_score_label", "score", ui::kTop, {0, -200}, {700, 80}, 56, {1, 1, 1, 0.8f});
    core.t_final_score = &ui::text(w, over, "t_final_score", "0", ui::kTop, {0, -275}, {700, 190}, 190, kGold);
    ui::localised(ui::text(w, over, "t_best_label", "best score", ui::kTop, {0, -475}, {700, 80}, 52, {1, 1, 1, 0.8f}));
    core.t_best_score = &ui::text(w, over, "t_best_score", "0", ui::kTop, {0, -550}, {700, 110}, 100, kInk);
    ui::localised(ui::button(w, over, "btn_play_again", "play again", ui::kBottom, {0, 230}, {640, 170}, kGo,
                             [&core] { core.RestartGame(); }, 72));
    ui::localised(ui::button(w, over, "btn_main_menu", "main menu", ui::kBottom, {0, 60}, {640, 140}, kMuted,
                             [&core] { core.GameBackToMain(); }, 56));

    auto& credits = modal(w, s, "pnl_credits", "credits", {960, 1600});
    core.pnl_credits = credits.parent();
    ui::text(w, credits, "t_credits",
             "QUORVANE\nmade with\n\n"
             "SDL2 - zlib licence\n"
             "Bullet Physics - zlib licence\n"
             "OpenAL Soft - LGPL 2.0 or later\n"
             "GLM - MIT licence\n"
             "nlohmann/json - MIT licence\n"
             "FreeType - FreeType licence\n"
             "utf8proc - MIT licence\n"
             "libepoxy - MIT licence\n"
             "stb_image_write - public domain\n"
             "DejaVu Sans - Bitstream Vera licence\n"
             "Droid Sans Fallback - Apache 2.0\n",
             ui::kCentre, {0, 40}, {860, 1150}, 44, kInk);
    ui::localised(ui::button(w, credits, "btn_credits_back", "back", ui::kBottom, {0, 60}, {500, 140}, kGo,
                             [&core] { core.CloseCredits(); }, 60));

    auto& loading = modal(w, s, "pnl_loading_video_ad", "loading video", {800, 400}, true);
    core.pnl_loading_video_ad = loading.parent();

    for (auto* o : {core.pnl_pause.get(), core.pnl_exit.get(), core.pnl_credits.get(), core.pnl_loading_video_ad.get(),
                    core.pnl_gameover.get()})
        o->setActive(false);
}

void buildConsent(World& w, Screens& s) {
    // On a canvas of its own above every screen: nothing under the popup takes a tap.
    auto& top = w.createObject("ConsentCanvas");
    top.addComponent<engine::Canvas>().setSortOrder(10);
    Screens above = s;
    above.canvas = &top;
    auto& popup = modal(w, above, "gdprpopup", "your privacy", {960, 1200});
    ui::text(w, popup, "t_consent",
             "We show ads to keep the game free. May our advertising partners use data from this "
             "device to show ads that suit you? You can read how in our privacy policy.",
             ui::kTop, {0, -220}, {840, 420}, 46, kInk);
    auto& consent = s.canvas->addComponent<gdprshowing>();
    consent.gdprpopup = popup.parent();
    consent.pnl_pause = s.core->pnl_pause;
    consent.privacy_policy_url = tuning::kPrivacyPolicyUrl;
    ui::button(w, popup, "btn_consent_personalised", "personalised ads", ui::kBottom, {0, 420}, {760, 150}, kGo,
               [&consent] { consent.personalized(); }, 56);
    ui::button(w, popup, "btn_consent_non_personalised", "non-personalised ads", ui::kBottom, {0, 240}, {760, 150},
               kMuted, [&consent] { consent.nonpersonalized(); }, 52);
    ui::button(w, popup, "btn_privacy_policy", "privacy policy", ui::kBottom, {0, 80}, {760, 120}, {0, 0, 0, 0.2f},
               [&consent] { consent.privacypolicy(); }, 46);
}

} // namespace

void buildGame(World& w) {
    auto& coreObject = w.createObject("GameCore");
    auto& core = coreObject.addComponent<GameCore>();
    core.scissors_if_longer_than = tuning::kScissorsIfLongerThan;
    core.scissors_probability = tuning::kScissorsProbability;
    core.scissors_cut_amount = tuning::kScissorsCutAmount;
    core.follower = engine::Template(buildFollower);
    core.banknote = engine::Template(content::buildBanknote);
    core.scissors = engine::Template(content::buildScissors);
    core.shop_images = content::carPictures(w);
    core.shop_names = content::carNames();

    // The arena and everything around it.
    content::buildSurroundings(w);
    w.createObject("Arena").addComponent<CreateScenery>().tile = engine::Template(content::buildTile);
    auto& sensor = w.createObject("FallingSensor");
    sensor.setPosition(tuning::kSensorCentre);
    sensor.addComponent<engine::BoxCollider>(tuning::kSensorSize, vec3(0.0f), true);
    sensor.addComponent<FallingSensor>();

    auto& player = buildPlayer(w);
    core.player = &player;
    buildLooseCarMarker(w);

    auto& camera = w.createObject("Main Camera");
    auto& cam = camera.addComponent<engine::Camera>();
    cam.fieldOfView = tuning::kCameraFov;
    cam.fogStart = tuning::kFogStart;
    cam.fogEnd = tuning::kFogEnd;
    auto& follow = camera.addComponent<CameraControl>();
    follow.target = &player;
    follow.offset_pos = tuning::kCameraOffset;

    auto& sun = w.createObject("Sun");
    sun.setLocalEuler(tuning::kSunEuler);
    sun.addComponent<engine::DirectionalLight>();

    buildSounds(w);

    Screens screens;
    screens.core = &core;
    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    screens.canvas = &canvas;
    buildTitle(w, screens);
    buildSoundOptions(w, screens);
    buildRunning(w, screens);
    buildOverlays(w, screens);
    buildSharing(w, *core.pnl_gameover);
    buildShopScreens(w, canvas, core); // the shop, the draw, the free gift and the awards
    buildConsent(w, screens);
    buildRatingPopup(w, canvas);
    buildSaveNotice(w, canvas);
}

} // namespace game::scenes
