/*
 * Assembles the widgets of the question screen from game objects and components, and stores the
 * parts in the fields their controllers use. The Build functions place a root below the top of the
 * parent, add the controller and fill it with child widgets. Texts mostly start empty and are
 * filled later by the controllers. A booster is made in two steps, BoosterPlace and then
 * DressBooster, after which LinkBoosters connects the three. The returned pointers are plain
 * references into the object tree.
 */
#include "Presentation/MiniGames/QuestionWidgets.h"

#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/MiniGames/QuestionBoosters.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::QuestionWidgets {

namespace Style = MiniGameStyle;
using namespace Theme;

// The timer, its sound source and its sprites sit on the strip, with the bar and seconds as
// children. Nothing counts down until Beginning is called on the result.
QuestionTimer* BuildTimer(GameObject* parent, float top) {
    auto* strip = Style::PlaceFromTop(GameObject::Create("Timer", parent), top, {timerWidth, timerHeight});
    auto* timer = strip->AddComponent<QuestionTimer>();
    timer->AudioSource = strip->AddComponent<Platform::Audio::AudioSource>();
    timer->GreenSprite = Style::Sprite("QuestionTimerGreen", Palette::success);
    timer->RedSprite = Style::Sprite("QuestionTimerRed", Palette::danger);

    // The seconds take a square of timerHeight at the right end, so the bar gets 760 - 96 = 664
    // units, less one small gap.
    const float barLength = timerWidth - timerHeight - Spacing::small;
    auto* track = GameObject::Create("TimerBG", strip);
    auto& trackRt = track->rectTransform();
    trackRt.anchorMin = trackRt.anchorMax = {0, 0.5f};
    trackRt.pivot = {0, 0.5f};
    trackRt.anchoredPosition = {0, 0};
    // A third of the strip's height, 96 / 3 = 32 units, centred vertically by the anchors and
    // pivot at 0.5.
    trackRt.sizeDelta = {barLength, timerHeight / 3};
    timer->TimerBG = track->AddComponent<Platform::UI::Image>();
    timer->TimerBG->color = Palette::divider;
    timer->TimerBG->cornerRadius = Radius::pill;
    timer->TimerBG->raycastTarget = false;

    // The bar keeps its left end at the left edge of the track.
    auto* bar = GameObject::Create("TimerImage", track);
    auto& barRt = bar->rectTransform();
    // The anchors coincide horizontally and span the track vertically. So sizeDelta.x is the bar's
    // real width, which the timer rewrites as time passes, while a sizeDelta.y of 0 means the full
    // height of the track. Spreading the anchors horizontally would break the timer's width
    // calculation.
    barRt.anchorMin = {0, 0};
    barRt.anchorMax = {0, 1};
    barRt.pivot = {0, 0.5f};
    barRt.anchoredPosition = {0, 0};
    barRt.sizeDelta = {barLength, 0};
    timer->TimerImage = bar->AddComponent<Platform::UI::Image>();
    timer->TimerImage->cornerRadius = Radius::pill;
    timer->TimerImage->raycastTarget = false;
    Style::ApplySprite(*timer->TimerImage, timer->GreenSprite);

    auto* seconds = GameObject::Create("Seconds", strip);
    auto& secondsRt = seconds->rectTransform();
    secondsRt.anchorMin = secondsRt.anchorMax = {1, 0.5f};
    secondsRt.pivot = {1, 0.5f};
    secondsRt.anchoredPosition = {0, 0};
    // Equal sides let the pill radius round the background into a circle.
    secondsRt.sizeDelta = {timerHeight, timerHeight};
    auto* ring = seconds->AddComponent<Platform::UI::Image>();
    ring->color = Palette::header;
    ring->cornerRadius = Radius::pill;
    ring->raycastTarget = false;
    timer->Text = MakeLabel("Text", seconds, "", FontSize::title, Palette::onHeader,
                            Platform::UI::TextAlignment::Center);
    return timer;
}

// Only the containers and sprites are prepared here. The marks themselves come from
// ResultGameViewer::Init, which needs the number of questions.
ResultGameViewer* BuildResultGameViewer(GameObject* parent, float top) {
    auto* strip = Style::PlaceFromTop(GameObject::Create("ResultGameViewer", parent), top,
                                      {timerWidth, ResultGameViewer::markSize + Spacing::small});
    auto* viewer = strip->AddComponent<ResultGameViewer>();
    viewer->correct = Style::Sprite("AnswerMarkCorrect", Palette::success);
    viewer->wrong = Style::Sprite("AnswerMarkWrong", Palette::danger);
    viewer->empty = Style::Sprite("AnswerMarkEmpty", Palette::divider);
    auto* marks = GameObject::Create("Marks", strip);
    // Filling the whole strip puts the container's centre at the strip's centre, and Init spreads
    // the marks evenly around that point.
    Stretch(*marks);
    viewer->previousAnswersContainer = marks;
    auto* counter = GameObject::Create("QuestionNumber", strip);
    auto& counterRt = counter->rectTransform();
    counterRt.anchorMin = counterRt.anchorMax = {0, 0.5f};
    counterRt.pivot = {0, 0.5f};
    counterRt.anchoredPosition = {0, 0};
    // The counter lies over the left 160 units of the same strip, so a long row of marks would
    // reach into it.
    counterRt.sizeDelta = {160, ResultGameViewer::markSize};
    viewer->questionNumber = MakeLabel("Text", counter, "", FontSize::caption, Palette::text,
                                       Platform::UI::TextAlignment::Left);
    return viewer;
}

// Builds both layouts of a question side by side, plain text and framed picture with text. The
// plain one is active at first and the frame is switched off at the end.
QuestionMultichoice* BuildQuestionPanel(GameObject* parent, float top) {
    auto* root = Style::PlaceFromTop(GameObject::Create("QuestionPanel", parent), top, {panelWidth, panelHeight});
    MakeCard("Card", root);
    auto* panel = root->AddComponent<QuestionMultichoice>();

    auto* plain = GameObject::Create("NormalText", root);
    Stretch(*plain, Spacing::medium);
    panel->_normalText = MakeLabel("Text", plain, "", FontSize::title, Palette::text,
                                   Platform::UI::TextAlignment::Center);

    auto* frame = GameObject::Create("TvFrame", root);
    Stretch(*frame, Spacing::small);
    auto* screen = GameObject::Create("Screen", frame);
    // The screen takes 0.62 * 560 = 347.2 units and the caption below 0.32 * 560 = 179.2. The
    // remaining 33.6 must cover the frame's inset at top and bottom and the gap between the two,
    // so raise one share only by lowering the other.
    PlaceTop(*screen, panelHeight * 0.62f);
    auto* backdrop = screen->AddComponent<Platform::UI::Image>();
    backdrop->color = Palette::text;
    backdrop->cornerRadius = Radius::small;
    backdrop->raycastTarget = false;
    auto* picture = GameObject::Create("RawImage", screen);
    Stretch(*picture, Spacing::tiny);
    panel->_rawImage = picture->AddComponent<Platform::UI::RawImage>();
    panel->_rawImage->raycastTarget = false;
    // Starts disabled, so an empty picture does not cover the backdrop before there is something
    // to show.
    panel->_rawImage->SetEnabled(false);
    auto* waiting = GameObject::Create("Waiting", screen);
    PlaceAt(*waiting, {0, 0}, {Size::icon, Size::icon});
    panel->_waitingImage = waiting->AddComponent<Platform::UI::Image>();
    panel->_waitingImage->color = Palette::textMuted;
    panel->_waitingImage->cornerRadius = Radius::pill;
    panel->_waitingImage->raycastTarget = false;
    auto* caption = GameObject::Create("TvText", frame);
    PlaceBottom(*caption, panelHeight * 0.32f);
    panel->_tvText = MakeLabel("Text", caption, "", FontSize::body, Palette::text,
                               Platform::UI::TextAlignment::Center);
    panel->_tvFrame = frame;
    // Switched off only as a whole: the children keep their own active state and appear together
    // once the frame is activated.
    frame->SetActive(false);

    panel->_audioSource = root->AddComponent<Platform::Audio::AudioSource>();
    panel->_videoPlayer = root->AddComponent<Platform::Video::VideoPlayer>();
    panel->_videoPlayer->SetEnabled(false);
    // The video's target is made once with the panel, at 1280 by 720, a 16:9 picture.
    panel->_renderTexture = Platform::Video::CreateRenderTexture("QuestionVideo", 1280, 720);
    return panel;
}

MessageHandler* BuildMessageHandler(GameObject* parent) {
    auto* layer = GameObject::Create("Messages", parent);
    Stretch(*layer);
    auto* handler = layer->AddComponent<MessageHandler>();
    // The handler gets its own stretched layer as canvas, which keeps the messages apart from the
    // parent's other children.
    handler->Canvas = layer;
    return handler;
}

Option* BuildOption(GameObject* parent, const std::string& name, float top) {
    auto* root = Style::PlaceFromTop(GameObject::Create(name, parent), top, {optionWidth, optionHeight});
    auto* option = root->AddComponent<Option>();
    // A copy, so setting the size here leaves the shared answer style unchanged for other buttons.
    ButtonStyle answer = Styles::answerButton;
    answer.width = optionWidth;
    answer.height = optionHeight;
    // The button's built-in caption stays empty because the option writes to its own label, made
    // below.
    option->button = MakeButton("Button", root, "", answer);
    // This is the image on the button's own object, so a change to option->image changes the face
    // of the button itself.
    option->image = option->button->GetComponent<Platform::UI::Image>();
    option->text = MakeLabel("Label", option->button->gameObject(), "", FontSize::button, Palette::text,
                             Platform::UI::TextAlignment::Center);
    return option;
}

GameObject* BoosterPlace(GameObject* parent, const std::string& name, float top, int place) {
    // Counts places from the middle one: place 0 gives -(300 + medium gap), place 1 gives 0 and
    // place 2 gives 300 + medium gap. The places are not checked, so 3 would simply land one step
    // further right.
    const float x = (static_cast<float>(place) - 1) * (boosterWidth + Spacing::medium);
    auto* root = GameObject::Create(name, parent);
    auto& rt = root->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    // The y axis points up from the parent's top edge, so a distance downwards is negative.
    rt.anchoredPosition = {x, -top};
    rt.sizeDelta = {boosterWidth, boosterHeight};
    return root;
}

// Fills the booster's fields, then registers the click. The booster must already sit on an object
// of booster size, as BoosterPlace makes it.
void DressBooster(QuestionBooster& booster, const std::string& title) {
    auto* root = booster.gameObject();
    booster.Button = MakeButton("Button", root, "",
                                ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::body, boosterWidth,
                                            boosterHeight, Radius::large});
    auto* caption = GameObject::Create("Title", booster.Button->gameObject());
    // Title and price share the button's height, 190 / 2 = 95 units each.
    PlaceTop(*caption, boosterHeight / 2, Spacing::small);
    MakeLabel("Text", caption, title, FontSize::caption, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    auto* price = GameObject::Create("Price", booster.Button->gameObject());
    PlaceBottom(*price, boosterHeight / 2, Spacing::small);
    auto* priceText = MakeLabel("Text", price, "", FontSize::title, QuestionBooster::affordableColor,
                                Platform::UI::TextAlignment::Center);
    // The same label serves as the text to be coloured and as the only entry of the texts to be
    // written, so price and colour can't drift apart.
    booster.TextColor = priceText;
    booster.Texts = {priceText};
    auto* disabled = MakePanel("Disabled", root, Color{1, 1, 1, 0.55f}, Radius::large);
    // The cover is only a picture: presses go through it to the button, so showing it does not by
    // itself block the booster.
    disabled->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    disabled->SetActive(false);
    booster.DisableObject = disabled;
    // Last, once the button and the other fields it may rely on are set.
    booster.RegisterClick();
}

// Stores plain pointers in both directions without owning anything, so the three boosters and the
// timer have to live equally long. Only the extra-time booster gets the countdown.
void LinkBoosters(UseTwoWrongChoicesHint& twoWrong, AllowAnsweringMultipleTimeHint& again, ExtraTime& extraTime,
                  QuestionTimer* timer) {
    twoWrong.otherHint = &again;
    twoWrong.extraTime = &extraTime;
    again.otherHint = &twoWrong;
    again.extraTime = &extraTime;
    extraTime.useTwoWrongChoicesHint = &twoWrong;
    extraTime.allowAnsweringMultipleTimeHint = &again;
    extraTime.Timer = timer;
}

}  // namespace Palquin::Presentation::MiniGames::QuestionWidgets
