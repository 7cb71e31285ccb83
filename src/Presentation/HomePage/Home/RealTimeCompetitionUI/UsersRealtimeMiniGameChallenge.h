#pragma once

// The list of standings rows. Row views are made from the template on demand,
// each injected (it and its avatar) through the part injector made from the
// container in `Inject`, and reused for every later list; extra ones are hidden,
// never destroyed.
//
//   rows->Inject(container);
//   rows->SetData(users);     // row i shows users[i]
//
// Main thread only.

#include <vector>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Template.h"
#include "Services/Models/RealtimeInformativeGame/RealtimeInformativeGameServiceModels.h"

namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class DetailsRealtimeMiniGameChallengeItemView;

class UsersRealtimeMiniGameChallenge : public Platform::Engine::Component {
public:
    using Row = Services::Models::RealtimeInformativeGame::RealtimeMiniGameUserServiceOutput;

    Platform::UI::Template itemView;  // the row template
    Platform::Engine::GameObject* itemViewContainer = nullptr;

    // Without a container the rows are made uninjected (no own-row tint, plain avatars).
    void Inject(Platform::DI::DiContainer& diContainer);
    void SetData(std::vector<Row> users);

    const std::vector<Row>& users() const { return _users; }
    const std::vector<DetailsRealtimeMiniGameChallengeItemView*>& itemViews() const { return _itemViews; }

    // Adds the list to `object`, its rows stacked from the top of `object`.
    static UsersRealtimeMiniGameChallenge* Build(Platform::Engine::GameObject* object);

private:
    std::vector<Row> _users;
    std::vector<DetailsRealtimeMiniGameChallengeItemView*> _itemViews;
    Platform::DI::PartInjector<DetailsRealtimeMiniGameChallengeItemView, Avatars::UserInfoView> _diContainer;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
