#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionUI.h"

#include <algorithm>
#include <map>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/Widgets/PageFrame.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Domain::Enums::Grade;
using Output = std::optional<std::vector<Category>>;

void RecordGameSubjectSelectionUI::InjectServices(Applications::IApplicationService& applicationService,
                                                  ServiceRunners::ServiceRunner& serviceRunner,
                                                  Services::IRecordGameService& recordGameService) {
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _recordGameService = &recordGameService;
}

void RecordGameSubjectSelectionUI::Start() { RegisterOnClick(); }

void RecordGameSubjectSelectionUI::RegisterOnClick() {
    if (recordGameGridPager) recordGameGridPager->onClick = [this](const Subject& s) { GetRecordGames(s); };
    if (topUsersButton)
        topUsers_ = topUsersButton->onClick.AddListener([this] {
            auto* ranking = links_.recordGameRankingUI.Get();
            if (!ranking) return;
            Hide();
            ranking->Open(this);
        });
}

void RecordGameSubjectSelectionUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    Show();
    GetCategories();
}

void RecordGameSubjectSelectionUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

void RecordGameSubjectSelectionUI::Hide() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
}

void RecordGameSubjectSelectionUI::Show() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 1;
    canvasGroup->blocksRaycasts = true;
}

void RecordGameSubjectSelectionUI::GetCategories() {
    if (!_serviceRunner || !_recordGameService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _recordGameService->GetCagetories(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                _output = r.output.value_or(std::vector<Category>{});
                std::map<std::int32_t, bool> grades;  // ordered by grade value
                for (const auto& c : _output) grades[static_cast<std::int32_t>(c.grade)] = true;
                std::vector<Subject> subjects;
                for (const auto& [value, _] : grades) {
                    const auto grade = static_cast<Grade>(value);
                    Subject s;
                    s.title = GetSubjectTitle(grade);
                    s.description = GetSubjectDescription(grade);
                    s.icon = GetSubjectIcon(grade);
                    s.color = GetSubjectColor(grade);
                    s.grade = grade;
                    subjects.push_back(std::move(s));
                }
                if (recordGameGridPager) recordGameGridPager->SetData(std::move(subjects));
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { GetCategories(); });
        });
}

void RecordGameSubjectSelectionUI::GetRecordGames(const Subject& data) {
    auto* recordGameUI = links_.recordGameUI.Get();
    if (!recordGameUI) return;
    Hide();
    std::vector<Category> ofSubject;
    std::copy_if(_output.begin(), _output.end(), std::back_inserter(ofSubject),
                 [&](const Category& c) { return c.grade == data.grade; });
    recordGameUI->OpenOn(this, std::move(ofSubject));
}

// The joiners inside words are zero-width non-joiners.
std::string RecordGameSubjectSelectionUI::GetSubjectTitle(Grade grade) {
    switch (grade) {
        case Grade::None: return "عمومی";
        case Grade::A: return "قرآنی";
        case Grade::B: return "ورسیلا فصل اول";
        case Grade::C: return "ورسیلا فصل دوم";
        case Grade::D: return "ورسیلا فصل سوم";
        case Grade::E: return "ورسیلا ستاره‌ها";
        default: return "";
    }
}

std::string RecordGameSubjectSelectionUI::GetSubjectDescription(Grade grade) {
    switch (grade) {
        case Grade::None: return "موضوعات عمومی، سرگرمی، هوش، ریاضی، جغرافیا و ...";
        case Grade::A: return "مفاهیم قرآنی، حفظ موضوعی، حفظ ترتیبی و ...";
        case Grade::B: return "محتوای قسمت‌های فصل اول برنامه ورسیلا";
        case Grade::C: return "محتوای قسمت‌های فصل دوم برنامه ورسیلا";
        case Grade::D: return "محتوای قسمت‌های فصل سوم برنامه ورسیلا";
        case Grade::E: return "محتوای قسمت‌های ورسیلا ستاره‌ها";
        default: return "";
    }
}

Platform::UI::SpritePtr RecordGameSubjectSelectionUI::GetSubjectIcon(Grade grade) const {
    const auto value = static_cast<std::int32_t>(grade);
    if (value < 0 || value > 5 || static_cast<std::size_t>(value) >= _subjectIconList.size()) return nullptr;
    return _subjectIconList[static_cast<std::size_t>(value)];
}

Platform::Engine::Color RecordGameSubjectSelectionUI::GetSubjectColor(Grade grade) const {
    const auto value = static_cast<std::int32_t>(grade);
    if (grade == Grade::F) return {1, 1, 1, 1};
    if (value < 0 || value > 5 || static_cast<std::size_t>(value) >= _subjectColorList.size()) return {0, 0, 0, 1};
    return _subjectColorList[static_cast<std::size_t>(value)];
}

RecordGameSubjectSelectionUI* RecordGameSubjectSelectionUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "RecordGameSubjectSelectionUI", "Title", "بازی رکورد");
    auto* root = frame.root;
    const float top = frame.top;
    auto* topUsers = MakeButton("TopUsersButton", root, "برترین‌ها", Styles::secondaryButton);
    PlaceBottom(*topUsers->gameObject(), Size::buttonHeight, Spacing::medium);
    topUsers->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* gridArea = MakePanel("Subjects", root, Color::clear());
    PlaceBetween(*gridArea, top + 130, Size::buttonHeight + 2 * Spacing::medium);
    auto* gridObject = Platform::Engine::GameObject::Create("SubjectGrid", gridArea);
    Stretch(*gridObject);
    auto* scroller = gridObject->AddComponent<Platform::UI::Scroller>();
    scroller->spacing = Spacing::tiny;
    auto* pager = gridObject->AddComponent<RecordGameGridPager>(RecordGameSubjectSelectionItemView::MakeTemplate(),
                                                                 scroller);
    auto* page = root->AddComponent<RecordGameSubjectSelectionUI>();
    page->recordGameGridPager = pager;
    page->canvasGroup = frame.group;
    page->topUsersButton = topUsers;
    page->_subjectColorList = {Palette::primary, Palette::success, Palette::header,
                               Palette::danger,  Palette::onSecondary, Palette::accent};
    for (int i = 0; i < 6; ++i)
        page->_subjectIconList.push_back(Platform::UI::Sprite::Create("SubjectIcon" + std::to_string(i), {96, 96}));
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
