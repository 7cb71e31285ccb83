#include "Presentation/HomePage/Home/RecordGame/RecordGameUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameScrollController.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/Widgets/PageFrame.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Output = std::optional<Services::Models::RecordGame::NewGameServiceOutput>;

void RecordGameUI::InjectServices(Applications::IApplicationService& applicationService,
                                  ServiceRunners::ServiceRunner& serviceRunner,
                                  Services::IRecordGameService& recordGameService) {
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _recordGameService = &recordGameService;
}

void RecordGameUI::Start() {
    if (auto* start = links_.readyRecordGameUI.Get())
        startLeft_ = start->onLeftWithoutStarting.Subscribe([this] { Show(); });
    if (!recordGameScrollController) return;
    recordGameScrollController->onClick = [this](const Category& c) { NewRecordGame(c); };
    recordGameScrollController->onClickRanking = [this](const Category& c) { ShowRanking(c); };
}

void RecordGameUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    SetCategories();
}

void RecordGameUI::OpenOn(Core::Page::IPage* parent, std::vector<Category> list) {
    categories = std::move(list);
    Open(parent);
}

void RecordGameUI::SetCategories() {
    if (recordGameScrollController) recordGameScrollController->SetData(categories);
}

void RecordGameUI::NewRecordGame(const Category& data) {
    if (!_serviceRunner || !_recordGameService || creating_) return;
    creating_ = true;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, id = data.id](auto callback) { return _recordGameService->NewRecordGame(id, std::move(callback)); },
        [this, data](const Services::Infrastructure::ServiceResponse<Output>& r) {
            creating_ = false;
            if (r.isHandled) return;
            if (r.isSucceeded) {
                Hide();
                const std::int64_t gameId = r.output ? r.output->gameId : 0;
                if (auto* readyRecordGameUI = links_.readyRecordGameUI.Get()) {
                    readyRecordGameUI->Open(this);
                    readyRecordGameUI->SetData(data, gameId, std::nullopt);
                }
                isPlaying = true;
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, data] { NewRecordGame(data); });
        });
}

void RecordGameUI::ShowRanking(const Category& data) {
    auto* recordGameLeagueUI = links_.recordGameLeagueUI.Get();
    if (!recordGameLeagueUI) return;
    Hide();
    recordGameLeagueUI->SetData(data);
    recordGameLeagueUI->Open(this);
}

void RecordGameUI::Show() {
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    isPlaying = false;
}

void RecordGameUI::Hide() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
}

void RecordGameUI::CloseQuery() {
    if (isPlaying) return;
    Page::CloseQuery();
}

void RecordGameUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

RecordGameUI* RecordGameUI::Build(Platform::Engine::GameObject* parent) {
    const auto frame = Widgets::MakePageFrame(parent, "RecordGameUI", "Title", "یک موضوع انتخاب کن");
    auto* list = RecordGameScrollController::Build(Widgets::MakeListArea(frame));
    auto* page = frame.root->AddComponent<RecordGameUI>();
    page->recordGameScrollController = list;
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
