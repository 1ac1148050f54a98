// NotificationToast: how a due notice shows while the game runs — a strip across the middle of the screen
// (canvas units y 1400-1520 of the 1080 x 1920 reference, centred) on its own canvas above the HUD and
// the menus, with the notice's title and text. It lets presses through, so play goes on under it. The
// local notification service builds it and takes it down; without an interface system nothing is built.
#pragma once

#include "engine/core/Ref.h"
#include "engine/services/Notifications.h"

namespace ty {
class SceneObject;
}

namespace content {

inline constexpr int kNotificationToastSortOrder = 20;

ty::Ref<ty::SceneObject> ShowNotificationToast(const ty::Notification& notice);

}  // namespace content
