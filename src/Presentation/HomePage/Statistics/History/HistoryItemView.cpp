/*
 * Draws one row of the match history and builds the object tree that row lives on. `MakeTemplate`
 * creates the labels and stores pointers to them in the view. `Inject` then hands over the
 * services and the placeholder player, and `Set` writes one entry into the labels. A cell is
 * reused for many entries, so `Set` rebinds the press listener and switches objects on and off
 * instead of creating them. `Inject` has to come before `Set`, because an entry without an
 * opponent is drawn from the placeholder stored there.
 */
#include "Presentation/HomePage/Statistics/History/HistoryItemView.h"

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Utils/DateTimeUtils.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Statistics::History {

using Domain::Enums::GameState;
using Domain::Enums::GameType;
using Platform::Engine::Color;
using Platform::Engine::GameObject;
namespace Strings = Texts::Strings;

namespace {

// Green and red dark enough to read on the row's white (the pure colours are not).
constexpr Color kWon = Theme::Palette::successText;
constexpr Color kLost = Theme::Palette::dangerText;

// The three helpers skip a null target, so a cell with some of its parts unassigned can still be
// filled.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
void Write(Platform::UI::Text* t, const std::string& text) {
    if (t) t->SetText(text);
}
void Paint(Platform::UI::Text* t, const Color& c) {
    if (t) t->color = c;
}

}  // namespace

// The list calls this each time it hands out a cell, and the flag lets the work happen on the
// first call alone. The placeholder is copied into the cell at that moment, so a different one
// passed later has no effect on this cell.
void HistoryItemView::Inject(const Parts& container, const Avatars::UnspecifiedCompetitor& unspecifiedCompetitor) {
    if (injected_) return;
    injected_ = true;
    unspecifiedCompetitor_ = unspecifiedCompetitor;
    if (userInfoView) container.Inject(*userInfoView);
}

// The age is worked out against the server clock at the moment of the call. The text is fixed from
// then on and moves forward only when the cell is set again.
std::string HistoryItemView::GetElapsedTime(const Core::Utils::DateTime& sinceWhen) {
    return Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(sinceWhen, Services::Infrastructure::ServerTime::now());
}

void HistoryItemView::Set(const Services::Models::Games::GameHistoryServiceOuput& output) {
    if (button) {
        // A recycled cell still carries the listener of its previous row. Without clearing it, one
        // press would raise `onClick` once for each time the cell had been set.
        button->onClick.Clear();
        click_.Reset();
        click_ = button->onClick.AddListener([this] {
            // `onClick` is looked up at press time, so a handler assigned or replaced after `Set`
            // is the one that runs.
            if (onClick) onClick(this);
        });
    }
    if (userInfoView) {
        // The received score belongs to the match and not to the opponent, so both branches pass
        // it. The placeholder has no level of its own and gets 0.
        if (output.opponent)
            userInfoView->Set(output.opponent->id, output.opponent->displayName, output.opponent->avatar, 0,
                              output.opponent->level, output.receivedScore);
        else
            userInfoView->Set(unspecifiedCompetitor_.id, unspecifiedCompetitor_.displayName,
                              unspecifiedCompetitor_.avatarPartIds, 0, 0, output.receivedScore);
    }
    Write(CoinsText, std::to_string(output.receivedCoins));
    Write(EndDate, GetElapsedTime(output.endDate));
    if (output.type == GameType::RankedMatch || output.type == GameType::FriendlyMatch) {
        // A ranked match shows the coins and the score and hides the friendly mark; a friendly
        // match does the reverse. This runs after `userInfoView->Set`, which is given the score,
        // so the visibility chosen here is the one that stands.
        const bool ranked = output.type == GameType::RankedMatch;
        Show(GoldObject, ranked);
        Show(ScoreObject, ranked);
        Show(FriendlyObject, !ranked);
    }

    switch (output.state) {
        case GameState::Playing:
            Core::Logs::LoggerWrapper("HistoryItemView", false).e("Game Is Playing");
            return;
        case GameState::FirstPlayerTimeIsUp:
        case GameState::SecondPlayerTimeIsUp: {
            Show(UserPoint.Object, false);
            Show(OtherUserPoint.Object, false);
            Show(TimeIsUp.Object, true);
            Write(TimeIsUp.Value, Strings::TimeIsOver);
            // `underLine` is held as a text and not as an object, so it needs its own null check
            // before `gameObject()` is called on it.
            Show(underLine ? underLine->gameObject() : nullptr, false);
            // The player whose time ran out lost: the first player is the starter.
            const bool starterTimedOut = output.state == GameState::FirstPlayerTimeIsUp;
            // The player wins when the side that ran out is not his own. If the first player timed
            // out and this player started, true != true gives false, a loss. If the second player
            // timed out and this player started, false != true gives true, a win.
            const bool won = starterTimedOut != output.isGameStarter;
            Write(Result.Value, won ? Strings::Won : Strings::Lost);
            Paint(TimeIsUp.Color, won ? kWon : kLost);
            Paint(Result.Color, won ? kWon : kLost);
            return;
        }
        case GameState::Finished: {
            Show(UserPoint.Object, true);
            Show(OtherUserPoint.Object, true);
            Show(TimeIsUp.Object, false);
            Show(underLine ? underLine->gameObject() : nullptr, true);
            // A missing opponent counts as 0 points, so 3 points against nobody reads as a win and
            // 0 as a tie.
            const auto theirs = output.opponent ? output.opponent->points : 0;
            Write(UserPoint.Value, std::to_string(output.points));
            Write(OtherUserPoint.Value, std::to_string(theirs));
            // The colour follows the same comparison as the word below it, and the two must stay
            // in step: 5 to 3 is won and green, 3 to 5 lost and red, 4 to 4 tied in `Tie`.
            const Color colour = output.points > theirs ? kWon : output.points < theirs ? kLost : Tie;
            Write(Result.Value, output.points > theirs   ? Strings::Won
                                : output.points < theirs ? Strings::Lost
                                                         : Strings::Tied);
            Paint(Result.Color, colour);
            // Both numbers take the colour of this player's outcome, so after a loss the
            // opponent's higher number is red too.
            Paint(UserPoint.Color, colour);
            Paint(OtherUserPoint.Color, colour);
            return;
        }
    }
}

Platform::UI::Template HistoryItemView::MakeTemplate() {
    return Platform::UI::Template("HistoryItemView", [](GameObject* parent) {
        using namespace Theme;
        using Platform::UI::TextAlignment;
        constexpr float height = 240;
        const float half = Size::designWidth / 2;
        // The root stays inactive until the last step, when the whole tree exists and the view's
        // pointers are filled in.
        auto* root = GameObject::Create("HistoryItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        auto* view = root->AddComponent<HistoryItemView>();
        // The button sits on the card while the view sits on the root, so the card's own image can
        // serve as the button's target graphic.
        view->button = card->AddComponent<Platform::UI::Button>();
        view->button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        view->Tie = Palette::textMuted;

        // The opponent at the right, with the score received under the name.
        auto* user = GameObject::Create("UserInfo", card);
        PlaceAt(*user, {half - Size::buttonWidth / 2, Spacing::large}, {Size::buttonWidth - Spacing::large, Size::rowHeight - Spacing::small});
        view->userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
        auto* score = GameObject::Create("Score", user);
        PlaceAt(*score, {-Size::icon, -Spacing::medium}, {Size::buttonWidth / 2, FontSize::title});
        view->userInfoView->scoreTextContainer = score;
        view->userInfoView->scoreText = MakeLabel("Value", score, "", Styles::mutedText);
        // The same object is known to `userInfoView` as the score container and to the cell as
        // `ScoreObject`. That is how `Set` can hide the score of a friendly match although another
        // view writes it.
        view->ScoreObject = score;

        // The outcome and the points at the left: mine, a line, theirs; or the time-up mark.
        const float left = -(half - Size::buttonWidth / 3);
        auto* result = MakeLabel("Result", card, "", FontSize::title, Palette::text, TextAlignment::Center);
        PlaceAt(*result->gameObject(), {left, Spacing::large + Spacing::medium}, {Size::buttonWidth / 2, FontSize::headline});
        // One label fills all three roles here: it is coloured, shown or hidden, and written. The
        // points and the time-up mark are wired the same way.
        view->Result = {result, result->gameObject(), result};
        auto* points = GameObject::Create("Points", card);
        PlaceAt(*points, {left, -Spacing::medium}, {Size::buttonWidth / 2, FontSize::headline});
        auto* mine = MakeLabel("UserPoint", points, "", FontSize::title, Palette::text, TextAlignment::Center);
        // My points go one icon width to the right of the centre and theirs one to the left, with
        // the dash between, so the pair reads from right to left.
        PlaceAt(*mine->gameObject(), {Size::icon, 0}, {Size::icon, FontSize::headline});
        view->UserPoint = {mine, mine->gameObject(), mine};
        view->underLine = MakeLabel("UnderLine", points, "-", FontSize::title, Palette::textMuted, TextAlignment::Center);
        PlaceAt(*view->underLine->gameObject(), {0, 0}, {Size::icon / 2, FontSize::headline});
        auto* theirs = MakeLabel("OtherUserPoint", points, "", FontSize::title, Palette::text, TextAlignment::Center);
        PlaceAt(*theirs->gameObject(), {-Size::icon, 0}, {Size::icon, FontSize::headline});
        view->OtherUserPoint = {theirs, theirs->gameObject(), theirs};
        auto* timeUp = MakeLabel("TimeIsUp", card, "", FontSize::body, Palette::text, TextAlignment::Center);
        // This takes the same place and size as the points. The two would overlap if shown
        // together, which is why `Set` hides one whenever it shows the other.
        PlaceAt(*timeUp->gameObject(), {left, -Spacing::medium}, {Size::buttonWidth / 2, FontSize::headline});
        view->TimeIsUp = {timeUp, timeUp->gameObject(), timeUp};

        // The bottom line: coins, the friendly mark, how long ago.
        auto* gold = GameObject::Create("Gold", card);
        PlaceAt(*gold, {half - Size::buttonWidth / 2, -(height / 2 - Spacing::large)}, {Size::buttonWidth / 2, FontSize::title});
        auto* coinIcon = Theme::Sprites::MakePicture("CoinIcon", gold, "Coin")->gameObject();
        PlaceAt(*coinIcon, {Size::buttonWidth / 4 - Spacing::medium, 0}, {Spacing::medium, Spacing::medium});
        view->CoinsText = MakeLabel("Coins", gold, "", Styles::mutedText);
        PlaceAt(*view->CoinsText->gameObject(), {-Spacing::medium, 0}, {Size::buttonWidth / 2 - Spacing::large, FontSize::title});
        view->GoldObject = gold;
        auto* friendly = MakeLabel("Friendly", card, "دوستانه", Styles::mutedText);
        // The friendly mark shares its rectangle with the coins, since a match shows one or the
        // other.
        PlaceAt(*friendly->gameObject(), {half - Size::buttonWidth / 2, -(height / 2 - Spacing::large)},
                {Size::buttonWidth / 2, FontSize::title});
        view->FriendlyObject = friendly->gameObject();
        view->EndDate = MakeLabel("EndDate", card, "", Styles::mutedText);
        view->EndDate->SetAlignment(TextAlignment::Center);
        PlaceAt(*view->EndDate->gameObject(), {0, -(height / 2 - Spacing::large)}, {Size::buttonWidth / 2, FontSize::title});
        root->SetActive(true);
        return root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Statistics::History
