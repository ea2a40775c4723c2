#pragma once
// The free gift of money on a schedule of waits that runs on the wall clock across launches.
// While the next gift is not due a countdown shows the time left; once it is due the gift
// button shows instead. Opening the box pays 50 to 89 money and schedules the next gift after
// the next wait of free_gift_time_seq (the last wait repeats).
//
// Sits on the controller's object (the game-over screen checks the gift through it). The due
// time is stored as the packed date-time text under "next_fg_time"; the number of gifts paid so
// far under "free_gift_no". A stored value that cannot be right reads as its default, with one
// line in the log: so does a due time further ahead than the longest wait and a day (taken while
// the clock was far ahead), which would otherwise lock the gift until the clock caught up.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/WallClock.h"
#include "engine/ui/UiText.h"

namespace game {

class FreeGiftManager : public engine::Component {
public:
    engine::ObjectRef btn_show_free_gift;       // the gift button
    engine::ObjectRef pnl_free_gift;
    engine::ObjectRef img_free_gift;            // the closed box; its animator plays "go"
    engine::ObjectRef img_free_gift_money;      // shown once the box has opened
    engine::Ref<engine::UiText> t_free_gift_money;
    engine::ObjectRef t_next_free_gift_in;      // carries the countdown text
    engine::ObjectRef btn_free_gift_get;        // the open button
    engine::ObjectRef btn_free_gift_continue;
    int free_gift_amount = 0;
    std::vector<int> free_gift_time_seq{5, 30, 120}; // minutes
    engine::DateTime next_fg_time;              // earliest date-time until the first check
    int free_gift_no = 0;

    // Gift button or countdown, from the stored due time.
    void ShouldFreeGiftBeShown();
    void OpenFreeGiftPanel();
    // Plays the box's opening animation; its end pays (FreeGiftAnimEnd).
    void FreeGiftButton();
    void FreeGiftAnimEnd();
    // Closes the panel (the continue button).
    void CloseFreeGiftPanel();
    // The back key on the panel: closes it, except while the box opens (its end pays).
    void BackFromPanel();

    // Whether a due time is stored (valid); the packed text of the working due time then.
    std::optional<std::string> scheduledText() const;

protected:
    void onStart() override;
    void update() override;

private:
    void ScheduleNextFreeGift();
    // The countdown text: the time left to the due time.
    void WriteCountdown();
    // The stored due time, or nothing when missing or unreadable (logged once per bad text).
    // A due time further ahead than the longest wait and a day counts as due too (logged once).
    std::optional<engine::DateTime> StoredDueTime();
    void warnOnce(const std::string& stored, const std::string& line);
    double LongestWaitSeconds() const;
    bool ButtonShown() const;

    bool m_scheduled = false;
    std::string m_warnedText; // the bad stored text already logged
    bool m_warnedNone = false;
};

} // namespace game
