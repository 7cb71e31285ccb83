/*
 * Starts a private X server as a child process and stops it again when the object that stands for
 * it is destroyed. The server is searched for on PATH and told to report the display it picked
 * through a pipe. That number goes into this process's DISPLAY, so Start must succeed before a
 * window is opened.
 */
#include "Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

// SDL keeps its D-Bus connection (input methods, the screen saver) until the
// process ends; the leak checker would count it as this program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace Palquin::Testing {

namespace {
std::string FindProgram() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        auto candidate = std::filesystem::path(dir) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}
}  // namespace

bool Xvfb::Installed() { return !FindProgram().empty(); }

std::unique_ptr<Xvfb> Xvfb::Start(std::string* error) {
    std::string program = FindProgram();
    if (program.empty()) {
        *error = "Xvfb is not installed (Debian package xvfb); the window tests need it";
        return nullptr;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "pipe failed";
        return nullptr;
    }
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{program, "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                  "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
    auto x = std::unique_ptr<Xvfb>(new Xvfb());
    int rc = posix_spawn(&x->pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this end still open here, a server that died would never give end of file on the read
    // below.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        x->pid_ = -1;
        *error = "cannot start Xvfb";
        return nullptr;
    }
    // It writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to 20 seconds for each piece; the number may arrive in parts, and the newline marks
    // it complete.
    while (poll(&p, 1, 20000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        *error = "Xvfb started but gave no display number";
        // Returning drops x, whose destructor stops the server that was started.
        return nullptr;
    }
    x->display_ = ":" + number;
    setenv("DISPLAY", x->display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    return x;
}

Xvfb::~Xvfb() {
    // A pid of 0 or -1 would make kill signal a whole set of processes instead of one child.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace Palquin::Testing
