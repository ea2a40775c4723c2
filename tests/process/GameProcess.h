#pragma once
// The game's own executable run as a child process, with its standard input, output and error
// on pipes: for what only a second process shows (two games on one data folder, signals, a
// reader that goes away).
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class GameProcess {
public:
    explicit GameProcess(std::vector<std::string> args) {
        std::signal(SIGPIPE, SIG_IGN); // writing to a game that has ended is no reason to end the test
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        // The test process may ignore or block signals (a test runner does); the game starts clean.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        args.insert(args.begin(), QUORVANE_EXE);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, QUORVANE_EXE, &actions, &attr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        m_in = in[1];
        m_out = out[0];
        m_err = err[0];
        ::fcntl(m_out, F_SETFL, O_NONBLOCK);
        ::fcntl(m_err, F_SETFL, O_NONBLOCK);
    }
    ~GameProcess() {
        closeInput();
        closeOutput();
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_err >= 0) ::close(m_err);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (m_in >= 0 && ::write(m_in, text.data(), text.size()) < 0) closeInput();
    }
    void closeInput() {
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
    }
    // The reader of the game's output goes away.
    void closeOutput() {
        if (m_out >= 0) ::close(m_out);
        m_out = -1;
    }
    // Waits (at most `limit`) until the output holds a line with `text`; true when it does.
    bool waitForOutput(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        return waitFor(m_out, m_output, text, limit);
    }
    bool waitForError(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        return waitFor(m_err, m_errors, text, limit);
    }
    // Waits for the end (killing it after `limit`): the exit code, 128 + n for a signal that
    // killed it, -1 when it had to be killed.
    int wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        for (;;) {
            drain();
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) break;
            if (std::chrono::steady_clock::now() > until) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                m_waited = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_waited = true;
        drain();
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WEXITSTATUS(status);
    }
    const std::string& output() const { return m_output; }
    const std::string& errors() const { return m_errors; }

private:
    static void readAll(int fd, std::string& into) {
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) into.append(buffer, static_cast<std::size_t>(n));
    }
    void drain() {
        readAll(m_out, m_output);
        readAll(m_err, m_errors);
    }
    bool waitFor(int fd, std::string& text, const std::string& wanted, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (text.find(wanted) == std::string::npos) {
            if (fd < 0 || std::chrono::steady_clock::now() > until) return false;
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 20);
            drain();
            if ((p.revents & POLLHUP) && !(p.revents & POLLIN)) return text.find(wanted) != std::string::npos;
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1, m_err = -1;
    bool m_waited = false;
    std::string m_output, m_errors;
};
