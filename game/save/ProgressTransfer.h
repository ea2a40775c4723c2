#pragma once
// Moving the progress from the settings screen: "btn_export_progress" writes the whole progress
// as a new save file through the platform's SaveExchange (a folder the player can reach, or the
// browser's download) and says where it went. "btn_import_progress" lets the player pick a save:
// from the game's list "pnl_import" of the folder's saves, newest first ("btn_import_file_<n>"),
// or in the browser's own file picker. A picked file is checked whole (the command line's
// check); a refused one shows its reason and changes nothing. A sound one asks first
// ("pnl_import_confirm": what is replaced by what, and the backup that will be kept;
// "btn_import_confirm", "btn_import_cancel"); only then is the progress kept as that backup and
// replaced, and the game scene is loaded again so that everything shows the imported money, cars,
// settings and bests. A banner ("pnl_progress_notice") tells the outcome, across that load too.
//
// Sits on the canvas (which stays active), so that answers that come later (a browser asks the
// player) are taken in at the next frame and the banner counts down wherever the player is.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace engine { class World; }

namespace game {

struct SaveContents;

class ProgressTransfer : public engine::Component {
public:
    static constexpr std::size_t kListed = 5; // the newest saves the picker shows

    engine::ObjectRef pnl_import, pnl_import_confirm, pnl_progress_notice;
    engine::Ref<engine::UiText> t_import_empty, t_import_confirm, t_progress_notice;
    std::vector<engine::ObjectRef> btn_import_file;            // kListed rows
    std::vector<engine::Ref<engine::UiText>> t_import_file;    // their labels
    float notice_seconds = 8;

    void Export();
    // The game's list of saves, or the system's picker.
    void OpenImport();
    void CloseImport();
    // The picker's row `index`.
    void ChooseFile(std::size_t index);
    void ConfirmImport();
    void CancelImport();

    // The banner's text now (empty: hidden).
    std::string noticeText() const;
    // Every phrase the screens compose their texts of (each in every language table).
    static const std::vector<const char*>& phrases();
    // How a save's progress reads on the confirmation (money, cars, best, rounds).
    static std::string summary(const SaveContents& save, engine::World& world);

protected:
    void onStart() override;
    void update() override;

private:
    void takeAnswers();
    void showNotice(const std::string& text, bool refused);
    std::string tr(const char* phrase);

    std::vector<std::string> m_listed; // the picker's files, row by row
};

} // namespace game
