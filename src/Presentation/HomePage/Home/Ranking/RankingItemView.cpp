/*
 * Fills one row of a ranking list and builds the object trees those rows are made from, for
 * players and for groups. MakeTemplate builds a row and hands its widgets and sprites to the view;
 * after that Inject prepares the nested widget once, and Set can run again and again as the row is
 * reused for other data. A press on a player row travels from the button's listener to the cell's
 * `onClick`, with the cell itself as the argument. Group rows register no listener.
 */
#include "Presentation/HomePage/Home/Ranking/RankingItemView.h"

#include <fmt/format.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Home/League/RankRow.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Ranking {

using League::RankSprites;
using Platform::Engine::GameObject;

// ---- players

void RankingItemView::Inject(const Parts& container) {
    // The list calls this each time it fills a cell, so the flag keeps a recycled cell from being
    // injected again. It is set before the widget is looked at, so the first call counts even when
    // there is no widget.
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

// A recycled cell still shows its former row, so each part has to be written on every call,
// including the parts that this row hides. Widgets that are not wired are skipped.
void RankingItemView::Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
                          const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
                          bool isMyUser, std::int32_t ConfirmedQuestion, UserRankViewMode userRankViewMode) {
    if (index) index->SetText(std::to_string(rank));
    // Ranks 1, 2 and 3 take a medal. Any other value, such as 4 or 0, takes `empty`, which also
    // wipes the medal a recycled cell had before.
    if (rankImage) rankImage->sprite = rank == 1 ? gold : rank == 2 ? silver : rank == 3 ? bronze : empty;
    if (background) {
        // The same split by rank, from one of two sets: rank 2 gives `userSilverBG` on the
        // player's own row and `defaultSilverBG` on another's, while rank 12 gives `userDefaultBG`
        // or `defaultBG`.
        if (isMyUser)
            background->sprite = rank == 1   ? userGoldBG
                                 : rank == 2 ? userSilverBG
                                 : rank == 3 ? userBronzeBG
                                             : userDefaultBG;
        else
            background->sprite = rank == 1   ? defaultGoldBG
                                 : rank == 2 ? defaultSilverBG
                                 : rank == 3 ? defaultBronzeBG
                                             : defaultBG;
    }
    League::TintRankRow(rankImage, background, isMyUser);
    if (userInfoView) userInfoView->Set(userId, displayName, avatarPartIds, 0, level, score);
    if (confirmedQuestionText) {
        // Switched both ways, because a cell last used in a list by questions would otherwise keep
        // its count visible in a list by score or level.
        confirmedQuestionText->gameObject()->SetActive(userRankViewMode == UserRankViewMode::Question);
        // The pattern is a text from the string table and not a literal at the call, so
        // `fmt::runtime` is needed to have it parsed when it runs. Its placeholder takes the
        // count.
        confirmedQuestionText->SetText(fmt::format(fmt::runtime(Texts::Strings::QuestionCount), ConfirmedQuestion));
    }
    RegisterOnClick();
}

void RankingItemView::RegisterOnClick() {
    if (!button) return;
    // Set comes through here for each row the cell shows. Without dropping the earlier listener
    // first, a cell filled three times would raise three clicks for one press.
    button->onClick.Clear();
    click_.Reset();
    // `onClick` is read at the moment of the press, so it may be assigned before or after this
    // call, and an unset one makes the press do nothing.
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(this);
    });
}

Platform::UI::Template RankingItemView::MakeTemplate() {
    return Platform::UI::Template("RankingItemView", [](GameObject* parent) {
        auto row = League::RankRow::Build(parent, "RankingItemView", Theme::Size::rowHeight);
        auto* view = row.root->AddComponent<RankingItemView>();
        view->background = row.background;
        view->button = row.button;
        view->rankImage = row.rankImage;
        view->index = row.index;
        view->userInfoView = row.userInfoView;
        view->confirmedQuestionText = row.number;  // the figure at the left
        row.number->style.fontSize = Theme::FontSize::body;
        // The sprites are picked by rank, with 0 standing for every place below the third, which
        // matches the last branch of the choices in Set.
        view->gold = RankSprites::Medal(1);
        view->silver = RankSprites::Medal(2);
        view->bronze = RankSprites::Medal(3);
        view->empty = RankSprites::Medal(0);
        view->defaultGoldBG = RankSprites::Background(1);
        view->defaultSilverBG = RankSprites::Background(2);
        view->defaultBronzeBG = RankSprites::Background(3);
        view->defaultBG = RankSprites::Background(0);
        view->userGoldBG = Platform::UI::Sprite::Create("OwnRowGold");
        view->userSilverBG = Platform::UI::Sprite::Create("OwnRowSilver");
        view->userBronzeBG = Platform::UI::Sprite::Create("OwnRowBronze");
        view->userDefaultBG = Platform::UI::Sprite::Create("OwnRowDefault");
        row.root->SetActive(true);
        return row.root;
    });
}

// ---- groups

void GroupRankingItemView::wins(std::int32_t value) {
    // The number is kept even when there is no label, so the getter stays right for a row without
    // one.
    _wins = value;
    if (winsText) winsText->SetText(std::to_string(value));
}

void GroupRankingItemView::Inject(const Parts& container) {
    if (_injected) return;
    _injected = true;
    if (groupItemView) container.Inject(*groupItemView);
}

// The group widget, the rank and the wins are all rewritten from the model, so nothing of a
// recycled cell's former group stays behind.
void GroupRankingItemView::Set(const GroupModel& model) {
    if (groupItemView) groupItemView->Set(model.Title, model.Badge, model.TotalScore, model.MemberCount, -1);
    if (Index) Index->SetText(std::to_string(model.Rank));
    wins(model.Wins);
    if (ImageRanking)
        ImageRanking->sprite = model.Rank == 1 ? Gold : model.Rank == 2 ? Silver : model.Rank == 3 ? Bronze : Empty;
    League::TintRankRow(ImageRanking, background, model.IsMyGroup);
}

Platform::UI::Template GroupRankingItemView::MakeTemplate() {
    return Platform::UI::Template("GroupRankingItemView", [](GameObject* parent) {
        using namespace Theme;
        using Platform::UI::TextAlignment;
        constexpr float height = Size::rowHeight;
        // Created inactive and switched on at the end, so the row does not become active before
        // its widgets and sprites are wired.
        auto* root = GameObject::Create("GroupRankingItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        auto* view = root->AddComponent<GroupRankingItemView>();
        view->background = card->GetComponent<Platform::UI::Image>();

        const float half = Size::designWidth / 2;
        auto* medal = MakePanel("Rank", card, Palette::secondary, Radius::pill);
        PlaceAt(*medal, {half - Size::icon, 0}, {Size::icon, Size::icon});
        view->ImageRanking = medal->GetComponent<Platform::UI::Image>();
        view->Index = MakeLabel("Index", medal, "", FontSize::body, Palette::text, TextAlignment::Center);

        auto* group = GameObject::Create("Group", card);
        // The width left after three icon widths and three medium gaps. Half of it is subtracted
        // again in the x below, so a change here shifts the group's position too.
        const float groupWidth = Size::designWidth - 3 * Size::icon - 3 * Spacing::medium;
        PlaceAt(*group, {half - Size::icon - Spacing::medium - groupWidth / 2, 0}, {groupWidth, height - Spacing::medium});
        view->groupItemView = GroupViews::GroupInfoView::Build(group, GroupViews::GroupInfoView::Layout::Cell);

        auto* wins = GameObject::Create("Wins", card);
        PlaceAt(*wins, {-(half - Size::icon + Spacing::small), 0}, {Size::icon + 2 * Spacing::medium, height - Spacing::small});
        auto* caption = MakeLabel("Caption", wins, "برد", FontSize::caption, Palette::textMuted, TextAlignment::Center);
        PlaceTop(*caption->gameObject(), FontSize::title, 0);
        view->winsText = MakeLabel("Value", wins, "", FontSize::title, Palette::primary, TextAlignment::Center);
        PlaceBottom(*view->winsText->gameObject(), FontSize::headline, 0);
        view->Gold = RankSprites::Medal(1);
        view->Silver = RankSprites::Medal(2);
        view->Bronze = RankSprites::Medal(3);
        view->Empty = RankSprites::Medal(0);
        root->SetActive(true);
        return root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
