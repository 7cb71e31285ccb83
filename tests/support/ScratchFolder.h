#pragma once

// The one temporary folder of the tests: a folder of the running test's own under
// the system's temporary folder, made empty when constructed and removed, with
// everything in it, when destroyed.
//
//   Testing::ScratchFolder folder{"palquin-repo"};
//   Repository repository(folder.path / "data");
//
// The name holds the prefix, the process id, the test's suite and name and a
// count, so parallel test processes and several folders of one test never meet.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace Palquin::Testing {

struct ScratchFolder {
    std::filesystem::path path;

    explicit ScratchFolder(const std::string& prefix) {
        static std::atomic<int> made{0};
        std::string name = prefix + "-" + std::to_string(::getpid());
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + test->test_suite_name() + "-" + test->name();
        name += "-" + std::to_string(made++);
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::filesystem::path& child) const { return path / child; }
};

}  // namespace Palquin::Testing
