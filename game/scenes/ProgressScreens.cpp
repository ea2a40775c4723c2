#include "game/scenes/ProgressScreens.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/save/ProgressTransfer.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using glm::vec2;

namespace {

constexpr vec2 kPickerCard{940, 1420};
constexpr vec2 kFileRow{860, 150};
constexpr float kFilesTop = 220;
constexpr float kFileStep = 170;
constexpr vec2 kConfirmCard{940, 1340};

// A label that fits its button in every language: broken over two lines, else shrunk (or kept
// on one line and shrunk: a file's name).
engine::Button& fitted(engine::Button& b, float minSize = 26, bool oneLine = false) {
    if (auto* label = ui::buttonLabel(b)) {
        engine::TextStyle style = label->style();
        style.shrinkToFit = true;
        style.wrap = !oneLine;
        style.minSize = minSize;
        label->setStyle(style);
    }
    return b;
}

} // namespace

void buildProgressTransfer(engine::World& w, SceneObject& canvas, SceneObject& settingsCard) {
    auto& transfer = canvas.addComponent<ProgressTransfer>();
    auto* t = &transfer;

    // Two actions side by side above the settings' back button.
    fitted(ui::localised(ui::button(w, settingsCard, "btn_export_progress", "export progress", ui::kBottom,
                                    {-220, 230}, {420, 140}, ui::kCool, [t] { t->Export(); }, 46)));
    fitted(ui::localised(ui::button(w, settingsCard, "btn_import_progress", "import progress", ui::kBottom,
                                    {220, 230}, {420, 140}, ui::kCool, [t] { t->OpenImport(); }, 46)));

    // The picker: the folder's newest saves, one row each.
    auto& picker = ui::modal(w, canvas, "pnl_import", "import progress", kPickerCard, true);
    SceneObject& pickerScreen = *picker.parent();
    pickerScreen.addComponent<BackKeyPopup>().close = [t] { t->CloseImport(); };
    transfer.pnl_import = &pickerScreen;
    for (std::size_t i = 0; i < ProgressTransfer::kListed; ++i) {
        auto& row = ui::button(w, picker, "btn_import_file_" + std::to_string(i), " ", ui::kTop,
                               {0, -(kFilesTop + kFileStep * static_cast<float>(i))}, kFileRow, ui::kMuted,
                               [t, i] { t->ChooseFile(i); }, 38);
        fitted(row, 18, true);
        if (i == 0) row.setFocusPreferred(true);
        transfer.btn_import_file.push_back(&row.object());
        transfer.t_import_file.push_back(ui::buttonLabel(row));
    }
    transfer.t_import_empty = &ui::text(w, picker, "t_import_empty", "", ui::kTop, {0, -kFilesTop},
                                        {kFileRow.x, 400}, 42);
    ui::localised(ui::button(w, picker, "btn_import_back", "back", ui::kBottom, {0, 60}, {500, 140}, ui::kBack,
                             [t] { t->CloseImport(); }, 60));

    // The confirmation: what is replaced by what, and the backup that is kept.
    auto& confirm = ui::modal(w, canvas, "pnl_import_confirm", "replace your progress?", kConfirmCard, true);
    SceneObject& confirmScreen = *confirm.parent();
    confirmScreen.addComponent<BackKeyPopup>().close = [t] { t->CancelImport(); };
    transfer.pnl_import_confirm = &confirmScreen;
    transfer.t_import_confirm = &ui::text(w, confirm, "t_import_confirm", "", ui::kTop, {0, -210}, {860, 860}, 40);
    engine::TextStyle body = transfer.t_import_confirm->style();
    body.shrinkToFit = true;
    body.minSize = 22;
    transfer.t_import_confirm->setStyle(body);
    auto& cancel = ui::localised(ui::button(w, confirm, "btn_import_cancel", "cancel", ui::kBottom, {-220, 60},
                                            {400, 140}, ui::kBack, [t] { t->CancelImport(); }, 56));
    cancel.setFocusPreferred(true); // the safe answer is where the focus starts
    fitted(cancel);
    fitted(ui::localised(ui::button(w, confirm, "btn_import_confirm", "replace", ui::kBottom, {220, 60}, {400, 140},
                                    ui::kWarm, [t] { t->ConfirmImport(); }, 56)));

    // The banner, over everything and never in the way of a tap.
    auto& banner = ui::image(w, canvas, "pnl_progress_notice", ui::kTop, {0, -30}, {1000, 250},
                             {0.12f, 0.42f, 0.24f, 0.95f}, 40);
    banner.setRaycastTarget(false);
    transfer.pnl_progress_notice = &banner.object();
    transfer.t_progress_notice = &ui::text(w, banner.object(), "t_progress_notice", "", ui::kCentre, {0, 0},
                                           {940, 220}, 36);
    engine::TextStyle notice = transfer.t_progress_notice->style();
    notice.shrinkToFit = true;
    notice.minSize = 18;
    transfer.t_progress_notice->setStyle(notice);
    pickerScreen.setActive(false);
    confirmScreen.setActive(false);
    banner.object().setActive(false);
}

} // namespace game::scenes
