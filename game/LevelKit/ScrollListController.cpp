/*
 * Clones the item and places each copy relative to the previous one, remembered in last_.
 */
#include "game/LevelKit/ScrollListController.h"

#include "engine/core/Log.h"

ty::SceneObject* ScrollListController::AddItem() {
    if (!item || !content) {
        ty::Log::Warning("ScrollListController '{}': needs an item and a content object", GetObject().Name());
        return nullptr;
    }
    ty::SceneObject& copy = ty::Clone(*item, content.Get());
    // With deltaY 100 and the item at y 0, the copies land at 0, -100 and -200.
    const ty::Vec3 at = last_ ? last_->GetTransform().LocalPosition() - ty::Vec3(0.0f, deltaY, 0.0f)
                              : item->GetTransform().LocalPosition();
    copy.GetTransform().SetLocalPosition(at);
    // The item may itself be a hidden template, so the copy is shown explicitly.
    copy.SetActive(true);
    last_ = &copy;
    return &copy;
}
