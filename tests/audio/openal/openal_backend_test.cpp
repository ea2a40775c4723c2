// The OpenAL Soft backend against the library itself: its wave writer driver stands in for a
// sound card, and a driver that does not exist stands in for a machine without one.
//
// OpenAL Soft reads its configuration (ALSOFT_CONF, ALSOFT_DRIVERS) once per process, at the
// first device call, so each test runs in a forked child with its own settings. Nothing else in
// this test program opens an OpenAL device, so every child starts unconfigured.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/ClipHelpers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::OpenAlBackend;

namespace {

struct Outcome {
    enum Kind : char { Pass = 'P', Fail = 'F', Skip = 'S' } kind = Pass;
    std::string message;
};

Outcome fail(std::string m) { return {Outcome::Fail, std::move(m)}; }

// Runs body in a forked child and brings its outcome back through a pipe.
Outcome inChildProcess(const std::function<Outcome()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return fail("pipe() failed");
    const pid_t pid = fork();
    if (pid < 0) return fail("fork() failed");
    if (pid == 0) {
        close(fds[0]);
        Outcome out;
        try {
            out = body();
        } catch (const std::exception& e) {
            out = fail(std::string("exception: ") + e.what());
        } catch (...) {
            out = fail("unknown exception");
        }
        const std::string msg = static_cast<char>(out.kind) + out.message;
        if (write(fds[1], msg.data(), msg.size()) < 0) _exit(2);
        _exit(0); // no gtest teardown or atexit handlers in the child
    }
    close(fds[1]);
    std::string msg;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) msg.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return fail("the child process died from signal " + std::to_string(WTERMSIG(status)));
    if (msg.empty()) return fail("the child process reported nothing");
    return {static_cast<Outcome::Kind>(msg[0]), msg.substr(1)};
}

#define EXPECT_OUTCOME(outcome)                                                   \
    do {                                                                          \
        const Outcome o_ = (outcome);                                             \
        if (o_.kind == Outcome::Skip) GTEST_SKIP() << o_.message;                 \
        EXPECT_EQ(o_.kind, Outcome::Pass) << o_.message;                          \
    } while (false)

std::string joined(const Log& log) {
    std::string s;
    for (const auto& l : log.lines()) s += l + " | ";
    return s;
}

// A temporary folder that goes with the object.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string templ = (fs::temp_directory_path() / "quorvane-audio-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        path = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The samples of a WAV file as floats, all channels interleaved.
struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// PCM 16/32-bit and 32-bit float, plain or extensible; nullopt and a reason for anything else.
std::optional<Wav> readWav(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string b = ss.str();
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file (" + std::to_string(b.size()) + " bytes)";
        return std::nullopt;
    }
    Wav wav;
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            format = static_cast<int>(le(b, body, 2));
            wav.channels = static_cast<int>(le(b, body + 2, 2));
            wav.rate = static_cast<int>(le(b, body + 4, 4));
            bits = static_cast<int>(le(b, body + 14, 2));
            if (format == 0xFFFE && body + 26 <= b.size()) format = static_cast<int>(le(b, body + 24, 2));
        } else if (id == "data") {
            size = std::min(size, b.size() - body); // an unfinished header may overstate it
            const bool isFloat = format == 3 && bits == 32;
            if (!(isFloat || (format == 1 && (bits == 16 || bits == 32)))) {
                why = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits";
                return std::nullopt;
            }
            const std::size_t step = static_cast<std::size_t>(bits / 8);
            for (std::size_t i = body; i + step <= body + size; i += step) {
                const std::uint32_t raw = le(b, i, static_cast<int>(step));
                float v;
                if (isFloat) std::memcpy(&v, &raw, 4);
                else if (bits == 16) v = static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.0f;
                else v = static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
                wav.samples.push_back(v);
            }
            return wav.channels > 0 && wav.rate > 0 ? std::optional<Wav>(wav) : std::nullopt;
        }
        at = body + size + (size & 1);
    }
    why = "no data chunk";
    return std::nullopt;
}

// The loudest stretch of one channel: its RMS level and its upward zero crossings per second.
struct Loudest {
    double rms = 0;
    double hz = 0;
};

Loudest loudestTenth(const Wav& wav) {
    std::vector<float> left;
    for (std::size_t i = 0; i < wav.samples.size(); i += static_cast<std::size_t>(wav.channels)) left.push_back(wav.samples[i]);
    const std::size_t window = static_cast<std::size_t>(wav.rate / 10);
    Loudest best;
    for (std::size_t from = 0; from + window <= left.size(); from += window / 4) {
        double sum = 0;
        int crossings = 0;
        for (std::size_t i = from; i < from + window; ++i) {
            sum += static_cast<double>(left[i]) * left[i];
            if (i > from && left[i - 1] < 0 && left[i] >= 0) ++crossings;
        }
        const double r = std::sqrt(sum / static_cast<double>(window));
        if (r > best.rms) best = {r, crossings * 10.0};
    }
    return best;
}

TEST(OpenAlBackend, WaveWriterReceivesThePlayedClip) {
    EXPECT_OUTCOME(inChildProcess([]() -> Outcome {
        TempFolder temp;
        const fs::path wavFile = temp.path / "out.wav";
        const fs::path conf = temp.path / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wavFile.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);

        Log log;
        log.setEchoToStderr(false);
        bool stopped = false;
        {
            OpenAlBackend backend(log);
            if (!backend.hasDevice())
                return {Outcome::Skip, "OpenAL Soft's wave writer could not be opened: " + joined(log)};
            auto clip = audio_test::sineClip(0.3, 440.0f, 0.8f);
            const auto voice = backend.createVoice();
            backend.setClip(voice, clip);
            backend.play(voice);
            backend.play(voice); // a restart on a playing voice is fine too
            if (!backend.isPlaying(voice)) return fail("the voice is not playing right after play()");
            // The writer mixes in real time on its own thread: poll until the clip has played out.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < deadline) {
                backend.update(0.02f);
                std::error_code ec;
                stopped = !backend.isPlaying(voice);
                if (stopped && fs::file_size(wavFile, ec) > 44 && !ec) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // Buffers are per clip: a second voice reuses it, and it goes once the clip is let go.
            const auto quiet = backend.createVoice();
            backend.setClip(quiet, clip);
            backend.setVolume(quiet, 0.0f);
            backend.play(quiet);
            if (backend.bufferCount() != 1) return fail("two voices playing one clip hold two buffers");
            backend.destroyVoice(voice);
            backend.destroyVoice(quiet);
            clip.reset();
            backend.update(0.02f);
            if (backend.bufferCount() != 0) return fail("the buffer outlived its clip");
        } // closes the device: the writer finishes the file
        if (!stopped) return fail("the voice still played 2 s after a 0.3 s clip started");

        std::string why;
        const auto wav = readWav(wavFile, why);
        if (!wav) return fail("cannot read " + wavFile.string() + ": " + why);
        const Loudest loud = loudestTenth(*wav);
        std::ostringstream report;
        report << wav->samples.size() << " samples, " << wav->channels << " ch at " << wav->rate
               << " Hz; loudest tenth of a second: RMS " << loud.rms << ", " << loud.hz << " Hz";
        if (loud.rms < 0.1) return fail("the output is (nearly) silent: " + report.str());
        if (std::fabs(loud.hz - 440) > 30) return fail("the output is not the 440 Hz clip: " + report.str());
        return {Outcome::Pass, report.str()};
    }));
}

TEST(OpenAlBackend, APausedDeviceHoldsItsVoicesUntilResumed) {
    EXPECT_OUTCOME(inChildProcess([]() -> Outcome {
        TempFolder temp;
        const fs::path conf = temp.path / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << (temp.path / "out.wav").string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        Log log;
        log.setEchoToStderr(false);
        OpenAlBackend backend(log);
        if (!backend.hasDevice()) return {Outcome::Skip, "OpenAL Soft's wave writer could not be opened: " + joined(log)};
        const auto voice = backend.createVoice();
        backend.setClip(voice, audio_test::sineClip(0.2));
        backend.pauseDevice();
        backend.pauseDevice(); // the background notice twice is as once
        backend.play(voice);
        if (!backend.devicePaused()) return fail("the device does not count as paused");
        if (log.warningCount() != 0) return fail("the wave writer cannot be paused: " + joined(log));
        // Three times the clip's length go by with the mixer stopped: the clip has not played out.
        for (int i = 0; i < 30; ++i) {
            backend.update(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!backend.isPlaying(voice)) return fail("the clip played on while the device was paused");
        backend.resumeDevice();
        if (backend.devicePaused()) return fail("the device still counts as paused");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (backend.isPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
            backend.update(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (backend.isPlaying(voice)) return fail("the clip did not play out after the resume");
        return {Outcome::Pass, ""};
    }));
}

TEST(OpenAlBackend, WithoutADeviceItLogsOneLineAndRunsSilent) {
    EXPECT_OUTCOME(inChildProcess([]() -> Outcome {
        setenv("ALSOFT_DRIVERS", "null_none", 1);
        Log log;
        log.setEchoToStderr(false);
        OpenAlBackend backend(log);
        if (backend.hasDevice() || !backend.silent()) return fail("a device opened with no driver");
        if (log.lines().size() != 1) return fail("expected one log line, got: " + joined(log));
        if (log.warningCount() != 1) return fail("the line is not a warning: " + joined(log));

        // It goes on as the silent backend: voices keep time.
        const auto voice = backend.createVoice();
        backend.setClip(voice, audio_test::sineClip(0.5));
        backend.setLoop(voice, false);
        backend.play(voice);
        if (!backend.isPlaying(voice)) return fail("the silent stand-in does not play");
        for (int i = 0; i < 24; ++i) backend.update(0.02f);
        if (!backend.isPlaying(voice)) return fail("stopped before the clip's end");
        backend.update(0.02f);
        if (backend.isPlaying(voice)) return fail("still playing after the clip's end");

        // A system on it makes the same choice.
        Log other;
        other.setEchoToStderr(false);
        auto system = std::make_unique<engine::AudioSystem>(std::make_unique<OpenAlBackend>(other), other);
        if (!system->backend().silent() || other.lines().size() != 1)
            return fail("the system without a device: " + joined(other));
        return {};
    }));
}

} // namespace
