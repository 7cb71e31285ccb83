#pragma once

// The look of the green and red banners the notification manager shows: a
// coloured strip below the header with one line of text, sliding in, staying
// and sliding out by its animator's clips; and the manager itself, built on
// the canvas its banners appear on. Main thread only.
//
//   auto* banners = Notifications::BuildBanners(MakeCanvas("BannerCanvas"));

#include "Platform/UI/Template.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Notifications {

class NotificationManager;

Platform::UI::Template BannerTemplate(const char* name, Theme::Color color);
// The notification manager on `canvas`, showing its banners there in green and red.
NotificationManager* BuildBanners(Platform::Engine::GameObject* canvas);

}  // namespace Palquin::Presentation::Notifications
