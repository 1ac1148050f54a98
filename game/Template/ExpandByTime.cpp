#include "game/Template/ExpandByTime.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Template/GameManager.h"

void ExpandByTime::OnFirstFrame() {
    game = GameManager::Instance;
}

// Growth pauses while the game is over; without a GameManager it simply runs on.
void ExpandByTime::OnFrame() {
    if (game && game->gameOver)
        return;
    ty::Transform& t = GetTransform();
    const ty::Vec3 s = t.LocalScale();
    const ty::Vec3 gap = s - maxScale;
    // The squared limit of 0.1 is a distance of about 0.32. The test on x also ends growth when a
    // long frame jumps past that zone.
    if (glm::dot(gap, gap) > kGrownSquaredDistance && s.x < maxScale.x)
        t.SetLocalScale(s + scaleVector * (growSpeed * ty::Time::Delta()));
    else
        ty::Destroy(*this);
}
