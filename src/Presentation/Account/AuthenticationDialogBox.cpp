#include "Presentation/Account/AuthenticationDialogBox.h"

#include "Core/Dialogs/BalloonBox.h"
#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Utils/EmailValidator.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Toggle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Account {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Platform::UI::InputField;
using namespace Presentation::Theme;

namespace {

// The form's height beside its main panel: the title band and the bottom margin.
constexpr float formChrome = 140 + Presentation::Theme::Spacing::large;

// Cuts ASCII whitespace from both ends and keeps what lies between. For " 0912 " first is 1 and
// last is 4, so four characters are copied from index 1. Text that is empty or all whitespace
// gives an empty string.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

// Switches the component's whole game object, children included, and skips a widget that is
// absent.
void Show(Platform::Engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

std::string TextOf(const Platform::UI::Text* text) { return text ? text->text() : std::string(); }

}  // namespace

AuthenticationDialogBox* AuthenticationDialogBox::Open(AuthenticationType type, const std::string& title,
                                                       const std::string& idCaption,
                                                       const std::string& sendCaption,
                                                       const std::string& sentCaption,
                                                       const std::string& balloonText, const std::string& id,
                                                       bool expand) {
    EnsureCreated();
    set_authenticationType(type);
    SetTitle(title);
    if (auto* field = idInputField.Get())
        if (auto* placeholder = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get()))
            placeholder->SetText(idCaption);
    set_sendVerificationCodeButtonCaption(sendCaption);
    set_verificationCodeSentButtonCaption(sentCaption);
    verificationCodeBalloonBoxText_ = balloonText;
    autoExpand_ = expand;
    if (!Trimmed(id).empty()) set_id(id);
    DialogBox::Open();
    return this;
}

void AuthenticationDialogBox::set_authenticationType(AuthenticationType type) {
    authenticationType_ = type;
    if (type != AuthenticationType::Mobile) return;
    for (auto* field : {idInputField.Get(), idInputField2.Get()}) {
        if (!field) continue;
        field->contentType = InputField::ContentType::IntegerNumber;
        field->SetCharacterLimit(MaxMobileNumberLength);
    }
    if (auto* code = verificationCodeInputField.Get()) code->SetCharacterLimit(MaxMobileVerificationCodeLength);
}

InputField* AuthenticationDialogBox::CurrentIdField() const {
    return expanded_ ? idInputField2.Get() : idInputField.Get();
}

std::string AuthenticationDialogBox::id() const {
    auto* field = CurrentIdField();
    return field ? field->text() : std::string();
}

// Writes only to the field of the current state, so a value set before unfolding reaches the
// second field through the copy in Expand.
void AuthenticationDialogBox::set_id(const std::string& value) {
    if (auto* field = CurrentIdField()) field->SetText(Trimmed(value));
}

// Trimmed here so that spaces around a pasted code count neither in the length check nor in what
// the caller reads.
std::string AuthenticationDialogBox::verificationCode() const {
    auto* field = verificationCodeInputField.Get();
    return field ? Trimmed(field->text()) : std::string();
}

std::string AuthenticationDialogBox::sendVerificationCodeButtonCaption() const {
    return TextOf(sendVerificationCodeButtonText.Get());
}
void AuthenticationDialogBox::set_sendVerificationCodeButtonCaption(const std::string& value) {
    if (auto* text = sendVerificationCodeButtonText.Get()) text->SetText(value);
}
std::string AuthenticationDialogBox::verificationCodeSentButtonCaption() const {
    return TextOf(verificationCodeSentButtonText.Get());
}
void AuthenticationDialogBox::set_verificationCodeSentButtonCaption(const std::string& value) {
    if (auto* text = verificationCodeSentButtonText.Get()) text->SetText(value);
}

bool AuthenticationDialogBox::IsIdValid() const {
    return authenticationType_ == AuthenticationType::Mobile && IsMobileValid();
}

// Needs exactly 11 units beginning with "09": "09123456789" passes, while "9123456789" fails on
// both counts. Searching backwards from position 0 can match only at the start, which makes rfind
// a prefix test.
bool AuthenticationDialogBox::IsMobileValid() const {
    const std::string number = id();
    return Core::Utils::StringUtils::Utf16Length(number) == MaxMobileNumberLength && number.rfind("09", 0) == 0;
}

bool AuthenticationDialogBox::IsVerificationCodeValid() const {
    return authenticationType_ == AuthenticationType::Mobile &&
           Core::Utils::StringUtils::Utf16Length(verificationCode()) == MaxMobileVerificationCodeLength;
}

// The view points into the temporary string from id(), which lives until the end of this full
// expression, so it must not be stored for later. Unlike IsIdValid, the result does not depend on
// the authentication type.
bool AuthenticationDialogBox::IsEmailValid() const { return Core::Utils::EmailValidator::Verifies(std::string_view(id())); }

void AuthenticationDialogBox::PaintField(InputField* field, bool valid) {
    if (!field) return;
    if (auto* frame = field->gameObject()->GetComponent<Platform::UI::Image>())
        frame->color = valid ? defaultInputFieldColor_ : invalidInputFieldColor;
}

void AuthenticationDialogBox::OnCreate() {
    DialogBox::OnCreate();
    if (auto* field = idInputField.Get())
        if (auto* frame = field->gameObject()->GetComponent<Platform::UI::Image>()) defaultInputFieldColor_ = frame->color;
    Weak<AuthenticationDialogBox> self(this);
    for (auto* field : {idInputField.Get(), idInputField2.Get()}) {
        if (!field) continue;
        Keep(field->onValueChanged.AddListener([self, field](const std::string&) {
            if (auto* box = self.Get()) box->PaintField(field, box->IsIdValid());
        }));
    }
    if (auto* code = verificationCodeInputField.Get())
        Keep(code->onValueChanged.AddListener([self, code](const std::string&) {
            if (auto* box = self.Get()) box->PaintField(code, box->IsVerificationCodeValid());
        }));
    for (auto* send : {sendVerificationCodeButton.Get(), resendVerificationCodeButton.Get()})
        if (send) Keep(send->onClick.AddListener([self] {
            if (auto* box = self.Get()) box->SendClicked();
        }));
    if (auto* submit = submitButton.Get())
        Keep(submit->onClick.AddListener([self] {
            auto* box = self.Get();
            if (!box) return;
            box->selectedButton_ = BTN_SUBMIT;
            if (box->onSubmitButtonClick) box->onSubmitButtonClick();
        }));
    if (auto* cancel = cancelButton.Get())
        Keep(cancel->onClick.AddListener([self] {
            if (auto* box = self.Get()) box->Close(BTN_CANCEL);
        }));
    if (auto* rules = rulesButton.Get())
        Keep(rules->onClick.AddListener([self] {
            if (auto* box = self.Get(); box && box->onRulesButtonClick) box->onRulesButtonClick();
        }));
    if (auto* sent = verificationCodeSentButton.Get())
        Keep(sent->onClick.AddListener([self, sent] {
            auto* box = self.Get();
            auto* manager = Core::Dialogs::DialogBoxManager::current();
            if (!box || !manager) return;
            auto* balloon = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::BalloonBox>(
                Core::Dialogs::DefaultDialogs::balloonBoxName);
            // The balloon's point sits on the centre of the button's bottom edge.
            const auto corners = Platform::UI::RectGeometry::GetWorldCorners(sent->gameObject()->rectTransform());
            const Platform::UI::Vector2 bottomCentre{(corners[0].x + corners[3].x) / 2,
                                                     (corners[0].y + corners[3].y) / 2};
            if (auto* form = balloon->form.Get()) {
                form->rectTransform().pivot = {0.5f, 1};
                Platform::UI::RectGeometry::SetWorldPosition(form->rectTransform(), bottomCentre);
            }
            balloon->Open(box->verificationCodeBalloonBoxText_);
        }));
}

void AuthenticationDialogBox::SendClicked() {
    auto* toggle = rulesToggle.Get();
    if ((toggle && toggle->isOn()) || expanded_) {
        selectedButton_ = BTN_SEND_VERIFICATION_CODE;
        if (onSendVerificationCodeButtonClick) onSendVerificationCodeButtonClick();
    } else if (dontAcceptRules) {
        dontAcceptRules();
    }
}

void AuthenticationDialogBox::OnOpen() {
    DialogBox::OnOpen();
    if (autoExpand_) Expand();
}

void AuthenticationDialogBox::Expand() {
    if (expanded_ || expanding_) return;
    expanded_ = false;
    expanding_ = true;
    auto* group = expandPanelCanvasGroup.Get();
    if (group) {
        group->blocksRaycasts = false;
        group->alpha = 0;
        group->gameObject()->SetActive(true);
    }
    Show(rulesToggle.Get(), false);
    Show(idInputField.Get(), false);
    Show(sendVerificationCodeButton.Get(), false);
    // The number typed so far follows into the field of the unfolded state.
    if (auto* first = idInputField.Get(); first && idInputField2)
        if (idInputField2->text().empty()) idInputField2->SetText(first->text());

    auto& tweens = Platform::Animation::Tweens();
    expandSequence_ = tweens.NewSequence();
    if (auto* layout = mainPanelLayout.Get()) {
        const float from = layout->preferredHeightValue >= 0 ? layout->preferredHeightValue
                                                               : layout->gameObject()->rectTransform().sizeDelta.y;
        layout->preferredWidthValue = -1;
        expandSequence_.Insert(
            0, tweens
                   .To<float>(*layout, [from](Platform::UI::LayoutElement&) { return from; },
                              [](Platform::UI::LayoutElement& l, const float& h) {
                                  l.preferredHeightValue = h;
                                  l.gameObject()->rectTransform().sizeDelta.y = h;
                                  // The form grows with its main panel.
                                  if (auto* form = l.gameObject()->parent())
                                      form->rectTransform().sizeDelta.y = h + formChrome;
                              },
                              expandedMainPanelHeight, expandFoldoutDuration)
                   .SetEase(expandFoldoutEase));
    }
    if (group)
        expandSequence_.Insert(
            expandFoldoutDuration / 2,
            tweens.To<float>(*group, [](Platform::UI::CanvasGroup& g) { return g.alpha; },
                             [](Platform::UI::CanvasGroup& g, const float& a) { g.alpha = a; }, 1.0f, expandFadeInDuration)
                .SetEase(expandFadeInEase));
    Weak<AuthenticationDialogBox> self(this);
    expandSequence_.SetLink(this).OnComplete([self] {
        auto* box = self.Get();
        if (!box) return;
        if (auto* g = box->expandPanelCanvasGroup.Get()) {
            g->blocksRaycasts = true;
            g->alpha = 1;
        }
        box->expanded_ = true;
        box->expanding_ = false;
    });
}

Core::Dialogs::DialogBox* AuthenticationDialogBox::Close(int selectedButton) {
    selectedButton_ = selectedButton;
    return DialogBox::Close();
}

void AuthenticationDialogBox::Escape() {
    if (expanding_) return;
    selectedButton_ = BTN_CANCEL;
    DialogBox::Close();
    DialogBox::Escape();
}

void AuthenticationDialogBox::OnDestroy() {
    if (expandSequence_) expandSequence_.Kill();
}

namespace {

// Layout sizes in canvas units. A 760-wide field in the 920-wide form leaves a margin of 80 on
// either side.
constexpr float formWidth = 920;
constexpr float collapsedMainPanelHeight = 430;
constexpr float fieldHeight = 100;
constexpr float fieldWidth = 760;

// A child placed `top` below its parent's top edge, centred across.
GameObject* FromTop(GameObject* object, float top, Platform::UI::Vector2 size, float x = 0) {
    auto& rt = object->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    // The y axis points up, so a distance below the top edge is negative.
    rt.anchoredPosition = {x, -top};
    rt.sizeDelta = size;
    return object;
}

// The holder carries position and size, and the input field is built inside it. Moving a row
// therefore means moving its holder.
InputField* MakeField(const std::string& name, GameObject* parent, float top, float width = fieldWidth) {
    auto* holder = FromTop(GameObject::Create(name + "Place", parent), top, {width, fieldHeight});
    return MakeInputField(name, holder);
}

// Copies the style with only the width replaced, and gives the holder the same size as the button.
Platform::UI::Button* MakeWideButton(const std::string& name, GameObject* parent, float top, const ButtonStyle& style,
                                     float width, const std::string& caption) {
    auto* holder = FromTop(GameObject::Create(name + "Place", parent), top, {width, style.height});
    auto* button = MakeButton(name, holder, caption, ButtonStyle{style.background, style.label, style.fontSize, width,
                                                            style.height, style.radius});
    return button;
}

// Builds the tree from the outside in and adds the dialog component last, when the widgets it
// refers to exist. The root stays inactive, so nothing is visible during construction.
GameObject* BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create(AuthenticationDialogBox::templateName, parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;
    auto* form = MakeCard("Form", root);
    // The height of 0 is provisional; the real one is set further down from the main panel's
    // height.
    PlaceAt(*form, {0, 0}, {formWidth, 0});
    auto* title = MakeLabel("Title", form, "", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    // The title is 680 wide and covers -340 to 340 around the centre. The 80-wide cancel button
    // sits at -390 and covers -430 to -350, which leaves 10 between them.
    FromTop(title->gameObject(), Spacing::medium, {formWidth - 240, 80});
    auto* cancel = MakeButton("Cancel", form, "×", Styles::iconButton);
    FromTop(cancel->gameObject(), Spacing::medium, {80, 80}, -(formWidth / 2 - 70));
    for (auto* label : cancel->gameObject()->GetComponentsInChildren<Platform::UI::Text>(true))
        label->color = Palette::textMuted;

    // Starts 140 below the form's top, the same title band that formChrome counts. Changing one
    // without the other would make the form's height wrong.
    auto* main = FromTop(GameObject::Create("MainPanel", form), 140, {formWidth, collapsedMainPanelHeight});
    auto* layout = main->AddComponent<Platform::UI::LayoutElement>();
    // Expand reads this value as the starting height of its animation.
    layout->preferredHeightValue = collapsedMainPanelHeight;

    // Rows are placed by hand from the panel's top: the number at 20 to 120, the rules at 150 to
    // 240 and the send button from 280.
    auto* id = MakeField("Id", main, 20);
    auto* rules = FromTop(GameObject::Create("Rules", main), 150, {fieldWidth, 90});
    auto* toggleBox = MakePanel("Accept", rules, Palette::secondary, Radius::small);
    PlaceAt(*toggleBox, {fieldWidth / 2 - 40, 0}, {64, 64});
    auto* toggle = toggleBox->AddComponent<Platform::UI::Toggle>();
    toggle->SetTargetGraphic(toggleBox->GetComponent<Platform::UI::Image>());
    auto* check = MakeLabel("Check", toggleBox, "✓", FontSize::body, Palette::primary,
                            Platform::UI::TextAlignment::Center);
    toggle->graphic = check;
    // The rules text is itself a button, so the rules can be opened without touching the toggle
    // beside it.
    auto* rulesButton = MakeButton("RulesButton", rules, "قوانین را خواندم و می‌پذیرم", Styles::iconButton);
    PlaceAt(*rulesButton->gameObject(), {-50, 0}, {fieldWidth - 120, 80});
    for (auto* label : rulesButton->gameObject()->GetComponentsInChildren<Platform::UI::Text>(true)) {
        label->color = Palette::primary;
        label->SetAlignment(Platform::UI::TextAlignment::Right);
        label->SetFontSize(FontSize::body);
    }
    auto* send = MakeWideButton("Send", main, 280, Styles::primaryButton, fieldWidth, "درخواست کد ورود");

    // The code-entry state, faded in over the number entry when the form unfolds.
    auto* expand = GameObject::Create("ExpandPanel", main, /*active=*/false);
    Stretch(*expand);
    // One group lets Expand fade the whole code-entry panel and block its input in a single place.
    auto* group = expand->AddComponent<Platform::UI::CanvasGroup>();
    group->alpha = 0;
    auto* id2 = MakeField("Id2", expand, 20, fieldWidth - 260);
    // Shifts the field 130 to the right within its 500-wide place. A field filling that place then
    // covers -120 to 380, while the resend button covers -380 to -140, so 20 stays free between
    // them.
    id2->gameObject()->rectTransform().anchoredPosition.x = 130;
    auto* resendPlace = FromTop(GameObject::Create("ResendPlace", expand), 20, {240, fieldHeight},
                                -(fieldWidth / 2 - 120));
    auto* resend = MakeButton("Resend", resendPlace, "ارسال دوباره",
                              ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::caption, 240,
                                          fieldHeight, Radius::medium});
    auto* code = MakeField("Code", expand, 150);
    auto* sentPlace = FromTop(GameObject::Create("SentPlace", expand), 270, {fieldWidth, 70});
    auto* sent = MakeButton("CodeSent", sentPlace, "کد تائید پیامک شد", Styles::iconButton);
    // Stretches the button over its place, because the icon style brings its own size.
    sent->gameObject()->rectTransform().sizeDelta = {fieldWidth, 70};
    auto* sentText = sent->gameObject()->GetComponentInChildren<Platform::UI::Text>(true);
    if (sentText) {
        sentText->color = Palette::success;
        sentText->SetFontSize(FontSize::caption);
    }
    // The lowest row, starting at 380, fits only the unfolded height of 570; any row added below
    // it needs a larger expandedMainPanelHeight.
    auto* submit = MakeWideButton("Submit", expand, 380, Styles::primaryButton, fieldWidth, "ورود");

    // The form follows the main panel's height.
    form->rectTransform().sizeDelta.y = formChrome + collapsedMainPanelHeight;

    auto* box = root->AddComponent<AuthenticationDialogBox>();
    box->form = form;
    box->titleText = title;
    box->cancelButton = cancel;
    box->sendVerificationCodeButton = send;
    box->resendVerificationCodeButton = resend;
    box->submitButton = submit;
    box->verificationCodeSentButton = sent;
    box->rulesButton = rulesButton;
    box->rulesToggle = toggle;
    box->idInputField = id;
    box->idInputField2 = id2;
    box->verificationCodeInputField = code;
    box->sendVerificationCodeButtonText = send->gameObject()->GetComponentInChildren<Platform::UI::Text>(true);
    box->verificationCodeSentButtonText = sentText;
    box->mainPanelLayout = layout;
    box->expandPanelCanvasGroup = group;
    return root;
}

}  // namespace

// Callers fetch the dialog by this same templateName, so registration has to happen before the
// first request for it.
void AuthenticationDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::Account
