#pragma once

// Calls by method name on components: SendMessage, BroadcastMessage and animation events.
//
//   static void DeclareMessages(MessageTable& t) { Page::DeclareMessages(t); t.Add("PageNavigation_OnPageShowed", &ShopUI::OnShowed); }
//   panel->SendMessage("PageNavigation_OnPageShowed", {}, SendMessageOptions::DontRequireReceiver);
//
// A component class lists its callable methods in a static `DeclareMessages`
// (call the base class's first, so inherited names stay callable; a later `Add`
// of the same name replaces the earlier one). Methods take no argument or one
// std::string, std::int32_t or float. A parameterless method answers any call;
// a method with a parameter answers a call carrying that type, or no argument
// (it then gets the type's default value, as animation events do).
//
// Entry point for other modules (animation events): `Messages::Dispatch(object, name, arg)`
// calls the method on every component of that object and tells how many answered.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Palquin::Platform::Engine {

class Component;
class GameObject;

using MessageArg = std::variant<std::monostate, std::string, std::int32_t, float>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class MessageTable {
public:
    using Handler = std::function<bool(Component&, const MessageArg&)>;

    template <typename C>
    void Add(std::string name, void (C::*method)()) {
        handlers_[std::move(name)] = [method](Component& c, const MessageArg&) {
            (static_cast<C&>(c).*method)();
            return true;
        };
    }
    template <typename C>
    void Add(std::string name, void (C::*method)(std::string)) {
        AddTyped<C, std::string>(std::move(name), [method](C& c, std::string v) { (c.*method)(std::move(v)); });
    }
    template <typename C>
    void Add(std::string name, void (C::*method)(const std::string&)) {
        AddTyped<C, std::string>(std::move(name), [method](C& c, std::string v) { (c.*method)(v); });
    }
    template <typename C>
    void Add(std::string name, void (C::*method)(std::int32_t)) {
        AddTyped<C, std::int32_t>(std::move(name), [method](C& c, std::int32_t v) { (c.*method)(v); });
    }
    template <typename C>
    void Add(std::string name, void (C::*method)(float)) {
        AddTyped<C, float>(std::move(name), [method](C& c, float v) { (c.*method)(v); });
    }

    // True when a method of that name took the call.
    bool Call(Component& component, std::string_view name, const MessageArg& arg) const {
        auto it = handlers_.find(name);
        return it != handlers_.end() && it->second(component, arg);
    }
    bool Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

private:
    template <typename C, typename V, typename F>
    void AddTyped(std::string name, F call) {
        handlers_[std::move(name)] = [call](Component& c, const MessageArg& arg) {
            if (std::holds_alternative<std::monostate>(arg)) {
                call(static_cast<C&>(c), V{});
                return true;
            }
            if (const V* v = std::get_if<V>(&arg)) {
                call(static_cast<C&>(c), *v);
                return true;
            }
            return false;
        };
    }
    std::map<std::string, Handler, std::less<>> handlers_;
};

namespace Detail {
template <typename T>
const MessageTable* MessageTableFor() {
    static const MessageTable table = [] {
        MessageTable t;
        T::DeclareMessages(t);
        return t;
    }();
    return &table;
}
}  // namespace Detail

struct Messages {
    // Calls `name` on every component of `object` (active or not, enabled or not)
    // and returns how many answered. No error is reported here.
    static std::size_t Dispatch(GameObject& object, std::string_view name, const MessageArg& arg = {});
};

}  // namespace Palquin::Platform::Engine
