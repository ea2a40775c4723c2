#include "game/shop/FreeGiftManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/HelperTools.h"

namespace game {

namespace {

// The gift is 70 plus a random -20 .. 19: 50 to 89 money.
constexpr int kGiftBase = 70;
constexpr int kGiftSpreadMin = -20;
constexpr int kGiftSpreadEnd = 20; // exclusive
// A missing due time counts as this long ago.
constexpr double kMissingDueAgo = 5;
// 9999-12-31 23:59:59.9999999, the last tick a date-time can name.
constexpr std::int64_t kLastTick = 3'155'378'975'999'999'999;
// No schedule waits longer than its longest wait; past that (and a day for clock and zone
// slips) the stored time was set by a clock that was far ahead.
constexpr double kDueSlackSeconds = 24 * 3600;

void show(engine::ObjectRef& o, bool shown) {
    if (o) o->setActive(shown);
}

} // namespace

void FreeGiftManager::onStart() {
    const int stored = world().prefs().getInt("free_gift_no", 0);
    if (stored < 0) world().log().warning("stored \"free_gift_no\" " + std::to_string(stored) + " is below 0; counted as 0");
    free_gift_no = std::max(stored, 0);
}

// A button under an inactive parent counts as not shown, so a due gift is checked again in each
// update while its screen is hidden.
bool FreeGiftManager::ButtonShown() const { return btn_show_free_gift && btn_show_free_gift->activeInHierarchy(); }

void FreeGiftManager::update() {
    if (!ButtonShown() && next_fg_time > world().clock().now()) WriteCountdown();
    // The initial next_fg_time is the earliest date-time, so the first update comes here and loads
    // the stored one.
    if (!ButtonShown() && next_fg_time <= world().clock().now()) {
        ShouldFreeGiftBeShown();
        // A check that finds the gift waiting shows the time left at once, not a frame later.
        if (!ButtonShown() && next_fg_time > world().clock().now()) WriteCountdown();
    }
}

void FreeGiftManager::WriteCountdown() {
    const double left = next_fg_time.secondsSince(world().clock().now());
    if (t_next_free_gift_in)
        if (auto* t = t_next_free_gift_in->getComponent<engine::UiText>())
            t->setText(HelperTools::timeStringHMS(static_cast<float>(left)));
}

std::optional<engine::DateTime> FreeGiftManager::StoredDueTime() {
    auto& prefs = world().prefs();
    if (!prefs.hasKey("next_fg_time")) return std::nullopt;
    const std::optional<std::string> text = prefs.getString("next_fg_time");
    std::optional<engine::DateTime> due;
    if (text) due = engine::DateTime::fromPackedText(*text, world().clock().zone());
    if (due && due->utcTicks() >= 0 && due->utcTicks() <= kLastTick) {
        const double ahead = due->secondsSince(world().clock().now());
        if (ahead <= LongestWaitSeconds() + kDueSlackSeconds) return due;
        // Taken while the clock was far ahead: waiting for it would lock the gift for years.
        warnOnce("\"" + *text + "\"", "stored \"next_fg_time\" " + due->toLocalString() +
                                            " is further ahead than any wait; the free gift counts as due");
        return std::nullopt;
    }
    // Unreadable: the gift counts as due.
    const std::string shown = text ? "\"" + *text + "\"" : std::string("a number");
    warnOnce(shown, "stored \"next_fg_time\" " + shown + " is no date-time; the free gift counts as due");
    return std::nullopt;
}

void FreeGiftManager::warnOnce(const std::string& stored, const std::string& line) {
    // Once per stored text, not once per frame.
    if (stored == m_warnedText) return;
    world().log().warning(line);
    m_warnedText = stored;
}

double FreeGiftManager::LongestWaitSeconds() const {
    const auto longest = std::max_element(free_gift_time_seq.begin(), free_gift_time_seq.end());
    return longest == free_gift_time_seq.end() ? 0.0 : std::max(*longest, 0) * 60.0;
}

void FreeGiftManager::ShouldFreeGiftBeShown() {
    auto& clock = world().clock();
    const auto due = StoredDueTime();
    m_scheduled = due.has_value();
    // Five seconds back satisfies the strict comparison below: at 12:00:00 a missing time becomes
    // 11:59:55, and the gift is due.
    next_fg_time = due ? *due : clock.now().addSeconds(-kMissingDueAgo, clock.zone());
    // A due time equal to now still counts as waiting here; update tests with <= and so asks again
    // on its next run.
    const bool giftDue = next_fg_time < clock.now();
    show(btn_show_free_gift, giftDue);
    show(t_next_free_gift_in, !giftDue);
}

void FreeGiftManager::OpenFreeGiftPanel() {
    // Puts the panel back to the closed box, because FreeGiftAnimEnd leaves it showing the money
    // and the continue button.
    show(pnl_free_gift, true);
    show(img_free_gift, true);
    show(img_free_gift_money, false);
    show(btn_free_gift_get, true);
    show(btn_free_gift_continue, false);
}

void FreeGiftManager::FreeGiftButton() {
    // With reduced motion a box that has a still opening of its own opens without shaking or
    // swelling.
    if (img_free_gift)
        if (auto* anim = img_free_gift->getComponent<engine::Animator>()) {
            const bool still = AccessibilitySettings::of(world()).reducedMotion() && anim->hasTrigger("still");
            anim->setTrigger(still ? "still" : "go");
        }
}

void FreeGiftManager::FreeGiftAnimEnd() {
    show(img_free_gift, false);
    show(img_free_gift_money, true);
    show(btn_free_gift_get, false);
    show(btn_free_gift_continue, true);
    free_gift_amount = kGiftBase + world().random().range(kGiftSpreadMin, kGiftSpreadEnd);
    if (t_free_gift_money) t_free_gift_money->setText("+" + std::to_string(free_gift_amount));
    if (GameCore* core = GameCore::instance.get()) {
        core->money = GameCore::ClampedMoney(core->money, free_gift_amount);
        core->UpdateMoney();
        core->SaveMoney();
        core->ResolveGetNewCar();
    }
    // The new due time has to be stored before the check, which reads it from the store; in the
    // other order the old time would bring the gift button straight back.
    ScheduleNextFreeGift();
    ShouldFreeGiftBeShown();
}

void FreeGiftManager::CloseFreeGiftPanel() { show(pnl_free_gift, false); }

void FreeGiftManager::BackFromPanel() {
    if (img_free_gift)
        if (auto* anim = img_free_gift->getComponent<engine::Animator>(); anim && anim->playing()) return;
    CloseFreeGiftPanel();
}

void FreeGiftManager::ScheduleNextFreeGift() {
    int wait = 0; // no waits set: the next gift is due at once
    if (!free_gift_time_seq.empty()) {
        const int last = static_cast<int>(free_gift_time_seq.size()) - 1;
        wait = free_gift_time_seq[static_cast<std::size_t>(std::clamp(free_gift_no, 0, last))];
    } else if (!m_warnedNone) {
        world().log().warning("the free gift has no waits set; the next gift is due at once");
        m_warnedNone = true;
    }
    if (free_gift_no < std::numeric_limits<int>::max()) ++free_gift_no; // only a hand-edited file gets here
    auto& clock = world().clock();
    const engine::DateTime due = clock.now().addMinutes(wait, clock.zone());
    auto& prefs = world().prefs();
    prefs.setString("next_fg_time", due.toPackedText());
    prefs.setInt("free_gift_no", free_gift_no);
    prefs.save();
}

std::optional<std::string> FreeGiftManager::scheduledText() const {
    // Reflects the last ShouldFreeGiftBeShown, not a fresh read of the store.
    if (!m_scheduled) return std::nullopt;
    return next_fg_time.toPackedText();
}

} // namespace game
