#include "Presentation/Settings/SettingsService.h"

#include <utility>

namespace Palquin::Presentation::Settings {

using Domain::Settings::GeneralSettings;

SettingsService::SettingsService(DataAccess::IRepository& repository) : _repository(repository) {
    auto stored = _repository.GetAll<GeneralSettings>();
    if (!stored->empty()) {
        _generalSettings = stored->front();
    } else {
        // When rows exist but none could be read, the new row joins them; the first
        // readable one is used from then on.
        (void)_repository.Insert(_generalSettings);
    }
    Attach();
}

void SettingsService::set_generalSettings(const GeneralSettings& value) {
    Detach();
    _generalSettings = value;
    Attach();
}

void SettingsService::Save() {
    if (_generalSettings.entityId && !_generalSettings.entityId->empty())
        (void)_repository.Update(_generalSettings);
    else
        (void)_repository.Insert(_generalSettings);
}

void SettingsService::ClearCache() {
    Detach();
    GeneralSettings fresh;
    fresh.entityId = _generalSettings.entityId;
    // The assignment copies the values without the setters: the reset raises nothing.
    _generalSettings = fresh;
    Attach();
    Save();
}

void SettingsService::Attach() {
    _musicForward = _generalSettings.musicVolumeChanged.AddListener([this](std::int32_t old, std::int32_t now) {
        if (musicVolumeChanged.HasSubscribers()) musicVolumeChanged.Raise(old, now);
    });
    _effectForward =
        _generalSettings.soundEffectVolumeChanged.AddListener([this](std::int32_t old, std::int32_t now) {
            if (soundEffectVolumeChanged.HasSubscribers()) soundEffectVolumeChanged.Raise(old, now);
        });
}

void SettingsService::Detach() {
    _musicForward.Reset();
    _effectForward.Reset();
}

}  // namespace Palquin::Presentation::Settings
