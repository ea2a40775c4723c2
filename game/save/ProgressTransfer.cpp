/*
 * Moves the player's whole progress out to a save file and back in from the settings screen.
 * Export and the file picks only start a request; their callbacks park the answers in a per-world
 * TransferState, and update() takes them in through takeAnswers(). A picked file that passes the
 * check waits there as pending until ConfirmImport replaces the progress or CancelImport drops it.
 * After a replacement the scene is loaded again, and onStart() puts the banner back from the same
 * state.
 */
#include "game/save/ProgressTransfer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/SaveExchange.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GlobalVars.h"
#include "game/history/History.h"
#include "game/presentation/MyLocale.h"
#include "game/save/SaveTransfer.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr glm::vec4 kToldColour{0.12f, 0.42f, 0.24f, 0.95f};
constexpr glm::vec4 kRefusedColour{0.55f, 0.12f, 0.1f, 0.95f};

// What outlives a load of the game scene: the answers that came in, the checked file waiting for
// the player's word, and the banner.
struct TransferState {
    // Set by the SaveExchange callbacks and emptied by takeAnswers(), so an answer is handled
    // once. A second answer arriving before that overwrites the first.
    std::optional<engine::SaveExchange::Written> written;
    std::optional<engine::SaveExchange::Picked> picked;
    // Filled only after checkSave() accepted the file and the history reported that saving is
    // enabled; ConfirmImport() replaces nothing while it is empty.
    std::optional<SaveContents> pending;
    std::string pendingName;
    fs::path backup;
    std::string notice;
    bool refused = false;
    // Seconds the banner still has to show; zero or less means that no countdown is running.
    float left = 0;
};

TransferState& state(engine::World& w) { return w.perWorld<TransferState>(); }

// The phrase is returned untranslated and must also stand in phrases(). Without a default in the
// switch, a compiler can point out a refusal kind added later.
const char* refusalPhrase(SaveRefusal r) {
    switch (r) {
    case SaveRefusal::NotASave: return "this file is not a save";
    case SaveRefusal::Damaged: return "this file is damaged";
    case SaveRefusal::Newer: return "this file is from a newer version of the game";
    case SaveRefusal::TooLarge: return "this file is too large to be a save";
    case SaveRefusal::Unreadable:
    case SaveRefusal::None: break;
    }
    return "this file cannot be read";
}

std::string stamp(const engine::DateTime& now) {
    const auto f = now.local();
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d-%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return s;
}

} // namespace

// Kept by hand: a phrase newly passed to tr() or returned by refusalPhrase() has to be added here
// too, as nothing in this code compares them.
const std::vector<const char*>& ProgressTransfer::phrases() {
    static const std::vector<const char*> all = {
        "money", "cars", "best", "rounds", "your progress now", "is replaced by", "and kept as a backup",
        "there are no saves in", "progress exported to", "the progress could not be exported",
        "this file is not a save", "this file is damaged", "this file is from a newer version of the game",
        "this file is too large to be a save", "this file cannot be read", "your progress is unchanged",
        "another game is using the progress; nothing was imported",
        "your progress could not be kept as a backup; nothing was imported",
        "progress imported; the progress before is kept as",
        "the imported progress could not be saved completely; the progress before is kept as",
    };
    return all;
}

std::string ProgressTransfer::tr(const char* phrase) {
    return MyLocale::Translate(GlobalVars::language, phrase, phrase, world().log());
}

std::string ProgressTransfer::summary(const SaveContents& save, engine::World& w) {
    // A key that is missing, or that holds text instead of a number, counts as 0.
    auto number = [&](const char* key) {
        const auto it = save.prefs.find(key);
        const auto* i = it == save.prefs.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
        return i ? *i : 0;
    };
    int cars = 0;
    // Only an "item..." key holding exactly the number 1 counts: with item1 = 1, item2 = 0 and
    // item3 = 1 the figure is 2.
    for (const auto& [key, value] : save.prefs)
        if (key.starts_with("item") && std::get_if<std::int32_t>(&value) && std::get<std::int32_t>(value) == 1) ++cars;
    auto tr = [&](const char* p) { return MyLocale::Translate(GlobalVars::language, p, p, w.log()); };
    // A no-break space keeps each figure on the line of its word.
    constexpr const char* nbsp = "\u00a0";
    return tr("money") + nbsp + std::to_string(number("money")) + " · " + tr("cars") + nbsp + std::to_string(cars) +
           " · " + tr("best") + nbsp + std::to_string(number("best_score")) + " · " + tr("rounds") + nbsp +
           std::to_string(save.history.count());
}

void ProgressTransfer::onStart() {
    for (auto* p : {pnl_import.get(), pnl_import_confirm.get()})
        if (p) p->setActive(false);
    // A banner from before the scene was loaded again (an import's) goes on showing.
    auto& s = state(world());
    // showNotice() leaves a running countdown alone, so a banner with 5 of its 8 seconds left
    // shows for those 5 and not for 8 again.
    if (s.left > 0) showNotice(s.notice, s.refused);
    else if (auto* banner = pnl_progress_notice.get()) banner->setActive(false);
}

// Answers are taken in before the countdown, so a banner they raise starts counting in the same
// frame. Unscaled time keeps it at the real pace when the game's time is slowed or stopped.
void ProgressTransfer::update() {
    takeAnswers();
    auto& s = state(world());
    if (s.left <= 0) return;
    s.left -= world().time().unscaledDeltaTime();
    if (s.left <= 0)
        if (auto* banner = pnl_progress_notice.get()) banner->setActive(false);
}

std::string ProgressTransfer::noticeText() const {
    auto* banner = pnl_progress_notice.get();
    return banner && banner->activeInHierarchy() && t_progress_notice ? t_progress_notice->text() : std::string();
}

void ProgressTransfer::showNotice(const std::string& text, bool refused) {
    auto& s = state(world());
    s.notice = text;
    s.refused = refused;
    // Only a finished countdown is started anew. A caller with a fresh message sets left to 0
    // first, otherwise the message would inherit the rest of the earlier banner's time.
    if (s.left <= 0) s.left = notice_seconds;
    auto* banner = pnl_progress_notice.get();
    if (!banner) return;
    banner->setActive(true);
    if (auto* image = banner->getComponent<engine::UiImage>()) image->setColour(refused ? kRefusedColour : kToldColour);
    if (t_progress_notice) t_progress_notice->setText(text);
}

void ProgressTransfer::Export() {
    auto& w = world();
    const std::string name = "quorvane-progress-" + stamp(w.clock().now()) + kSaveFileSuffix;
    // The callback holds the world and not this component: a scene load may destroy the component
    // before the answer comes, while the state belongs to the world.
    engine::World* world = &w;
    // Answered at once by a folder, later by a browser: taken in at the next frame either way.
    w.saves().write(name, exportText(w.prefs(), History::of(w)),
                    [world](engine::SaveExchange::Written done) { state(*world).written = std::move(done); });
}

void ProgressTransfer::OpenImport() {
    auto& w = world();
    engine::World* world = &w;
    auto take = [world](engine::SaveExchange::Picked picked) { state(*world).picked = std::move(picked); };
    // The picker is what the player looks at now: an earlier banner would cover its first row, or
    // be taken for the answer to this pick.
    state(w).left = 0;
    if (auto* banner = pnl_progress_notice.get()) banner->setActive(false);
    if (!w.saves().listsOffers()) {
        w.saves().pick(kMaxSaveFileBytes, take);
        return;
    }
    m_listed.clear();
    for (const auto& offer : w.saves().offers()) {
        if (m_listed.size() == kListed) break;
        m_listed.push_back(offer.name);
    }
    // Rows beyond the list are switched off: with 2 saves and 5 rows, rows 0 and 1 show and 2 to 4
    // hide, so no name from an earlier opening stays visible.
    for (std::size_t i = 0; i < btn_import_file.size(); ++i) {
        if (auto* row = btn_import_file[i].get()) row->setActive(i < m_listed.size());
        // Every row ends in the same suffix: without it the name reads larger.
        if (i < m_listed.size() && i < t_import_file.size() && t_import_file[i])
            t_import_file[i]->setText(fs::path(m_listed[i]).stem().string());
    }
    if (auto* empty = t_import_empty.get()) {
        empty->object().setActive(m_listed.empty());
        empty->setText(tr("there are no saves in") + "\n" + w.saves().place());
    }
    if (auto* p = pnl_import.get()) p->setActive(true);
}

void ProgressTransfer::CloseImport() {
    if (auto* p = pnl_import.get()) p->setActive(false);
}

void ProgressTransfer::ChooseFile(std::size_t index) {
    if (index >= m_listed.size()) return;
    auto& w = world();
    engine::World* world = &w;
    w.saves().read(m_listed[index], kMaxSaveFileBytes,
                   [world](engine::SaveExchange::Picked picked) { state(*world).picked = std::move(picked); });
}

void ProgressTransfer::takeAnswers() {
    auto& w = world();
    auto& s = state(w);
    if (s.written) {
        // Moving the value out leaves the optional engaged; reset() is what keeps the next frame
        // from handling the same answer again.
        const auto done = std::move(*s.written);
        s.written.reset();
        s.left = 0;
        if (done.ok) {
            w.log().info("Progress exported to " + done.where);
            showNotice(tr("progress exported to") + "\n" + done.where, false);
        } else {
            w.log().warning("Progress not exported: " + done.why);
            showNotice(tr("the progress could not be exported") + "\n" + done.why, true);
        }
    }
    if (s.picked) {
        const auto picked = std::move(*s.picked);
        s.picked.reset();
        CloseImport();
        s.left = 0;
        SaveCheck check = checkSave(picked.file, picked.name);
        if (!check.save) {
            w.log().warning("Progress import: " + check.message);
            showNotice(tr(refusalPhrase(check.refusal)) + "\n" + tr("your progress is unchanged"), true);
            return;
        }
        if (!History::of(w).savingEnabled()) {
            showNotice(tr("another game is using the progress; nothing was imported"), true);
            return;
        }
        s.pending = std::move(check.save);
        s.pendingName = picked.name;
        // The name is settled now so that the confirmation can show it; the file itself is written
        // only after ConfirmImport().
        s.backup = freeBackupName(w.app().dataFolder(), w.clock().now());
        const SaveContents now{w.prefs().values(), History::of(w).history()};
        if (t_import_confirm)
            t_import_confirm->setText(tr("your progress now") + "\n" + summary(now, w) + "\n\n" + tr("is replaced by") +
                                      " " + s.pendingName + "\n" + summary(*s.pending, w) + "\n\n" +
                                      tr("and kept as a backup") + "\n" + s.backup.filename().string());
        if (auto* p = pnl_import_confirm.get()) p->setActive(true);
    }
}

void ProgressTransfer::CancelImport() {
    state(world()).pending.reset();
    if (auto* p = pnl_import_confirm.get()) p->setActive(false);
}

void ProgressTransfer::ConfirmImport() {
    auto& w = world();
    auto& s = state(w);
    if (auto* p = pnl_import_confirm.get()) p->setActive(false);
    // Nothing waits after a cancel or an earlier confirm, so a repeated press ends here.
    if (!s.pending) return;
    const SaveContents save = std::move(*s.pending);
    s.pending.reset();
    // The name the player was shown, unless a file took it meanwhile: a backup is never overwritten.
    std::error_code ec;
    if (fs::symlink_status(s.backup, ec).type() != fs::file_type::not_found)
        s.backup = freeBackupName(w.app().dataFolder(), w.clock().now());
    // The outcome has three cases: an empty backup means that nothing was touched, a backup with
    // ok false means that the progress was replaced but not all of it was stored, and ok true
    // means that both stores were saved. The last two load the scene again.
    const TransferOutcome done = replaceProgress(w.prefs(), History::of(w), save, s.backup, s.pendingName);
    s.left = 0;
    if (done.backup.empty()) {
        // Nothing was replaced: the backup could not be written.
        w.log().warning("Progress import: " + done.message);
        showNotice(tr("your progress could not be kept as a backup; nothing was imported"), true);
        return;
    }
    w.log().info("Progress import: " + done.message);
    // The message and its countdown must be in the state before loadScene(), since onStart() of
    // the new scene reads them from there.
    showNotice((done.ok ? tr("progress imported; the progress before is kept as")
                        : tr("the imported progress could not be saved completely; the progress before is kept as")) +
                   "\n" + done.backup.string(),
               !done.ok);
    // Everything the scene read from the preferences at its start is read again (the language too).
    w.loadScene(w.activeSceneName());
}

} // namespace game
