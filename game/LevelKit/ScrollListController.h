// ScrollListController: a growing list — AddItem() puts a copy of `item` under `content`, `deltaY` below the
// last one added (the first at the item's own place).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class ScrollListController : public ty::Component {
  public:
    ty::Ref<ty::SceneObject> item;
    ty::Ref<ty::Transform> content;
    float deltaY = 100.0f;

    ty::SceneObject* AddItem();

  private:
    ty::Ref<ty::SceneObject> last_;
};
