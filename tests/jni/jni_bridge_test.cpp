// The JNI bridge in a real JVM created in this process, on stand-in Android classes compiled at
// build time: the game's real share, Java exceptions, missing classes and methods, the argument
// and result kinds, and that no reference is left behind (the JVM runs with -Xcheck:jni, whose
// complaints are caught and must stay empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <jni.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/jni/JniJavaBridge.h"
#include "game/flow/GameCore.h"
#include "game/platform/Share.h"

namespace {

using engine::JavaObject;
using engine::JavaValue;
using engine::JniJavaBridge;

// Runs the Java bridge against one real JVM that the whole process shares, while each test gets a
// fresh bridge and log. What the VM prints is collected in this text: the fixture empties it once
// the bridge stands and expects it to be still empty after the bridge is gone, so a complaint from
// any call or from the cleanup fails the test. The share tests add a second bridge inside a game
// world and use the fixture's own one to inspect what arrived on the Java side.
std::string& jvmOutput() {
    // A local static is created on first use, so it exists whenever the VM first prints.
    static std::string text;
    return text;
}

// The parameters and result are fixed by the VM's vfprintf hook, which expects a function that
// behaves like the C one.
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    // Longer messages are cut at 4095 characters, but the result is still the full length, as
    // vsnprintf reports it.
    char line[4096];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    jvmOutput() += line;
    return n;
}

// One JVM for the process (a process can create only one).
JavaVM* vm() {
    // The static runs the lambda once, even with several threads calling. A failed start leaves
    // null for good, and each test then stops in SetUp().
    static JavaVM* created = [] {
        // The option keeps only a pointer into this string, so the string has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + QUORVANE_STANDIN_CLASSES;
        JavaVMOption options[4] = {};
        options[0].optionString = classPath.data();
        // Makes the VM check the arguments and state of JNI calls and print what is wrong, which
        // would otherwise pass unnoticed.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // Limits the VM's use of operating system signals, which it would otherwise share with the
        // test process.
        options[2].optionString = const_cast<char*>("-Xrs");
        options[3].optionString = const_cast<char*>("vfprintf");
        // The hook's address travels in extraInfo; the option's text only names which hook is
        // meant.
        options[3].extraInfo = reinterpret_cast<void*>(&captureJvmOutput);
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = 4;
        init.options = options;
        // An option the VM does not know makes the start fail. Were it ignored, the tests could
        // pass without the checks being on.
        init.ignoreUnrecognized = JNI_FALSE;
        JavaVM* v = nullptr;
        void* env = nullptr;
        return JNI_CreateJavaVM(&v, &env, &init) == JNI_OK ? v : nullptr;
    }();
    return created;
}

// The current activity as SDL finds it: SDLActivity.getContext().
jobject sdlActivity(JNIEnv& e) {
    jclass sdl = e.FindClass("org/libsdl/app/SDLActivity");
    if (!sdl) return nullptr;
    jmethodID get = e.GetStaticMethodID(sdl, "getContext", "()Landroid/content/Context;");
    // A missing method gives null here, just as a missing class does above.
    jobject activity = get ? e.CallStaticObjectMethod(sdl, get) : nullptr;
    // The class reference is dropped by hand because a native thread has no returning Java call to
    // free it. The activity's local reference passes to the caller.
    e.DeleteLocalRef(sdl);
    return activity;
}

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(vm(), nullptr) << "no JVM could be created from " << QUORVANE_STANDIN_CLASSES;
        // Many tests cause warnings on purpose, so they stay in the log, where the tests count
        // them.
        log.setEchoToStderr(false);
        bridge = std::make_unique<JniJavaBridge>(*vm(), log, sdlActivity);
        ASSERT_TRUE(bridge->usable());
        // Cleared last, so only output from the test itself and from the teardown is judged.
        jvmOutput().clear();
    }
    void TearDown() override {
        // The bridge goes first, so complaints about how it frees its references are caught by the
        // check below.
        bridge.reset();
        EXPECT_TRUE(jvmOutput().empty()) << "the JVM's checks complained:\n" << jvmOutput().substr(0, 3000);
    }
    // The activity of this test, made as the app would be: "new" of its class.
    void openActivity(const std::string& packageName) {
        // The handle is released at once; the tests get the activity back through
        // currentActivity().
        bridge->release(bridge->newObject("jnitest.TestActivity", {packageName}));
    }
    // Any other kind gives an empty handle, which is false in a condition, so callers need no
    // check of their own.
    JavaObject object(const JavaValue& v) {
        auto* o = std::get_if<JavaObject>(&v);
        return o ? *o : JavaObject{};
    }
    // The marker makes a failed comparison say that the kind was wrong, not just the text.
    std::string text(const JavaValue& v) {
        auto* s = std::get_if<std::string>(&v);
        return s ? *s : "<not a string>";
    }
    std::size_t warnings() const { return log.warningCount(); }
    std::string lastLine() const { return log.lines().empty() ? "" : log.lines().back(); }

    // Declared before the bridge, which logs into it: members are destroyed in reverse order, so
    // the log outlives the bridge.
    engine::Log log;
    std::unique_ptr<JniJavaBridge> bridge;
};

// ---------------------------------------------------------------- the game's share

class JniShare : public JniBridge {
protected:
    void SetUp() override {
        JniBridge::SetUp();
        // A failed ASSERT in the base's SetUp() leaves only that function, so this one has to ask
        // before it goes on.
        if (HasFatalFailure()) return;
        // The process number keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::path(testing::TempDir()) / ("jni_share_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The content is no real picture; the share passes on an address, and the tests never
        // decode the file.
        std::ofstream(folder / game::Share::kScreenshotFile) << "png";
        world.log().setEchoToStderr(false);
        auto& app = static_cast<engine::RecordingApplication&>(world.app());
        // The folder and the bundle id are what the share builds the content address from.
        app.folder = folder;
        app.bundleId = "org.example.cars";
        // Replaces the world's bridge before the share runs, so its calls reach the JVM.
        world.setJavaBridge(std::make_unique<JniJavaBridge>(*vm(), world.log(), sdlActivity));
        auto& core = world.createObject("GameCore").addComponent<game::GameCore>();
        core.score = 12;
        share = &world.createObject("Share").addComponent<game::Share>();
        share->subject_text = "Cars";
        share->message_text1 = "I collected";
        share->message_text2 = "cars!";
        share->gameurl = "https://q.example/get";
    }
    void TearDown() override {
        // The instance pointer is static and would otherwise still refer to this test's core when
        // the next test starts.
        game::GameCore::instance = nullptr;
        std::filesystem::remove_all(folder);
        JniBridge::TearDown();
    }
    // Counts by the words "Java bridge", so other lines in the world's log do not matter.
    std::size_t bridgeWarnings() {
        std::size_t n = 0;
        for (const auto& line : world.log().lines()) n += line.find("Java bridge") != std::string::npos ? 1 : 0;
        return n;
    }

    std::filesystem::path folder;
    engine::World world;
    game::Share* share = nullptr;
};

TEST_F(JniShare, TheActivityReceivesTheSendIntentWithTheContentAddressTextSubjectTypeAndGrant) {
    // The activity's package equals the bundle id, so the authority the share asks for is one this
    // app declares.
    openActivity("org.example.cars");
    share->ShareScreenshot();
    EXPECT_EQ(bridgeWarnings(), 0u) << world.log().lines().back();
    // Asked of the world's bridge, which made the objects; the fixture's bridge keeps its own
    // count.
    EXPECT_EQ(static_cast<JniJavaBridge&>(world.java()).liveObjects(), 0u) << "the share released what it made";

    const JavaObject activity = bridge->currentActivity();
    ASSERT_TRUE(activity);
    // The activity counts its starts, so a share sent twice would show as 2.
    EXPECT_EQ(bridge->callMethod(activity, "startedCount", {}), JavaValue(1));
    const JavaObject intent = object(bridge->callMethod(activity, "lastStarted", {}));
    ASSERT_TRUE(intent);
    EXPECT_EQ(text(bridge->callMethod(intent, "getAction", {})), "android.intent.action.SEND") << "no chooser";
    EXPECT_EQ(text(bridge->callMethod(intent, "getType", {})), "image/png");
    EXPECT_EQ(bridge->callMethod(intent, "getFlags", {}), JavaValue(1)) << "FLAG_GRANT_READ_URI_PERMISSION";
    EXPECT_EQ(text(bridge->callMethod(intent, "getStringExtra", {std::string("android.intent.extra.TEXT")})),
              "I collected 12 cars! Get it from: https://q.example/get");
    EXPECT_EQ(text(bridge->callMethod(intent, "getStringExtra", {std::string("android.intent.extra.SUBJECT")})), "Cars");
    const JavaObject stream =
        object(bridge->callMethod(intent, "getParcelableExtra", {std::string("android.intent.extra.STREAM")}));
    ASSERT_TRUE(stream);
    EXPECT_EQ(text(bridge->callMethod(stream, "toString", {})),
              "content://org.example.cars.fileprovider/shared/quorvanescreenshot.png");
    // Each handle received above has to be given back, or the count below would not reach 0.
    for (JavaObject o : {stream, intent, activity}) bridge->release(o);
    EXPECT_EQ(bridge->liveObjects(), 0u);
}

TEST_F(JniShare, AnAuthorityTheAppDoesNotDeclareIsAJavaExceptionLoggedAndTheIntentStillGoes) {
    // The share still builds its authority from org.example.cars, which an activity of this
    // package does not declare, so getUriForFile throws.
    openActivity("org.example.other");
    share->ShareScreenshot();
    bool logged = false;
    for (const auto& line : world.log().lines())
        logged = logged || (line.find("getUriForFile threw java.lang.IllegalArgumentException") != std::string::npos);
    EXPECT_TRUE(logged);
    const JavaObject activity = bridge->currentActivity();
    // The share goes on without the picture's address and starts the intent once.
    EXPECT_EQ(bridge->callMethod(activity, "startedCount", {}), JavaValue(1));
    bridge->release(activity);
}

// ---------------------------------------------------------------- failures

TEST_F(JniBridge, AJavaExceptionIsLoggedClearedAndGivesNothing) {
    const JavaObject probe = bridge->newObject("jnitest.Probe", {});
    ASSERT_TRUE(probe);
    // Each call is wrapped in a function so that it runs inside the loop, after the warnings were
    // counted.
    struct Case { const char* what; std::function<JavaValue()> call; const char* logged; };
    const Case cases[] = {
        {"instance", [&] { return bridge->callMethod(probe, "fail", {std::string("bad wheel")}); },
         "jnitest.Probe.fail threw java.lang.IllegalStateException: bad wheel"},
        {"static", [&] { return bridge->callStatic("jnitest.Probe", "boom", {std::string("no road")}); },
         "jnitest.Probe.boom threw java.lang.IllegalStateException: no road"},
        {"constructor", [&] { return JavaValue(bridge->newObject("jnitest.Probe", {-1})); },
         "new jnitest.Probe threw java.lang.IllegalArgumentException: negative code -1"},
    };
    for (const Case& c : cases) {
        const std::size_t before = warnings();
        const JavaValue v = c.call();
        // Method calls give an empty value, while newObject() gives an empty handle wrapped in
        // one, so both forms are accepted.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(v) || !object(v)) << c.what;
        EXPECT_EQ(warnings(), before + 1) << c.what;
        EXPECT_NE(lastLine().find(c.logged), std::string::npos) << c.what << ": " << lastLine();
        // Nothing is left pending: the next call works.
        EXPECT_EQ(bridge->callMethod(probe, "add", {2, 3}), JavaValue(5)) << c.what;
    }
    bridge->release(probe);
}

TEST_F(JniBridge, MissingClassesMethodsAndFieldsAreLoggedAndGiveNothing) {
    const JavaObject probe = bridge->newObject("jnitest.Probe", {});
    struct Case { const char* what; std::function<JavaValue()> call; const char* logged; };
    // Covers the ways a lookup can fail: the class, the name, the argument kinds, static against
    // instance, and a handle that refers to nothing.
    const Case cases[] = {
        {"new of a missing class", [&] { return JavaValue(bridge->newObject("android.no.Such", {})); }, "android.no.Such"},
        {"static of a missing class", [&] { return bridge->callStatic("android.no.Such", "get", {}); }, "android.no.Such"},
        {"field of a missing class", [&] { return bridge->getStaticField("android.no.Such", "X"); }, "android.no.Such"},
        {"missing method", [&] { return bridge->callMethod(probe, "steer", {1}); }, "has no method steer taking (int)"},
        {"wrong argument kinds", [&] { return bridge->callMethod(probe, "add", {std::string("1"), 2}); },
         "has no method add taking (string, int)"},
        {"instance method called as static", [&] { return bridge->callStatic("jnitest.Probe", "label", {}); },
         "has no static method label"},
        {"no such constructor", [&] { return JavaValue(bridge->newObject("jnitest.Probe", {true})); },
         "has no constructor taking (bool)"},
        {"missing field", [&] { return bridge->getStaticField("jnitest.Probe", "MISSING"); }, "NoSuchFieldException"},
        {"instance field", [&] { return bridge->getStaticField("jnitest.Probe", "notStatic"); }, "is not static"},
        {"released target", [&] { return bridge->callMethod(JavaObject{9999}, "label", {}); }, "released object"},
    };
    for (const Case& c : cases) {
        const std::size_t before = warnings();
        const JavaValue v = c.call();
        EXPECT_TRUE(std::holds_alternative<std::monostate>(v) || !object(v)) << c.what;
        // One failure may log more than one line, so the count is a lower limit and only the last
        // line has to name the cause.
        EXPECT_GE(warnings(), before + 1) << c.what;
        EXPECT_NE(lastLine().find(c.logged), std::string::npos) << c.what << ": " << lastLine();
    }
    // Only the probe is left, so no failed lookup kept a reference.
    EXPECT_EQ(bridge->liveObjects(), 1u);
    bridge->release(probe);
}

// Android's JNI checks end the app on `new` of an abstract class: the bridge refuses it first.
TEST_F(JniBridge, AbstractClassesAndInterfacesAreRefusedWithALoggedError) {
    struct Case { const char* className; const char* logged; };
    // Two abstract classes and one interface, because the message names which of the two it was.
    const Case cases[] = {
        {"java.lang.Number", "new java.lang.Number refused: it is an abstract class"},
        {"java.io.InputStream", "new java.io.InputStream refused: it is an abstract class"},
        {"java.lang.Runnable", "new java.lang.Runnable refused: it is an interface"},
    };
    for (const Case& c : cases) {
        // A refusal is logged as an error, while the failed calls of the other tests count as
        // warnings.
        const std::size_t errors = log.errorCount();
        EXPECT_FALSE(bridge->newObject(c.className, {})) << c.className;
        EXPECT_EQ(log.errorCount(), errors + 1) << c.className;
        EXPECT_NE(lastLine().find(c.logged), std::string::npos) << lastLine();
    }
    EXPECT_EQ(bridge->liveObjects(), 0u);
    const JavaObject probe = bridge->newObject("jnitest.Probe", {});
    EXPECT_TRUE(probe) << "a concrete class is made as before";
    bridge->release(probe);
}

// A native thread the bridge attached is detached when it ends, and the thread a bridge is
// destroyed on when that bridge attached it: the VM keeps no Java thread for either.
TEST_F(JniBridge, ThreadsItAttachedAreDetachedAgain) {
    // activeCount() covers the thread group of the calling thread, so it is compared with an
    // earlier count and never with a fixed number.
    const auto javaThreads = [&] { return bridge->callStatic("java.lang.Thread", "activeCount", {}); };
    const JavaValue before = javaThreads();
    ASSERT_TRUE(std::holds_alternative<int>(before));
    for (int i = 0; i < 3; ++i) {
        // The worker starts without a tie to the VM, so the bridge has to attach it before the
        // call can work.
        std::thread worker([&] { EXPECT_EQ(text(bridge->callStatic("jnitest.Probe", "echo", {std::string("w")})), "w"); });
        // Joining before the count matters: the detaching happens as the thread ends.
        worker.join();
    }
    EXPECT_EQ(javaThreads(), before) << "each worker's Java thread ended with it";
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.find("attached this thread") != std::string::npos;
    }));

    // Starts with a value the final check rejects, so a thread that never wrote its answer fails
    // the test.
    jint afterOwnBridge = JNI_OK;
    std::thread owner([&] {
        {
            // The inner block ends the bridge before the VM is asked, and the log comes first in
            // it so that it outlives the bridge.
            engine::Log quiet;
            quiet.setEchoToStderr(false);
            JniJavaBridge own(*vm(), quiet, sdlActivity);
            EXPECT_TRUE(own.usable());
        }
        void* env = nullptr;
        // GetEnv answers for the calling thread only, so the question is put here and not after
        // the join.
        afterOwnBridge = vm()->GetEnv(&env, JNI_VERSION_1_6);
    });
    owner.join();
    EXPECT_EQ(afterOwnBridge, JNI_EDETACHED) << "detached when its bridge went";
    EXPECT_EQ(javaThreads(), before);
}

// ---------------------------------------------------------------- kinds

TEST_F(JniBridge, OverloadsAreChosenByTheMostExactParameterTypes) {
    const JavaObject probe = bridge->newObject("jnitest.Probe", {std::string("p")});
    // The Java side returns the name of the overload that ran, which shows the choice directly.
    struct Case { JavaValue arg; const char* chosen; };
    const Case cases[] = {
        {std::string("s"), "String"}, {7, "int"}, {true, "boolean"}, {probe, "Probe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(bridge->callStatic("jnitest.Probe", "pick", {c.arg})), c.chosen) << c.chosen;
    // An int widens to a long parameter; a long result that fits comes back as an int.
    EXPECT_EQ(bridge->callMethod(probe, "widen", {21}), JavaValue(42));
    EXPECT_EQ(text(bridge->callMethod(probe, "label", {})), "p");
    // Nothing passes as null.
    EXPECT_EQ(bridge->callStatic("jnitest.Probe", "isNull", {std::monostate{}}), JavaValue(true));
    // A call without a result gives the empty value, the same one that stands for null.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge->callStatic("jnitest.Probe", "nothing", {})));
    bridge->release(probe);
}

TEST_F(JniBridge, StaticFieldsOfEveryKindTheBridgeCarries) {
    struct Case { const char* field; JavaValue expected; bool warns; };
    // A char arrives as its number, so 'Q' is 81. NONE is a plain null and gives nothing without a
    // warning, whereas BIG and HALF cannot be carried and give nothing with one.
    const Case cases[] = {
        {"ANSWER", 42, false},  {"YES", true, false},       {"NAME", std::string("probe"), false},
        {"SMALL", 7, false},    {"LETTER", int('Q'), false}, {"NONE", std::monostate{}, false},
        {"BIG", std::monostate{}, true},                     {"HALF", std::monostate{}, true},
    };
    for (const Case& c : cases) {
        const std::size_t before = warnings();
        EXPECT_EQ(bridge->getStaticField("jnitest.Probe", c.field), c.expected) << c.field;
        EXPECT_EQ(warnings(), before + (c.warns ? 1 : 0)) << c.field;
    }
    // Kept out of the table because an object comes back as a handle, which is known by what its
    // label says and has to be released.
    const JavaObject one = object(bridge->getStaticField("jnitest.Probe", "ONE"));
    ASSERT_TRUE(one);
    EXPECT_EQ(text(bridge->callMethod(one, "label", {})), "one");
    bridge->release(one);
}

TEST_F(JniBridge, TextCrossesAsUtf8BothWays) {
    // The samples need two, three and four bytes for a character, and the last one is empty, which
    // must come back as text and not as nothing.
    for (const std::string& s : {std::string("zażółć gęślą jaźń"), std::string("車 \xF0\x9F\x9A\x97 go"), std::string()}) {
        EXPECT_EQ(text(bridge->callStatic("jnitest.Probe", "echo", {s})), s);
    }
    // The car emoji is one code point (a surrogate pair in Java), not two broken ones.
    EXPECT_EQ(bridge->callStatic("jnitest.Probe", "codePoints", {std::string("\xF0\x9F\x9A\x97")}), JavaValue(1));
}

TEST_F(JniBridge, ManyRequestsLeaveNoReferenceBehind) {
    openActivity("com.quorvane.game");
    // Repeating the request makes even one reference lost per round show up as 500 at the end.
    for (int i = 0; i < 500; ++i) {
        engine::JavaScope java(*bridge); // also releases the builder-style results of the calls
        const JavaObject intent = java.make("android.content.Intent", {});
        // setAction returns the intent again, which is one more reference for the scope to
        // release.
        java.call(intent, "setAction", {java.field("android.content.Intent", "ACTION_SEND")});
        const JavaValue uri = java.callStatic("android.net.Uri", "parse", {std::string("content://a/b/") + std::to_string(i)});
        java.call(intent, "putExtra", {std::string("android.intent.extra.STREAM"), uri});
        java.call(intent, "putExtra", {std::string("k"), i});
        java.callStatic("jnitest.Probe", "pick", {std::string("x")});
        // A failing call sits among the others, so the scope has to release everything after an
        // error too.
        java.callStatic("android.no.Such", "x", {});
        // At least the intent and the address are alive inside the scope, so the 0 at the end is
        // the result of releasing them.
        ASSERT_GE(bridge->liveObjects(), 2u);
    }
    EXPECT_EQ(bridge->liveObjects(), 0u);
    bridge->release(JavaObject{12345}); // unknown handles are ignored
}

} // namespace
