/*
 * Binds rows of user data to the friend and request cells and carries button presses back to
 * whoever owns the list. BindCell gives the cell callbacks made by Forward; a press then runs from
 * the button to the cell, from there to Forward, which finds the row, and finally to the list's
 * own callback.
 */
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendLists.h"

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

namespace {

// The press of a cell as a callback with the row the cell shows now.
template <class Controller>
std::function<void(OnlineUserCell*)> Forward(Controller* list,
                                             std::function<void(const UserServiceModel&)> Controller::*handler) {
    // The row is looked up at press time, not captured at binding, so a recycled cell reports what
    // it shows now. The list's callback is also read only then, so it may be assigned after cells
    // are bound. The list is held by plain pointer and must outlive these callbacks.
    return [list, handler](OnlineUserCell* cell) {
        auto row = list->RowOf(cell);
        // A cell with no row, or a list callback nobody has set, makes the press a no-op.
        if (row && list->*handler) (list->*handler)(*row);
    };
}

// Shared by both Build methods; Controller and Cell must belong together, since the controller's
// BindCell receives cells made from this template.
template <class Controller, class Cell>
Controller* BuildList(Platform::Engine::GameObject* parent, const char* name) {
    auto* object = Platform::Engine::GameObject::Create(name, parent);
    Theme::Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<Controller>();
    controller->scroller = list;
    controller->cellViewTemplate = Cell::MakeTemplate();
    // Matches rowHeight in FriendCells.cpp.
    controller->cellSize = 130;
    return controller;
}

}  // namespace

void MyFriendsScrollController::BindCell(MyFriendItemView& cell, const UserServiceModel& row) {
    // Names the object after the player's id, so a row for id 42 appears as "42" among the scene
    // objects.
    cell.gameObject()->SetName(std::to_string(row.id));
    cell.onClick = Forward(this, &MyFriendsScrollController::onClick);
    cell.onDelete = Forward(this, &MyFriendsScrollController::onDelete);
    cell.Set(row.avatar, row.displayName, row.id, row.isUserOnline, row.level, row.score, row.group);
}

void FriendlyGameRequestsScrollController::BindCell(FriendlyGameRequestsItemView& cell, const UserServiceModel& row) {
    cell.gameObject()->SetName(std::to_string(row.id));
    cell.onClick = Forward(this, &FriendlyGameRequestsScrollController::onClick);
    cell.onAccept = Forward(this, &FriendlyGameRequestsScrollController::onAccept);
    cell.onReject = Forward(this, &FriendlyGameRequestsScrollController::onReject);
    cell.Set(row.avatar, row.displayName, row.id, row.isUserOnline, row.level, row.score, row.group);
}

MyFriendsScrollController* MyFriendsScrollController::Build(Platform::Engine::GameObject* parent) {
    return BuildList<MyFriendsScrollController, MyFriendItemView>(parent, "MyFriendsList");
}

FriendlyGameRequestsScrollController* FriendlyGameRequestsScrollController::Build(
    Platform::Engine::GameObject* parent) {
    return BuildList<FriendlyGameRequestsScrollController, FriendlyGameRequestsItemView>(parent, "RequestersList");
}

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
