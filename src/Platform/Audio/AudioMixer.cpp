#include "Platform/Audio/AudioMixer.h"

#include <algorithm>

namespace Palquin::Platform::Audio {

namespace {
float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }
}  // namespace

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, float volume)
    : mixer_(&mixer), name_(std::move(name)), volume_(Clamp01(volume)) {}

void AudioMixerGroup::SetVolume(float value) { volume_ = Clamp01(value); }

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(std::move(name));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, float volume) {
    if (auto* existing = FindGroup(name)) return existing;
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), volume)));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g->name() == name; });
    return it == groups_.end() ? nullptr : it->get();
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
    std::vector<AudioMixerGroup*> all;
    for (const auto& g : groups_) all.push_back(g.get());
    return all;
}

void AudioMixer::ExposeParameter(std::string name, float value) { parameters_[std::move(name)] = {value, value}; }

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second.value = value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second.value;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second.value = it->second.initial;
    return true;
}

}  // namespace Palquin::Platform::Audio
