#include "content/GameAnalytics.h"

#include "content/ServiceSettings.h"
#include "engine/core/SceneObject.h"
#include "game/Services/Analytics/KestroAnalytics.h"

namespace content {

void EnsureAnalytics(const ServiceSettings& settings) {
    using KestroGames::Analytics::KestroAnalytics;
    if (KestroAnalytics::Instance)
        return;
    // Its own root: keeping it across scenes carries its root along, which must not be the course.
    ty::SceneObject& o = ty::SceneObject::Create("Analytics");
    o.SetActive(false);
    o.Add<KestroAnalytics>().revenueCartType = settings.revenueCartType;
    o.SetActive(true);
}

}  // namespace content
