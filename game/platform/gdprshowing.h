#pragma once
// The one-time consent question about personalised advertising.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace game {

class gdprshowing : public engine::Component {
public:
    engine::ObjectRef gdprpopup;    // designer: the popup group
    float timer = 1;                // seconds before the popup may appear
    std::string privacy_policy_url; // designer: the privacy-policy page

    void privacypolicy();
    void personalized();
    void nonpersonalized();

protected:
    void onStart() override;

private:
    engine::Routine Offer();
    void Choose(bool personalised);
};

} // namespace game
