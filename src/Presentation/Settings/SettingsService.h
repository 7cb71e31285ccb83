#pragma once

// The player's device-local preferences: the one stored general settings row with
// the music and sound-effect switches. Read from storage once, on construction
// (a new row with both switches on is stored at once when there is none); later
// changes live in the entity until Save() writes them.
//
//   auto s = settings.musicVolumeChanged.AddListener([](int old, int now) { ... });
//   settings.generalSettings().set_musicVolume(0);   // raises (1, 0)
//   settings.Save();
//
// The service's events follow whichever entity is current, also after
// ClearCache() replaced it. Main thread only.

#include "DataAccess/IRepository.h"
#include "Domain/Settings/GeneralSettings.h"
#include "Platform/Engine/Event.h"

#include <cstdint>

namespace Palquin::Presentation::Settings {

class SettingsService {
public:
    explicit SettingsService(DataAccess::IRepository& repository);
    SettingsService(const SettingsService&) = delete;
    SettingsService& operator=(const SettingsService&) = delete;

    Domain::Settings::GeneralSettings& generalSettings() { return generalSettings_; }
    const Domain::Settings::GeneralSettings& generalSettings() const { return generalSettings_; }
    // Replaces the live entity's values and id; the service keeps following it.
    void set_generalSettings(const Domain::Settings::GeneralSettings& value);

    Platform::Engine::Event<std::int32_t, std::int32_t> musicVolumeChanged;
    Platform::Engine::Event<std::int32_t, std::int32_t> soundEffectVolumeChanged;

    // Writes the live entity over its stored row.
    void Save();
    // Both switches back on, stored under the same id. Raises no change event.
    void ClearCache();

private:
    void Attach();
    void Detach();

    DataAccess::IRepository& _repository;
    Domain::Settings::GeneralSettings generalSettings_;
    Platform::Engine::Subscription musicForward_;
    Platform::Engine::Subscription effectForward_;
};

}  // namespace Palquin::Presentation::Settings
