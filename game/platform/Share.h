#pragma once
// Sends the score, a message and the title screenshot to another app through the system's share
// intent (on desktop the platform turns the intent into the clipboard and a saved picture).
#include <string>

#include "engine/core/Component.h"

namespace game {

class Share : public engine::Component {
public:
    // The picture GameCore captures at every load of the game scene, in the data folder.
    static constexpr const char* kScreenshotFile = "quorvanescreenshot.png";

    // ---- Designer values.
    std::string subject_text;
    std::string message_text1;   // the words before the score
    std::string message_text2;   // the words after the score
    std::string gameurl;         // where the game can be obtained
    // ---- State: the full path of the shared file, set on each share.
    std::string destination;

    // Builds the share text and starts the intent; does nothing in the editor. A missing
    // picture is logged and the intent still goes out.
    void ShareScreenshot();

    // message_text1 + " " + score + " " + message_text2 + " Get it from: " + gameurl.
    static std::string ShareText(const std::string& message1, int score, const std::string& message2,
                                 const std::string& url);
};

} // namespace game
