#include "Presentation/HomePage/Dialogs/AddInformativeGameDialogBox.h"

#include <limits>

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/FormDialog.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Services::Models::Contents::AddInformativeGameServiceInput;

namespace {

void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

bool Blank(const std::optional<std::string>& text) {
    return !text || Core::Utils::StringUtils::Trim(*text).empty();
}

// The value of a digit in any of the digit sets the field lets through.
int DigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= 0x06F0 && c <= 0x06F9) return static_cast<int>(c - 0x06F0);  // Persian
    if (c >= 0x0660 && c <= 0x0669) return static_cast<int>(c - 0x0660);  // Arabic-Indic
    return -1;
}

}  // namespace

std::optional<std::string> AddInformativeGameDialogBox::descriptive() const { return Widgets::FormText(inputFieldDescriptive); }

std::optional<std::string> AddInformativeGameDialogBox::source() const { return Widgets::FormText(inputFieldSource); }

std::optional<std::int32_t> AddInformativeGameDialogBox::time() const {
    auto* field = inputFieldTime.Get();
    if (!field) return std::nullopt;
    const auto code = Platform::UI::TextLayout::DecodeUtf8(Core::Utils::StringUtils::Trim(field->text()));
    if (code.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char32_t c : code) {
        const int digit = DigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 10 + digit;
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool AddInformativeGameDialogBox::CanSend() const { return !Blank(descriptive()) && !Blank(source()) && time(); }

void AddInformativeGameDialogBox::UpdateSendButton() {
    if (auto* send = sendButton.Get()) send->SetInteractable(CanSend());
}

void AddInformativeGameDialogBox::OnCreate() {
    DialogBox::OnCreate();
    using Box = AddInformativeGameDialogBox;
    Widgets::WireForm(*this, {cancelButton, sendButton, {inputFieldDescriptive, inputFieldSource, inputFieldTime}},
                      {&Box::Cancel, &Box::Send, &Box::UpdateSendButton});
    UpdateSendButton();
}

void AddInformativeGameDialogBox::Cancel() {
    Close();
    Play("AudioClick");
}

AddInformativeGameDialogBox* AddInformativeGameDialogBox::Open(AddInformativeGameServiceInput addInformativeGameServiceInput) {
    submission_ = std::move(addInformativeGameServiceInput);
    DialogBox::Open();
    UpdateSendButton();
    return this;
}

void AddInformativeGameDialogBox::Send() {
    Play("AudioClick");
    // A time that is no 32-bit number never makes a submission (the button is off then too).
    if (!CanSend()) return;
    if (onClick) {
        AddInformativeGameServiceInput done = submission_;
        done.descriptiveAnswer = descriptive();
        done.source = source();
        done.time = *time();
        onClick(std::move(done));
    }
    Close();
}

void AddInformativeGameDialogBox::Escape() {
    DialogBox::Escape();
    Close();
}

namespace {

using namespace Theme;

Platform::UI::InputField* Field(GameObject* form, const char* name, const char* caption, const char* hint, float top,
                                float height) {
    auto* label = MakeLabel(std::string(name) + "Caption", form, caption, Styles::bodyText);
    PlaceTop(*label->gameObject(), 60, top);
    label->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* place = GameObject::Create(std::string(name) + "Place", form);
    PlaceTop(*place, height, top + 70);
    place->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* field = MakeInputField(name, place, Platform::UI::TextAlignment::Right);
    if (auto* placeholder = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) placeholder->SetText(hint);
    return field;
}

GameObject* BuildTemplate(GameObject* parent) {
    constexpr float formHeight = 1220;
    auto [root, form, title] =
        MakeDialogFrame(AddInformativeGameDialogBox::templateName, parent, formHeight, "تکمیل سوال");
    auto* descriptive = Field(form, "Descriptive", "توضیح جواب درست", "چرا این جواب درست است؟", 150, 240);
    descriptive->lineType = Platform::UI::InputField::LineType::MultiLineNewline;
    auto* source = Field(form, "Source", "منبع", "کتاب، سایت یا مرجع جواب", 480, 110);
    auto* time = Field(form, "Time", "زمان جواب دادن (ثانیه)", "مثلا ۲۰", 680, 110);
    time->contentType = Platform::UI::InputField::ContentType::IntegerNumber;
    time->SetCharacterLimit(AddInformativeGameDialogBox::timeDigits);
    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* send = MakeButtonFromBottom("Send", form, "ارسال سوال", wide, 170);
    send->colors.disabledColor = Palette::disabledTint;
    auto* cancel = MakeButtonFromBottom("Cancel", form, "انصراف", second, 40);
    auto* box = root->AddComponent<AddInformativeGameDialogBox>();
    box->form = form;
    box->titleText = title;
    box->inputFieldDescriptive = descriptive;
    box->inputFieldSource = source;
    box->inputFieldTime = time;
    box->sendButton = send;
    box->cancelButton = cancel;
    return root;
}

}  // namespace

void AddInformativeGameDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
