#pragma once

// The settings page where a player proposes quiz questions and follows their
// review. Its menu leads two ways: the creator (pick one of the categories the
// server takes questions for, type the question with the right answer first and
// three wrong ones, complete it in the submission dialog, send it) and the viewer
// (the questions sent so far by category with their review state, one opened in
// full with the reason of a rejection).
//
//   quiz->Open(settingsMenu);       // shows itself on its menu, or where it was left
//
// The creator fills its category choices a single time, when first entered,
// using whatever game data is cached then; the viewer asks the server for the
// player's sent questions each time it is entered.
// The back key walks back one level, from the menu it closes the page. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Domain/Enums/AccountEnums.h"
#include "Domain/Enums/Category.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Sprite.h"
#include "Presentation/HomePage/Settings/SettingsPages.h"
#include "Services/Models/Contents/ContentServiceModels.h"

namespace Palquin::Platform::UI {
class Image;
class InputField;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IContentService;
class IStartupService;
}  // namespace Palquin::Services

namespace Palquin::Presentation::HomePage::Settings {

class CategoryItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* titleText = nullptr;

    void Set(const std::string& title);
    // Replaces every handler of the button with `action`.
    void RegisterOnClick(std::function<void()> action) override;

private:
    Platform::Engine::Subscription click_;
};

// The sprites, colours and titles of the three review states, by VerificationStatus.
struct VerificationLook {
    std::vector<Platform::UI::SpritePtr> backgroundSprites, iconSprites;
    std::vector<std::string> titles;
    Platform::UI::Color PendingColor, AcceptedColor, RejectedColor;

    Platform::UI::Color ColorOf(Domain::Enums::VerificationStatus state) const;
    // The entry of `state`, or of Pending for a state the table does not know.
    static std::size_t IndexOf(Domain::Enums::VerificationStatus state, std::size_t size);
    static VerificationLook Default();
};

class QuizItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::UI::Image* backgroundImage = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* statusIconImage = nullptr;
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* statusText = nullptr;  // the state in words beside its icon
    VerificationLook look;  // statusBackgroundSprites, statusIconSprites and the colours

    void Set(const std::string& title, Domain::Enums::VerificationStatus state);
    void RegisterOnClick(std::function<void()> action) override;

private:
    Platform::Engine::Subscription click_;
};

class CreateQuizSettingsUI : public SettingsDetailPage {
public:
    PALQUIN_PAGE_NAME(CreateQuizSettingsUI)
    enum class PageType { None = 0, Menu = 1, Creator = 2, Viewer = 3 };
    enum class CreatorPageType { None = 0, CategoryList = 1, QuizDefinition = 2 };
    enum class ViewerPageType { None = 0, QuizList = 1, QuizDetail = 2 };
    using Quiz = Services::Models::Contents::InformativeGameServiceOutput;

    static constexpr const char* fillEveryFieldText = "همه فیلدها رو پر کن";
    static constexpr int questionLimit = 300;  // UTF-16 units, the submission's limits
    static constexpr int choiceLimit = 100;

    Platform::Engine::GameObject* menuPanel = nullptr;
    Platform::Engine::GameObject* creatorPanel = nullptr;
    Platform::Engine::GameObject* viewerPanel = nullptr;
    Platform::Engine::GameObject* categoryListViewPanel = nullptr;
    Platform::Engine::GameObject* quizDefinitionPanel = nullptr;
    Platform::Engine::GameObject* quizListViewPanel = nullptr;
    Platform::Engine::GameObject* quizDetailPanel = nullptr;
    Platform::Engine::GameObject* creatorZeroResultFoundObject = nullptr;
    Platform::Engine::GameObject* viewerZeroResultFoundObject = nullptr;
    Platform::UI::Button* createMenuButton = nullptr;
    Platform::UI::Button* viewMenuButton = nullptr;
    Platform::Engine::GameObject* categoryListViewContainer = nullptr;
    Platform::UI::InputField* questionInputField = nullptr;
    Platform::UI::InputField* choice1InputField = nullptr;
    Platform::UI::InputField* choice2InputField = nullptr;
    Platform::UI::InputField* choice3InputField = nullptr;
    Platform::UI::InputField* choice4InputField = nullptr;
    Platform::UI::Button* submitQuestionButton = nullptr;
    Platform::Engine::GameObject* quizListViewContainer = nullptr;
    Platform::UI::Text* questionText = nullptr;
    Platform::UI::Text* verificationStatusText = nullptr;
    Platform::UI::Text* rejectedReasonText = nullptr;
    Platform::UI::Image* verificationStatusBackgroundImage = nullptr;
    Platform::UI::Image* verificationStatusIconImage = nullptr;
    VerificationLook look;
    std::int32_t categoryId = 0;

    void InjectServices(Applications::IApplicationService& applicationService, Services::IContentService& contentService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService);

    PageType activePage() const { return activePage_; }
    void activePage(PageType value);
    CreatorPageType activeCreatorPage() const { return activeCreatorPage_; }
    void activeCreatorPage(CreatorPageType value);
    ViewerPageType activeViewerPageType() const { return activeViewerPageType_; }
    void activeViewerPageType(ViewerPageType value);

    void CreateButton_OnClick();
    void ViewButton_OnClick();
    void SubmitQuestionButton_OnClick();
    std::vector<Domain::Enums::Category> GetAllowedCategories() const;
    void FetchQuizList();
    void OpenQuizDetail(const Quiz& quiz);
    void OpenQuestionReportDialogBox(const std::string& choiceA, const std::string& choiceB, const std::string& choiceC,
                                     const std::string& choiceD, const std::string& question);
    void AddInformativeGame(const Services::Models::Contents::AddInformativeGameServiceInput& input);

    const Core::Views::ListViews::ListView<Domain::Enums::Category, CategoryItemView>* categoryList() const {
        return categoryList_.get();
    }
    const Core::Views::ListViews::ListView<Quiz, QuizItemView>* quizList() const { return quizList_.get(); }

    static CreateQuizSettingsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void CloseQuery() override;

private:
    void BuildCategoryList();
    CategoryItemView* MakeCategoryCell(CategoryItemView* reuse, std::size_t index);
    QuizItemView* MakeQuizCell(QuizItemView* reuse, std::size_t index);

    PageType activePage_ = PageType::None;
    CreatorPageType activeCreatorPage_ = CreatorPageType::None;
    ViewerPageType activeViewerPageType_ = ViewerPageType::None;
    bool categoriesBuilt_ = false;
    std::unique_ptr<Core::Views::ListViews::ListView<Domain::Enums::Category, CategoryItemView>> categoryList_;
    std::unique_ptr<Core::Views::ListViews::ListView<Quiz, QuizItemView>> quizList_;
    std::vector<Platform::Engine::Subscription> clicks_;

    Applications::IApplicationService* _applicationService = nullptr;
    Services::IContentService* contentService_ = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Settings
