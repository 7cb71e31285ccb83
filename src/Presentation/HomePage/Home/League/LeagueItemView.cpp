#include "Presentation/HomePage/Home/League/LeagueItemView.h"

#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/League/RankRow.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::League {

using Platform::Engine::GameObject;

void LeagueItemView::Inject(const Parts& container) {
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

void LeagueItemView::Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
                         const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
                         std::int32_t, bool, std::int32_t leagueScore) {
    SetRank(rank);
    SetLeagueScore(leagueScore);
    if (userInfoView) userInfoView->Set(userId, displayName, avatarPartIds, 0, level, score);
    RegisterOnClick();
}

void LeagueItemView::SetRank(std::int32_t rank) {
    if (index) index->SetText(std::to_string(rank));
    if (rankImage) rankImage->sprite = rank == 1 ? gold : rank == 2 ? silver : rank == 3 ? bronze : empty;
    if (background) background->sprite = rank == 1 ? goldBG : rank == 2 ? silverBG : rank == 3 ? bronzeBG : defaultBG;
    TintRankRow(rankImage, nullptr, false);
}

void LeagueItemView::SetLeagueScore(std::int32_t number) {
    if (win) win->SetText(std::to_string(number));
}

void LeagueItemView::RegisterOnClick() {
    if (!button) return;
    button->onClick.Clear();
    click_.Reset();
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(this);
    });
}

namespace {

GameObject* BuildRow(GameObject* parent, const std::string& name) {
    auto row = RankRow::Build(parent, name, Theme::Size::rowHeight);
    auto* view = row.root->AddComponent<LeagueItemView>();
    view->background = row.background;
    view->button = row.button;
    view->rankImage = row.rankImage;
    view->index = row.index;
    view->userInfoView = row.userInfoView;
    view->win = row.number;
    view->gold = RankSprites::Medal(1);
    view->silver = RankSprites::Medal(2);
    view->bronze = RankSprites::Medal(3);
    view->empty = RankSprites::Medal(0);
    view->goldBG = RankSprites::Background(1);
    view->silverBG = RankSprites::Background(2);
    view->bronzeBG = RankSprites::Background(3);
    view->defaultBG = RankSprites::Background(0);
    return row.root;
}

}  // namespace

Platform::UI::Template LeagueItemView::MakeTemplate() {
    return Platform::UI::Template("LeagueItemView", [](GameObject* parent) {
        auto* root = BuildRow(parent, "LeagueItemView");
        root->SetActive(true);
        return root;
    });
}

LeagueItemView* LeagueItemView::Build(GameObject* parent, const std::string& name) {
    auto* root = BuildRow(parent, name);
    root->SetActive(true);
    return root->GetComponent<LeagueItemView>();
}

}  // namespace Palquin::Presentation::HomePage::Home::League
