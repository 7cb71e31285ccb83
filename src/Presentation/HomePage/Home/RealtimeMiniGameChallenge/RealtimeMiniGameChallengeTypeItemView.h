#pragma once

// One table of the real-time lobby: its title, entry coins, first prize, seats
// and players online, and the button that starts searching there. The lobby
// makes one per table from its template and reuses it for later lists.
//
//   item->Init([this](auto& view) { StartSearching(view); });
//   item->SetData(table); item->UpdateView();      // texts written, view shown
//
// Each time the view is shown its start button ignores touches for
// `interactableDelay` seconds, so a tap meant for the page before it cannot
// start a search. Nothing on the view takes services, so the lobby injects
// nothing into it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Services/Models/RealtimeInformativeGame/RealtimeInformativeGameServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

class RealtimeMiniGameChallengeTypeItemView : public Platform::Engine::Component {
public:
    using Table = Services::Models::RealtimeInformativeGame::GetTablesServiceOutput;

    static constexpr double interactableDelay = 0.12;
    static constexpr const char* activeInteractableName = "ActiveInteractable";

    Platform::UI::Text* inGamePlayerCountText = nullptr;
    Platform::UI::Text* playerCountText = nullptr;
    Platform::UI::Text* prizeText = nullptr;
    Platform::UI::Text* requiredCoinText = nullptr;
    Platform::UI::Button* startSearching = nullptr;
    Platform::UI::Text* titleText = nullptr;

    // Sets what a press of the start button runs (the parameter keeps its historical name); replaces any earlier one.
    void Init(std::function<void(RealtimeMiniGameChallengeTypeItemView&)> onClickDeleteButton);

    void SetData(const Table& data) { _data = data; }
    const Table& data() const { return _data; }
    void UpdateView();

    void title(const std::string& value);
    void requiredCoin(std::int32_t value);
    void prizeCoins(std::int32_t value);
    void playerCount(std::int32_t value);
    void inGamePlayerCount(std::int32_t value);
    void index(std::int32_t value) { _index = value; }
    std::int32_t index() const { return _index; }

    // A view of the template's shape under `parent`, hidden.
    static RealtimeMiniGameChallengeTypeItemView* Build(Platform::Engine::GameObject* parent);

protected:
    void OnEnable() override;

private:
    void ActiveInteractable();

    Table _data;
    std::int32_t _index = 0;
    std::int32_t _inGamePlayerCount = 0;
    std::int32_t _playerCount = 0;
    std::int32_t _prize = 0;
    std::int32_t _requiredCoin = 0;
    std::string _title;
    Platform::Engine::Subscription startClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
