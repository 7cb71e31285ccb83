#pragma once

// Base of everything that lives in the scene tree (game objects and components),
// and the weak handle that tells whether such an object still exists.
//
//   Weak<Button> button(okButton);
//   if (Button* b = button.Get()) b->interactable = false;   // nullptr once destroyed
//
// Objects are owned by the tree (the runtime owns root objects, a game object owns
// its children and components). The rule for holding them:
//   - a plain pointer member is fine for a component of the same object or of an
//     object below it (a child's label, the button beside the view): they are
//     built and destroyed together;
//   - anything across objects (a parent's canvas, another screen's widget, an
//     event system, a target set by a caller) is a `Weak` handle, checked before
//     each use;
//   - a plain pointer is also fine for the rest of the current frame: `Destroy`
//     is deferred to its end, so a pointer stays valid until then.
// Main thread only.

#include <memory>

namespace Palquin::Platform::Engine {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Asks for destruction at the end of the current frame (or of the next frame
    // when called between frames). Null and repeated calls are ignored.
    static void Destroy(Object* object);
    // Destruction after `seconds` of scaled time, at the end of that frame.
    static void Destroy(Object* object, double seconds);
    // At once, with the hooks; never from the object's own hooks or tasks. For teardown.
    static void DestroyImmediate(Object* object);
    // Keeps the object's root game object alive across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // True from the Destroy request until the object is gone.
    bool isDestroyRequested() const { return destroyRequested_; }

private:
    template <typename T>
    friend class Weak;
    friend class Runtime;
    std::shared_ptr<char> life_;
    bool destroyRequested_ = false;
};

// Non-owning handle that answers nullptr once its object has been destroyed.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* object)  // NOLINT: implicit like a pointer
        : ptr_(object), life_(object ? static_cast<const Object*>(object)->life_ : nullptr) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }
    void Reset() { *this = Weak(); }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace Palquin::Platform::Engine
