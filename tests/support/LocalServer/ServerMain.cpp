// palquin-local-server [--port N] [--state FILE] [--api-version V] [--bot-delay-ms N] [--cipher FILE]
//
// `--cipher` names the app's cipher configuration, so a device's guest accounts
// can be listed for it.
// Serves the local world on 127.0.0.1 until SIGINT or SIGTERM. The first line on
// standard output is the server address, for scripts that start the app after it.
#include "support/LocalServer/LocalWorld.h"

#include "Core/Security/CryptographyService.h"
#include "Core/Security/CryptographySettings.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Palquin::Testing::LocalServer;

namespace {

bool ParseNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || end == text || value < min || value > max) return false;
    out = value;
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: palquin-local-server [--port N] [--state FILE] [--api-version V] [--bot-delay-ms N]"
                 " [--cipher FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    LocalWorldOptions options;
    options.groupScriptPeriod = std::chrono::seconds(20);  // the group chats while someone tries the app
    options.ownClock = true;  // nobody else moves this world's time
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], 0, 65535, number)) return Usage();
            options.port = static_cast<std::uint16_t>(number);
        } else if (std::strcmp(argv[i], "--state") == 0 && hasValue) {
            options.statePath = argv[++i];
        } else if (std::strcmp(argv[i], "--api-version") == 0 && hasValue) {
            options.apiVersion = argv[++i];
        } else if (std::strcmp(argv[i], "--bot-delay-ms") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], 0, 3'600'000, number)) return Usage();
            options.botDelay = std::chrono::milliseconds(number);
        } else if (std::strcmp(argv[i], "--cipher") == 0 && hasValue) {
            const char* file = argv[++i];
            try {
                auto cipher = std::make_shared<Palquin::Core::Security::CryptographyService>(
                    Palquin::Core::Security::CryptographySettings::Load(file));
                options.encipherDeviceId = [cipher](const std::string& id) {
                    return cipher->EncryptWithBuiltInPassword(id);
                };
            } catch (const std::exception& e) {
                std::fprintf(stderr, "palquin-local-server: %s\n", e.what());
                return 2;
            }
        } else {
            return Usage();
        }
    }

    // Block the stop signals before any thread starts, then wait for one of them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        LocalWorld world(DefaultTables(), options);
        std::printf("%s\n", world.BaseUrl().c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "palquin-local-server: serving API version %s at %s%s%s\n", world.apiVersion().c_str(),
                     world.BaseUrl().c_str(), options.statePath ? ", state in " : "",
                     options.statePath ? options.statePath->string().c_str() : "");
        int received = 0;
        sigwait(&signals, &received);
        world.Stop();
    } catch (const WorldStateError& e) {
        std::fprintf(stderr, "palquin-local-server: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "palquin-local-server: cannot start: %s\n", e.what());
        return 1;
    }
    return 0;
}
