/*
 * Keeps a table of small typed objects behind integer handles and answers Java-style calls on
 * them. Sharing runs through it in order: read constants from the intent class, create an intent,
 * fill it through method calls, attach a Uri made by a static call, then start it from an activity
 * handle, which passes the collected data to the share handler. Values are copied from object to
 * object, so a File or Uri may be released once the next object has taken its data. Requests that
 * match no known shape end in a null result and a log line.
 */
#include "engine/desktop/DesktopJavaBridge.h"

#include <utility>

#include "engine/core/Log.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {

namespace {

constexpr const char* kIntent = "android.content.Intent";

// The values of the Android constants the game reads.
struct Constant { const char* name; JavaValue value; };
// The action and extra strings must stay identical to the literals compared in intentCall and
// startActivity, since the game passes these values back as arguments.
const Constant kIntentConstants[] = {
    {"ACTION_SEND", std::string("android.intent.action.SEND")},
    {"EXTRA_STREAM", std::string("android.intent.extra.STREAM")},
    {"EXTRA_TEXT", std::string("android.intent.extra.TEXT")},
    {"EXTRA_SUBJECT", std::string("android.intent.extra.SUBJECT")},
    {"FLAG_GRANT_READ_URI_PERMISSION", 1},
};

// Null covers both a missing argument and one of another type, so callers test once before
// dereferencing. The pointer refers into args and lives no longer than it.
const std::string* stringArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

JavaObject objectArg(const std::vector<JavaValue>& args, std::size_t i) {
    if (i >= args.size()) return {};
    const JavaObject* o = std::get_if<JavaObject>(&args[i]);
    return o ? *o : JavaObject{};
}

} // namespace

DesktopJavaBridge::DesktopJavaBridge(Log& log, ShareHandler onShare) : m_log(log), m_onShare(std::move(onShare)) {}

// Handles count upwards and are not reused after a release, so a stale handle cannot reach a newer
// object.
JavaObject DesktopJavaBridge::make(Object object) {
    const JavaObject handle{m_nextHandle++};
    m_objects.emplace(handle.handle, std::move(object));
    return handle;
}

// A live handle of the wrong kind gives null just like an unknown one. The pointer stays valid
// while other objects are added, because map nodes do not move, but ends when that object is
// released.
DesktopJavaBridge::Object* DesktopJavaBridge::find(JavaObject handle, Kind kind) {
    auto it = m_objects.find(handle.handle);
    return it != m_objects.end() && it->second.kind == kind ? &it->second : nullptr;
}

JavaObject DesktopJavaBridge::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    if (className == kIntent && args.empty()) return make({Kind::Intent, {}, {}, {}});
    if (className == "java.io.File" && args.size() == 1 && stringArg(args, 0))
        return make({Kind::File, *stringArg(args, 0), {}, {}});
    note("new " + className);
    return {};
}

JavaValue DesktopJavaBridge::callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) {
    if (find(target, Kind::Activity) && method == "startActivity" && args.size() == 1) {
        startActivity(args);
        return std::monostate{};
    }
    // Setters return null rather than the intent, so calls cannot be chained on the result.
    if (Object* intent = find(target, Kind::Intent); intent && intentCall(*intent, method, args)) return std::monostate{};
    note("method " + method);
    return std::monostate{};
}

bool DesktopJavaBridge::intentCall(Object& intent, const std::string& method, const std::vector<JavaValue>& args) {
    SharedIntent& i = intent.intent;
    // Each branch checks argument count and type before reading; a mismatch returns false with the
    // intent unchanged, and callMethod then logs it. Flags accumulate: adding 1 and then 2 leaves
    // 3.
    if (method == "setAction" && args.size() == 1 && stringArg(args, 0)) i.action = *stringArg(args, 0);
    else if (method == "setType" && args.size() == 1 && stringArg(args, 0)) i.type = *stringArg(args, 0);
    else if (method == "addFlags" && args.size() == 1 && std::holds_alternative<int>(args[0])) i.flags |= std::get<int>(args[0]);
    else if (method == "putExtra" && args.size() == 2 && stringArg(args, 0)) {
        const std::string& key = *stringArg(args, 0);
        if (key == "android.intent.extra.STREAM") {
            // Anything but a live Uri clears an earlier attachment and still counts as handled.
            const Object* uri = find(objectArg(args, 1), Kind::Uri);
            i.stream = uri ? uri->text : "";
            i.streamFile = uri ? uri->file : std::filesystem::path();
        } else if (key == "android.intent.extra.TEXT" && stringArg(args, 1)) {
            i.text = *stringArg(args, 1);
        } else if (key == "android.intent.extra.SUBJECT" && stringArg(args, 1)) {
            i.subject = *stringArg(args, 1);
        } else {
            return false;
        }
    } else {
        return false;
    }
    return true;
}

void DesktopJavaBridge::startActivity(const std::vector<JavaValue>& args) {
    const Object* intent = find(objectArg(args, 0), Kind::Intent);
    if (!intent || intent->intent.action != "android.intent.action.SEND") {
        note("startActivity of anything but a send intent");
        return;
    }
    m_log.info("Java bridge: the desktop takes the send intent (" + intent->intent.type + ")");
    // The handler sees the stored intent by reference, so it must copy whatever it needs after the
    // call.
    if (m_onShare) m_onShare(intent->intent);
}

JavaValue DesktopJavaBridge::callStatic(const std::string& className, const std::string& method,
                                        const std::vector<JavaValue>& args) {
    if (className == "android.net.Uri" && method == "parse" && args.size() == 1 && stringArg(args, 0)) {
        const std::string& address = *stringArg(args, 0);
        const std::string scheme = "file://";
        std::filesystem::path file;
        if (address.rfind(scheme, 0) == 0) file = address.substr(scheme.size());
        return make({Kind::Uri, address, file, {}});
    }
    if (className == "androidx.core.content.FileProvider" && method == "getUriForFile" && args.size() == 3 &&
        find(objectArg(args, 0), Kind::Activity) && stringArg(args, 1)) {
        if (const Object* file = find(objectArg(args, 2), Kind::File)) {
            const std::filesystem::path path = file->text;
            return make({Kind::Uri, "content://" + *stringArg(args, 1) + "/shared/" + path.filename().string(), path, {}});
        }
    }
    note("static " + className + "." + method);
    return std::monostate{};
}

JavaValue DesktopJavaBridge::getStaticField(const std::string& className, const std::string& field) {
    if (className == kIntent)
        for (const Constant& c : kIntentConstants)
            if (field == c.name) return c.value;
    note("field " + className + "." + field);
    return std::monostate{};
}

JavaObject DesktopJavaBridge::currentActivity() {
    return make({Kind::Activity, {}, {}, {}});
}

// Releasing an unknown or already released handle does nothing.
void DesktopJavaBridge::release(JavaObject object) { m_objects.erase(object.handle); }

void DesktopJavaBridge::note(const std::string& what) {
    // The set insertion succeeds just once per distinct text, which keeps calls repeated every
    // frame from flooding the log.
    if (m_seen.insert(what).second) m_log.info("Java bridge: no Java on desktop, ignoring " + what);
}

} // namespace engine
