/*
 * Shows a group's name, score, member counts and badge, and builds the objects that hold them for
 * a header or a cell. A setter first checks its target and returns without storing anything when
 * that is missing, so a view with only some parts wired still works. Otherwise it writes the value
 * and makes the part visible. Set runs the setters in one go, and Build wires the references they
 * rely on.
 */
#include "Presentation/GroupViews/GroupInfoView.h"

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"
#include "Presentation/GroupViews/GroupBadgeView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::GroupViews {

using Platform::Engine::GameObject;

namespace {

void Show(const Platform::Engine::Weak<GameObject>& object, bool value) {
    if (auto* o = object.Get()) o->SetActive(value);
}
// An object that is unset or gone counts as hidden.
bool Shown(const Platform::Engine::Weak<GameObject>& object) {
    auto* o = object.Get();
    return o && o->activeSelf();
}

}  // namespace

// Only the badge needs the table. Call this once badgeView is wired; before that the table is
// dropped, not kept for later.
void GroupInfoView::InjectServices(const GroupBadgeDescriptor& groupBadgeDescriptor) {
    if (auto* view = badgeView.Get()) view->InjectServices(groupBadgeDescriptor);
}

// The stored name is the stripped one, so it can differ from the name passed in. Rich text is
// turned off so that markup typed into a group name is shown as plain characters. A missing name
// gives an empty text in a visible box.
void GroupInfoView::displayName(const std::optional<std::string>& value) {
    auto* text = displayNameText.Get();
    if (!text) return;
    displayName_ = Core::Utils::StringUtils::StripSurrogatePairs(value);
    text->SetRichText(false);
    text->SetText(displayName_.value_or(""));
    Show(displayNameContainer, true);
}

void GroupInfoView::totalScore(std::int32_t value) {
    auto* text = totalScoreText.Get();
    if (!text) return;
    totalScore_ = value;
    text->SetText(std::to_string(value));
    Show(totalScoreContainer, true);
}

// For a count of 12 the three states give "12", "12/" followed by the maximum, and "/12". The last
// form leaves room for the online number, which a separate text shows in front. Any other state
// gives an empty string, on which memberCount keeps the text it had.
std::string GroupInfoView::MemberCountText(MemberCountState state, std::int32_t count) {
    switch (state) {
        case MemberCountState::MemberCount: return std::to_string(count);
        case MemberCountState::MemberAndMaxMemberCount:
            return std::to_string(count) + "/" + std::to_string(maxMemberCount);
        case MemberCountState::OnlineMemberAndMemberCount: return "/" + std::to_string(count);
    }
    return {};
}

// The state is read at this moment, so a change of memberCountState shows only after the next
// call.
void GroupInfoView::memberCount(std::int32_t value) {
    auto* text = memberCountText.Get();
    if (!text) return;
    memberCount_ = value;
    const std::string shown = MemberCountText(memberCountState, value);
    if (!shown.empty()) text->SetText(shown);
    Show(memberCountContainer, true);
}

// A negative count means there is none to show: it is stored, but the text is hidden until a count
// of 0 or more arrives.
void GroupInfoView::onlineMemberCount(std::int32_t value) {
    auto* text = onlineMemberCountText.Get();
    if (!text) return;
    onlineMemberCount_ = value;
    if (value < 0) {
        text->gameObject()->SetActive(false);
        return;
    }
    text->gameObject()->SetActive(true);
    text->SetText(std::to_string(value));
}

// The number lives in the badge view, not here; -1 says there is no such view and cannot be
// mistaken for a badge, since those count from 0.
std::int32_t GroupInfoView::badge() const {
    auto* view = badgeView.Get();
    return view ? view->badgeId() : -1;
}

void GroupInfoView::badge(std::int32_t value) {
    auto* view = badgeView.Get();
    if (!view) return;
    view->Set(value);
    view->gameObject()->SetActive(true);
}

bool GroupInfoView::displayNameVisibility() const { return Shown(displayNameContainer); }
// Hiding a part keeps its value, but the next call of its value setter shows it again, so hide
// after setting.
void GroupInfoView::displayNameVisibility(bool value) { Show(displayNameContainer, value); }
bool GroupInfoView::totalScoreVisibility() const { return Shown(totalScoreContainer); }
void GroupInfoView::totalScoreVisibility(bool value) { Show(totalScoreContainer, value); }
bool GroupInfoView::memberCountVisibility() const { return Shown(memberCountContainer); }
void GroupInfoView::memberCountVisibility(bool value) { Show(memberCountContainer, value); }
bool GroupInfoView::badgeVisibility() const {
    auto* view = badgeView.Get();
    return view && view->gameObject()->activeSelf();
}
void GroupInfoView::badgeVisibility(bool value) {
    if (auto* view = badgeView.Get()) view->gameObject()->SetActive(value);
}

// A negative `online` leaves the online count and its visibility as they were; to hide it, call
// onlineMemberCount with a negative value.
void GroupInfoView::Set(const std::optional<std::string>& name, std::int32_t badgeId, std::int32_t score,
                        std::int32_t members, std::int32_t online) {
    displayName(name);
    totalScore(score);
    memberCount(members);
    if (online >= 0) onlineMemberCount(online);
    badge(badgeId);
}

// Creates the objects first and the component last, when every reference can be filled in. The
// badge stays undrawn until InjectServices hands it the table.
GroupInfoView* GroupInfoView::Build(GameObject* parent, Layout layout) {
    using namespace Theme;
    const bool header = layout == Layout::Header;
    auto* root = GameObject::Create("GroupInfoView", parent);
    Stretch(*root);
    const float badgeSide = header ? Size::avatar : Size::icon;
    const Color nameColor = header ? Palette::onHeader : Palette::text;
    const Color detailColor = header ? Palette::onHeader : Palette::textMuted;

    auto* badgeHolder = GameObject::Create("Badge", root);
    auto& b = badgeHolder->rectTransform();
    b.anchorMin = {1, 0.5f};
    b.anchorMax = {1, 0.5f};
    b.pivot = {1, 0.5f};
    b.anchoredPosition = {-Spacing::medium, 0};
    b.sizeDelta = {badgeSide, badgeSide};
    auto* badge = GroupBadgeView::Build(badgeHolder);

    // The texts stand left of the badge: the name on the upper half, score and members below.
    const float textRight = Spacing::medium + badgeSide + Spacing::medium;
    // Places a box by fractions of the root. One that reaches the right edge must also clear the
    // badge: it becomes narrower by textRight and its centre moves left by half of that, so the
    // left edge stays put. With a textRight of 80, the width shrinks by 80, the centre moves by 40
    // and the right edge ends 80 short.
    auto place = [textRight](GameObject& o, float yMin, float yMax, float xMin, float xMax) {
        auto& rt = o.rectTransform();
        rt.anchorMin = {xMin, yMin};
        rt.anchorMax = {xMax, yMax};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {xMax >= 1 ? -textRight / 2 : 0, 0};
        rt.sizeDelta = {xMax >= 1 ? -textRight : 0, 0};
    };
    // A cell gives the name a little more than half its height: the bold name is taller than the details.
    const float split = header ? 0.5f : 0.45f;
    // The score's side is the wider one: scores run to five digits, member counts to "50/50".
    const float column = header ? 0.5f : 0.4f;
    auto* nameBox = GameObject::Create("DisplayName", root);
    place(*nameBox, split, 1, 0, 1);
    auto* name = MakeLabel("Text", nameBox, "", header ? FontSize::title : FontSize::body, nameColor);
    name->style.fontStyle = Platform::UI::FontStyleBold;

    auto* scoreBox = GameObject::Create("TotalScore", root);
    // In a cell the score runs from 0.4 to 1 and gives up the badge's strip as well; the members
    // keep 0 to 0.4 in full.
    place(*scoreBox, 0, split, column, 1);
    MakeLabel("Caption", scoreBox, "امتیاز", FontSize::caption, detailColor);
    // Each number takes what its caption leaves of its half, so a long score never runs into the members.
    const float captionWidth = Size::icon + Spacing::small;
    auto* scoreHolder = GameObject::Create("Value", scoreBox);
    Stretch(*scoreHolder);
    // The same inset as in `place`: narrower by the caption's width and shifted left by half of
    // it, which frees a strip on the right for the caption.
    scoreHolder->rectTransform().sizeDelta.x = -captionWidth;
    scoreHolder->rectTransform().anchoredPosition.x = -captionWidth / 2;
    auto* score = MakeLabel("Text", scoreHolder, "0", FontSize::caption, detailColor);

    auto* membersBox = GameObject::Create("MemberCount", root);
    place(*membersBox, 0, split, 0, column);
    MakeLabel("Caption", membersBox, "اعضا", FontSize::caption, detailColor);
    auto* countHolder = GameObject::Create("Value", membersBox);
    Stretch(*countHolder);
    countHolder->rectTransform().sizeDelta.x = -captionWidth;
    countHolder->rectTransform().anchoredPosition.x = -captionWidth / 2;
    auto* count = MakeLabel("Text", countHolder, "", FontSize::caption, detailColor);
    // The header also tells how many members are online, in a line of its own under the name.
    Platform::UI::Text* online = nullptr;
    if (header) {
        auto* onlineBox = GameObject::Create("Online", root);
        place(*onlineBox, 0.25f, 0.5f, 0, 1);
        onlineBox->rectTransform().anchoredPosition.y = 0;
        auto& o = onlineBox->rectTransform();
        o.anchorMin = {0, 0.5f};
        o.anchorMax = {0.5f, 1};
        o.sizeDelta = {0, 0};
        o.anchoredPosition = {0, 0};
        auto* onlineHolder = GameObject::Create("Value", onlineBox);
        Stretch(*onlineHolder);
        onlineHolder->rectTransform().sizeDelta.x = -2 * Size::icon;
        onlineHolder->rectTransform().anchoredPosition.x = Size::icon + Spacing::small;
        online = MakeLabel("Text", onlineHolder, "", FontSize::caption, Palette::accent,
                           Platform::UI::TextAlignment::Left);
        // The caption goes with the number: both hide when the count is not shown.
        auto* caption = MakeLabel("Caption", online->gameObject(), "آنلاین", FontSize::caption, detailColor,
                                  Platform::UI::TextAlignment::Left);
        // As a child of the number, the caption is moved left by as much as the holder was moved
        // right, which puts it beside the number instead of over it.
        caption->gameObject()->rectTransform().anchoredPosition.x = -(Size::icon + Spacing::small);
        online->gameObject()->SetActive(false);  // until a count is given
    }

    auto* view = root->AddComponent<GroupInfoView>();
    view->badgeView = badge;
    view->displayNameContainer = nameBox;
    view->displayNameText = name;
    view->totalScoreContainer = scoreBox;
    view->totalScoreText = score;
    view->memberCountContainer = membersBox;
    view->memberCountText = count;
    // Null in a cell, where onlineMemberCount then returns at its first check.
    view->onlineMemberCountText = online;
    // "count/50": a run of digits and a slash reads the same in either direction.
    view->memberCountState = MemberCountState::MemberAndMaxMemberCount;
    return view;
}

}  // namespace Palquin::Presentation::GroupViews
