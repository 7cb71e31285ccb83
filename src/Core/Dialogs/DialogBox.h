#pragma once

// Base of every modal window. Opening and closing each happen in two phases:
// the call acts immediately (Open makes the dialog visible, Close starts its
// closing clip), while the notice that the phase is over (onOpen once it is
// fully up, onClose once it is gone and hidden) comes at a frame's end, never
// from inside the call.
//
//   auto* box = DialogBoxManager::Get<DialogBox>("UserDialogBox");
//   box->AddCloseHandler([](DialogBox* d) { ... });   // kept as long as the dialog lives
//   box->SetText(userName)->Open();
//
// With an Animator on the dialog's object, its open clip calls
// OnOpenAnimationEvent and its close clip (entered by the trigger
// `animParamClose`) calls OnCloseAnimationEvent when they finish; without one,
// each phase completes at the end of the frame in which it was asked for.
//
// The creation hook (OnCreate) runs once, after the dialog's fields are set:
// DialogBoxManager::Get runs it on every copy it makes, and Open, Close and
// Escape run it on a dialog placed in a scene that has not had it yet.
//
// `message` and `title` show text as it is, markup included (users' and the
// server's texts must never be read as markup); SetMarkupText is for the app's
// own fixed texts. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/RectTransform.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Dialogs {

class DialogBox : public Platform::Engine::Component {
public:
    using Handler = std::function<void(DialogBox*)>;

    std::string animParamClose = "Close";
    Platform::Engine::Weak<Platform::Engine::GameObject> form;
    Platform::Engine::Weak<Platform::UI::Text> messageText;
    Platform::Engine::Weak<Platform::UI::Text> titleText;

    Platform::Engine::Event<DialogBox*> onOpening;
    Platform::Engine::Event<DialogBox*> onOpen;
    Platform::Engine::Event<DialogBox*> onClose;

    // Handlers owned by the dialog (released when it is destroyed), for the usual
    // one-shot dialog whose caller keeps nothing. They run in the order added,
    // after the framework's own handlers.
    DialogBox* AddOpeningHandler(Handler handler);
    DialogBox* AddOpenHandler(Handler handler);
    DialogBox* AddCloseHandler(Handler handler);
    // Keeps any subscription as long as the dialog lives.
    void Keep(Platform::Engine::Subscription subscription);

    virtual DialogBox* Close();
    // The back key reached the dialog: the base only notes it and stays open.
    virtual void Escape();
    virtual DialogBox* Open();

    // Runs the creation hook unless it ran already.
    void EnsureCreated();
    bool created() const { return created_; }

    // Called by the open and close clips when they end (and by Open/Close without an animator).
    void OnOpenAnimationEvent();
    void OnCloseAnimationEvent();

    // Null when the dialog has no such text.
    std::optional<std::string> title() const;
    void SetTitle(const std::string& value);
    std::optional<std::string> message() const;
    void SetMessage(const std::string& value);
    // A fixed text of the app, whose markup is drawn.
    DialogBox* SetMarkupText(const std::string& value);

    // The form's width and height; (0, 0) without a form.
    Platform::Engine::Vector2 size() const;
    void SetSizeValue(Platform::Engine::Vector2 value);
    DialogBox* SetText(const std::string& value);
    DialogBox* SetWidth(float width);
    DialogBox* SetHeight(float height);
    DialogBox* SetSize(Platform::Engine::Vector2 value);

    bool escaping() const { return escaping_; }
    bool opened() const { return opened_; }
    Platform::Animation::Animator* animator() const { return animator_.Get(); }

    static void DeclareMessages(Platform::Engine::MessageTable& t);

protected:
    // The creation hook: looks up the animator. Overrides call the base first.
    virtual void OnCreate();
    // Opening has completed: raises onOpen.
    virtual void OnOpen();
    // The first-frame and per-frame hooks of a dialog.
    void Start() override {}
    void Update() override {}

    void SetEscaping(bool value) { escaping_ = value; }

private:
    void CompleteOpen();
    void CompleteClose();
    // Runs `step` at the end of the current frame.
    void AtEndOfFrame(void (DialogBox::*step)());

    Platform::Engine::Weak<Platform::Animation::Animator> animator_;
    std::vector<Platform::Engine::Subscription> kept_;
    bool escaping_ = false;
    bool opened_ = false;
    bool created_ = false;
    // Counts Close calls, so that an opening completed after a Close leaves `opened` false.
    unsigned closeRequests_ = 0;
    unsigned openToken_ = 0;
};

}  // namespace Palquin::Core::Dialogs
