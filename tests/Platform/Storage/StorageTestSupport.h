#pragma once

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Palquin::Platform::Storage {

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { folder = scratch_.emplace("palquin-storage").path; }
    void TearDown() override { scratch_.reset(); }

    std::filesystem::path folder;

private:
    std::optional<Testing::ScratchFolder> scratch_;
};

inline unsigned Mode(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Runs `work` in a child process that reports progress by writing one byte to
// the pipe per step; the parent kills it with SIGKILL after `steps` reports.
// Returns the number of reports read before the kill.
inline int KillChildAfter(int steps, const std::function<void(int reportFd)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    int seen = 0;
    char byte;
    while (seen < steps && ::read(fds[0], &byte, 1) == 1) ++seen;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports written just before the kill are committed work too.
    while (::read(fds[0], &byte, 1) == 1) ++seen;
    ::close(fds[0]);
    return seen;
}

inline void Report(int fd) {
    char byte = 1;
    [[maybe_unused]] auto n = ::write(fd, &byte, 1);
}

}  // namespace Palquin::Platform::Storage
