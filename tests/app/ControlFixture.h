#pragma once
// A scripted session between rounds, driven through the control channel as a tool would: a saved
// game in a data folder of the test's own, launched (and launched again) on it, commands sent one
// line at a time and the state read back as JSON.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessOptions.h"
#include "app/AppShell.h"
#include "app/Backends.h"
#include "app/ControlChannel.h"
#include "engine/core/World.h"

class ControlFixture : public ::testing::Test {
public:
    using Json = nlohmann::ordered_json;

protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-'; // parameterised names
        m_data = std::filesystem::temp_directory_path() / ("quorvane-control-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
    }
    void TearDown() override {
        channel.reset();
        session.reset();
        std::filesystem::remove_all(m_data);
    }

    // A saved game with these values (besides a language and a launch count of 1 unless given),
    // then a session on it (headless unless asked); false when no window could be opened.
    bool startWith(Json prefs, bool windowed = false, bool answerConsent = true) {
        if (!prefs.contains("launches")) prefs["launches"] = 1;
        if (!prefs.contains("language")) prefs["language"] = "English";
        std::ofstream(m_data / "prefs.json") << prefs.dump();
        return launch(windowed, answerConsent);
    }
    bool start(int money, bool windowed = false) { return startWith(Json{{"money", money}}, windowed); }
    // A session on the data folder as it is; the consent question answered if it is asked
    // (unless told not to).
    bool launch(bool windowed = false, bool answerConsent = true) {
        app::Options o = headlessTestOptions(m_data, 5);
        o.headless = !windowed;
        try {
            session = openShell(o);
        } catch (const app::StartupError&) {
            return false;
        }
        channel = std::make_unique<app::ControlChannel>(*session);
        expectOk("frames 100");
        if (answerConsent && shown(state(), "gdprpopup")) expectOk("click btn_consent_personalised");
        return true;
    }
    // Ends the session as the game ends at `quit`: the answer, the last save, gone.
    void quit() {
        expectOk("quit");
        session->world().prefs().save();
        channel.reset();
        session.reset();
    }
    // The saved preferences, as the file holds them.
    Json savedPrefs() const {
        std::ifstream in(m_data / "prefs.json");
        return Json::parse(in, nullptr, false);
    }

    Json send(const std::string& line) { return Json::parse(channel->execute(line)); }
    Json state() { return send("state")["state"]; }
    void expectOk(const std::string& line) {
        const Json a = send(line);
        EXPECT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
    }
    std::string error(const std::string& line) {
        const Json a = send(line);
        EXPECT_FALSE(a["ok"].get<bool>()) << line;
        return a.value("error", "");
    }
    // The back key pressed and let go.
    void backKey() {
        expectOk("key escape down");
        expectOk("key escape up");
    }
    // The K-th entry of that name in the state's ui list (1-based; null when there is none).
    static Json uiEntry(const Json& s, const std::string& name, int k = 1) {
        for (const auto& e : s["ui"])
            if (e["name"] == name && --k == 0) return e;
        return nullptr;
    }
    static bool shown(const Json& s, const std::string& name) {
        const Json e = uiEntry(s, name);
        return e.is_object() && e["active"].get<bool>();
    }
    static bool logHas(const Json& s, const std::string& part) {
        for (const auto& l : s["log"])
            if (l.get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    // Whether any line this session logged holds `part` (a state's log holds only the lines
    // since the one before).
    bool sessionLogged(const std::string& part) {
        for (const auto& l : session->world().log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path m_data;
    std::unique_ptr<app::AppShell> session;
    std::unique_ptr<app::ControlChannel> channel;
};
