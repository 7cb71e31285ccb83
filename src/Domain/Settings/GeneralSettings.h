#pragma once

// The audio settings: 1 on, 0 off, used directly as volumes. Each setter raises its
// change event with (old, new) only when the value changes. A copy carries the
// values, not the subscribers: subscriptions belong to the object that was observed.

#include "Domain/Entity.h"
#include "Platform/Engine/Event.h"

#include <cstdint>

namespace Palquin::Domain::Settings {

class GeneralSettings : public Entity {
public:
    GeneralSettings() = default;
    GeneralSettings(const GeneralSettings& other)
        : Entity(other), _musicVolume(other._musicVolume), _soundEffectVolume(other._soundEffectVolume) {}
    GeneralSettings& operator=(const GeneralSettings& other) {
        Entity::operator=(other);
        _musicVolume = other._musicVolume;
        _soundEffectVolume = other._soundEffectVolume;
        return *this;
    }

    std::int32_t musicVolume() const { return _musicVolume; }
    void set_musicVolume(std::int32_t value) {
        if (value == _musicVolume) return;
        auto old = _musicVolume;
        _musicVolume = value;
        musicVolumeChanged.Raise(old, value);
    }

    std::int32_t soundEffectVolume() const { return _soundEffectVolume; }
    void set_soundEffectVolume(std::int32_t value) {
        if (value == _soundEffectVolume) return;
        auto old = _soundEffectVolume;
        _soundEffectVolume = value;
        soundEffectVolumeChanged.Raise(old, value);
    }

    Platform::Engine::Event<std::int32_t, std::int32_t> musicVolumeChanged;
    Platform::Engine::Event<std::int32_t, std::int32_t> soundEffectVolumeChanged;

    static constexpr auto JsonProperties() {
        return std::make_tuple(
            Core::Json::Property("musicVolume", &GeneralSettings::musicVolume, &GeneralSettings::set_musicVolume),
            Core::Json::Property("soundEffectVolume", &GeneralSettings::soundEffectVolume,
                                 &GeneralSettings::set_soundEffectVolume));
    }

private:
    std::int32_t _musicVolume = 1;
    std::int32_t _soundEffectVolume = 1;
};
// Only the base's entityId is a described data member; the volumes are properties.
BOOST_DESCRIBE_STRUCT(GeneralSettings, (Entity), ())

}  // namespace Palquin::Domain::Settings
