#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingItemView.h"

#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/League/RankRow.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

using Platform::Engine::GameObject;

void RecordGameRankingItemView::Awake() {
    if (!button) return;
    button->onClick.Clear();
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(this);
    });
}

void RecordGameRankingItemView::Inject(const Parts& container) {
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

void RecordGameRankingItemView::Set(std::int32_t rank, std::int64_t userId,
                                    const std::optional<std::string>& displayName,
                                    const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                    std::int32_t score, bool isMyUser) {
    if (background) background->color = isMyUser ? SelfColor : Platform::Engine::Color{1, 1, 1, 1};
    if (Index) Index->SetText(std::to_string(rank));
    if (RankImage) {
        RankImage->sprite = rank == 1 ? Gold : rank == 2 ? Silver : rank == 3 ? Bronze : Empty;
        League::TintRankRow(RankImage, nullptr, false);
    }
    if (userInfoView) userInfoView->Set(userId, displayName, avatarPartIds, 0, level, score);
}

Platform::UI::Template RecordGameRankingItemView::MakeTemplate() {
    return Platform::UI::Template("RecordGameRankingItemView", [](GameObject* parent) {
        auto row = League::RankRow::Build(parent, "RecordGameRankingItemView", 160);
        row.number->gameObject()->SetActive(false);  // the record shows as the player's score
        auto* view = row.root->AddComponent<RecordGameRankingItemView>();
        view->background = row.background;
        view->button = row.button;
        view->Index = row.index;
        view->RankImage = row.rankImage;
        view->userInfoView = row.userInfoView;
        view->Gold = League::RankSprites::Medal(1);
        view->Silver = League::RankSprites::Medal(2);
        view->Bronze = League::RankSprites::Medal(3);
        view->Empty = League::RankSprites::Medal(0);
        view->SelfColor = Theme::Palette::ownRow;
        row.root->SetActive(true);
        return row.root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
