#pragma once

// A mixer: named groups, each with a volume that scales every source routed
// to it, and named float parameters the mixer exposes (a pitch, a cut-off).
// Headless: the values are kept and read back; sources take their group's
// volume into `effectiveVolume`.
//
//   auto mixer = AudioMixer::Create("Master");
//   auto* video = mixer->AddGroup("Video");
//   mixer->ExposeParameter("VideoPitch", 1.0f);
//   source->outputAudioMixerGroup = video; mixer->SetFloat("VideoPitch", 0.9f);
//
// The mixer owns its groups; a source holds a group pointer and must not
// outlive the mixer. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Platform::Audio {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    // 0..1 (clamped).
    float volume() const { return volume_; }
    void SetVolume(float value);
    bool mute = false;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, float volume);

    AudioMixer* mixer_;
    std::string name_;
    float volume_;
};

class AudioMixer {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }

    // Adds a group, or answers the one of that name.
    AudioMixerGroup* AddGroup(std::string name, float volume = 1.0f);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    std::vector<AudioMixerGroup*> groups() const;

    void ExposeParameter(std::string name, float value);
    // False (and nothing set) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float value);
    std::optional<float> GetFloat(std::string_view name) const;
    // Back to the value it was exposed with; false when not exposed.
    bool ClearFloat(std::string_view name);

private:
    struct Parameter {
        float initial;
        float value;
    };
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace Palquin::Platform::Audio
