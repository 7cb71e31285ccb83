#include "Platform/Engine/Application.h"

#include "Platform/Engine/LogText.h"
#include "Platform/Text/Ascii.h"

#include <openssl/evp.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "Platform/Engine/Runtime.h"

extern char** environ;

namespace Palquin::Platform::Engine {

namespace {

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// A stable identifier for this machine that does not reveal the machine id itself.
std::string DeviceIdentifier() {
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
        std::random_device rd;
        for (int i = 0; i < 4; ++i) machine += std::to_string(rd());
    }
    std::string salted = "palquin-device:" + machine;
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (EVP_Digest(salted.data(), salted.size(), md.data(), &len, EVP_sha1(), nullptr) != 1) return machine;
    return Hex(md.data(), len);
}

std::string OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    std::string pretty;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
            pretty.erase(std::remove(pretty.begin(), pretty.end(), '"'), pretty.end());
        }
    }
    std::string text = std::string(u.sysname) + " " + u.release;
    if (!pretty.empty()) text += " / " + pretty;
    return text;
}

std::string DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/palquin";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/palquin";
    return "./palquin-data";
}

std::string AssetFolder() {
    std::array<char, 4096> buf{};
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    std::string exe = n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : std::string();
    auto slash = exe.rfind('/');
    std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
    return dir + "/StreamingAssets";
}

bool SchemeAllowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string_view scheme(url.data(), colon);
    static const std::array<const char*, 7> allowed{"http", "https", "mailto", "tel", "market", "bazaar", "myket"};
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* s) { return Text::EqualsIgnoreCase(scheme, s); });
}

void OpenOnDesktop(const std::string& url) {
    // No shell: the URL is one argument of xdg-open and nothing else.
    std::string arg0 = "xdg-open";
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

ApplicationState& State() { return Runtime::Current().application(); }

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

ApplicationState::ApplicationState()
    : deviceModel(ReadFirstLine("/sys/devices/virtual/dmi/id/product_name")),
      operatingSystem(OperatingSystem()),
      deviceUniqueIdentifier(DeviceIdentifier()),
      persistentDataPath(DataFolder()),
      streamingAssetsPath(AssetFolder()),
      dataPath(streamingAssetsPath) {
    if (deviceModel.empty()) deviceModel = "Desktop";
}

ApplicationState& Application::state() { return State(); }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::vSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { State().vSyncCount = count; }
int Application::sleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }
bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool value) { State().runInBackground = value; }

const std::string& Application::version() { return State().version; }
const std::string& Application::identifier() { return State().identifier; }
const std::string& Application::productName() { return State().productName; }
const std::string& Application::deviceModel() { return State().deviceModel; }
const std::string& Application::operatingSystem() { return State().operatingSystem; }
const std::string& Application::deviceUniqueIdentifier() { return State().deviceUniqueIdentifier; }
const std::string& Application::persistentDataPath() { return State().persistentDataPath; }
const std::string& Application::streamingAssetsPath() { return State().streamingAssetsPath; }
const std::string& Application::dataPath() { return State().dataPath; }
const std::string& Application::installerName() { return State().installerName; }
const std::string& Application::sandboxType() { return State().sandboxType; }
bool Application::isFocused() { return State().isFocused; }

NetworkReachability Application::internetReachability() { return State().internetReachability; }
void Application::SetInternetReachability(NetworkReachability value) { State().internetReachability = value; }

void Application::OpenURL(const std::string& url) {
    auto& s = State();
    s.openedUrls.push_back(url);
    if (!s.openUrlsOnDesktop) return;
    if (!SchemeAllowed(url)) {
        Log(LogType::Warning, "OpenURL refused a link with an unexpected scheme.");
        return;
    }
    OpenOnDesktop(url);
}
const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }

bool Application::IsAppInstalled(std::string_view packageName) {
    const auto& apps = State().installedApps;
    return std::find(apps.begin(), apps.end(), packageName) != apps.end();
}

void Application::Quit() {
    auto& s = State();
    if (s.quitRequested) return;
    s.quitRequested = true;
    s.quitting.Raise();
}
bool Application::quitRequested() { return State().quitRequested; }

Event<const std::string&, const std::string&, LogType>& Application::logMessageReceived() {
    return State().logMessageReceived;
}
Event<>& Application::quitting() { return State().quitting; }

void Application::Log(LogType type, const std::string& rawMessage, const std::string& rawStackTrace) {
    // Without terminal sequences and of a bounded length, whatever outside text an
    // entry carries: it may be shown, stored or sent on. Outside text itself goes
    // through LogText at its call site, which writes its line breaks as escapes.
    const std::string message = LogTextKeepingLines(rawMessage, kLoggedLine);
    const std::string stackTrace = LogTextKeepingLines(rawStackTrace, 4 * kLoggedLine);
    Runtime* rt = Runtime::TryCurrent();
    // Handlers run on the main thread only; a line from another thread is only echoed.
    if (rt && rt->onMainThread() && rt->application().logMessageReceived.HasSubscribers()) {
        rt->application().logMessageReceived.Raise(message, stackTrace, type);
        return;
    }
    std::fprintf(stderr, "[%s] %s%s%s\n", LogTypeName(type), message.c_str(), stackTrace.empty() ? "" : "\n",
                 stackTrace.c_str());
}

}  // namespace Palquin::Platform::Engine
