// Shared set-up of the interface tests: an engine with a UiSystem, a screen canvas at the default 540 x 960
// screen (scale 0.5 from the 1080 x 1920 reference), helpers to place widgets and to tap or drag.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace ty::testing {

class UiTest : public EngineTest {
  protected:
    void AddSystems(Engine& engine) override { engine.AddSystem<UiSystem>(); }

    UiSystem& Ui() { return *GetEngine().GetSystem<UiSystem>(); }

    Canvas& MakeCanvas(int sortOrder = 0) { return Canvas::CreateScreen("Canvas", sortOrder); }

    // An object with a UiRect centred at `position` (canvas units from the parent's centre) and an image.
    SceneObject& MakeBox(Transform& parent, Vec2 position, Vec2 size, std::string name = "Box") {
        SceneObject& o = SceneObject::Create(std::move(name), &parent);
        UiRect& r = o.Add<UiRect>();
        r.SetSize(size);
        r.SetAnchoredPosition(position);
        o.Add<Image>();
        return o;
    }

    void Tap(Vec2 screen) {
        Input().PressAt(screen);
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    }
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Input().PressAt(from);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            Input().MoveTo(glm::mix(from, to, float(i) / float(steps)));
            RunFrames(1);
        }
        Input().Release();
        RunFrames(1);
    }
};

}  // namespace ty::testing
