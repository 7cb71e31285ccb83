#pragma once

// A screen with a dialog manager holding the default templates, a back-key
// handler that offers the key to the dialogs first, and a probe to act inside a
// frame's update step.

#include <functional>
#include <string>
#include <vector>

#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Input.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {

// Runs the given functions in its Update and LateUpdate.
class Probe : public Platform::Engine::Component {
public:
    std::function<void()> onUpdate, onLateUpdate;

protected:
    void Update() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {
        if (auto f = std::exchange(onLateUpdate, nullptr)) f();
    }
};

// What the home shell does with the back key: dialogs first, then the pages.
class BackKey : public Platform::Engine::Component {
public:
    std::vector<bool> answers;  // one per back key: did a dialog take it

protected:
    void Update() override {
        if (Platform::UI::Input::GetKeyDown(Platform::UI::KeyCode::Escape))
            answers.push_back(Core::Dialogs::DialogBoxManager::current()->EscapeCurrentDialogBox());
    }
};

class DialogFixture : public UiFixture {
protected:
    DialogFixture() {
        auto* object = Platform::Engine::GameObject::Create("Dialogs");
        manager = object->AddComponent<Core::Dialogs::DialogBoxManager>();
        manager->canvas = canvas;
        Core::Dialogs::DefaultDialogs::Register(*manager);
        probe = object->AddComponent<Probe>();
        back = object->AddComponent<BackKey>();
    }

    // Presses the back key and runs the frame that delivers it; true when a dialog took it.
    bool Back() {
        ui.PressBack();
        RunFrame();
        return !back->answers.empty() && back->answers.back();
    }

    Core::Dialogs::DialogBoxManager* manager = nullptr;
    Probe* probe = nullptr;
    BackKey* back = nullptr;
};

}  // namespace Palquin::Testing
