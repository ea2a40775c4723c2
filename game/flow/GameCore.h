#pragma once
// The controller of the game scene: screens, the round, score, money, spawning and scissors.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/render/Image.h"
#include "engine/ui/EventList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/scenes/Tuning.h"

namespace engine { class Animator; class AudioSource; }

namespace game {

class PlayerController;

class GameCore : public engine::Component {
public:
    // The controller of the loaded game scene; each load of the scene replaces it.
    static inline engine::Ref<GameCore> instance;

    // Draw price, and the threshold of the get-new-car button.
    static constexpr int kDrawPrice = 100;
    // The most money a player can hold: every change of `money` through the operations below
    // stops here (and at 0) instead of wrapping, and a larger stored value reads as this.
    static constexpr int kMaxMoney = 999'999'999;
    // `money` + `change`, kept within 0..kMaxMoney.
    static int ClampedMoney(long long money, long long change = 0);
    // Length of the music fade after the crash, in seconds.
    static constexpr float kFadeSeconds = 3;

    // ---- Designer values and references.
    engine::ObjectRef player;
    bool items_for_ingame_money = true;
    engine::ObjectRef pnl_start, pnl_running, pnl_gameover, pnl_shop, pnl_how_to_play,
        pnl_loading_video_ad, pnl_credits, pnl_exit, pnl_pause, pnl_getnewcar, btn_video,
        btn_get_new_car, pnl_to_go;
    engine::Ref<engine::UiText> t_score, t_final_score, t_best_score, t_money, t_money_to_go;
    engine::Ref<engine::UiText> t_best_label; // "best score", or "today's best" after a daily run
    engine::Ref<engine::Animator> money_coin_pop; // the money counter's coin, which pops at every change
    engine::Template follower, banknote, scissors;
    // The round's values, defined once with their reasons in Tuning.h.
    int scissors_if_longer_than = tuning::kScissorsIfLongerThan;
    float scissors_probability = tuning::kScissorsProbability;
    int scissors_cut_amount = tuning::kScissorsCutAmount;
    // The shop (one row per car, built from the template under shop_content).
    engine::ObjectRef shop_content;
    engine::Template shop_item_prefab;
    std::vector<engine::Sprite> shop_images;   // one picture per car, car 1 first
    std::vector<std::string> shop_names;
    // The new-car draw.
    engine::Ref<engine::UiImage> img_question_mark;
    engine::Sprite spr_question_mark;
    engine::ObjectRef btn_win_new_car, btn_back_new_car, btn_play_new_car;
    engine::Ref<engine::UiText> t_new_car_name; // the prize's name, shown with the reveal

    // ---- State.
    int score = 0;
    int snake_length = 0;
    int best_score = 0;
    int today_best = 0; // the daily run's best of the day this scene plays, or of today
    int money = 0;
    int character = 1;
    float gameover_timer = kFadeSeconds;
    bool gameover = false;
    bool gameover_shown = false;
    bool is_scissors = false;
    bool video_award = false;
    int video_award_amt = 20;
    int unlocked_cars = 0;
    std::vector<engine::ObjectRef> shop_buttons; // rows 2 to N of the latest build
    float rot_speed = 0;
    float draw_timer = 0;
    // For the draw's show (sound, burst, badge): fired when its panel opens, when a paid spin
    // starts and when the prize is revealed (after the prize row was chosen).
    engine::EventList draw_opened;
    engine::EventList draw_started;
    engine::EventList draw_revealed;

    // ---- Bound to buttons.
    void GameReady();
    // The title's daily button: the game scene again, playing today's daily run.
    void GameDaily();
    // This scene plays a daily run.
    bool Daily() const;
    // The best score this round is measured against: today's best in a daily run.
    int RoundBest() const { return Daily() ? today_best : best_score; }
    void GameStart();
    void GamePause();
    void GameResume();
    void GameExitPopUp();
    void GameExit();
    void RestartGame();
    // The game-over screen's "play again": a fresh scene, as every round has, that goes
    // straight to the ready state (the hint) instead of the title.
    void PlayAgain();
    void GameBackToMain();
    void GoCredits();
    void CloseCredits();
    void GoScene(const std::string& scene);
    void ResetPrefs();
    void TestEarn();
    void ShowVideoAd();
    void HideVideoAdLoadingPanel();
    void ShowVideoAdButton() {}
    void ShowLeaderboard() {}
    void ShowAchievements() {}
    // The shop.
    void GoShop();
    void CloseShop();
    // Shows or hides the shop's card while the shop's panel stays active (its rows keep running,
    // which the draw needs): hidden, nothing in it is drawn or takes a tap.
    void ShowShopCard(bool visible);
    void RepopulateShop();
    // The new-car draw.
    void OpenNewCarPanel();
    void CloseNewCarPanel();
    void DrawACar();
    // The draw panel's back (its button and the back key): back to the title, shop closed;
    // nothing during the spin.
    void NewCarPanelBack();
    // From the draw's start to its reveal.
    bool DrawSpinning() const { return m_drawSpinning; }

    // ---- Called by other components.
    void GameOver();
    void AddScore();
    void AddMoney(int amount);
    void UpdateMoney();
    // The get-new-car button with 100 money and a car still locked, else the "to go" notice
    // while a car is still locked; neither once every car is owned. Called after every change
    // of money or ownership.
    void ResolveGetNewCar();
    void SaveMoney();
    void SpawnFollower();
    void SpawnMoney();
    void SpawnScissors();
    void UseScissors();
    // Counts the owned cars into unlocked_cars (car 1 always; car k when "item<k>" holds 1).
    void CountUnlockedCars();

    // This scene was loaded by PlayAgain and opens on the round, not the title.
    bool opensOnRound() const { return m_ready_at_first_update; }

    // Number of cars (pictures in the shop).
    int carCount() const { return static_cast<int>(shop_images.size()); }

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;

private:
    engine::Routine GameOverShow();
    void PopulateShop();
    void SetCharacter();
    engine::Routine RotateImg();
    PlayerController* playerController() const;
    // The music's audio source, on the object named "snd_music_main".
    engine::AudioSource* Music();
    // A random free tile's spawn point; false (and a log line) when the arena has none.
    bool SpawnPoint(glm::vec3& point);
    // Clones a template at the point, names it and turns it by a random whole heading.
    engine::SceneObject& Place(const engine::Template& t, const glm::vec3& point, const char* name);
    static void Show(engine::ObjectRef& o, bool shown);
    static bool Shown(const engine::ObjectRef& o);
    static void SetText(engine::Ref<engine::UiText>& t, int value);

    engine::Ref<engine::AudioSource> m_music;
    bool m_drawSpinning = false;
    bool m_ready_at_first_update = false; // this scene was loaded by PlayAgain
    // The round as the history keeps it.
    void RecordRound();
    int m_longestChain = 0;
    int m_moneyAtReady = 0;
    double m_startedAt = -1, m_crashedAt = -1; // scaled time: a pause stops it
};

} // namespace game
