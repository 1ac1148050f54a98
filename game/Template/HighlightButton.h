// HighlightButton: the one pointer that draws the eye to a button (the upgrade and level menus move and show
// it). The first copy becomes Instance and survives scene loads; any later copy removes its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class HighlightButton : public ty::Component {
  public:
    static inline ty::Ref<HighlightButton> Instance;

    ty::Ref<ty::SceneObject> highlight;  // the pointer

    void OnWake() override;

    void Highlight();
    void UnHighlight();

  private:
    void Show(bool shown);
};
