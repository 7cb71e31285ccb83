#include "Presentation/Settings/SettingsService.h"

#include <utility>

namespace Palquin::Presentation::Settings {

using Domain::Settings::GeneralSettings;

SettingsService::SettingsService(DataAccess::IRepository& repository) : _repository(repository) {
    auto stored = _repository.GetAll<GeneralSettings>();
    if (!stored->empty()) {
        generalSettings_ = stored->front();
    } else {
        // When rows exist but none could be read, the new row joins them; the first
        // readable one is used from then on.
        (void)_repository.Insert(generalSettings_);
    }
    Attach();
}

void SettingsService::set_generalSettings(const GeneralSettings& value) {
    Detach();
    generalSettings_ = value;
    Attach();
}

void SettingsService::Save() {
    if (generalSettings_.entityId && !generalSettings_.entityId->empty())
        (void)_repository.Update(generalSettings_);
    else
        (void)_repository.Insert(generalSettings_);
}

void SettingsService::ClearCache() {
    Detach();
    GeneralSettings fresh;
    fresh.entityId = generalSettings_.entityId;
    // The assignment copies the values without the setters: the reset raises nothing.
    generalSettings_ = fresh;
    Attach();
    Save();
}

void SettingsService::Attach() {
    musicForward_ = generalSettings_.musicVolumeChanged.AddListener([this](std::int32_t old, std::int32_t now) {
        if (musicVolumeChanged.HasSubscribers()) musicVolumeChanged.Raise(old, now);
    });
    effectForward_ =
        generalSettings_.soundEffectVolumeChanged.AddListener([this](std::int32_t old, std::int32_t now) {
            if (soundEffectVolumeChanged.HasSubscribers()) soundEffectVolumeChanged.Raise(old, now);
        });
}

void SettingsService::Detach() {
    musicForward_.Reset();
    effectForward_.Reset();
}

}  // namespace Palquin::Presentation::Settings
