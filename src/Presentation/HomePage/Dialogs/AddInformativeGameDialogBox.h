#pragma once

// The last step of proposing a question: the player explains the right answer,
// names a source and gives the seconds allowed to answer, then the completed
// submission goes back to whoever opened the dialog, which sends it. The dialog
// sends nothing itself.
//
//   auto* box = DialogBoxManager::Get<AddInformativeGameDialogBox>(AddInformativeGameDialogBox::templateName);
//   box->Open(submission)->onClick = [this](AddInformativeGameServiceInput done) { Send(done); };
//
// Send is usable only while the explanation and the source hold more than white
// space (emoji removed) and the time field holds a whole number that fits 32 bits;
// the submission handed back keeps the opener's answer key, category, choices,
// question and date. The back key and the cancel button close it. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Object.h"
#include "Presentation/Texts/Strings.h"
#include "Services/Models/Contents/ContentServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class InputField;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Dialogs {

class AddInformativeGameDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = Texts::Strings::AddInformativeGameDialogBox;
    static constexpr int timeDigits = 4;  // at most 9999 seconds to answer

    Platform::Engine::Weak<Platform::UI::Button> cancelButton, sendButton;
    Platform::Engine::Weak<Platform::UI::InputField> inputFieldDescriptive, inputFieldSource, inputFieldTime;
    std::function<void(Services::Models::Contents::AddInformativeGameServiceInput)> onClick;

    // The field texts without characters outside the basic plane; none when empty.
    std::optional<std::string> descriptive() const;
    std::optional<std::string> source() const;
    // The time field as a 32-bit integer; none when it is not one.
    std::optional<std::int32_t> time() const;
    const Services::Models::Contents::AddInformativeGameServiceInput& submission() const { return submission_; }

    AddInformativeGameDialogBox* Open(Services::Models::Contents::AddInformativeGameServiceInput addInformativeGameServiceInput);
    using DialogBox::Open;
    void Send();
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void Cancel();
    bool CanSend() const;
    void UpdateSendButton();

    Services::Models::Contents::AddInformativeGameServiceInput submission_;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
