#include "game/platform/Share.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/platform/SessionFolder.h"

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
    destination = (SessionFolder::of(w) / kScreenshotFile).string();
    int score = 0;
    if (auto* core = GameCore::instance.get()) score = core->score;
    else w.log().warning("share: no game controller; sharing a score of 0");
    const std::string text = ShareText(message_text1, score, message_text2, gameurl);
    w.finishCaptures(); // the title's picture is encoded only now that it is asked for
    std::error_code ec;
    if (!std::filesystem::is_regular_file(destination, ec))
        w.log().warning("share: the picture " + destination + " is missing; sharing the text without it");

    // A "file://" address handed to another app is refused by Android (and ends the game), so
    // the picture goes out as a content address of the app's file provider, readable by the
    // receiver through the grant flag. The type is the file's own.
    engine::JavaScope java(w.java());
    const engine::JavaObject intent = java.make(kIntent, {});
    java.call(intent, "setAction", {java.field(kIntent, "ACTION_SEND")});
    const engine::JavaObject activity = java.activity();
    const engine::JavaObject file = java.make("java.io.File", {destination});
    const engine::JavaValue uri = java.callStatic("androidx.core.content.FileProvider", "getUriForFile",
                                                  {activity, w.app().bundleIdentifier() + ".fileprovider", file});
    java.call(intent, "putExtra", {java.field(kIntent, "EXTRA_STREAM"), uri});
    java.call(intent, "putExtra", {java.field(kIntent, "EXTRA_TEXT"), text});
    java.call(intent, "putExtra", {java.field(kIntent, "EXTRA_SUBJECT"), subject_text});
    java.call(intent, "setType", {std::string("image/png")});
    java.call(intent, "addFlags", {java.field(kIntent, "FLAG_GRANT_READ_URI_PERMISSION")});
    java.call(activity, "startActivity", {intent});
}

} // namespace game
