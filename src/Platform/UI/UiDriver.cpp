#include "Platform/UI/UiDriver.h"

#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/Legibility.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UILineRenderer.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <vector>

namespace Palquin::Platform::UI {

namespace {

Engine::GameObject* FindByName(Engine::GameObject* o, std::string_view name) {
    if (o->name() == name) return o;
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        if (auto* f = FindByName(o->GetChild(i), name)) return f;
    }
    return nullptr;
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

struct Line {
    std::string kind = "Object";
    std::optional<std::string> text;
    std::vector<std::string> state;
};

void SelectableState(const Selectable& s, Line& line) {
    if (!s.IsInteractable()) {
        line.state.push_back("disabled");
    } else if (!EventSystem::CanReceivePointer(*s.gameObject())) {
        line.state.push_back("blocked");
    }
}

Line Describe(const Engine::GameObject& o) {
    Line line;
    if (auto* b = o.GetComponent<Button>()) {
        line.kind = "Button";
        SelectableState(*b, line);
    } else if (auto* t = o.GetComponent<Toggle>()) {
        line.kind = "Toggle";
        line.state.push_back(t->isOn() ? "on" : "off");
        SelectableState(*t, line);
    } else if (auto* s = o.GetComponent<Slider>()) {
        line.kind = "Slider";
        line.state.push_back(fmt::format("value={:g}", s->value()));
        SelectableState(*s, line);
    } else if (auto* f = o.GetComponent<InputField>()) {
        line.kind = "InputField";
        line.text = f->text();
        if (f->text().empty() && !f->placeholderText().empty()) line.state.push_back("placeholder=" + Quote(f->placeholderText()));
        if (f->isFocused()) line.state.push_back("focused");
        SelectableState(*f, line);
    } else if (auto* d = o.GetComponent<Dropdown>()) {
        line.kind = "Dropdown";
        line.text = d->selectedText();
        line.state.push_back(fmt::format("value={}", d->value()));
        if (d->isExpanded()) line.state.push_back("open");
        SelectableState(*d, line);
    } else if (auto* list = o.GetComponent<Scroller>()) {
        line.kind = "List";
        line.state.push_back(fmt::format("rows={}", list->NumberOfCells()));
        if (list->startDataIndex() >= 0) line.state.push_back(fmt::format("shown={}..{}", list->startDataIndex(), list->endDataIndex()));
    } else if (o.GetComponent<ScrollRect>()) {
        line.kind = "ScrollView";
    } else if (auto* text = o.GetComponent<Text>(); text && text->enabled()) {
        line.kind = "Text";
        line.text = text->displayText();
    } else if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
        line.kind = "Image";
        if (image->sprite) line.state.push_back("sprite=" + image->sprite->name);
        if (image->type == Image::Type::Filled) line.state.push_back(fmt::format("fill={:g}", image->fillAmount()));
    } else if (auto* raw = o.GetComponent<RawImage>(); raw && raw->enabled()) {
        line.kind = "RawImage";
        if (raw->texture) line.state.push_back("texture=" + raw->texture->name);
    } else if (auto* l = o.GetComponent<UILineRenderer>(); l && l->enabled()) {
        line.kind = "Line";
        line.state.push_back(fmt::format("points={}", l->points().size()));
    } else if (auto* c = o.GetComponent<Canvas>()) {
        line.kind = "Canvas";
        if (c->overrideSorting) line.state.push_back(fmt::format("order={}", c->sortingOrder));
    }
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (g->enabled() && g->alpha < 1) line.state.push_back(fmt::format("alpha={:g}", g->alpha));
    }
    return line;
}

bool IsCovered(const Engine::GameObject& widget);

using Readings = std::map<const Text*, TextReading>;

void DumpTree(const Engine::GameObject& o, int depth, UiDriver::Detail detail, const Readings& readings,
              std::string& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && !c->enabled()) return;
    if (CanvasGroup::CombinedAlpha(o) <= 0) return;
    if (!Mask::IsVisibleThroughMasks(o)) return;
    Line line = Describe(o);
    if (detail == UiDriver::Detail::Geometry) {
        // What a finger aiming at its centre would hit instead.
        if (auto* widget = o.GetComponent<Selectable>(); widget && widget->enabled() && IsCovered(o))
            line.state.push_back("covered");
        if (auto* text = o.GetComponent<Text>()) {
            if (auto it = readings.find(text); it != readings.end()) {
                line.state.push_back(fmt::format("font={:g} contrast={:.2f}", std::round(it->second.fontSize),
                                                 it->second.contrast));
                if (it->second.spills) line.state.push_back("spills");
            }
        }
        Rect box = RectGeometry::GetWorldBounds(o.rectTransform());
        line.state.push_back(fmt::format("rect={},{},{},{}", std::lround(box.xMin()),
                                         std::lround(Screen::height() - box.yMax()), std::lround(box.width),
                                         std::lround(box.height)));
    }
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += line.kind;
    out += ' ';
    out += Quote(o.name());
    if (line.text) {
        out += ' ';
        out += Quote(*line.text);
    }
    if (!line.state.empty()) {
        out += " [";
        for (std::size_t i = 0; i < line.state.size(); ++i) {
            if (i) out += ' ';
            out += line.state[i];
        }
        out += ']';
    }
    out += '\n';
    for (std::size_t i = 0; i < o.childCount(); ++i) DumpTree(*o.GetChild(i), depth + 1, detail, readings, out);
}

Vector2 Centre(const Engine::GameObject& o) { return RectGeometry::GetWorldBounds(o.rectTransform()).center(); }

}  // namespace

Engine::GameObject* UiDriver::Find(std::string_view path) {
    auto* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto resolve = [&](Engine::GameObject* start) -> Engine::GameObject* {
        if (!start) return nullptr;
        return rest.empty() ? start : start->FindChild(rest);
    };
    for (std::size_t i = 0; i < rt->rootCount(); ++i) {
        auto* root = rt->GetRoot(i);
        if (root->name() == first) {
            if (auto* found = resolve(root)) return found;
        }
    }
    // Not a root: the first object of that name anywhere, depth first.
    for (std::size_t i = 0; i < rt->rootCount(); ++i) {
        if (auto* found = resolve(FindByName(rt->GetRoot(i), first))) return found;
    }
    return nullptr;
}

std::string UiDriver::ReadText(const Engine::GameObject& object) {
    if (auto* f = object.GetComponent<InputField>()) return f->text();
    if (auto* d = object.GetComponent<Dropdown>()) return d->selectedText();
    if (auto* t = object.GetComponent<Text>()) return t->displayText();
    if (auto* t = object.GetComponentInChildren<Text>(true)) return t->displayText();
    return {};
}

std::string UiDriver::ReadText(std::string_view path) {
    auto* o = Find(path);
    return o ? ReadText(*o) : std::string();
}

namespace {
// Whether a touch at the widget's centre would reach something other than the
// widget or what lies inside it. A widget without an area, or one nothing would
// hit at all, is not covered: there is nothing drawn over it to say so.
bool IsCovered(const Engine::GameObject& widget) {
    Rect bounds = RectGeometry::GetWorldBounds(widget.rectTransform());
    if (bounds.width <= 0 || bounds.height <= 0) return false;
    auto hits = EventSystem::RaycastAll(bounds.center());
    if (hits.empty()) return false;
    for (const Engine::GameObject* o = hits.front(); o; o = o->parent()) {
        if (o == &widget) return false;
    }
    return true;
}
}  // namespace

UiDriver::PressResult UiDriver::Check(const Selectable* widget, Cover cover) {
    if (!widget) return PressResult::Missing;
    if (!widget->gameObject()->activeInHierarchy() || !widget->enabled()) return PressResult::Inactive;
    if (!widget->IsInteractable()) return PressResult::NotInteractable;
    if (!EventSystem::CanReceivePointer(*widget->gameObject())) return PressResult::Blocked;
    if (cover == Cover::Refuse && IsCovered(*widget->gameObject())) return PressResult::Covered;
    return PressResult::Pressed;
}

UiDriver::PressResult UiDriver::Press(Button* button, Cover cover) {
    auto result = Check(button, cover);
    if (result != PressResult::Pressed) return result;
    // Down, up and click, as a tap delivers them, so pressed states and
    // press-and-hold buttons see the whole gesture.
    PointerEventData e;
    e.position = e.pressPosition = Centre(*button->gameObject());
    e.eligibleForClick = true;
    e.clickCount = 1;
    e.pointerEnter = e.pointerPress = button->gameObject();
    Engine::Weak<Button> alive(button);
    button->OnPointerDown(e);
    if (alive.Get()) button->OnPointerUp(e);
    if (alive.Get()) button->OnPointerClick(e);
    return PressResult::Pressed;
}

UiDriver::PressResult UiDriver::Press(std::string_view path, Cover cover) {
    auto* o = Find(path);
    if (!o) return PressResult::Missing;
    if (auto* b = o->GetComponent<Button>()) return Press(b, cover);
    if (auto* t = o->GetComponent<Toggle>()) return Press(t, cover);
    return PressResult::Missing;
}

UiDriver::PressResult UiDriver::Press(Toggle* toggle, Cover cover) {
    auto result = Check(toggle, cover);
    if (result != PressResult::Pressed) return result;
    toggle->Press();
    return PressResult::Pressed;
}

bool UiDriver::Type(InputField* field, std::string_view text, bool endEdit) {
    if (!field || Check(field) != PressResult::Pressed) return false;
    if (!field->ProcessTyping(text)) return false;
    if (endEdit) field->DeactivateInputField();
    return true;
}

bool UiDriver::Type(std::string_view path, std::string_view text, bool endEdit) {
    return Type(FindComponent<InputField>(path), text, endEdit);
}

void UiDriver::PressBack() { Input::QueueKeyPress(KeyCode::Escape); }

void UiDriver::Tap(Vector2 screenPoint) {
    Input::QueuePointerDown(screenPoint);
    Input::QueuePointerUp(screenPoint);
}

bool UiDriver::Tap(const Engine::GameObject& object) {
    Rect bounds = RectGeometry::GetWorldBounds(object.rectTransform());
    if (bounds.width <= 0 || bounds.height <= 0) return false;
    Tap(bounds.center());
    return true;
}

void UiDriver::Drag(Vector2 from, Vector2 to, int steps) {
    steps = std::max(1, steps);
    Input::QueuePointerDown(from);
    for (int i = 1; i <= steps; ++i) Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
    Input::QueuePointerUp(to);
}

bool UiDriver::Drag(const Engine::GameObject& object, Vector2 delta, int steps) {
    Rect bounds = RectGeometry::GetWorldBounds(object.rectTransform());
    if (bounds.width <= 0 || bounds.height <= 0) return false;
    Drag(bounds.center(), bounds.center() + delta, steps);
    return true;
}

bool UiDriver::Scroll(const Engine::GameObject& object, Vector2 delta) {
    Rect bounds = RectGeometry::GetWorldBounds(object.rectTransform());
    if (bounds.width <= 0 || bounds.height <= 0) return false;
    Input::QueueScroll(bounds.center(), delta);
    return true;
}

std::string UiDriver::Dump(const Engine::GameObject* root, Detail detail) {
    std::string out;
    const Readings readings = detail == Detail::Geometry ? Legibility::ReadShownTexts() : Readings{};
    if (root) {
        DumpTree(*root, 0, detail, readings, out);
        return out;
    }
    if (auto* rt = Engine::Runtime::TryCurrent()) {
        for (std::size_t i = 0; i < rt->rootCount(); ++i) DumpTree(*rt->GetRoot(i), 0, detail, readings, out);
    }
    return out;
}

const char* UiDriver::ToString(PressResult result) {
    switch (result) {
        case PressResult::Pressed: return "pressed";
        case PressResult::Missing: return "missing";
        case PressResult::Inactive: return "inactive";
        case PressResult::NotInteractable: return "not interactable";
        case PressResult::Blocked: return "blocked";
        case PressResult::Covered: return "covered";
    }
    return "?";
}

}  // namespace Palquin::Platform::UI
