#include "game/platform/Share.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

namespace {

constexpr const char* kIntent = "android.content.Intent";

} // namespace

std::string Share::ShareText(const std::string& message1, int score, const std::string& message2,
                             const std::string& url) {
    return message1 + " " + std::to_string(score) + " " + message2 + " Get it from: " + url;
}

void Share::ShareScreenshot() {
    auto& w = world();
    if (w.app().isEditor()) return;
    destination = (w.app().dataFolder() / kScreenshotFile).string();
    int score = 0;
    if (auto* core = GameCore::instance.get()) score = core->score;
    else w.log().warning("share: no game controller; sharing a score of 0");
    const std::string text = ShareText(message_text1, score, message_text2, gameurl);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(destination, ec))
        w.log().warning("share: the picture " + destination + " is missing; sharing the text without it");

    // A "file://" address handed to another app is refused by Android (and ends the game), so
    // the picture goes out as a content address of the app's file provider, readable by the
    // receiver through the grant flag. The type is the file's own.
    engine::JavaBridge& java = w.java();
    engine::JavaScope scope(java);
    const engine::JavaObject intent = scope.hold(java.newObject(kIntent, {}));
    java.callMethod(intent, "setAction", {java.getStaticField(kIntent, "ACTION_SEND")});
    const engine::JavaObject activity = scope.hold(java.currentActivity());
    const engine::JavaObject file = scope.hold(java.newObject("java.io.File", {destination}));
    const engine::JavaValue uri = scope.hold(java.callStatic(
        "androidx.core.content.FileProvider", "getUriForFile",
        {activity, w.app().bundleIdentifier() + ".fileprovider", file}));
    java.callMethod(intent, "putExtra", {java.getStaticField(kIntent, "EXTRA_STREAM"), uri});
    java.callMethod(intent, "putExtra", {java.getStaticField(kIntent, "EXTRA_TEXT"), text});
    java.callMethod(intent, "putExtra", {java.getStaticField(kIntent, "EXTRA_SUBJECT"), subject_text});
    java.callMethod(intent, "setType", {std::string("image/png")});
    java.callMethod(intent, "addFlags", {java.getStaticField(kIntent, "FLAG_GRANT_READ_URI_PERMISSION")});
    java.callMethod(activity, "startActivity", {intent});
}

} // namespace game
