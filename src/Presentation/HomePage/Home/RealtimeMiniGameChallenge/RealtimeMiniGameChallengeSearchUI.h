#pragma once

// The matchmaking wait of a real-time table: how many players search at the
// table now, and a stop button. Every close of the page (the stop button, the
// back key, the close made when the match starts) asks the server to stop
// searching; the page closes at once and the request runs on its own, with a
// retry-or-quit prompt when it fails.
//
//   search->inSearchPlayerCount(3);     // the start reply, then each game-hub update
//   search->Open(lobby);                // plays one of the two start sounds
//
// Main thread only; the scene owns the page.

#include <cstdint>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/IRealtimeInformativeGameService.h"

namespace Palquin::Platform::UI {
class Button;
class Canvas;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

class RealtimeMiniGameChallengeSearchUI : public Core::Page::Page,
                                          public WebSocket::IRealtimeMiniGameChallengeSearchUI {
public:
    PALQUIN_PAGE_NAME(RealtimeMiniGameChallengeSearchUI)
    static constexpr const char* startSearchSound = "AudioStartSearch";

    Platform::UI::Text* inSearchPlayerCountText = nullptr;
    Platform::UI::Button* stopSearchingButton = nullptr;
    // The app's sounds; none plays while unset.
    Audio::IMiniGameAudio* audio = nullptr;

    void InjectServices(Platform::DI::DiContainer& diContainer, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner,
                        Services::IRealtimeInformativeGameService& realtimeInformativeGameService);

    void inSearchPlayerCount(std::int32_t value) override;
    std::int32_t inSearchPlayerCount() const { return _inSearchPlayerCount; }

    void OnOpen(bool initial) override;
    void ForceClose() { Close(); }
    void StopSearching();

    // The page under `parent`, closed (its canvas off).
    static RealtimeMiniGameChallengeSearchUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    void Stop();
    void PlayAudio();
    void Play(const std::string& name) {
        if (audio) audio->Play(name);
    }

    Applications::IApplicationService* _applicationService = nullptr;
    Platform::UI::Canvas* _canvas = nullptr;
    std::int32_t _inSearchPlayerCount = 0;
    Services::IRealtimeInformativeGameService* _realtimeInformativeGameService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::Engine::Subscription stopClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
