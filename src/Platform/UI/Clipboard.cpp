#include "Platform/UI/Clipboard.h"

#include <utility>

namespace Palquin::Platform::UI {

namespace {
struct State {
    std::string text;
    int writes = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

const std::string& Clipboard::GetText() { return state().text; }

void Clipboard::SetText(std::string text) {
    state().text = std::move(text);
    ++state().writes;
}

int Clipboard::writeCount() { return state().writes; }

void Clipboard::Reset() { state() = State{}; }

}  // namespace Palquin::Platform::UI
