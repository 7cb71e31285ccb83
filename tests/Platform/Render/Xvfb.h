#pragma once

// A private X server for window tests: Xvfb on a display number it picks
// itself (-displayfd), no TCP listener, stopped when the object goes.
//
//   std::string why;
//   auto x = Xvfb::Start(&why);     // DISPLAY now names it
//   if (!x && !Xvfb::Installed()) GTEST_SKIP() << why;

#include <memory>
#include <string>

#include <sys/types.h>

namespace Palquin::Testing {

class Xvfb {
public:
    static bool Installed();
    static std::unique_ptr<Xvfb> Start(std::string* error);
    ~Xvfb();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace Palquin::Testing
