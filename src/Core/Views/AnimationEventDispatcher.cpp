#include "Core/Views/AnimationEventDispatcher.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Views {

using Platform::Engine::MessageArg;

namespace {
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

template <typename T>
T ParseNumber(std::string_view value) {
    T out{};
    const char* first = value.data();
    const char* last = value.data() + value.size();
    auto [end, error] = std::from_chars(first, last, out);
    if (value.empty() || error != std::errc() || end != last)
        throw std::invalid_argument("Input string was not in a correct format: '" + std::string(value) + "'");
    return out;
}
}  // namespace

void AnimationEventDispatcher::DeclareMessages(Platform::Engine::MessageTable& t) {
    Component::DeclareMessages(t);
    t.Add("DispatchAnimationEvent", &AnimationEventDispatcher::DispatchAnimationEvent);
}

AnimationEventDispatcher::FunctionStructure AnimationEventDispatcher::Parse(std::string_view text) {
    auto pieces = Split(text, ' ');
    FunctionStructure f;
    f.functionName = std::string(pieces[0]);
    if (pieces.size() < 2) return f;
    auto typed = Split(pieces[1], ':');
    if (typed.size() < 2)
        throw std::invalid_argument("Invalid Parameter: '" + std::string(pieces[1]) + "' has no type letter and value");
    const std::string_view type = typed[0];
    const std::string_view value = typed[1];
    if (type == "s") f.parameterValue = std::string(value);
    else if (type == "i") f.parameterValue = ParseNumber<std::int32_t>(value);
    else if (type == "f") f.parameterValue = ParseNumber<float>(value);
    else throw std::invalid_argument("Invalid Parameter type: '" + std::string(type) + "'");
    return f;
}

void AnimationEventDispatcher::DispatchAnimationEvent(std::string functionNameAndParameter) {
    FunctionStructure f = Parse(functionNameAndParameter);
    Platform::Engine::GameObject* receiver = target.Get();
    if (!receiver) {
        Platform::Engine::Debug::LogError("AnimationEventDispatcher: no target for " + f.functionName);
        return;
    }
    if (Platform::Engine::Messages::Dispatch(*receiver, f.functionName, f.parameterValue) == 0)
        Platform::Engine::Debug::LogError("SendMessage " + f.functionName + " has no receiver on " + receiver->path());
}

}  // namespace Palquin::Core::Views
