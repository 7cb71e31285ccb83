#include "Presentation/HomePage/Statistics/Stats/StatsUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Statistics::Stats {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Users::UserStatsServiceOutput;

// ---- one category row

void CategoryInformation::SetStats(const Services::Models::Users::StatsModel& stats) {
    CategoryName(stats.category ? stats.category->title.value_or("") : "");
    Percent(GetPercent(stats.correctAnswers, stats.incorrectAnswers));
}

void CategoryInformation::CategoryName(const std::string& value) {
    categoryName_ = value;
    if (auto* text = CategoryNameText.Get()) text->SetText(value);
}

void CategoryInformation::Percent(int value) {
    percent_ = std::clamp(value, 0, 100);
    if (value <= 0) {
        if (auto* text = PercentText.Get()) text->SetText("-");
        SetWidth(0);
        return;
    }
    if (auto* text = PercentText.Get()) text->SetText(std::to_string(percent_) + "%");
    SetWidth(percent_);
}

void CategoryInformation::SetWidth(int percent) {
    auto* bar = ImagePercent.Get();
    if (!bar) return;
    auto& rt = bar->gameObject()->rectTransform();
    const float parentWidth = Platform::UI::RectGeometry::GetParentRect(rt).width;
    Platform::UI::RectGeometry::SetSizeWithCurrentAnchors(rt, Platform::UI::RectGeometry::Axis::Horizontal,
                                                          parentWidth * static_cast<float>(percent) / 100.0f);
}

int CategoryInformation::GetPercent(int correct, int incorrect) {
    // Summed in 64 bits: two large counts from the server must not overflow.
    const long long total = static_cast<long long>(correct) + incorrect;
    if (total == 0) return -1;
    const float share = static_cast<float>(correct) / static_cast<float>(total) * 100.0f;
    return static_cast<int>(std::nearbyint(share));  // the default rounding: halves to even
}

// ---- the panel

void StatsUI::InjectServices(Services::IUsersService& usersService,
                             Applications::IApplicationService& /*applicationService*/,
                             Services::IAccountService& accountService, Platform::DI::DiContainer& container,
                             ServiceRunners::ServiceRunner& serviceRunner) {
    usersService_ = &usersService;
    _accountService = &accountService;
    _serviceRunner = &serviceRunner;
    if (auto* view = userInfoView.Get()) container.Inject(*view);
    if (auto* group = GroupInfoView.Get()) container.Inject(*group);
}

namespace {

void ShowNumber(Platform::UI::Text* text, long long value) {
    if (!text) return;
    text->gameObject()->SetActive(true);
    text->SetText(std::to_string(value));
}

}  // namespace

void StatsUI::UserId(std::int64_t value) {
    userId_ = value;
    if (auto* text = UserIdText.Get()) text->SetText(std::to_string(value));
}
void StatsUI::Wins(int value) { ShowNumber(WinsText.Get(), wins_ = value); }
void StatsUI::Draws(int value) { ShowNumber(DrawsText.Get(), draws_ = value); }
void StatsUI::Losses(int value) { ShowNumber(LossesText.Get(), losses_ = value); }
void StatsUI::NumberOfAllGames(int value) { ShowNumber(NumberOfAllGamesText.Get(), numberOfAllGames_ = value); }
void StatsUI::GroupGameStarCount(int value) {
    ShowNumber(GroupGameStarCountText.Get(), groupGameStarCount_ = value);
}
void StatsUI::Donate(int value) { ShowNumber(DonateText.Get(), donate_ = value); }

void StatsUI::ShowCurrentUserProfile() {
    gameObject()->SetActive(true);
    auto* data = _accountService ? _accountService->data() : nullptr;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    if (auto* view = userInfoView.Get(); view && data)
        view->Set(me, data->displayName(), data->avatarPartIds(), 0, data->level(), data->score());
    UserId(me);
    if (runedService_) return;
    runedService_ = true;
    ResetValues();
    GetUserStats(me);
}

// Silent; a failure is sent again after a growing wait, then asked about (BackgroundRetry).
void StatsUI::GetUserStats(std::int64_t userId) {
    if (!_serviceRunner || !usersService_) return;
    ServiceRunners::RunScreenCall<std::optional<UserStatsServiceOutput>>(
        *_serviceRunner, this, true,
        [users = usersService_, userId](auto callback) { return users->GetUserStats(userId, std::move(callback)); },
        [self = Weak<StatsUI>(this), userId](const ServiceResponse<std::optional<UserStatsServiceOutput>>& response) {
            auto* ui = self.Get();
            if (!ui || response.isHandled) return;
            if (response.isSucceeded && response.output) {
                ui->retry_.Reset();
                ui->Invoke("ActiveRunedService", reloadSeconds, [self] {
                    if (auto* again = self.Get()) again->ActiveRunedService();
                });
                ui->UpdateUI(*response.output);
                return;
            }
            if (auto wait = ui->retry_.NextDelay()) {
                ui->Invoke("GetUserStats", *wait, [self, userId] {
                    if (auto* again = self.Get()) again->GetUserStats(userId);
                });
                return;
            }
            auto prompt = ui->_serviceRunner->Prompt(ServiceRunners::AsFailure(response), ServiceRunners::RetryMode::RetryOrCancel);
            prompt->onRetry = [self, userId] {
                if (auto* again = self.Get()) {
                    again->retry_.Reset();
                    again->GetUserStats(userId);
                }
            };
            // Cancelled: the next showing of the panel loads again.
            prompt->onCancel = [self] {
                if (auto* again = self.Get()) {
                    again->retry_.Reset();
                    again->ActiveRunedService();
                }
            };
        });
}

void StatsUI::UpdateUI(const UserStatsServiceOutput& output) {
    gameObject()->SetActive(true);
    for (auto& loading : loadingObjects)
        if (auto* o = loading.Get()) o->SetActive(false);
    for (auto& league : leagueContainers)
        if (auto* o = league.Get()) o->SetActive(false);
    if (auto* view = userInfoView.Get())
        view->Set(output.id, output.displayName, output.avatarPartIds, 0, output.level, output.score);
    UserId(output.id);
    Wins(output.wins);
    Draws(output.draws);
    Losses(output.losses);
    NumberOfAllGames(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(output.wins) + output.draws + output.losses, 0, INT32_MAX)));
    GroupGameStarCount(output.groupGameStarCount);
    Donate(output.donate);
    if (auto* group = GroupInfoView.Get()) {
        group->gameObject()->SetActive(output.group.has_value());
        if (output.group) {
            group->Set(output.group->title, output.group->badge, 0, 0, -1);
            // The statistics show the group by its badge and name only.
            group->totalScoreVisibility(false);
            group->memberCountVisibility(false);
        }
    }
    if (auto* none = WithoutGroup.Get()) none->SetActive(!output.group.has_value());
    for (const auto& stats : output.details) {
        auto* row = categoryInformationTemplate.Instantiate<CategoryInformation>(Parent.Get());
        if (!row) continue;
        catgories_.push_back(row);
        row->SetStats(stats);
        if (auto* container = ParentContainer.Get()) container->SetActive(true);
    }
}

void StatsUI::ResetValues() {
    for (auto* row : catgories_)
        if (row) Platform::Engine::Object::Destroy(row->gameObject());
    catgories_.clear();
    for (auto& loading : loadingObjects)
        if (auto* o = loading.Get()) o->SetActive(true);
    if (auto* container = ParentContainer.Get()) container->SetActive(false);
    for (auto* text : {WinsText.Get(), DrawsText.Get(), LossesText.Get(), NumberOfAllGamesText.Get(),
                       GroupGameStarCountText.Get(), DonateText.Get()})
        if (text) text->gameObject()->SetActive(false);
}

// ---- the trees

namespace {

using namespace Theme;

constexpr float panelWidth = Size::dialogWidth - 2 * Spacing::medium;
constexpr float rowHeight = 72;
constexpr float countsHeight = 210;
constexpr float groupTop = 200 + countsHeight + Spacing::medium;
constexpr float groupHeight = 150;

}  // namespace

GameObject* CategoryInformation::BuildTemplate(GameObject* parent) {
    auto* row = GameObject::Create("CategoryInformation", parent);
    row->rectTransform().sizeDelta = {panelWidth, rowHeight};
    auto* element = row->AddComponent<Platform::UI::LayoutElement>();
    element->minHeightValue = element->preferredHeightValue = rowHeight;
    auto* name = MakeLabel("CategoryName", row, "", Styles::bodyText);
    PlaceAt(*name->gameObject(), {panelWidth / 2 - 140, 0}, {260, rowHeight});
    auto* track = MakePanel("Track", row, Palette::divider, Radius::pill);
    PlaceAt(*track, {-40, 0}, {panelWidth - 420, 28});
    auto* bar = MakePanel("Bar", track, Palette::success, Radius::pill);
    auto& rt = bar->rectTransform();
    rt.anchorMin = {1, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {1, 0.5f};  // fills from the right, as the text reads
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
    auto* percent = MakeLabel("Percent", row, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Left);
    PlaceAt(*percent->gameObject(), {-(panelWidth / 2 - 60), 0}, {120, rowHeight});
    auto* info = row->AddComponent<CategoryInformation>();
    info->CategoryNameText = name;
    info->PercentText = percent;
    info->ImagePercent = bar->GetComponent<Platform::UI::Image>();
    return row;
}

StatsUI* StatsUI::Build(GameObject* object) {
    auto* user = GameObject::Create("UserInfo", object);
    PlaceAt(*user, {0, 0}, {panelWidth, 180});
    auto& userRect = user->rectTransform();
    userRect.anchorMin = userRect.anchorMax = {0.5f, 1};
    userRect.pivot = {0.5f, 1};
    auto* info = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Panel);
    auto* userId = MakeLabel("UserId", user, "", Styles::mutedText);
    PlaceAt(*userId->gameObject(), {-(panelWidth / 2 - 120), -60}, {220, 44});

    // Six counts in one row: caption above, number below.
    struct Count {
        const char* name;
        const char* caption;
        Platform::UI::Text* text = nullptr;
    };
    Count counts[] = {{"Wins", "برد"}, {"Draws", "مساوی"}, {"Losses", "باخت"}, {"NumberOfAllGames", "کل بازی‌ها"},
                      {"GroupGameStarCount", "ستاره"}, {"Donate", "اهدا"}};
    auto* numbers = MakeCard("Counts", object, CardStyle{Palette::background, Radius::small, Spacing::small});
    auto& numbersRect = numbers->rectTransform();
    numbersRect.anchorMin = numbersRect.anchorMax = {0.5f, 1};
    numbersRect.pivot = {0.5f, 1};
    numbersRect.anchoredPosition = {0, -200};
    numbersRect.sizeDelta = {panelWidth, countsHeight};
    const float cell = panelWidth / 6;
    for (int i = 0; i < 6; ++i) {
        auto* place = GameObject::Create(std::string(counts[i].name) + "Place", numbers);
        PlaceAt(*place, {panelWidth / 2 - cell / 2 - i * cell, 0}, {cell, countsHeight});
        // Room for a caption of two lines over a number of one.
        auto* caption = MakeLabel("Caption", place, counts[i].caption, FontSize::caption, Palette::textMuted,
                                  Platform::UI::TextAlignment::Center);
        PlaceTop(*caption->gameObject(), 100, 10);
        counts[i].text = MakeLabel(counts[i].name, place, "", FontSize::title, Palette::text,
                                   Platform::UI::TextAlignment::Center);
        PlaceBottom(*counts[i].text->gameObject(), 84, 10);
    }

    auto* groupObject = GameObject::Create("GroupInfoView", object);
    auto placeBand = [&](GameObject* band, float fromTop, float height) {
        auto& rt = band->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 1};
        rt.pivot = {0.5f, 1};
        rt.anchoredPosition = {0, -fromTop};
        rt.sizeDelta = {panelWidth, height};
    };
    // A band tall enough for the cell's name on its upper half.
    placeBand(groupObject, groupTop, groupHeight);
    auto* group = GroupViews::GroupInfoView::Build(groupObject, GroupViews::GroupInfoView::Layout::Cell);
    auto* withoutGroup = MakeLabel("WithoutGroup", object, "عضو گروهی نیست", Styles::mutedText);
    withoutGroup->SetAlignment(Platform::UI::TextAlignment::Center);
    placeBand(withoutGroup->gameObject(), groupTop, 60);

    auto* parentContainer = GameObject::Create("Categories", object);
    placeBand(parentContainer, groupTop + groupHeight + Spacing::medium, 8 * rowHeight);
    auto* parent = GameObject::Create("Parent", parentContainer);
    Stretch(*parent);
    auto* layout = parent->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;
    auto* loading = MakeLabel("Loading", object, "در حال بارگذاری...", Styles::mutedText);
    loading->SetAlignment(Platform::UI::TextAlignment::Center);
    placeBand(loading->gameObject(), groupTop + groupHeight + Spacing::medium, 60);

    auto* stats = object->AddComponent<StatsUI>();
    stats->userInfoView = info;
    stats->UserIdText = userId;
    stats->WinsText = counts[0].text;
    stats->DrawsText = counts[1].text;
    stats->LossesText = counts[2].text;
    stats->NumberOfAllGamesText = counts[3].text;
    stats->GroupGameStarCountText = counts[4].text;
    stats->DonateText = counts[5].text;
    stats->GroupInfoView = group;
    stats->WithoutGroup = withoutGroup->gameObject();
    stats->Parent = parent;
    stats->ParentContainer = parentContainer;
    stats->categoryInformationTemplate = Platform::UI::Template("CategoryInformation", CategoryInformation::BuildTemplate);
    stats->loadingObjects.push_back(loading->gameObject());
    return stats;
}

}  // namespace Palquin::Presentation::HomePage::Statistics::Stats
