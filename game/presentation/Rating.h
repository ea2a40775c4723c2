#pragma once
// The rating prompt: opens by itself on the third and the fifth launch until the player has
// rated the game or closed the prompt once; its buttons open the store page or close it for good.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class Rating : public engine::Component {
public:
    // The dialog group, inactive when the scene loads.
    engine::ObjectRef grp_rate;
    // The store page of this game is this address followed by the bundle identifier.
    std::string store_address = "market://details?id=";

    void ShowDialog();
    // Hides the prompt; it never opens by itself again.
    void CloseDialog();
    // Opens the store page; the prompt never opens by itself again. It neither shows nor hides it.
    void Rate();
    void GoURL(const std::string& url);

protected:
    void onStart() override;

private:
    void MarkRated();
};

} // namespace game
