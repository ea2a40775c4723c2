/*
 * Runs a round from the title to the game-over screen, keeping the score, money and chain length
 * and switching the panels. onStart reads the stored values, GameReady places the first objects,
 * and GameStart sets the car moving. GameOver only marks the crash; update then fades the music
 * and starts GameOverShow, which saves the bests and the money and records the round. Money earned
 * on the way lives in memory until SaveMoney writes it. Spawning draws from the world's random
 * source, so the order and number of its draws are part of a seeded round.
 */
#include "game/content/CarPictures.h"
#include "game/flow/GameCore.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiImage.h"
#include "game/daily/DailyBests.h"
#include "game/daily/DailyRound.h"
#include "game/flow/GlobalVars.h"
#include "game/flow/NextRound.h"
#include "game/history/History.h"
#include "game/presentation/MyLocale.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayRecorder.h"
#include "game/platform/AdManager.h"
#include "game/platform/SessionFolder.h"
#include "game/platform/Share.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/presentation/SoundManager.h"
#include "game/shop/Awards.h"
#include "game/shop/FreeGiftManager.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/PlayerController.h"

namespace game {

// ---------------------------------------------------------------- helpers

void GameCore::Show(engine::ObjectRef& o, bool shown) {
    if (o) o->setActive(shown);
}

// Tests the object's own flag only, not whether its parents are active.
bool GameCore::Shown(const engine::ObjectRef& o) { return o && o->activeSelf(); }

void GameCore::SetText(engine::Ref<engine::UiText>& t, int value) {
    if (t) t->setText(std::to_string(value));
}

PlayerController* GameCore::playerController() const {
    return player ? player->getComponent<PlayerController>() : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void GameCore::onCreate() {
    instance = this;
    auto& prefs = world().prefs();
    std::string language;
    // An empty stored language counts as none. The result is written back, so the system's
    // language is asked for only while nothing is stored.
    if (auto stored = prefs.getString("language"); stored && !stored->empty())
        language = *stored;
    else
        language = world().app().systemLanguage();
    GlobalVars::language = language;
    prefs.setString("language", language);
    prefs.save();
    if (auto* ads = AdManager::Instance.get())
        ads->ShowBanner();
    else
        world().log().warning("no advertising manager: banner not requested");
}

void GameCore::onStart() {
    auto& w = world();
    w.time().setTargetFrameRate(80);
    score = 0;
    snake_length = 0;
    // Stored values of the wrong type or out of range read as their defaults.
    auto& prefs = w.prefs();
    const int stored = prefs.getInt("money", 0);
    // The value is clamped in memory only; the stored one stays as it is until SaveMoney runs.
    money = ClampedMoney(stored);
    if (money != stored)
        w.log().warning("stored money " + std::to_string(stored) + " is outside 0.." + std::to_string(kMaxMoney) +
                        "; reading it as " + std::to_string(money));
    best_score = std::max(0, prefs.getInt("best_score", 0));
    const DailyRound& daily = DailyRound::of(w);
    // In a daily run this is the best of the day being played, which may no longer be today's;
    // otherwise it is today's.
    today_best = DailyBests::load(prefs).bestOf(daily.date.value_or(DailyRound::today(w)));
    SetText(t_money, money);
    Show(pnl_start, true);
    Show(pnl_running, false);
    Show(pnl_gameover, false);
    Show(pnl_shop, false);
    Show(pnl_getnewcar, false);
    // Asked for by the scene before, for this load only (a daily run always goes straight to its
    // round); a replay or the demo drives its own round.
    const bool straightToRound = NextRound::take(w) || daily.date;
    // NextRound::take stands first in the condition above so that it is called for a daily run
    // too. Readying waits for the first update, when the flag set here is used up.
    m_ready_at_first_update = straightToRound && !PlayMode::of(w).replaying && !PlayMode::of(w).demo;
    PopulateShop();
    SetCharacter();
    if (auto* img = w.find("img_active_car")) {
        auto* image = img->getComponent<engine::UiImage>();
        // character counts from 1 and the pictures from 0.
        const int i = character - 1;
        if (image && i >= 0 && i < carCount()) image->setSprite(content::drawCarPicture(w, i));
    }
    w.captureScreen(SessionFolder::of(w) / Share::kScreenshotFile, true); // read when shared, much later
}

engine::AudioSource* GameCore::Music() {
    // Looked up once, when the fade first needs it.
    if (!m_music)
        if (auto* o = world().find("snd_music_main")) m_music = o->getComponent<engine::AudioSource>();
    return m_music.get();
}

void GameCore::update() {
    auto& w = world();
    // 0. Play again: the round is made ready in the first frame's update, after its fixed steps,
    //    where a tap on the play button would have made it ready (so the replay's frames agree).
    if (m_ready_at_first_update) {
        m_ready_at_first_update = false;
        // Skipped when something has already taken the start screen away.
        if (Shown(pnl_start)) GameReady();
    }
    // 1. Back key: three independent tests, each on the flags as they are at its turn; a popup
    //    shown over the screens (the rating prompt) takes the press for itself.
    if (w.input().keyDown(engine::Key::Escape)) {
        if (auto* popup = BackKeyPopup::topmost(w)) {
            popup->Close();
        } else {
            if (Shown(pnl_running)) GamePause();
            if (Shown(pnl_start)) GameExitPopUp();
            if (Shown(pnl_gameover)) RestartGame();
        }
    }
    // 2. Video reward: paid once per raising of the flag.
    if (video_award) {
        // Lowered before paying, so one raising cannot be paid again in the next frame.
        video_award = false;
        if (auto* awards = w.findComponent<Awards>()) awards->ConfirmAward(video_award_amt);
        else w.log().warning("no awards component: the video reward of " + std::to_string(video_award_amt) + " is not paid");
        ResolveGetNewCar();
    }
    // 3. Music fade after the crash, then the game-over screen.
    if (!gameover) return;
    // The volume is the share of the fade still left. Each of these frames returns early, so the
    // game-over screen waits for the first frame that finds the timer used up.
    if (gameover_timer > 0) {
        gameover_timer -= w.time().deltaTime();
        if (auto* music = Music()) music->setVolume(gameover_timer / kFadeSeconds);
        return;
    }
    gameover_timer = 0;
    // gameover stays true after the crash, so without this flag the routine would start again
    // every frame.
    if (gameover_shown) return;
    if (auto* music = Music()) music->stop();
    gameover_shown = true;
    startRoutine(GameOverShow());
}

engine::Routine GameCore::GameOverShow() {
    // Whatever else runs before this frame ends still finds the running panel up, and the score is
    // read only after it.
    co_await engine::endOfFrame();
    Show(pnl_running, false);
    Show(pnl_gameover, true);
    ResolveGetNewCar();
    if (auto* gift = object().getComponent<FreeGiftManager>()) gift->ShouldFreeGiftBeShown();
    auto& prefs = world().prefs();
    if (const auto& day = DailyRound::of(world()).date) {
        // A daily run keeps its own best, per day, and leaves the normal best alone.
        DailyBests bests = DailyBests::load(prefs);
        if (bests.record(*day, score)) {
            // The window ends with the later of the two days. A run of 31 March that ends after
            // midnight UTC keeps 3 March to 1 April; if the clock was set back, the run's own day
            // ends it.
            bests.keepRecent(std::max(*day, DailyRound::today(world())));
            bests.store(prefs);
        }
        today_best = bests.bestOf(*day);
        if (auto* label = t_best_label.get()) {
            auto* locale = label->object().getComponent<MyLocale>();
            // The plain text stands when the label has no MyLocale. Otherwise the id is replaced
            // as well, so that SetStrings does not work from the old one.
            label->setText("today's best");
            if (locale) {
                locale->text_id = "today's best";
                locale->SetStrings();
            }
        }
    } else if (score > best_score) {
        best_score = score;
        prefs.setInt("best_score", score);
        prefs.save();
    }
    SetText(t_final_score, score);
    SetText(t_best_score, RoundBest());
    SaveMoney();
    RecordRound();
}

void GameCore::RecordRound() {
    auto& w = world();
    const PlayMode& mode = PlayMode::of(w);
    if (mode.replaying || mode.demo) return; // only the rounds the player played
    RoundRecord r;
    r.score = score;
    r.chain = m_longestChain;
    // Earnings of the round alone: 120 at the start and 135 now give 15, and a balance that went
    // down counts as 0.
    r.money = std::max(0, money - m_moneyAtReady);
    // A round without a start time, or with a crash time before it, is recorded as 0 seconds. A
    // start at 12 and a crash at 47.5 give 35.5.
    r.seconds = m_startedAt >= 0 && m_crashedAt >= m_startedAt ? m_crashedAt - m_startedAt : 0;
    r.car = character;
    r.date = DailyRound::today(w).text();
    r.daily = Daily();
    History::of(w).record(r);
}

// ---------------------------------------------------------------- screens

void GameCore::GameReady() {
    // Before the round draws its first random number.
    DailyRound::atReady(world());
    if (auto* recorder = object().getComponent<ReplayRecorder>()) recorder->RoundReady();
    Show(pnl_start, false);
    Show(pnl_running, true);
    // Taken before anything can be collected, as RecordRound subtracts it from the final money.
    m_moneyAtReady = money;
    // Makes the round's first draws, so it has to stay below atReady.
    SpawnFollower();
    SoundManager::StartMusic("snd_music_main");
}

void GameCore::GameDaily() {
    auto& w = world();
    // The request must be set before the load, because the new scene's build takes it in
    // DailyRound::beginScene.
    DailyRound::of(w).requested = DailyRound::today(w);
    w.loadScene(w.activeSceneName());
}

bool GameCore::Daily() const { return DailyRound::of(world()).date.has_value(); }

void GameCore::GameStart() {
    Show(pnl_how_to_play, false);
    if (auto* pc = playerController()) {
        if (auto* body = pc->rb.get()) body->setUseGravity(true);
        pc->StartMoving();
        // Scaled time, read again at the crash, so a pause does not lengthen the recorded round.
        m_startedAt = world().time().time();
    }
}

void GameCore::GamePause() {
    Show(pnl_pause, true);
    // Time stands still until GameResume or GameBackToMain sets the scale back to 1.
    world().time().setTimeScale(0);
    RequestInterstitial();
}

// Leaves the pause panel up; ControllerRules hides it itself after calling this.
void GameCore::GameResume() { world().time().setTimeScale(1); }

void GameCore::GameExitPopUp() {
    Show(pnl_exit, true);
    RequestInterstitial();
}

void GameCore::GameExit() { world().app().quit(); }

// Does not touch the time scale, so leaving a paused round goes through GameBackToMain, which
// restores it first.
void GameCore::RestartGame() {
    world().loadScene(world().activeSceneName());
    RequestInterstitial();
}

void GameCore::PlayAgain() {
    // Read by the next scene's onStart, which then skips the wait on the title.
    NextRound::of(world()).ready = true;
    // Again after a daily run is today's daily run again.
    if (Daily()) DailyRound::of(world()).requested = DailyRound::today(world());
    RestartGame();
}

void GameCore::GameBackToMain() {
    world().time().setTimeScale(1);
    RestartGame();
}

void GameCore::GoCredits() {
    Show(pnl_start, false);
    Show(pnl_credits, true);
    RequestInterstitial();
}

void GameCore::CloseCredits() {
    Show(pnl_start, true);
    Show(pnl_credits, false);
}

void GameCore::GoScene(const std::string& scene) { world().loadScene(scene); }

void GameCore::ResetPrefs() {
    world().prefs().deleteAll();
    world().prefs().save();
    // The reload makes onStart read the defaults; until then the old values are still in the
    // fields.
    world().loadScene(world().activeSceneName());
}

void GameCore::TestEarn() {
    // Takes the same path as a finished video: the next update pays the amount.
    video_award = true;
    video_award_amt = 20;
}

void GameCore::ShowVideoAd() {
    Show(btn_video, false);
    Show(pnl_loading_video_ad, true);
}

void GameCore::HideVideoAdLoadingPanel() { Show(pnl_loading_video_ad, false); }

// ---------------------------------------------------------------- the round

void GameCore::GameOver() {
    auto* pc = playerController();
    // Only the first crash of a round counts. stopped is set before Crash() below, so a call back
    // into this method from there returns here.
    if (!pc || pc->stopped) return;
    gameover = true;
    m_crashedAt = world().time().time();
    SoundManager::Play("snd_fail");
    pc->stopped = true;
    pc->Crash();
}

void GameCore::AddScore() {
    ++score;
    ++snake_length;
    // snake_length drops when scissors are used, so the peak is kept apart: 12 cars cut to 7 still
    // record 12.
    m_longestChain = std::max(m_longestChain, snake_length);
    SetText(t_score, score);
    SoundManager::Play("snd_point");
}

int GameCore::ClampedMoney(long long money, long long change) {
    // The sum is made in long long, so a large amount cannot overflow int before the clamp; 30
    // with a change of -50 gives 0.
    return static_cast<int>(std::clamp(money + change, 0LL, static_cast<long long>(kMaxMoney)));
}

void GameCore::AddMoney(int amount) {
    money = ClampedMoney(money, amount);
    SetText(t_money, money);
    SoundManager::Play("snd_coin");
    // At or above the price the label keeps its last number; ResolveGetNewCar decides whether its
    // panel is shown at all.
    if (money < kDrawPrice) SetText(t_money_to_go, kDrawPrice - money);
}

void GameCore::UpdateMoney() {
    // Unlike AddMoney this adds nothing: the caller has already changed the field, and this brings
    // it into range and shows it.
    money = ClampedMoney(money); // after a direct change of the field
    SetText(t_money, money);
    // The counter's coin pops, unless motion is reduced.
    if (auto* pop = money_coin_pop.get(); pop && !AccessibilitySettings::of(world()).reducedMotion()) pop->setTrigger("go");
    SoundManager::Play("snd_coin");
    if (money < kDrawPrice) SetText(t_money_to_go, kDrawPrice - money);
}

void GameCore::ResolveGetNewCar() {
    if (money < kDrawPrice) SetText(t_money_to_go, kDrawPrice - money);
    // With every car owned there is nothing to draw and nothing to save up for.
    const bool carsLeft = unlocked_cars < carCount();
    // At most one of the two is shown: the button when a car can be drawn, the amount to go when
    // money is short, neither when every car is owned.
    const bool canDraw = carsLeft && money >= kDrawPrice;
    Show(btn_get_new_car, canDraw);
    Show(pnl_to_go, carsLeft && !canDraw);
}

void GameCore::SaveMoney() {
    // Clamped before writing, so that the next onStart reads the same number back without a
    // warning.
    money = ClampedMoney(money);
    world().prefs().setInt("money", money);
    world().prefs().save();
}

// ---------------------------------------------------------------- spawning and scissors

bool GameCore::SpawnPoint(glm::vec3& point) {
    // Tiles are looked up afresh on each call. With none free the method returns before drawing,
    // so a failed placement uses up no random number and leaves point unset.
    const auto tiles = world().findAllWithTag("Asphalt");
    if (tiles.empty()) {
        world().log().warning("no free tile tagged \"Asphalt\": nothing placed");
        return false;
    }
    const int i = world().random().range(0, static_cast<int>(tiles.size()));
    const glm::vec3 p = tiles[static_cast<std::size_t>(i)]->position();
    point = glm::vec3(p.x - 1.0f, 0.0f, p.z + 1.0f);
    return true;
}

engine::SceneObject& GameCore::Place(const engine::Template& t, const glm::vec3& point, const char* name) {
    auto& clone = world().clone(t, point, glm::quat(1, 0, 0, 0));
    clone.setName(name);
    return clone;
}

void GameCore::SpawnFollower() {
    glm::vec3 point;
    if (follower && SpawnPoint(point)) {
        auto& car = Place(follower, point, "Follower");
        car.setTag("Follower");
        if (auto* fc = car.getComponent<FollowerController>()) fc->SetCarModel();
        const int d = world().random().range(0, 360);
        car.setRotation(glm::angleAxis(glm::radians(static_cast<float>(d)), glm::vec3(0, 1, 0)));
    }
    // Money and scissors get their chance even when no follower could be placed.
    SpawnMoney();
    SpawnScissors();
}

void GameCore::SpawnMoney() {
    // The chance is drawn on every call, about 3 in 10 succeeding; the tile and the angle are
    // drawn only after a success.
    const float r = world().random().range(0.0f, 1.0f);
    if (!(r < 0.3f)) return;
    glm::vec3 point;
    if (!banknote || !SpawnPoint(point)) return;
    auto& note = Place(banknote, point, "money");
    const int d = world().random().range(0, 360);
    note.setRotation(glm::angleAxis(glm::radians(static_cast<float>(d)), glm::vec3(0, 1, 0)));
}

void GameCore::SpawnScissors() {
    // With a pair already out, nothing is drawn at all.
    if (is_scissors) return;
    const float r = world().random().range(0.0f, 1.0f);
    if (!(r < scissors_probability)) return;
    // Tested after the draw, so a chain that is too short still uses up one random number.
    if (!(snake_length > scissors_if_longer_than)) return;
    glm::vec3 point;
    if (!scissors || !SpawnPoint(point)) return;
    // Set only once a place is found; otherwise a failed placement would block scissors until
    // UseScissors.
    is_scissors = true;
    auto& s = Place(scissors, point, "scissors");
    const int d = world().random().range(0, 360);
    s.setRotation(glm::angleAxis(glm::radians(static_cast<float>(d)), glm::vec3(0, 1, 0)));
}

void GameCore::UseScissors() {
    is_scissors = false;
    // With 12 cars and a cut of 5 the limit is 7, so places 8 to 12 go. A cut as long as the chain
    // or longer gives 0 or less and removes every car in it.
    const int limit = snake_length - scissors_cut_amount;
    for (auto* car : world().findAllWithTag("Follower")) {
        auto* fc = car->getComponent<FollowerController>();
        // Loose cars carry the same tag, so follow is what spares a car that has not joined the
        // chain.
        if (fc && fc->follow && fc->pos_in_queue > limit) world().remove(*car);
    }
    // Never below 0, whatever the designer values: places in the chain start at 1.
    snake_length = std::max(0, snake_length - scissors_cut_amount);
    SoundManager::Play("snd_cut");
}

} // namespace game
