/*
 * Runs a settings page where a player writes a quiz question under a chosen category or looks
 * through the questions already sent and their check results. Build lays out the widgets, and
 * Awake attaches the handlers of the menu and submit buttons. Three nested state setters decide
 * which panels show: the outer one picks menu, creator or viewer, and the inner ones pick the step
 * within creator or viewer. Entering a step does its work, such as building the category list,
 * emptying the form or fetching the questions. Sending goes from the form through a report dialog
 * to the content service and, on success, back to the menu.
 */
#include "Presentation/HomePage/Settings/CreateQuizSettingsUI.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Dialogs/AddInformativeGameDialogBox.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IContentService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Settings {

using namespace Theme;
using Domain::Enums::Category;
using Domain::Enums::MultipleChoice;
using Domain::Enums::VerificationStatus;
using Platform::Engine::GameObject;
using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Contents::AddInformativeGameServiceInput;

namespace {

// Does nothing when no audio player exists, so handlers can call it without a check.
void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

// Absent text comes back as an empty string, so callers can join, compare and display the result
// without testing for a value.
std::string Clean(const std::optional<std::string>& text) {
    return Core::Utils::StringUtils::StripSurrogatePairs(text).value_or("");
}

// A missing field reads as empty text, which the submit check then refuses like a field left
// blank.
std::string Cleaned(const Platform::UI::InputField* field) {
    return field ? Clean(field->text()) : std::string();
}

// Text of white space only counts as blank. The text itself is not trimmed, so accepted input
// keeps its outer spaces.
bool Blank(const std::string& text) { return Core::Utils::StringUtils::Trim(text).empty(); }

// Whether any character is of the Arabic block, which Persian is written in.
bool HasArabicLetter(const std::string& text) {
    // Works on decoded code points, not bytes, since each letter of this block takes two bytes in
    // UTF-8. Both ends of the range count, and one match is enough: "abc" gives false, "abc س"
    // gives true because س is U+0633.
    for (char32_t c : Platform::UI::TextLayout::DecodeUtf8(text))
        if (c >= 0x0600 && c <= 0x06FF) return true;
    return false;
}

// Clears every listener on the button, not just the one held in the slot, so a cell that is reused
// for another item runs one action per click. The slot belongs to the cell and keeps the new
// subscription.
void ReplaceClick(Platform::UI::Button* button, Platform::Engine::Subscription& slot, std::function<void()> action) {
    if (!button) return;
    button->onClick.Clear();
    slot = button->onClick.AddListener(std::move(action));
}

// Renames and hides the cell before destroying it, so that even if the object lingers for a while
// it neither shows nor goes by the name of a new cell, such as "Quiz0".
void DestroyCell(GameObject* object) {
    if (!object) return;
    object->SetName("Removed");
    object->SetActive(false);
    Platform::Engine::Object::Destroy(object);
}

}  // namespace

// ---- cells

void CategoryItemView::Set(const std::string& title) {
    if (titleText) titleText->SetText(title);
}

// Safe to call again on a reused cell: the earlier action is replaced, not added to.
void CategoryItemView::RegisterOnClick(std::function<void()> action) { ReplaceClick(button, click_, std::move(action)); }

// Turns a state into an index for the sprite and title lists. A value outside the list falls back
// to 0, the pending entry: with three titles, 2 stays 2, while 3 or -1 gives 0. An empty list also
// gives 0, which is no valid index there, so callers test for emptiness first.
std::size_t VerificationLook::IndexOf(VerificationStatus state, std::size_t size) {
    const auto i = static_cast<std::size_t>(state);
    return static_cast<std::int32_t>(state) >= 0 && i < size ? i : 0;
}

// An unknown state takes the pending colour, matching the fallback to the pending entry in
// IndexOf.
Platform::UI::Color VerificationLook::ColorOf(VerificationStatus state) const {
    switch (state) {
        case VerificationStatus::Accepted: return AcceptedColor;
        case VerificationStatus::Rejected: return RejectedColor;
        default: return PendingColor;
    }
}

// All three lists run pending, accepted, rejected. IndexOf uses the state's numeric value as the
// position, so this order has to stay in step with the enum's values.
VerificationLook VerificationLook::Default() {
    VerificationLook look;
    for (const char* name : {"QuizPendingBackground", "QuizAcceptedBackground", "QuizRejectedBackground"})
        look.backgroundSprites.push_back(Platform::UI::Sprite::Create(name));
    for (const char* name : {"QuizPendingIcon", "QuizAcceptedIcon", "QuizRejectedIcon"})
        look.iconSprites.push_back(Platform::UI::Sprite::Create(name, {Size::icon / 3, Size::icon / 3}));
    look.titles = {"در انتظار بررسی", "پذیرفته شد", "رد شد"};
    look.PendingColor = Palette::accentText;
    look.AcceptedColor = Palette::successText;
    look.RejectedColor = Palette::dangerText;
    return look;
}

// Every part is optional: a missing widget or an empty sprite list is skipped, and an empty title
// list gives an empty status text. The look must be assigned before this is called, as
// MakeQuizCell does.
void QuizItemView::Set(const std::string& title, VerificationStatus state) {
    if (titleText) {
        titleText->SetText(title);
        titleText->color = look.ColorOf(state);
    }
    if (backgroundImage && !look.backgroundSprites.empty())
        backgroundImage->sprite = look.backgroundSprites[VerificationLook::IndexOf(state, look.backgroundSprites.size())];
    if (statusIconImage && !look.iconSprites.empty()) {
        statusIconImage->sprite = look.iconSprites[VerificationLook::IndexOf(state, look.iconSprites.size())];
        statusIconImage->color = look.ColorOf(state);  // the sprites are flat: the colour tells the state
    }
    if (statusText) {
        statusText->SetText(look.titles.empty() ? std::string() : look.titles[VerificationLook::IndexOf(state, look.titles.size())]);
        statusText->color = look.ColorOf(state);
    }
}

void QuizItemView::RegisterOnClick(std::function<void()> action) { ReplaceClick(button, click_, std::move(action)); }

// ---- the page

void CreateQuizSettingsUI::InjectServices(Applications::IApplicationService& applicationService,
                                          Services::IContentService& contentService,
                                          ServiceRunners::ServiceRunner& serviceRunner,
                                          Services::IStartupService& startupService) {
    // Keeps plain pointers and takes no ownership, so the services must outlive the page. The
    // methods that use them test for null first, so the page can also stand without them.
    _applicationService = &applicationService;
    contentService_ = &contentService;
    _serviceRunner = &serviceRunner;
    _startupService = &startupService;
}

// Handlers go only on buttons that are already set, so Build has to fill these fields before the
// page wakes. The subscriptions are kept in clicks_, and each handler changes the page first and
// plays the click sound after.
void CreateQuizSettingsUI::Awake() {
    SettingsDetailPage::Awake();
    if (createMenuButton)
        clicks_.push_back(createMenuButton->onClick.AddListener([this] {
            CreateButton_OnClick();
            Play("AudioClick");
        }));
    if (viewMenuButton)
        clicks_.push_back(viewMenuButton->onClick.AddListener([this] {
            ViewButton_OnClick();
            Play("AudioClick");
        }));
    if (submitQuestionButton)
        clicks_.push_back(submitQuestionButton->onClick.AddListener([this] {
            SubmitQuestionButton_OnClick();
            Play("AudioClick");
        }));
}

// Goes through the setter, so the creator and viewer panels are hidden as well as the menu shown.
void CreateQuizSettingsUI::Start() { activePage(PageType::Menu); }

// Checks the text every frame, so the direction follows the typing. While the field is empty the
// flag keeps its last value.
void CreateQuizSettingsUI::Update() {
    // Latin text stays as typed; a Persian letter anywhere makes the line shaped right to left.
    if (!questionInputField || questionInputField->text().empty()) return;
    if (auto* label = questionInputField->textComponent.Get()) label->forceFix = HasArabicLetter(questionInputField->text());
}

// Setting the current page again does nothing, so entry work runs only on a real change. The new
// value is stored before the inner setters run. Those have early returns of their own: entering
// the viewer fetches only if its inner step was reset when it was left.
void CreateQuizSettingsUI::activePage(PageType value) {
    if (value == activePage_) return;
    activePage_ = value;
    if (menuPanel) menuPanel->SetActive(value == PageType::Menu);
    if (creatorPanel) creatorPanel->SetActive(value == PageType::Creator);
    if (viewerPanel) viewerPanel->SetActive(value == PageType::Viewer);
    if (value == PageType::Viewer) activeViewerPageType(ViewerPageType::QuizList);
    if (value == PageType::Creator) activeCreatorPage(CreatorPageType::CategoryList);
}

// Steps through the creator. The fields are emptied on entering the form from another step;
// staying on it, as after a failed submission, keeps what was typed so that a retry can read it
// again. The category list is built on the first visit and kept for later ones.
void CreateQuizSettingsUI::activeCreatorPage(CreatorPageType value) {
    if (value == activeCreatorPage_) return;
    activeCreatorPage_ = value;
    if (categoryListViewPanel) categoryListViewPanel->SetActive(value == CreatorPageType::CategoryList);
    if (quizDefinitionPanel) quizDefinitionPanel->SetActive(value == CreatorPageType::QuizDefinition);
    if (value == CreatorPageType::CategoryList && !categoriesBuilt_) BuildCategoryList();
    if (value == CreatorPageType::QuizDefinition)
        for (auto* field : {questionInputField, choice1InputField, choice2InputField, choice3InputField, choice4InputField})
            if (field) field->SetText("");
}

// Each change to the list step starts a fetch, also when coming back from a question's detail, so
// the states shown are renewed. Setting None hides both panels and makes the next switch to the
// list count as a change.
void CreateQuizSettingsUI::activeViewerPageType(ViewerPageType value) {
    if (value == activeViewerPageType_) return;
    activeViewerPageType_ = value;
    if (quizListViewPanel) quizListViewPanel->SetActive(value == ViewerPageType::QuizList);
    if (quizDetailPanel) quizDetailPanel->SetActive(value == ViewerPageType::QuizDetail);
    if (value == ViewerPageType::QuizList) FetchQuizList();
}

void CreateQuizSettingsUI::CreateButton_OnClick() { activePage(PageType::Creator); }

void CreateQuizSettingsUI::ViewButton_OnClick() { activePage(PageType::Viewer); }

// Returns the categories in the order of the game data, keeping the first of any equal ones.
// Without the startup service or its game data the result is empty, and BuildCategoryList then
// shows the notice.
std::vector<Category> CreateQuizSettingsUI::GetAllowedCategories() const {
    std::vector<Category> out;
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    if (!data) return out;
    for (const auto& c : data->allowedCategoriesToSubmitQuestions) {
        Category category{c.id, c.title, c.uniqueName};
        // The list view tells items apart by value: a category the server sent twice is offered once.
        if (std::find(out.begin(), out.end(), category) == out.end()) out.push_back(std::move(category));
    }
    return out;
}

// A reused cell is returned as it is; the caller sets its title afterwards. A new row gets a
// minimum height because the column does not stretch its rows, and its card image serves as the
// button's target graphic.
CategoryItemView* CreateQuizSettingsUI::MakeCategoryCell(CategoryItemView* reuse, std::size_t index) {
    if (reuse) return reuse;
    auto* row = MakeCard("Category" + std::to_string(index), categoryListViewContainer, Styles::listRow.card);
    row->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = Size::rowHeight - Spacing::small;
    auto* view = row->AddComponent<CategoryItemView>();
    view->button = row->AddComponent<Platform::UI::Button>();
    view->button->SetTargetGraphic(row->GetComponent<Platform::UI::Image>());
    view->titleText = MakeLabel("Title", row, "", Styles::bodyText);
    Stretch(*view->titleText->gameObject(), Spacing::medium);
    return view;
}

// The flag is raised first and not lowered here, so the list reflects the game data as it stood on
// the first visit to the creator.
void CreateQuizSettingsUI::BuildCategoryList() {
    categoriesBuilt_ = true;
    // The cell builder asks categoryList_ for the item's index, and that pointer is set only once
    // make_unique has returned. Cells must therefore not be made before the assignment, which is
    // why Refresh is a separate step below.
    categoryList_ = std::make_unique<Core::Views::ListViews::ListView<Category, CategoryItemView>>(
        GetAllowedCategories(),
        [this](const Category& category, CategoryItemView* reuse) {
            auto* view = MakeCategoryCell(reuse, static_cast<std::size_t>(categoryList_->GetItemIndex(category)));
            view->Set(Clean(category.title));
            return view;
        },
        [](const Category&, CategoryItemView* view) {
            if (view) DestroyCell(view->gameObject());
        },
        [this](const Category& category) {
            // Remembered here because the form has no category field of its own;
            // OpenQuestionReportDialogBox copies it into the input.
            categoryId = category.id;
            activeCreatorPage(CreatorPageType::QuizDefinition);
            Play("AudioClick");
        });
    if (categoryListViewContainer) categoryList_->Refresh();
    if (creatorZeroResultFoundObject) creatorZeroResultFoundObject->SetActive(categoryList_->size() == 0);
}

// Reads the form anew on each call, so it also serves as the retry action after a failed send.
// Text is cleaned before the blank test, so an answer left with nothing after cleaning is refused.
// One blank field stops the whole submission with a single message.
void CreateQuizSettingsUI::SubmitQuestionButton_OnClick() {
    const auto choiceA = Cleaned(choice1InputField), choiceB = Cleaned(choice2InputField),
               choiceC = Cleaned(choice3InputField), choiceD = Cleaned(choice4InputField),
               question = Cleaned(questionInputField);
    if (Blank(choiceA) || Blank(choiceB) || Blank(choiceC) || Blank(choiceD) || Blank(question)) {
        if (_serviceRunner)
            _serviceRunner->Prompt(fillEveryFieldText, ServiceRunners::RetryMode::NoRetry,
                                   Core::Dialogs::MessageType::Error);
        return;
    }
    OpenQuestionReportDialogBox(choiceA, choiceB, choiceC, choiceD, question);
}

// Nothing is sent from here: the dialog gets the input, and its click handler passes on the
// version the dialog hands back, which is the one submitted.
void CreateQuizSettingsUI::OpenQuestionReportDialogBox(const std::string& choiceA, const std::string& choiceB,
                                                       const std::string& choiceC, const std::string& choiceD,
                                                       const std::string& question) {
    using Dialogs::AddInformativeGameDialogBox;
    auto* box = Core::Dialogs::DialogBoxManager::Get<AddInformativeGameDialogBox>(AddInformativeGameDialogBox::templateName);
    if (!box) return;
    AddInformativeGameServiceInput input;
    input.choiceA = choiceA;
    input.choiceB = choiceB;
    input.choiceC = choiceC;
    input.choiceD = choiceD;
    input.question = question;
    input.answerKey = MultipleChoice::A;  // the first choice typed is the right one
    input.categoryId = categoryId;
    // The time is taken when the dialog opens, not when the question is sent. A retry goes through
    // the form and this method again and so gets a new time.
    input.insertDate = ServerTime::now();
    box->Open(std::move(input));
    // The weak reference lets the dialog outlive the page: once the page is gone, a click does
    // nothing.
    box->onClick = [self = Platform::Engine::Weak<CreateQuizSettingsUI>(this)](AddInformativeGameServiceInput done) {
        if (auto* page = self.Get()) page->AddInformativeGame(done);
    };
    if (auto* canvas = box->GetComponent<Platform::UI::Canvas>()) canvas->sortingOrder -= 1;
}

// Sends the question handed back by the dialog. The menu is shown only on success; on failure the
// form stays open with its text, and the retry goes back through the submit check and the dialog
// instead of repeating this call directly.
void CreateQuizSettingsUI::AddInformativeGame(const AddInformativeGameServiceInput& input) {
    if (!_serviceRunner || !contentService_) return;
    // The input is captured by value because the call may start, or be repeated, after this method
    // has returned and the caller's reference is gone.
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, input](auto callback) { return contentService_->AddInformativeGame(input, std::move(callback)); },
        [this](const ServiceResponse<>& r) {
            // A response marked as handled gets neither a prompt nor a page change here.
            if (r.isHandled) return;
            if (r.isSucceeded) {
                activePage(PageType::Menu);
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this] { SubmitQuestionButton_OnClick(); });
        });
}

// Like MakeCategoryCell, returns a reused cell unchanged. A new one receives its own copy of the
// look, without which Set would have no sprites or titles to pick from.
QuizItemView* CreateQuizSettingsUI::MakeQuizCell(QuizItemView* reuse, std::size_t index) {
    if (reuse) return reuse;
    auto* row = MakeCard("Quiz" + std::to_string(index), quizListViewContainer, Styles::listRow.card);
    row->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = Size::rowHeight - Spacing::small;
    auto* view = row->AddComponent<QuizItemView>();
    view->look = look;
    view->backgroundImage = row->GetComponent<Platform::UI::Image>();
    view->button = row->AddComponent<Platform::UI::Button>();
    view->button->SetTargetGraphic(view->backgroundImage);
    auto* icon = GameObject::Create("StatusIcon", row);
    PlaceAt(*icon, {-(Size::designWidth / 2 - Spacing::page - 80), 0}, {Size::icon / 3, Size::icon / 3});
    view->statusIconImage = icon->AddComponent<Platform::UI::Image>();
    view->statusIconImage->cornerRadius = Size::icon / 6;
    // The icon takes no pointer hits, so a press on it reaches the row's button.
    view->statusIconImage->raycastTarget = false;
    view->statusText = MakeLabel("Status", row, "", Styles::mutedText);
    view->statusText->SetAlignment(Platform::UI::TextAlignment::Left);
    Stretch(*view->statusText->gameObject(), Spacing::medium);
    auto& beside = view->statusText->gameObject()->rectTransform();  // right of the icon
    // With a centred pivot, taking 80 off the width and moving the label 40 to the right leaves
    // its right edge in place and shifts its left edge by 80, clear of the icon.
    beside.sizeDelta.x -= 80;
    beside.anchoredPosition.x += 40;
    view->titleText = MakeLabel("Title", row, "", Styles::bodyText);
    Stretch(*view->titleText->gameObject(), Spacing::medium);
    return view;
}

// Fetches the player's questions and rebuilds the list from the answer. Until a successful answer
// arrives, the old cells stay in the list.
void CreateQuizSettingsUI::FetchQuizList() {
    if (!_serviceRunner || !contentService_) return;
    using Output = std::vector<Quiz>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return contentService_->GetInformativeGames(std::move(callback)); },
        [this](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                // Back on the menu with the viewer reset, so the next visit (or the retry) fetches again.
                activeViewerPageType(ViewerPageType::None);
                activePage(PageType::Menu);
                // The retry does not repeat the call itself. It reopens the viewer, whose inner
                // step is None by now, so the setters run through to FetchQuizList. Cancelling
                // leaves the player on the menu.
                _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrCancel)->onRetry =
                    [self = Platform::Engine::Weak<CreateQuizSettingsUI>(this)] {
                        if (auto* page = self.Get()) page->activePage(PageType::Viewer);
                    };
                return;
            }
            if (viewerZeroResultFoundObject) viewerZeroResultFoundObject->SetActive(r.output.empty());
            // Cleared before it is replaced, because the old and new cells share one container.
            if (quizList_) quizList_->Clear();
            // Ids tell the questions apart; a question the server sent twice is listed once.
            Output received;
            for (const auto& q : r.output)
                if (std::find(received.begin(), received.end(), q) == received.end()) received.push_back(q);
            // While the new list is being constructed, quizList_ still points to the old one, and
            // the cell builder looks up indexes through quizList_. Cells may therefore be made
            // only after the assignment, by the Refresh at the end.
            quizList_ = std::make_unique<Core::Views::ListViews::ListView<Quiz, QuizItemView>>(
                received,
                [this](const Quiz& quiz, QuizItemView* reuse) {
                    auto* view = MakeQuizCell(reuse, static_cast<std::size_t>(quizList_->GetItemIndex(quiz)));
                    // The row is titled with the category, not the question. A question without a
                    // category, or a category without a title, gets an empty title.
                    view->Set(Clean(quiz.category ? quiz.category->title : std::nullopt), quiz.state);
                    return view;
                },
                [](const Quiz&, QuizItemView* view) {
                    if (view) DestroyCell(view->gameObject());
                },
                [this](const Quiz& quiz) {
                    // The detail is filled in before its panel is shown, so the previous question
                    // never appears in it. Switching to the detail starts no fetch, so the list
                    // that owns this quiz is not replaced by the switch.
                    OpenQuizDetail(quiz);
                    activeViewerPageType(ViewerPageType::QuizDetail);
                    Play("AudioClick");
                });
            if (quizListViewContainer) quizList_->Refresh();
        });
}

// Copies the quiz into the detail widgets and keeps no reference to it, so a later fetch may
// replace the list freely. The text has five parts, the question and then lines "1. " to "4. "; a
// missing choice leaves its number standing alone, so the numbering does not shift.
void CreateQuizSettingsUI::OpenQuizDetail(const Quiz& q) {
    if (questionText)
        questionText->SetText(Clean(q.question.value_or("") + "\n1. " + q.choiceA.value_or("") + "\n2. " +
                                    q.choiceB.value_or("") + "\n3. " + q.choiceC.value_or("") + "\n4. " +
                                    q.choiceD.value_or("")));
    if (verificationStatusBackgroundImage && !look.backgroundSprites.empty())
        verificationStatusBackgroundImage->sprite =
            look.backgroundSprites[VerificationLook::IndexOf(q.state, look.backgroundSprites.size())];
    if (verificationStatusIconImage && !look.iconSprites.empty()) {
        verificationStatusIconImage->sprite = look.iconSprites[VerificationLook::IndexOf(q.state, look.iconSprites.size())];
        verificationStatusIconImage->color = look.ColorOf(q.state);
    }
    if (verificationStatusText) {
        verificationStatusText->SetText(look.titles.empty() ? std::string()
                                                            : look.titles[VerificationLook::IndexOf(q.state, look.titles.size())]);
        verificationStatusText->color = look.ColorOf(q.state);
    }
    if (rejectedReasonText) {
        const auto reason = Clean(q.rejectReason);
        rejectedReasonText->SetText(reason);
        // Shown or hidden on each call, so a reason from the question opened before does not stay
        // visible.
        rejectedReasonText->gameObject()->SetActive(!reason.empty());
    }
}

// Goes back one step at a time: detail to list to menu, or form to categories to menu. Only on the
// menu does the request reach the base page.
void CreateQuizSettingsUI::CloseQuery() {
    switch (activePage_) {
        case PageType::Viewer:
            if (activeViewerPageType_ == ViewerPageType::QuizDetail) {
                activeViewerPageType(ViewerPageType::QuizList);
            } else {
                // Reset before leaving. If the inner step stayed at the list, the next visit would
                // find no change and skip the fetch.
                activeViewerPageType(ViewerPageType::None);
                activePage(PageType::Menu);
            }
            break;
        case PageType::Creator:
            if (activeCreatorPage_ == CreatorPageType::QuizDefinition)
                activeCreatorPage(CreatorPageType::CategoryList);
            else
                activePage(PageType::Menu);
            break;
        case PageType::Menu: Page::CloseQuery(); break;
        case PageType::None: break;
    }
}

// ---- the builder

namespace {

// A scrolling column under `parent` filling it between `top` and `bottom`; its
// rows stack in the returned content.
GameObject* MakeColumn(GameObject* parent, const char* name, float top, float bottom) {
    // The outer object is the fixed window that clips, and the content inside it is what moves.
    auto* scroll = GameObject::Create(name, parent);
    PlaceBetween(*scroll, top, bottom);
    scroll->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* rect = scroll->AddComponent<Platform::UI::ScrollRect>();
    rect->horizontal = false;
    auto* content = GameObject::Create("Content", scroll);
    auto& c = content->rectTransform();
    // The content hangs from the top edge at the full width of its window. With the pivot at its
    // top, added height grows downwards and the first row stays in place.
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::small;
    layout->padding.left = layout->padding.right = static_cast<int>(Spacing::page);
    layout->padding.top = static_cast<int>(Spacing::small);
    // Rows keep their own heights instead of sharing out the column's, so each cell needs the
    // minimum height that its maker sets.
    layout->childForceExpandHeight = false;
    // The content takes its height from its rows, which tells the scroll area how far it can move.
    content->AddComponent<Platform::UI::ContentSizeFitter>()->verticalFit =
        Platform::UI::ContentSizeFitter::FitMode::PreferredSize;
    rect->content = content;
    return content;
}

// Starts hidden; the code that fills the matching list switches it on when there is nothing to
// show.
GameObject* Notice(GameObject* parent, const char* text) {
    auto* label = MakeLabel("ZeroResultFound", parent, text, Styles::mutedText);
    label->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*label->gameObject(), 120, 200);
    label->gameObject()->SetActive(false);
    return label->gameObject();
}

Platform::UI::Button* MenuCard(GameObject* parent, const char* name, const char* caption, const char* detail, int row) {
    auto* card = MakeCard(name, parent, Styles::listRow.card);
    // Cards stack by row number with a medium gap above each: row 0 starts at one gap, row 1 at
    // 220 plus two gaps.
    PlaceTop(*card, 220, Spacing::medium + static_cast<float>(row) * (220 + Spacing::medium));
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* button = card->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
    auto* title = MakeLabel("Title", card, caption, Styles::titleText);
    PlaceTop(*title->gameObject(), 80, Spacing::medium);
    title->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* text = MakeLabel("Detail", card, detail, Styles::mutedText);
    // The title may fill 80 below its medium margin, while the detail line runs from 120 to 190
    // and leaves 30 free at the bottom of the 220 card.
    PlaceTop(*text->gameObject(), 70, 120);
    text->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    return button;
}

// Places a caption of height 50 and the field 55 below the caption's top, leaving a gap of 5. One
// entry therefore takes up height + 55 from top, which callers use to space the next one.
Platform::UI::InputField* FormField(GameObject* parent, const char* name, const char* caption, const char* hint,
                                    float top, float height, int limit) {
    auto* label = MakeLabel(std::string(name) + "Caption", parent, caption, Styles::mutedText);
    PlaceTop(*label->gameObject(), 50, top);
    label->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* place = GameObject::Create(std::string(name) + "Place", parent);
    PlaceTop(*place, height, top + 55);
    place->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* field = MakeInputField(name, place, Platform::UI::TextAlignment::Right);
    field->SetCharacterLimit(limit);
    if (auto* placeholder = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) placeholder->SetText(hint);
    // What is typed is shown literally: markup in a question does not format the text.
    if (auto* text = field->textComponent.Get()) text->style.richText = false;
    return field;
}

}  // namespace

// Makes the whole widget tree under the parent and returns the page switched off. Services are not
// set here; InjectServices supplies them.
CreateQuizSettingsUI* CreateQuizSettingsUI::Build(GameObject* parent) {
    auto* root = MakePanel("CreateQuizSettingsUI", parent, Palette::background);
    Stretch(*root);
    // Switched off before the page component is added, as Awake attaches handlers only to buttons
    // that exist by then.
    root->SetActive(false);
    auto* page = root->AddComponent<CreateQuizSettingsUI>();
    page->look = VerificationLook::Default();

    // The menu.
    page->menuPanel = MakePanel("Menu", root, Color::clear());
    Stretch(*page->menuPanel);
    page->createMenuButton = MenuCard(page->menuPanel, "Create", "طرح سوال تازه",
                                      "سوالی بنویس تا بعد از بررسی به بازی اضافه شود", 0);
    page->viewMenuButton = MenuCard(page->menuPanel, "View", "سوال‌های من", "سوال‌هایی که فرستادی و نتیجه بررسی آن‌ها", 1);

    // The creator: the categories, then the form of the question.
    page->creatorPanel = MakePanel("Creator", root, Color::clear());
    Stretch(*page->creatorPanel);
    page->categoryListViewPanel = MakePanel("Categories", page->creatorPanel, Color::clear());
    Stretch(*page->categoryListViewPanel);
    auto* pick = MakeLabel("Caption", page->categoryListViewPanel, "دسته سوالت را انتخاب کن", Styles::bodyText);
    PlaceTop(*pick->gameObject(), 80, Spacing::small);
    pick->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    page->categoryListViewContainer = MakeColumn(page->categoryListViewPanel, "List", 100, 0);
    page->creatorZeroResultFoundObject = Notice(page->categoryListViewPanel, "فعلا دسته‌ای برای طرح سوال باز نیست");

    page->quizDefinitionPanel = MakePanel("Definition", page->creatorPanel, Color::clear());
    Stretch(*page->quizDefinitionPanel);
    auto* form = page->quizDefinitionPanel;
    page->questionInputField = FormField(form, "Question", "متن سوال", "سوالت را اینجا بنویس", Spacing::small, 220,
                                         questionLimit);
    page->questionInputField->lineType = Platform::UI::InputField::LineType::MultiLineNewline;
    // This order carries meaning: the first caption names the right answer, and the input is sent
    // with answer key A for the first choice. The captions and the fields below must stay aligned.
    const char* captions[] = {"جواب درست", "جواب نادرست اول", "جواب نادرست دوم", "جواب نادرست سوم"};
    Platform::UI::InputField** choices[] = {&page->choice1InputField, &page->choice2InputField,
                                            &page->choice3InputField, &page->choice4InputField};
    // Each choice takes 55 for the caption part and 120 for the field, so a step of 190 leaves 15
    // between them. The first spans 310 to 485 and the second starts at 500; the last begins at
    // 880 and ends at 1055.
    for (int i = 0; i < 4; ++i)
        *choices[i] = FormField(form, ("Choice" + std::to_string(i + 1)).c_str(), captions[i], captions[i],
                                310 + static_cast<float>(i) * 190, 120, choiceLimit);
    page->submitQuestionButton = MakeButtonFromBottom("Submit", form, "ادامه", Styles::primaryButton, Spacing::medium);
    // Hidden until a category is picked, so the form does not lie over the category list when the
    // creator opens.
    page->quizDefinitionPanel->SetActive(false);
    page->creatorPanel->SetActive(false);

    // The viewer: the questions sent, then one of them.
    page->viewerPanel = MakePanel("Viewer", root, Color::clear());
    Stretch(*page->viewerPanel);
    page->quizListViewPanel = MakePanel("Quizzes", page->viewerPanel, Color::clear());
    Stretch(*page->quizListViewPanel);
    page->quizListViewContainer = MakeColumn(page->quizListViewPanel, "List", 0, 0);
    page->viewerZeroResultFoundObject = Notice(page->quizListViewPanel, "هنوز سوالی نفرستاده‌ای");

    page->quizDetailPanel = MakePanel("Detail", page->viewerPanel, Color::clear());
    Stretch(*page->quizDetailPanel);
    auto* status = MakeCard("Status", page->quizDetailPanel, Styles::listRow.card);
    PlaceTop(*status, 110, Spacing::small);
    status->rectTransform().sizeDelta.x = -2 * Spacing::page;
    page->verificationStatusBackgroundImage = status->GetComponent<Platform::UI::Image>();
    auto* icon = GameObject::Create("Icon", status);
    PlaceAt(*icon, {(Size::designWidth / 2 - Spacing::page - 70), 0}, {Size::icon / 3, Size::icon / 3});
    page->verificationStatusIconImage = icon->AddComponent<Platform::UI::Image>();
    page->verificationStatusIconImage->cornerRadius = Size::icon / 6;
    page->verificationStatusText = MakeLabel("Title", status, "", Styles::titleText);
    Stretch(*page->verificationStatusText->gameObject(), Spacing::medium);
    // Narrowed equally on both sides, which makes room for the icon on the right and keeps the
    // label centred in the card.
    page->verificationStatusText->gameObject()->rectTransform().sizeDelta.x = -2 * (Spacing::medium + 70);
    auto* card = MakeCard("Question", page->quizDetailPanel);
    // The card spans 140 to 860, below the status card, and the rejection reason starts at 880.
    PlaceTop(*card, 720, 140);
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;
    page->questionText = MakeLabel("Text", card, "", Styles::bodyText);
    page->questionText->style.richText = false;
    Stretch(*page->questionText->gameObject(), Spacing::medium);
    page->rejectedReasonText = MakeLabel("RejectedReason", page->quizDetailPanel, "", Styles::bodyText);
    page->rejectedReasonText->color = Palette::dangerText;
    // The reason is displayed as plain text, like the question above it, so markup in either is
    // not interpreted.
    page->rejectedReasonText->style.richText = false;
    PlaceTop(*page->rejectedReasonText->gameObject(), 240, 880);
    page->rejectedReasonText->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    page->rejectedReasonText->gameObject()->SetActive(false);
    page->quizDetailPanel->SetActive(false);
    page->viewerPanel->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Settings
