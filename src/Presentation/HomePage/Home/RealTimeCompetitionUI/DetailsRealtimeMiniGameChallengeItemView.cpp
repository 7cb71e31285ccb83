/*
 * Fills and builds one row of the standings. MakeTemplate lays out the pieces and stores their
 * pointers on the component; UpdateView then pushes the record kept by SetData through the
 * setters, which store their numbers and write them to the labels. SetData alone changes nothing
 * on screen, so UpdateView has to follow it. BuildCaptions shares the column constants with the
 * rows, which keeps headings and numbers aligned.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeItemView.h"

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Engine::GameObject;

namespace {

// Centres of the row's pieces, from the row's centre; the row reads from the right.
constexpr float rankX = 435;
constexpr float rankSize = 110;
// The card spans 130 - 240 = -110 to 130 + 240 = 370, which leaves 10 units before the medal's
// left edge at 435 - 55 = 380.
constexpr float cardX = 130;
constexpr float cardWidth = 480;
constexpr float columnWidth = 140;
constexpr float pointsX = -170;
constexpr float timeX = -310;
// The cell's left edge is -430 - 140 / 2 = -500, exactly the edge of a row 1000 wide, so a wider
// column or a smaller x would stick out.
constexpr float rightX = -430;

// Makes a cell of full row height centred on x and returns the label inside it, not the cell. The
// label stays empty until a setter writes to it.
Platform::UI::Text* Column(const char* name, GameObject* parent, float x, float fontSize, Platform::UI::Color color) {
    auto* object = GameObject::Create(name, parent);
    Theme::PlaceAt(*object, {x, 0}, {columnWidth, DetailsRealtimeMiniGameChallengeItemView::height});
    return Theme::MakeLabel("Value", object, "", fontSize, color, Platform::UI::TextAlignment::Center);
}

}  // namespace

void DetailsRealtimeMiniGameChallengeItemView::UpdateView() {
    if (userInfoView) userInfoView->Set(_data.userId, _data.displayName, _data.avatar, 0, _data.level, 0);
    // Without an account service no row counts as the player's own, and all of them stay white.
    const bool self = _accountService && _data.userId == _accountService->userId();
    // White is written out for the other players, so a row refilled with someone else's record
    // loses an earlier tint.
    if (Background) Background->color = self ? SelfColor : Platform::UI::Color::white();
    rank(_data.rank);
    points(_data.points);
    totalRemaningTimeInSeconds(_data.totalRemaningTimeInSeconds);
    rightAnsweredCount(_data.rightAnsweredCount);
    // Activation comes last, when the pieces already hold the new values.
    gameObject()->SetActive(true);
}

// The value is stored before the label is checked, so the getter is right even on a row without
// that label; the other number setters do the same.
void DetailsRealtimeMiniGameChallengeItemView::points(std::int32_t value) {
    _points = value;
    if (pointsText) pointsText->SetText(std::to_string(value));
}

// Written as a plain count of seconds: 75 shows as "75", not as minutes and seconds.
void DetailsRealtimeMiniGameChallengeItemView::totalRemaningTimeInSeconds(std::int32_t value) {
    _totalRemaningTimeInSeconds = value;
    if (totalRemaningTimeInSecondsText) totalRemaningTimeInSecondsText->SetText(std::to_string(value));
}

void DetailsRealtimeMiniGameChallengeItemView::rightAnsweredCount(std::int32_t value) {
    _rightAnsweredCount = value;
    if (rightAnsweredCountText) rightAnsweredCountText->SetText(std::to_string(value));
}

void DetailsRealtimeMiniGameChallengeItemView::rank(std::int32_t value) {
    _rank = value;
    if (rankImage) {
        // A pointer chooses among the four sprite fields without copying one. Rank 2 takes
        // secondSprite; 4, and also 0 or a negative value, keep defaultSprite.
        const Platform::UI::SpritePtr* sprite = &defaultSprite;
        if (value == 1) sprite = &firstSprite;
        else if (value == 2) sprite = &secondSprite;
        else if (value == 3) sprite = &thirdSprite;
        MiniGames::MiniGameStyle::ApplySprite(*rankImage, *sprite);
    }
    // The number is written for medal ranks too, on top of the medal image.
    if (rankText) rankText->SetText(std::to_string(value));
}

Platform::UI::Template DetailsRealtimeMiniGameChallengeItemView::MakeTemplate() {
    // The lambda captures nothing, so the template depends on no existing row.
    return Platform::UI::Template("DetailsRealtimeMiniGameChallengeItemView", [](GameObject* parent) {
        using namespace Theme;
        auto* object = MakePanel("Row", parent, Palette::surface, Radius::small);
        auto& rt = object->rectTransform();
        // Anchor and pivot are both the top centre, so a row's offset is measured from its
        // parent's top edge to its own.
        rt.anchorMin = rt.anchorMax = {0.5f, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {width, height};

        auto* medal = MakePanel("Rank", object, Palette::secondary, Radius::pill);
        PlaceAt(*medal, {rankX, 0}, {rankSize, rankSize});
        auto* rankLabel = MakeLabel("Value", medal, "", FontSize::title, Palette::text,
                                    Platform::UI::TextAlignment::Center);
        rankLabel->style.fontStyle = Platform::UI::FontStyleBold;

        auto* card = GameObject::Create("UserInfo", object);
        PlaceAt(*card, {cardX, 0}, {cardWidth, height});
        auto* info = Avatars::UserInfoView::Build(card, Avatars::UserInfoView::Layout::Row);

        auto* points = Column("Points", object, pointsX, FontSize::title, Palette::primary);
        points->style.fontStyle = Platform::UI::FontStyleBold;
        auto* time = Column("TotalRemainingTime", object, timeX, FontSize::body, Palette::text);
        auto* right = Column("RightAnswered", object, rightX, FontSize::body, Palette::success);

        // The account service is not wired here: until InjectServices is called on a row,
        // UpdateView cannot tint it.
        auto* row = object->AddComponent<DetailsRealtimeMiniGameChallengeItemView>();
        row->userInfoView = info;
        row->rankText = rankLabel;
        // This is the Image of the medal panel itself, so rank() changes the picture behind the
        // label.
        row->rankImage = medal->GetComponent<Platform::UI::Image>();
        row->defaultSprite = MiniGames::MiniGameStyle::Sprite("RankDefault", Palette::secondary);
        row->firstSprite = MiniGames::MiniGameStyle::Sprite("RankFirst", {1.0f, 0.78f, 0.2f, 1});
        row->secondSprite = MiniGames::MiniGameStyle::Sprite("RankSecond", {0.78f, 0.80f, 0.84f, 1});
        row->thirdSprite = MiniGames::MiniGameStyle::Sprite("RankThird", {0.85f, 0.56f, 0.33f, 1});
        row->pointsText = points;
        row->totalRemaningTimeInSecondsText = time;
        row->rightAnsweredCountText = right;
        row->Background = object->GetComponent<Platform::UI::Image>();
        row->SelfColor = Palette::secondary;
        return object;
    });
}

GameObject* DetailsRealtimeMiniGameChallengeItemView::BuildCaptions(GameObject* parent) {
    using namespace Theme;
    auto* object = GameObject::Create("Captions", parent);
    // Callers that place this block pass the same height of 60 and start their rows below it;
    // change them together.
    object->rectTransform().sizeDelta = {width, 60};
    const struct {
        const char* name;
        float x;
        const char* text;
    } captions[] = {{"Points", pointsX, "امتیاز"}, {"TotalRemainingTime", timeX, "زمان"}, {"RightAnswered", rightX, "درست"}};
    for (const auto& c : captions) {
        auto* cell = GameObject::Create(c.name, object);
        PlaceAt(*cell, {c.x, 0}, {columnWidth, 60});
        MakeLabel("Caption", cell, c.text, FontSize::caption, Palette::textMuted, Platform::UI::TextAlignment::Center);
    }
    return object;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
