#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/arena/CameraControl.h"
#include "game/presentation/CrashImpact.h"
#include "game/presentation/RoundFraming.h"
#include "game/arena/CreateScenery.h"
#include "game/arena/FallingSensor.h"
#include "game/arena/ShadowFollow.h"
#include "game/content/ArenaContent.h"
#include "game/content/ArenaModels.h"
#include "game/content/CarModels.h"
#include "game/content/CarPictures.h"
#include "game/content/ColourSafeMarks.h"
#include "game/content/SoundContent.h"
#include "game/daily/DailyRound.h"
#include "game/flow/GameCore.h"
#include "game/flow/GetNewCarNotice.h"
#include "game/platform/gdprshowing.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/presentation/NumberNotice.h"
#include "game/presentation/SafeFrame.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/CreditsScreen.h"
#include "game/scenes/GameOverCard.h"
#include "game/scenes/GhostCar.h"
#include "game/scenes/ControllerSetup.h"
#include "game/scenes/ReplayScreens.h"
#include "game/scenes/RoundEffects.h"
#include "game/scenes/RunningControls.h"
#include "game/scenes/SaveNoticeScreen.h"
#include "game/scenes/SettingsScreen.h"
#include "game/scenes/SoundOptionsPanel.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Sharing.h"
#include "game/scenes/StatsScreens.h"
#include "game/scenes/ShopScreens.h"
#include "game/scenes/TitleParts.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/KeyboardSteering.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/TipOver.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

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
using ui::kWarm;

// ---------------------------------------------------------------- world

SceneObject& buildPlayer(World& w) {
    // The root object carries the body, the collider and the steering, while the car models are
    // children that only give it its looks. Changing the model therefore leaves the physics as it
    // is.
    auto& car = w.createObject("Player");
    car.setTag("Player");
    car.setPosition(tuning::kPlayerStart);
    car.addComponent<engine::InterpolatedPose>(); // drawn smoothly between physics steps
    auto& rb = car.addComponent<engine::RigidBody>();
    rb.setUseGravity(false); // until the hint is dismissed
    rb.setMass(tuning::kPlayerMass);
    car.addComponent<engine::BoxCollider>(tuning::kPlayerCollider, tuning::kPlayerColliderCentre, false);
    auto& pc = car.addComponent<PlayerController>();
    // The fields named as forces are filled from speed constants: forward_force from kForwardSpeed
    // and up_force from kCrashUpSpeed. Tune them as speeds.
    pc.buffer_size = tuning::kBufferSize;
    pc.forward_force = tuning::kForwardSpeed;
    pc.turn_speed = tuning::kTurnSpeed;
    pc.up_force = tuning::kCrashUpSpeed;
    car.addComponent<KeyboardSteering>();
    auto& shadow = engine::addBlobShadow(car, {1.3f, 1.9f}, 0.45f, 0.02f);
    shadow.addComponent<ShadowFollow>().offset = tuning::kCarShadowOffset;
    // All car models are built here under the one car, in index order, so pc.models[i] is model i.
    // Skipping a model in this loop would shift the entries after it.
    for (int i = 0; i < content::carModelCount(); ++i) {
        auto& model = content::buildCarModelShell(w, car, i, content::CarUse::Player);
        // Seen to tip over an edge; drawn smoothly between the steps that tip it.
        model.addComponent<engine::InterpolatedPose>();
        auto& tip = model.addComponent<TipOver>();
        // The shadow hangs on the car and not on a model, so every model's TipOver points to the
        // same one.
        tip.shadow = &shadow;
        tip.max_pitch = tuning::kTipPitch;
        tip.tip_seconds = tuning::kTipSeconds;
        // Taken from the arena's own constant, so that a change to the pit's depth reaches the
        // tipping car as well.
        tip.hole_depth = content::arena::kPitDepth;
        pc.models.emplace_back(&model);
    }
    return car;
}

SceneObject& buildFollower(World& w) {
    auto& car = w.createObject("Follower");
    car.setTag("Follower");
    car.addComponent<engine::InterpolatedPose>(); // before the controller that moves it in the step
    car.addComponent<engine::BoxCollider>(tuning::kFollowerTrigger, tuning::kFollowerTriggerCentre, true);
    auto& fc = car.addComponent<FollowerController>();
    for (int i : tuning::kLooseModels) {
        auto& model = content::buildCarModelShell(w, car, i, content::CarUse::Loose);
        engine::addBlobShadow(model, {1.3f, 1.9f}, 0.4f, 0.02f); // inside the model: cars lists models only
        fc.cars.emplace_back(&model);
    }
    content::addChainMark(w, car); // shown under the chain's cars by the colour-safe palette
    addChainRing(w, car);          // the chain's colour under it once it is yours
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
    add("snd_warn", content::warnClip(), 0.7f, false);
    add("snd_drum_roll", content::drumRollClip(), 0.8f, false);
    add("snd_music_main", content::musicClip(), 1.0f, true);
    manager.addComponent<SoundManager>();
}

// ---------------------------------------------------------------- screens

struct Screens {
    SceneObject* window = nullptr;  // the canvas: the whole window
    SceneObject* canvas = nullptr;  // where screens are laid out: the safe portrait column in it
    GameCore* core = nullptr;
    SceneObject* gameOverCard = nullptr;
};

void buildTitle(World& w, Screens& s) {
    GameCore& core = *s.core;
    auto& start = ui::panel(w, *s.canvas, "pnl_start");
    core.pnl_start = &start;
    // The band runs on above the frame to the window's top edge (behind a tall phone's notch).
    constexpr vec4 kBand{0.04f, 0.06f, 0.15f, 0.45f};
    ui::image(w, start, "img_title_band", ui::kTop, {0, 200}, {1080, 670}, kBand);
    buildSideFades(w, start, "img_title_band_fade", ui::kTop, {0, 200}, 670, kBand);
    buildTitleLogo(w, start);
    ui::localised(ui::text(w, start, "t_subtitle", "collect as many cars as you can!", ui::kTop, {0, -360}, {900, 80},
                           44, {1, 1, 1, 0.85f}));

    buildTitleDock(w, start);
    buildMoneyCounter(w, start, core);
    buildCarCard(w, start);
    ui::localised(ui::button(w, start, "btn_play", "play", ui::kBottom, {-185, kTitlePlay}, {600, 210}, kGo,
                             [&core] { core.GameReady(); }, 96));
    buildDailyButton(w, start, core);
    buildTitleBest(w, start, core);

    // A draw of a new car, or how much money is still missing for one.
    auto& getNew = ui::localised(
        ui::button(w, start, "btn_get_new_car", "get new car", ui::kBottom, {0, kTitleToGo}, {560, 130}, kWarm, {}, 54));
    core.btn_get_new_car = &getNew.object();
    auto& toGo = ui::box(w, start, "pnl_to_go", ui::kBottom, {0, kTitleToGo}, {640, 140});
    core.pnl_to_go = &toGo;
    core.t_money_to_go = &ui::text(w, toGo, "t_money_to_go", "100", ui::kCentre, {-220, 22}, {180, 90}, 60, kGold);
    auto& toGoText = ui::localised(ui::text(w, toGo, "t_to_go", "to go", ui::kCentre, {100, 22}, {440, 90}, 52, kInk));
    auto& notice = toGo.addComponent<NumberNotice>();
    notice.number = core.t_money_to_go.get();
    notice.phrase = &toGoText;
    notice.phrase_id = "to go";
    getNew.object().setActive(false);
    toGo.addComponent<GetNewCarNotice>();
    buildToGoProgress(w, toGo, core);

    // The bottom row: credits here, the shop in the middle, the sound button on the right.
    ui::localised(ui::button(w, start, "btn_credits", "credits", ui::kBottomLeft, {40, kTitleButtonRow}, {250, 120},
                             kMuted, [&core] { core.GoCredits(); }, 44));
    auto& video = ui::localised(ui::button(w, start, "btn_video", "free money here", ui::kBottom, {0, 250}, {480, 110},
                                           kCool, [&core] { core.ShowVideoAd(); }, 44));
    core.btn_video = &video.object();
    video.object().setActive(false);
    ui::localised(ui::button(w, start, "btn_language", "language", ui::kTopLeft, {40, -55}, {280, 100}, kMuted,
                             [&core] { core.GoScene(kLanguage); }, 44));
}

void buildRunning(World& w, Screens& s) {
    GameCore& core = *s.core;
    auto& running = ui::panel(w, *s.canvas, "pnl_running");
    core.pnl_running = &running;
    core.t_score = &ui::text(w, running, "t_score", "0", ui::kTop, {0, -80}, {500, 170}, 150, kInk);
    core.t_score->setEdge(ui::kHudEdge);
    buildRunningEffects(w, running, core.t_score->object());
    buildRoundMoney(w, running, core);
    ui::button(w, running, "btn_pause", "II", ui::kTopRight, {-50, -60}, {150, 150}, {0, 0, 0, 0.35f},
               [&core] { core.GamePause(); }, 70);

    buildSteering(w, running, core.player ? core.player->getComponent<PlayerController>() : nullptr);
    buildPickupPop(w, running);
    buildHint(w, running, core);
}

// The shade covers the whole window; the card stands in its middle.
SceneObject& modal(World& w, Screens& s, const char* name, const char* title, vec2 cardSize, bool localise = false) {
    // Returns the card, not the whole screen. Callers put their contents on the card and keep its
    // parent(), which includes the shade, as the object to show or hide.
    return ui::modal(w, *s.window, name, title, cardSize, localise);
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
    ui::localised(ui::button(w, exit, "btn_exit_yes", "exit", ui::kCentre, {0, 0}, {600, 160}, ui::kSecondary, [&core] {
        core.pnl_exit->setActive(false);
        core.GameExit();
    }, 64));
    ui::localised(ui::button(w, exit, "btn_exit_no", "back to game", ui::kCentre, {0, -200}, {600, 160}, kGo,
                             [&core] { core.pnl_exit->setActive(false); }, 60));

    auto& over = modal(w, s, "pnl_gameover", "game over", {900, 1360}, true);
    core.pnl_gameover = over.parent();
    s.gameOverCard = &over;
    buildGameOverCard(w, over, core, *s.window);

    auto& credits = modal(w, s, "pnl_credits", "credits", {960, 1720}, true);
    core.pnl_credits = credits.parent();
    buildCreditsText(w, credits, 190);
    ui::localised(ui::button(w, credits, "btn_credits_back", "back", ui::kBottom, {0, 60}, {500, 140}, ui::kBack,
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
    above.window = above.canvas = &top;
    auto& popup = modal(w, above, "gdprpopup", "your privacy", {960, 1200}, true);
    ui::localised(ui::text(w, popup, "t_consent",
                           "We show ads to keep the game free. May our advertising partners use data from this "
                           "device to show ads that suit you? You can read how in our privacy policy.",
                           ui::kTop, {0, -200}, {840, 410}, 46, kInk));
    auto& consent = s.canvas->addComponent<gdprshowing>();
    consent.gdprpopup = popup.parent();
    // The question wants an answer: the back key never reaches the exit question hidden under
    // it. Over a round it still pauses (the pause screen waits under the popup and stays).
    popup.parent()->addComponent<BackKeyPopup>().close = [core = s.core] {
        if (core->pnl_running && core->pnl_running->activeSelf()) core->GamePause();
    };
    consent.pnl_pause = s.core->pnl_pause;
    consent.privacy_policy_url = tuning::kPrivacyPolicyUrl;
    ui::localised(ui::button(w, popup, "btn_consent_personalised", "personalised ads", ui::kBottom, {0, 420},
                             {760, 150}, kGo, [&consent] { consent.personalized(); }, 56));
    ui::localised(ui::button(w, popup, "btn_consent_non_personalised", "non-personalised ads", ui::kBottom, {0, 240},
                             {760, 150}, kMuted, [&consent] { consent.nonpersonalized(); }, 52));
    ui::localised(ui::button(w, popup, "btn_privacy_policy", "privacy policy", ui::kBottom, {0, 80}, {760, 120},
                             {0, 0, 0, 0.2f}, [&consent] { consent.privacypolicy(); }, 46));
}

} // namespace

void buildGame(World& w) {
    DailyRound::beginScene(w); // before anything draws a random number: a daily run's arena is the day's
    auto& coreObject = w.createObject("GameCore");
    auto& core = coreObject.addComponent<GameCore>();
    core.follower = engine::Template(buildFollower);
    core.banknote = engine::Template(content::buildBanknote);
    core.scissors = engine::Template(content::buildScissors);
    core.shop_images = content::carPictureSlots(w); // each rendered when a screen first shows it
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
    buildChainLook(w, player);

    auto& camera = w.createObject("Main Camera");
    auto& cam = camera.addComponent<engine::Camera>();
    cam.fieldOfView = tuning::kCameraFov;
    cam.fogStart = tuning::kFogStart;
    cam.fogEnd = tuning::kFogEnd;
    auto& follow = camera.addComponent<CameraControl>();
    follow.target = &player;
    follow.offset_pos = tuning::kCameraOffset;
    // It follows the car over the ground: drawn with the car's blend, so the car never judders.
    auto& smooth = camera.addComponent<engine::InterpolatedPose>();
    smooth.leader = player.getComponent<engine::InterpolatedPose>();
    smooth.leader_axes = {1, 0, 1};
    // Straight after CameraControl, so that whatever reads the camera this frame sees it framed.
    camera.addComponent<RoundFraming>();
    camera.addComponent<CrashImpact>();

    auto& sun = w.createObject("Sun");
    sun.setLocalEuler(tuning::kSunEuler);
    sun.addComponent<engine::DirectionalLight>();

    buildSounds(w);

    Screens screens;
    screens.core = &core;
    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    screens.window = &canvas;
    auto& frame = ui::panel(w, canvas, "SafeFrame");
    frame.addComponent<SafeFrame>();
    screens.canvas = &frame;
    buildTitle(w, screens);
    buildSettings(w, canvas, core); // the title's settings button and screen; reads the settings first
    buildStats(w, canvas, core);
    buildGhost(w); // after the settings, which say whether it shows
    buildRunning(w, screens);
    buildOverlays(w, screens);
    buildSharing(w, *screens.gameOverCard);
    buildShopScreens(w, canvas, core); // the shop, the draw, the free gift and the awards
    // The sound popup after everything else on the title, so it draws above the award buttons.
    buildSoundOptions(w, *core.pnl_start.get());
    buildConsent(w, screens);
    buildRatingPopup(w, canvas);
    buildSaveNotice(w, canvas);
    buildReplayScreens(w, canvas, core);
    addControllerSupport(w, core);
    buildRoundCamera(w, camera, *core.pnl_running);
}

} // namespace game::scenes
