#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeSearchUI.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Random.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;

void RealtimeMiniGameChallengeSearchUI::InjectServices(Platform::DI::DiContainer&,
                                                       Applications::IApplicationService& applicationService,
                                                       ServiceRunners::ServiceRunner& serviceRunner,
                                                       Services::IRealtimeInformativeGameService& service) {
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _realtimeInformativeGameService = &service;
}

void RealtimeMiniGameChallengeSearchUI::Start() {
    if (!stopSearchingButton) return;
    stopSearchingButton->onClick.RemoveAllListeners();
    stopClick_ = stopSearchingButton->onClick.AddListener([this] { ForceClose(); });
}

void RealtimeMiniGameChallengeSearchUI::inSearchPlayerCount(std::int32_t value) {
    _inSearchPlayerCount = value;
    if (inSearchPlayerCountText)
        inSearchPlayerCountText->SetText(fmt::format("تعداد افراد در حال جستجو: <color=green> {0} </color>", value));
}

void RealtimeMiniGameChallengeSearchUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (!_canvas) _canvas = gameObject()->GetComponent<Platform::UI::Canvas>();
    if (_canvas) _canvas->SetEnabled(true);
    PlayAudio();
}

void RealtimeMiniGameChallengeSearchUI::PlayAudio() {
    Play(fmt::format("{0}{1}", startSearchSound, Platform::Engine::Random::Range(1, 3)));
}

void RealtimeMiniGameChallengeSearchUI::CloseQuery() {
    StopSearching();
    Page::CloseQuery();
}

void RealtimeMiniGameChallengeSearchUI::OnClose() {
    if (_canvas) _canvas->SetEnabled(false);
    Page::OnClose();
}

void RealtimeMiniGameChallengeSearchUI::StopSearching() {
    Stop();
    Play("AudioClick");
}

void RealtimeMiniGameChallengeSearchUI::Stop() {
    if (!_serviceRunner || !_realtimeInformativeGameService) return;
    RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _realtimeInformativeGameService->StopSearching(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<>& r) {
            if (r.isHandled || r.isSucceeded) return;
            auto prompt = _serviceRunner->Prompt(r, RetryMode::RetryOrQuit);
            prompt->onRetry = [this] { Stop(); };
            prompt->onQuit = [this] {
                if (_applicationService) _applicationService->Quit();
            };
        });
}

RealtimeMiniGameChallengeSearchUI* RealtimeMiniGameChallengeSearchUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("RealtimeMiniGameChallengeSearchUI", parent, Palette::background);
    auto* canvas = AddPageCanvas(*root);

    auto* card = MakeCard("Card", root);
    PlaceAt(*card, {0, 120}, {Size::dialogWidth, 520});
    auto* title = MakeLabel("Title", card, "در حال جستجوی حریف...", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceAt(*title->gameObject(), {0, 150}, {Size::dialogWidth - 2 * Spacing::page, 80});
    auto* count = MakeLabel("InSearchPlayerCount", card, "", FontSize::body, Palette::text,
                            Platform::UI::TextAlignment::Center);
    count->SetRichText(true);
    PlaceAt(*count->gameObject(), {0, 30}, {Size::dialogWidth - 2 * Spacing::page, 70});
    auto* stop = MakeButton("StopSearching", card, "لغو جستجو", Styles::dangerButton);
    PlaceAt(*stop->gameObject(), {0, -150}, {Size::buttonWidth, Size::buttonHeight});

    auto* page = root->AddComponent<RealtimeMiniGameChallengeSearchUI>();
    page->inSearchPlayerCountText = count;
    page->stopSearchingButton = stop;
    page->_canvas = canvas;
    canvas->SetEnabled(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
