#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeItemView.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using ItemView = DetailsRealtimeMiniGameChallengeItemView;

void UsersRealtimeMiniGameChallenge::Inject(Platform::DI::DiContainer& diContainer) {
    _diContainer = Platform::DI::PartInjector<ItemView, Avatars::UserInfoView>(diContainer);
}

void UsersRealtimeMiniGameChallenge::SetData(std::vector<Row> users) {
    _users = std::move(users);
    for (auto* view : _itemViews) view->gameObject()->SetActive(false);
    while (_itemViews.size() < _users.size()) {
        auto* view = itemView.Instantiate<ItemView>(itemViewContainer);
        if (!view) return;
        const auto index = _itemViews.size();
        view->gameObject()->SetName("Row" + std::to_string(index));
        view->gameObject()->rectTransform().anchoredPosition = {
            0, -static_cast<float>(index) * (ItemView::height + Theme::Spacing::small)};
        if (_diContainer) {
            _diContainer.Inject(*view);
            if (view->userInfoView) _diContainer.Inject(*view->userInfoView);
        }
        _itemViews.push_back(view);
    }
    for (std::size_t i = 0; i < _users.size(); ++i) {
        _itemViews[i]->SetData(_users[i]);
        _itemViews[i]->UpdateView();
    }
}

UsersRealtimeMiniGameChallenge* UsersRealtimeMiniGameChallenge::Build(Platform::Engine::GameObject* object) {
    auto* list = object->AddComponent<UsersRealtimeMiniGameChallenge>();
    list->itemView = ItemView::MakeTemplate();
    list->itemViewContainer = object;
    return list;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
