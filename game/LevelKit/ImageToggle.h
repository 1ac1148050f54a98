// ImageToggle: flips each of its objects between shown and hidden (a button's on and off pictures).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ImageToggle : public ty::Component {
  public:
    std::vector<ty::Ref<ty::SceneObject>> imagesToToggle;

    void Toggle();
};
