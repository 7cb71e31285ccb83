#pragma once

// The delegates of the friends page's two lists: rows of 130 in the server's
// order, and a press on a cell's button turned into a callback with that row.
//
//   friends->onDelete = [this](const UserServiceModel& row) { DeleteUser(row); };
//   friends->SetData(rows);
//
// Main thread only.

#include <functional>

#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendCells.h"
#include "Presentation/Widgets/RowListController.h"
#include "Services/Models/Startup/UserServiceModel.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

using Services::Models::Startup::UserServiceModel;

class MyFriendsScrollController : public Widgets::RowListController<UserServiceModel, MyFriendItemView> {
public:
    std::function<void(const UserServiceModel&)> onClick, onDelete;

    static MyFriendsScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void BindCell(MyFriendItemView& cell, const UserServiceModel& row) override;
};

class FriendlyGameRequestsScrollController
    : public Widgets::RowListController<UserServiceModel, FriendlyGameRequestsItemView> {
public:
    std::function<void(const UserServiceModel&)> onClick, onAccept, onReject;

    static FriendlyGameRequestsScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void BindCell(FriendlyGameRequestsItemView& cell, const UserServiceModel& row) override;
};

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
