#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"

#include <fmt/format.h>

#include "Core/Page/PageStack.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Groups/Games/GroupGameTotalStatus.h"
#include "Presentation/HomePage/Home/Cloud/CloudUI.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGroupGameService.h"
#include "Services/IMultiChoiceHelper.h"
#include "Services/ITutorialService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Presentation::HomePage::Groups::Games::Status {

using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Domain::Enums::Category;
using Domain::Games::Questions::Question;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;
using Services::Models::GroupGames::GroupGameAnswer;
using Services::Models::GroupGames::GroupGetStepServiceOutput;
using Services::Models::GroupGames::TurnDetailsServiceOutput;

namespace {

constexpr std::int32_t kLastStep = 4;  // a turn is steps 0 to 4
constexpr const char* kNotAvailable = "این نوبت در دسترس نیست";

}  // namespace

// The question's sounds over the app's audio player.
class BoardAudio final : public Audio::IMiniGameAudio {
public:
    explicit BoardAudio(const Domain::Settings::GeneralSettings* settings) : settings_(settings) {}
    void Play(const std::string& name) override {
        if (auto* player = Audio::AudioPlayer::instance()) player->Play(name);
    }
    Platform::Audio::AudioClipPtr Clip(const std::string& name) const override {
        const auto* sound = sounds_.Get(name);
        return sound ? sound->clip : nullptr;
    }
    std::int32_t soundEffectVolume() const override { return settings_ ? settings_->soundEffectVolume() : 1; }

private:
    Audio::AudioDatabase sounds_ = Audio::AudioDatabase::AppSounds();
    const Domain::Settings::GeneralSettings* settings_;
};

// ---- a member's side

void GroupGameUserInfoView::Set(std::int64_t userId, const std::optional<std::string>& displayName,
                                const std::optional<std::string>& avatarPartIds, std::int32_t halfStars,
                                std::int32_t fullStars, std::int32_t starCount, std::function<void()> onStarsClick) {
    if (auto* b = starsButton.Get()) {
        b->onClick.RemoveAllListeners();
        click_ = b->onClick.AddListener([onStarsClick = std::move(onStarsClick)] {
            if (onStarsClick) onStarsClick();
        });
    }
    if (auto* info = userInfoView.Get()) {
        info->displayNameView.Set(userId, displayName);
        info->avatar(avatarPartIds);
    }
    for (std::size_t i = 0; i < stars.size(); ++i) {
        auto* star = stars[i].Get();
        if (!star) continue;
        const auto at = static_cast<std::int32_t>(i);
        star->gameObject()->SetActive(at < starCount);
        Widgets::Apply(*star, at < halfStars               ? starHalfSprite
                              : at < halfStars + fullStars ? starFullSprite
                                                           : starEmptySprite);
    }
}

void GroupGameUserInfoView::Set(const GroupGameUserInfoViewParams& params, std::function<void()> onStarsClick) {
    Set(params.userId, params.displayName, params.avatarPartIds, params.halfStars, params.fullStars, params.startCount,
        std::move(onStarsClick));
}

// ---- a sub-round

void GroupGameStatusSubroundView::InjectServices(Platform::DI::DiContainer& container) {
    parts_ = Platform::DI::PartInjector<Avatars::UserInfoView>(container);
}

void GroupGameStatusSubroundView::Set(const GroupGameStatusSubroundModel& model,
                                      std::function<void(std::int64_t, std::int64_t)> onStarsClick) {
    const auto side = [&](Weak<GroupGameUserInfoView>& view, const Weak<GameObject>& position,
                          const std::optional<GroupGameUserInfoViewParams>& params) {
        if (!params) {
            if (auto* v = view.Get()) GameObject::Destroy(v->gameObject());
            view = nullptr;
            return;
        }
        if (!view.Get()) {
            auto* made = userInfoTemplate.Instantiate<GroupGameUserInfoView>(position.Get());
            if (!made) return;
            if (auto* info = made->userInfoView.Get()) parts_.Inject(*info);
            view = made;
        }
        const std::int64_t roundId = model.id;
        const std::int64_t userId = params->userId;
        view.Get()->Set(*params, [onStarsClick, roundId, userId] {
            if (onStarsClick) onStarsClick(roundId, userId);
        });
    };
    side(teammate, teammatePosition, model.teammateParams);
    side(competitor, competitorPosition, model.competitorParams);
}

// ---- the play button

Platform::UI::Button* GroupGameStatusItemViewPlayButton::button() {
    if (!button_) button_ = gameObject()->GetComponent<Platform::UI::Button>();
    return button_;
}

void GroupGameStatusItemViewPlayButton::Apply(const GroupGameStatusItemViewPlayButtonStyle& style) {
    if (auto* caption = captionText.Get()) {
        caption->SetText(style.caption);
        caption->color = style.captionOutlineColor;
    }
    if (auto* image = background.Get()) Widgets::Apply(*image, style.backgroundSprite);
    if (auto* price = priceText.Get()) price->gameObject()->SetActive(style.showPrice);
    if (auto* coin = coinImage.Get()) coin->gameObject()->SetActive(style.showPrice);
}

void GroupGameStatusItemViewPlayButton::Set(GroupGameStatusPlayState state, std::int32_t price,
                                            std::function<void()> onClick) {
    if (state == GroupGameStatusPlayState::Disable) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* b = button()) {
        b->onClick.RemoveAllListeners();
        click_ = b->onClick.AddListener([onClick = std::move(onClick)] {
            if (onClick) onClick();
        });
    }
    for (const auto& style : styles)
        if (style.state == state) {
            Apply(style);
            break;
        }
    if (state == GroupGameStatusPlayState::Start)
        if (auto* p = priceText.Get()) p->SetText(std::to_string(price));
    gameObject()->SetActive(true);
}

// ---- a category row

void GroupGameStatusItemView::InjectServices(Platform::DI::DiContainer& container, Services::IAccountService& accountService,
                                             Services::IGroupGameService& groupGameService) {
    parts_ = Platform::DI::PartInjector<GroupGameStatusSubroundView>(container);
    _accountService = &accountService;
    groupGameService_ = &groupGameService;
}

void GroupGameStatusItemView::Set(const GroupGameServiceOutput& game, const GroupGameStatusItemModel& dataModel,
                                  GroupGameStatusViewMode viewMode, std::function<void()> onPlayButtonClick,
                                  std::function<void(std::int64_t, std::int64_t)> onStarsClick) {
    if (auto* text = categoryText.Get()) text->SetText(dataModel.category.title.value_or(""));
    if (auto* play = playButton.Get()) play->Set(dataModel.playState, dataModel.gameEntryCoins, std::move(onPlayButtonClick));
    onStarsClick_ = std::move(onStarsClick);
    if (!list_)
        list_ = std::make_unique<Core::Views::ListViews::ListView<GroupGameStatusSubroundModel, GroupGameStatusSubroundView>>(
            [this](const GroupGameStatusSubroundModel& model, GroupGameStatusSubroundView* view) {
                if (!view) {
                    view = subroundTemplate.Instantiate<GroupGameStatusSubroundView>(subroundContainer.Get());
                    if (!view) return view;
                    parts_.Inject(*view);
                }
                view->Set(model, [this](std::int64_t roundId, std::int64_t userId) {
                    if (onStarsClick_) onStarsClick_(roundId, userId);
                });
                return view;
            },
            [](const GroupGameStatusSubroundModel&, GroupGameStatusSubroundView* view) {
                if (view) GameObject::Destroy(view->gameObject());
            },
            [](const GroupGameStatusSubroundModel&) {});
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    for (const auto& model : SubRounds(game, dataModel.rounds, me, viewMode)) {
        const auto& items = list_->items();
        const auto same = std::find_if(items.begin(), items.end(), [&](const auto& s) { return s.id == model.id; });
        if (same != items.end()) {
            const int at = static_cast<int>(same - items.begin());
            list_->Set(at, model);
            list_->InvalidateItemViewAt(at);
        } else {
            list_->AddItem(model);
        }
    }
    // The row grows with its sub-rounds.
    if (auto* element = gameObject()->GetComponent<Platform::UI::LayoutElement>()) {
        const float height = 140 + 238 * static_cast<float>(list_->size());
        element->preferredHeightValue = height;
        gameObject()->rectTransform().sizeDelta.y = height;
    }
}

const std::vector<GroupGameStatusSubroundView*> GroupGameStatusItemView::subrounds() const {
    return list_ ? list_->views() : std::vector<GroupGameStatusSubroundView*>{};
}

// ---- the board

GroupGameStatusUI::GroupGameStatusUI() = default;
GroupGameStatusUI::~GroupGameStatusUI() = default;

void GroupGameStatusUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                       Services::IAccountService& accountService,
                                       Services::IGroupGameService& groupGameService,
                                       Applications::IApplicationService& applicationService,
                                       Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    groupGameService_ = &groupGameService;
    _applicationService = &applicationService;
    parts_ = Platform::DI::PartInjector<GroupGameStatusItemView>(container);
    if (questionPage.ui) {
        MiniGames::QuestionPage::InjectReview(questionPage, container);
        MiniGames::QuestionPage::AppServices app;
        container.Inject(app);
        InjectQuestionPage(app);
    }
    if (auto* status = totalStatus.Get()) container.Inject(*status);
}

void GroupGameStatusUI::InjectQuestionPage(const MiniGames::QuestionPage::AppServices& app) {
    if (!app.settingsService) return;
    questionAudio_ = std::make_unique<BoardAudio>(&app.settingsService->generalSettings());
    const auto services = app.With(*_accountService, *questionAudio_, [] {
        if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
    });
    if (!services) return;
    MiniGames::QuestionPage::Inject(questionPage, *services);
    // The board's questions are of its group match, at the step it last asked for.
    if (questionPage.player) {
        MiniGames::QuestionMatch match;
        match.isInGroup = [] { return true; };
        match.gameId = [self = Weak<GroupGameStatusUI>(this)] {
            auto* board = self.Get();
            return board ? board->gameData.id : std::int64_t{0};
        };
        match.stepIndex = [self = Weak<GroupGameStatusUI>(this)] {
            auto* board = self.Get();
            return board ? board->StepIndex : 0;
        };
        match.turnVerdicts = [] { return std::vector<bool>{}; };
        questionPage.player->match = std::move(match);
    }
}

void GroupGameStatusUI::Initialize(GroupGameServiceOutput data, GroupGameStatusViewMode viewMode,
                                   std::int32_t durationHours, std::int32_t entryCoins) {
    gameData = std::move(data);
    viewMode_ = viewMode;
    gameEntryCoins = entryCoins;
    auto* status = totalStatus.Get();
    if (status)
        status->Set(gameData.currentGroup.badgeId, gameData.currentGroup.displayName, gameData.currentGroup.totalPoints,
                    gameData.opponentGroup.badgeId, gameData.opponentGroup.displayName,
                    gameData.opponentGroup.totalPoints);
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    if (viewMode == GroupGameStatusViewMode::History) {
        startDate.reset();
        gameDurationHours = 0;
        if (status) status->DisableTimer();
        if (auto* reward = rewardContainer.Get()) reward->SetActive(true);
        const StarRewards perStar = links_.rewards ? links_.rewards() : StarRewards{};
        if (auto* text = rewardText.Get())
            text->SetText(fmt::format(fmt::runtime(Texts::Strings::GameGroupReward), CalculateReward(gameData, me, perStar)));
    } else {
        startDate = gameData.startDate;
        gameDurationHours = durationHours;
        if (status) status->EnableTimer(gameData.startDate, durationHours);
        if (auto* reward = rewardContainer.Get()) reward->SetActive(false);
    }
    if (list_) list_->Clear();
    list_ = std::make_unique<Core::Views::ListViews::ListView<GroupGameStatusItemModel, GroupGameStatusItemView>>(
        CreateDataModelList(gameData, me, viewMode, gameEntryCoins),
        [this](const GroupGameStatusItemModel& row, GroupGameStatusItemView* view) {
            if (!view) {
                view = rowTemplate.Instantiate<GroupGameStatusItemView>(rowsContainer.Get());
                if (!view) return view;
                parts_.Inject(*view);
            }
            const auto category = row.category;
            view->Set(gameData, row, viewMode_, [self = Weak<GroupGameStatusUI>(this), row] {
                if (auto* board = self.Get()) board->OnPlayButtonClick(row);
            }, [self = Weak<GroupGameStatusUI>(this), category](std::int64_t roundId, std::int64_t userId) {
                if (auto* board = self.Get()) board->OnStarsClick(category, roundId, userId);
            });
            return view;
        },
        [](const GroupGameStatusItemModel&, GroupGameStatusItemView* view) {
            if (view) GameObject::Destroy(view->gameObject());
        },
        [](const GroupGameStatusItemModel&) { Widgets::PlayClick(); });
    list_->Refresh();
    Show();
}

std::vector<GroupGameStatusItemView*> GroupGameStatusUI::rows() const {
    return list_ ? list_->views() : std::vector<GroupGameStatusItemView*>{};
}

const std::vector<GroupGameStatusItemModel>& GroupGameStatusUI::models() const {
    static const std::vector<GroupGameStatusItemModel> none;
    return list_ ? list_->items() : none;
}

void GroupGameStatusUI::GetCurrentGame() {
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<GroupGameServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_](auto callback) { return games->GetCurrentGame(std::move(callback)); },
        [self = Weak<GroupGameStatusUI>(this)](const ServiceResponse<Output>& r) {
            auto* board = self.Get();
            if (!board || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                board->Initialize(*r.output, GroupGameStatusViewMode::CurrentGame, board->gameDurationHours,
                                  board->gameEntryCoins);
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound) {
                board->onError.Raise(ApiResultCode::NotFound);
                return;
            }
            ServiceResponse<> failed = r;
            failed.isSucceeded = false;
            board->_serviceRunner->Prompt(failed, RetryMode::RetryOrCancel)->onRetry = [self] {
                if (auto* b = self.Get()) b->GetCurrentGame();
            };
        });
}

void GroupGameStatusUI::Show() {
    if (auto* back = pseudoBackground.Get()) back->SetActive(false);
    if (auto* content = pseudoContent.Get()) content->SetActive(true);
}

void GroupGameStatusUI::Hide() {
    if (auto* content = pseudoContent.Get()) content->SetActive(false);
    if (auto* back = pseudoBackground.Get()) back->SetActive(true);
    help_.Reset();
}

void GroupGameStatusUI::SubscribeHelp() { help_ = Widgets::SubscribeHelpButton([this] { OnHelpButtonClick(); }); }

void GroupGameStatusUI::OnOpen(bool initial) {
    if (initial) gameObject()->SetActive(true);
    SubscribeHelp();
}

void GroupGameStatusUI::OnClose() {
    gameObject()->SetActive(false);
    help_.Reset();
    Page::OnClose();
}

void GroupGameStatusUI::OnHelpButtonClick() {
    const StarRewards perStar = links_.rewards ? links_.rewards() : StarRewards{};
    Widgets::OpenRules(perStar.winning, perStar.tying, perStar.losing);
}

void GroupGameStatusUI::Update() {
    if (!startDate) return;
    const auto end = *startDate + std::chrono::hours(gameDurationHours);
    startDate.reset();
    if (ServerTime::now() > end) onTimeIsUp.Raise();
}

void GroupGameStatusUI::ShowGetReadyUI(bool isFirst, const Category& category, std::function<void(bool)> onHide) {
    Hide();
    if (getReadyUI) getReadyUI->Show(this, isFirst, category, std::move(onHide));
}

// ---- playing a turn

void GroupGameStatusUI::OnPlayButtonClick(const GroupGameStatusItemModel& row) {
    Widgets::PlayClick();
    switch (row.playState) {
        case GroupGameStatusPlayState::Disable:
            if (_serviceRunner)
                _serviceRunner->Prompt(Texts::Strings::YouPlayedAllYourRoundsAlready, RetryMode::NoRetry, MessageType::Error);
            return;
        case GroupGameStatusPlayState::Resume: {
            const std::int64_t me = _accountService ? _accountService->userId() : 0;
            if (const auto* round = OpenRound(row.rounds, me))
                ResumeGame(false, round->teammateRound->answeredCount, row.category);
            return;
        }
        case GroupGameStatusPlayState::Start:
            StartGame(row.category);
            return;
    }
}

void GroupGameStatusUI::StartGame(const Category& category) {
    if (!_serviceRunner || !groupGameService_) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [games = groupGameService_, category](auto callback) { return games->StartGame(category, std::move(callback)); },
        [self = Weak<GroupGameStatusUI>(this), category](const ServiceResponse<void>& r) {
            auto* board = self.Get();
            if (!board || r.isHandled) return;
            if (r.isSucceeded) {
                if (auto data = board->_accountService ? board->_accountService->data() : nullptr)
                    data->coins(data->coins() - board->gameEntryCoins);
                board->ShowGetReadyUI(true, category, [self, category](bool) {
                    if (auto* b = self.Get())
                        b->ShowQuestionInAnswerMode(category, 0, [self, category](const GroupGameAnswer&) {
                            if (auto* again = self.Get()) again->ResumeGame(false, 1, category);
                        });
                });
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound || r.resultCode == ApiResultCode::PermissionNotAllowed) {
                board->onError.Raise(r.resultCode);
                return;
            }
            if (r.resultCode == ApiResultCode::Full) {
                board->_serviceRunner
                    ->Prompt(Texts::Strings::YouPlayedAllYourRoundsAlready, RetryMode::NoRetry, MessageType::Error)
                    ->onClose = [self] {
                    if (auto* b = self.Get()) b->onError.Raise(ApiResultCode::Full);
                };
                return;
            }
            ServiceRunners::RetryOrRestart(*board->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, board->_applicationService, [self, category] {
                                               if (auto* b = self.Get()) b->StartGame(category);
                                           });
        });
}

void GroupGameStatusUI::GetStep(std::int32_t index, std::function<void(std::shared_ptr<Question>)> onDone) {
    if (!_serviceRunner || !groupGameService_) return;
    StepIndex = index;
    using Output = std::optional<GroupGetStepServiceOutput>;
    const std::int64_t gameId = gameData.id;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_, gameId, index](auto callback) {
            return games->GetStep(gameId, index, std::move(callback));
        },
        [self = Weak<GroupGameStatusUI>(this), onDone = std::move(onDone)](const ServiceResponse<Output>& r) {
            auto* board = self.Get();
            if (!board || r.isHandled) return;
            if (!r.isSucceeded || !r.output) {
                ServiceResponse<> failed = r;
                failed.isSucceeded = false;
                // The turn stops here; closing the prompt brings the board back with the match as it stands.
                board->_serviceRunner->Prompt(failed, RetryMode::NoRetry)->onClose = [self] {
                    if (auto* b = self.Get()) b->EndTurn();
                };
                return;
            }
            auto question = std::make_shared<Question>();
            question->id = r.output->id;
            question->index = r.output->index;
            question->choiceA = r.output->choiceA;
            question->choiceB = r.output->choiceB;
            question->choiceC = r.output->choiceC;
            question->choiceD = r.output->choiceD;
            question->gameId = r.output->gameId;
            question->question = r.output->question;
            question->time = r.output->time;
            if (onDone) onDone(question);
            if (board->cloudUI) board->cloudUI->PlayOpenAnimation();
        });
}

void GroupGameStatusUI::OpenQuestion(std::shared_ptr<Question> question, const Category& category,
                                     std::function<void(std::shared_ptr<MiniGames::Answer>)> onHidden) {
    if (groupGameService_) groupGameService_->SaveAnswerStartDate();
    auto answer = std::make_shared<MiniGames::Answer>();
    if (!questionPage.ui) return;
    questionPage.ui->Open(this, {}, [answer, onHidden = std::move(onHidden)](bool) {
        if (onHidden) onHidden(answer);
    }, std::move(question), answer, category, MiniGames::QuestionViewMode::Answer);
}

void GroupGameStatusUI::ShowQuestionInAnswerMode(const Category& category, std::int32_t index,
                                                 std::function<void(const GroupGameAnswer&)> onDone) {
    GetStep(index, [self = Weak<GroupGameStatusUI>(this), category, index, onDone](std::shared_ptr<Question> question) {
        auto* board = self.Get();
        if (!board) return;
        board->OpenQuestion(std::move(question), category, [self, index, onDone](std::shared_ptr<MiniGames::Answer> answer) {
            auto* b = self.Get();
            if (!b) return;
            if (index >= kLastStep) {
                b->EndTurn();
                return;
            }
            if (onDone) onDone(GroupGameAnswer{answer->answer, answer->rightAnswered});
        });
    });
}

void GroupGameStatusUI::ResumeGame(bool isFirst, std::int32_t index, const Category& category) {
    ShowGetReadyUI(isFirst, category, [self = Weak<GroupGameStatusUI>(this), isFirst, index, category](bool) {
        auto* board = self.Get();
        if (!board) return;
        board->GetStep(index, [self, isFirst, index, category](std::shared_ptr<Question> question) {
            auto* b = self.Get();
            if (!b) return;
            b->OpenQuestion(std::move(question), category, [self, isFirst, index, category](std::shared_ptr<MiniGames::Answer>) {
                auto* again = self.Get();
                if (!again) return;
                if (index >= kLastStep) {
                    again->EndTurn();
                    return;
                }
                again->ShowGetReadyUI(isFirst, category, [self, index, category](bool) {
                    if (auto* next = self.Get())
                        next->ShowQuestionInAnswerMode(category, index + 1, [self, index, category](const GroupGameAnswer&) {
                            if (auto* last = self.Get()) last->ResumeGame(false, index + 2, category);
                        });
                });
            });
        });
    });
}

void GroupGameStatusUI::EndTurn() {
    if (auto* player = Audio::AudioPlayer::instance()) player->PlayAudioBackgroundMusic();
    GetCurrentGame();
    SubscribeHelp();
    if (getReadyUI && getReadyUI->isOpen()) getReadyUI->Close();
}

// ---- another member's turn

void GroupGameStatusUI::OnStarsClick(const Category& category, std::int64_t roundId, std::int64_t userId) {
    Widgets::PlayClick();
    if (!_serviceRunner || !groupGameService_) return;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    switch (CheckStarsPress(gameData, roundId, userId, me, viewMode_)) {
        case StarsPress::NotAvailable:
            _serviceRunner->Prompt(kNotAvailable, RetryMode::NoRetry, MessageType::Error);
            return;
        case StarsPress::Unfinished:
            _serviceRunner->Prompt(Texts::Strings::NotAllowedViewingUnfinishedRound, RetryMode::NoRetry, MessageType::Error);
            return;
        case StarsPress::BothSidesFirst:
            _serviceRunner->Prompt(Texts::Strings::BothSideShouldFinishRound, RetryMode::NoRetry, MessageType::Error);
            return;
        case StarsPress::Open:
            break;
    }
    ServiceRunners::RunScreenCall<TurnDetailsServiceOutput>(
        *_serviceRunner, this, false,
        [games = groupGameService_, roundId, userId, category](auto callback) {
            return games->GetTurnDetails(roundId, userId, category, std::move(callback));
        },
        [self = Weak<GroupGameStatusUI>(this), category](const ServiceResponse<TurnDetailsServiceOutput>& r) {
            auto* board = self.Get();
            if (!board || r.isHandled) return;
            if (!r.isSucceeded) {
                ServiceResponse<> failed = r;
                board->_serviceRunner->Prompt(failed, RetryMode::NoRetry);
                return;
            }
            const auto& questions = r.output.questions;
            const auto& answers = r.output.answers;
            // The question page needs a question for every answer shown.
            if (!questions || questions->empty() || !answers || answers->size() != questions->size() ||
                !board->questionPage.ui) {
                board->_serviceRunner->Prompt(kNotAvailable, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            std::vector<MiniGames::Answer> shown;
            for (const auto& a : *answers) shown.push_back(MiniGames::Answer{a.rightAnswered, a.answer});
            board->gameObject()->SetActive(false);
            board->questionPage.ui->OpenAllInViewMode(board, {}, [self](bool) {
                if (auto* b = self.Get()) b->gameObject()->SetActive(true);
            }, *questions, std::move(shown), category);
        });
}

// ---- the tree

namespace {

using namespace Theme;

GameObject* BuildUserInfo(GameObject* parent) {
    auto* root = GameObject::Create("GroupGameUserInfoView", parent);
    Stretch(*root);
    auto* view = root->AddComponent<GroupGameUserInfoView>();
    auto* user = GameObject::Create("User", root);
    PlaceAt(*user, {0, 40}, {420, 140});
    view->userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
    auto* starsFace = MakePanel("Stars", root, Palette::secondary, Radius::pill);
    PlaceBottom(*starsFace, 60, 0);
    starsFace->rectTransform().sizeDelta.x = -60;
    auto* button = starsFace->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(starsFace->GetComponent<Platform::UI::Image>());
    view->starsButton = button;
    view->starContainer = starsFace;
    view->starEmptySprite = Widgets::MakeLook("StarEmpty", Palette::divider);
    view->starHalfSprite = Widgets::MakeLook("StarHalf", Palette::medalBronze);
    view->starFullSprite = Widgets::MakeLook("StarFull", Palette::medalGold);
    for (int i = 0; i < 5; ++i) {
        // Right to left: the first star on the right.
        auto* star = MakePanel("Star" + std::to_string(i), starsFace, Palette::divider, Radius::small);
        PlaceAt(*star, {128.0f - 64.0f * static_cast<float>(i), 0}, {46, 46});
        auto* image = star->GetComponent<Platform::UI::Image>();
        image->raycastTarget = false;
        view->stars.push_back(image);
    }
    return root;
}

GameObject* BuildSubround(GameObject* content) {
    auto* root = GameObject::Create("GroupGameStatusSubroundView", content);
    root->rectTransform().sizeDelta = {0, 230};
    root->AddComponent<Platform::UI::LayoutElement>()->preferredHeightValue = 230;
    auto* view = root->AddComponent<GroupGameStatusSubroundView>();
    auto* teammate = GameObject::Create("Teammate", root);
    auto& t = teammate->rectTransform();
    t.anchorMin = {0.5f, 0};
    t.anchorMax = {1, 1};
    t.sizeDelta = {-Spacing::small, 0};
    view->teammatePosition = teammate;
    auto* competitor = GameObject::Create("Competitor", root);
    auto& c = competitor->rectTransform();
    c.anchorMin = {0, 0};
    c.anchorMax = {0.5f, 1};
    c.sizeDelta = {-Spacing::small, 0};
    view->competitorPosition = competitor;
    view->userInfoTemplate = Platform::UI::Template("GroupGameUserInfoView", [](GameObject* p) { return BuildUserInfo(p); });
    return root;
}

GameObject* BuildPlayButton(GameObject* parent) {
    auto* holder = MakePanel("PlayButton", parent, Palette::primary, Radius::pill);
    auto& r = holder->rectTransform();
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    r.sizeDelta = {380, 96};
    r.anchoredPosition = {Spacing::small, -Spacing::small};
    auto* button = holder->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(holder->GetComponent<Platform::UI::Image>());
    auto* play = holder->AddComponent<GroupGameStatusItemViewPlayButton>();
    play->background = holder->GetComponent<Platform::UI::Image>();
    auto* caption = MakeLabel("Caption", holder, "", FontSize::body, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    auto& cr = caption->gameObject()->rectTransform();
    cr.sizeDelta = {-140, 0};
    cr.anchoredPosition = {60, 0};
    play->captionText = caption;
    auto* coin = MakePanel("Coin", holder, Palette::accent, Radius::pill);
    PlaceAt(*coin, {-155, 0}, {40, 40});
    coin->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    play->coinImage = coin->GetComponent<Platform::UI::Image>();
    auto* price = MakeLabel("Price", holder, "", FontSize::caption, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    PlaceAt(*price->gameObject(), {-100, 0}, {60, 60});
    play->priceText = price;
    play->styles = {
        {GroupGameStatusPlayState::Start, "شروع نوبت", Palette::onPrimary, Widgets::MakeLook("PlayStart", Palette::primary), true},
        {GroupGameStatusPlayState::Resume, "ادامه نوبت", Palette::onPrimary, Widgets::MakeLook("PlayResume", Palette::success), false},
    };
    return holder;
}

GameObject* BuildRow(GameObject* content) {
    auto* row = Widgets::MakeRowCard("GroupGameStatusItemView", content, 130);
    auto* view = row->AddComponent<GroupGameStatusItemView>();
    auto* title = MakeLabel("Category", row, "", FontSize::title, Palette::text);
    auto& tr = title->gameObject()->rectTransform();
    tr.anchorMin = {0, 1};
    tr.anchorMax = {1, 1};
    tr.pivot = {0.5f, 1};
    tr.sizeDelta = {-2 * Spacing::medium, 110};
    tr.anchoredPosition = {0, -Spacing::tiny};
    view->categoryText = title;
    view->playButton = BuildPlayButton(row)->GetComponent<GroupGameStatusItemViewPlayButton>();
    auto* subrounds = GameObject::Create("Subrounds", row);
    auto& sr = subrounds->rectTransform();
    sr.anchorMin = {0, 0};
    sr.anchorMax = {1, 1};
    sr.sizeDelta = {-2 * Spacing::small, -140};
    sr.anchoredPosition = {0, -70};
    auto* layout = subrounds->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::tiny;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    view->subroundContainer = subrounds;
    view->subroundTemplate = Platform::UI::Template("GroupGameStatusSubroundView", [](GameObject* p) { return BuildSubround(p); });
    return row;
}

}  // namespace

GroupGameStatusUI* GroupGameStatusUI::Build(GameObject* parent, Links links) {
    auto* root = MakePanel("GroupGameStatusUI", parent, Palette::background);
    root->SetActive(false);
    auto* content = GameObject::Create("Content", root);
    Stretch(*content);
    auto* header = GameObject::Create("TotalStatus", content);
    PlaceTop(*header, 300, Spacing::small);
    header->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* status = GroupGameTotalStatus::Build(header, {.points = true, .timer = true, .button = false});
    auto* reward = MakePanel("Reward", content, Palette::ownRow, Radius::pill);
    PlaceTop(*reward, 90, 330);
    reward->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* rewardText = MakeLabel("RewardText", reward, "", FontSize::body, Palette::accentText,
                                 Platform::UI::TextAlignment::Center);
    reward->SetActive(false);
    auto* list = Widgets::MakeRowArea(content, 440, Spacing::medium);
    auto* background = MakePanel("PseudoBackground", root, Palette::background);
    background->SetActive(false);

    // The turn's pages lie in front of the board, the clouds in front of them all.
    auto* getReady = Home::GetReady::GetReadyUI::Build(parent);
    auto question = MiniGames::QuestionPage::Build(parent);
    auto* cloud = Home::Cloud::CloudUI::Build(parent);
    getReady->Link({.cloudUI = cloud});

    auto* board = root->AddComponent<GroupGameStatusUI>();
    board->links_ = std::move(links);
    board->totalStatus = status;
    board->rewardContainer = reward;
    board->rewardText = rewardText;
    board->pseudoContent = content;
    board->pseudoBackground = background;
    board->getReadyUI = getReady;
    board->questionPage = question;
    board->cloudUI = cloud;
    board->rowsContainer = list;
    board->rowTemplate = Platform::UI::Template("GroupGameStatusItemView", [](GameObject* p) { return BuildRow(p); });
    return board;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Status
