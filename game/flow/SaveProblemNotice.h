#pragma once
// Tells the player that progress is not being saved: once per run that the saved progress (or
// the round history) could not be used at start or that another game owns the data folder, and
// once per run the first save that failed. A short banner that goes away by itself and never
// takes a tap. It sits on an object that stays active (the canvas) and shows or hides the banner.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Preferences.h"
#include "engine/ui/UiText.h"

namespace game {

class SaveProblemNotice : public engine::Component {
public:
    engine::ObjectRef pnl_notice; // the banner
    engine::Ref<engine::UiText> t_notice;
    float shown_seconds = 6;

    // The words for a problem of the saved file; empty for none.
    static std::string textFor(engine::PreferenceStore::LoadProblem problem);
    // The same for the round history.
    static std::string historyTextFor(engine::PreferenceStore::LoadProblem problem);
    // The words for a save that failed, for the system's reason.
    static std::string textForFailedSave(const std::string& reason);

protected:
    // Shows the banner when the store reports a problem, else hides it.
    void onStart() override;
    // Counts the banner down, and shows it for the first save of the run that fails.
    void update() override;

private:
    void show(const std::string& text);

    float m_left = 0;
};

} // namespace game
