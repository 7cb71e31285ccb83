#pragma once

// Build-time settings: the app store the build is made for, and the version.
//
//   AppSettings settings{MarketModule{3, true, "Myket"}};
//   api.GetStartupData(settings.marketModule.GetId(), ...);   // the query value "platform"
//
// Created at build time and registered as that object; main thread.

#include <cstdint>
#include <string>

namespace Palquin::Services::Infrastructure {

struct MarketModule {
    std::int32_t id = 0;  // the store's number, sent as "platform"
    bool isDefined = false;
    std::string name;     // "Myket", "Bazaar", ...; picks the store link of share texts

    std::int32_t GetId() const { return id; }
    const std::string& GetName() const { return name; }
    bool IsDefined() const { return isDefined; }
};

struct AppSettings {
    MarketModule marketModule;
    // The social channel the settings' follow-us button opens; none offered when empty.
    std::string socialChannelAddress{};

    // The application's version as the platform reports it.
    static const std::string& version();
};

}  // namespace Palquin::Services::Infrastructure
