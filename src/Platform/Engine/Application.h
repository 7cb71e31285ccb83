#pragma once

// Facts about the app and the device, the app-wide settings, quitting, and the
// log-message callback.
//
//   Application::SetTargetFrameRate(60); Application::SetSleepTimeout(SleepTimeout::NeverSleep);
//   auto s = Application::logMessageReceived().Subscribe([](const std::string& m, const std::string& st, LogType t) { ... });
//
// The state belongs to the current runtime, so each test starts from the defaults.
// Device facts have desktop defaults and can be set (by the app's build settings
// or by tests). Main thread only, including Log: threads of their own hand their
// lines to the main thread first.

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct ApplicationState {
    ApplicationState();

    int targetFrameRate = -1;
    int vSyncCount = 1;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool runInBackground = false;
    std::string version = "0.1.0";
    std::string identifier = "ir.palquin.client";
    std::string productName = "Palquin";
    std::string deviceModel;
    std::string operatingSystem;
    std::string deviceUniqueIdentifier;
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    // The app's own (read-only) data folder, the store that installed it (empty
    // when none did) and the kind of sandbox it runs in.
    std::string dataPath;
    std::string installerName;
    std::string sandboxType = "NotSandboxed";
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool openUrlsOnDesktop = false;
    std::vector<std::string> openedUrls;
    // Package names of the other apps on the device; the desktop has none.
    std::vector<std::string> installedApps;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 420;
    double screenRefreshRate = 60;
    bool quitRequested = false;
    bool isFocused = true;
    bool isPaused = false;
    Event<const std::string&, const std::string&, LogType> logMessageReceived;
    Event<> quitting;
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
    static bool runInBackground();
    static void SetRunInBackground(bool value);

    static const std::string& version();
    static const std::string& identifier();
    static const std::string& productName();
    static const std::string& deviceModel();
    static const std::string& operatingSystem();
    static const std::string& deviceUniqueIdentifier();
    static const std::string& persistentDataPath();
    static const std::string& streamingAssetsPath();
    static const std::string& dataPath();
    static const std::string& installerName();
    static const std::string& sandboxType();
    static constexpr bool isEditor() { return false; }
    static bool isFocused();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability value);

    // Recorded always; handed to the desktop's opener only when openUrlsOnDesktop is
    // set and the scheme is one the app uses (http, https, mailto, tel, market, bazaar, myket).
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    // Whether the app with this package name (e.g. "org.telegram.messenger") is
    // installed on the device.
    static bool IsAppInstalled(std::string_view packageName);

    // The frame loop stops after the current frame.
    static void Quit();
    static bool quitRequested();

    static Event<const std::string&, const std::string&, LogType>& logMessageReceived();
    static Event<>& quitting();

    // Raises the log-message callback (and echoes to stderr when no one listens).
    static void Log(LogType type, const std::string& message, const std::string& stackTrace = "");

    static ApplicationState& state();
};

// The display the app is drawn on; desktop defaults of a common phone, settable.
struct Screen {
    static int width() { return Application::state().screenWidth; }
    static int height() { return Application::state().screenHeight; }
    static float dpi() { return Application::state().screenDpi; }
    // Frames per second the display draws.
    static double refreshRate() { return Application::state().screenRefreshRate; }
};

// Short forms for the runtime's own log lines.
struct Debug {
    static void Log(const std::string& message) { Application::Log(LogType::Log, message); }
    static void LogWarning(const std::string& message) { Application::Log(LogType::Warning, message); }
    static void LogError(const std::string& message) { Application::Log(LogType::Error, message); }
};

}  // namespace Palquin::Platform::Engine
