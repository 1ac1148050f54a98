// Canvas: the root of a tree of interface rectangles and widgets.
//
// A screen canvas covers the whole screen. Its size in canvas units comes from a portrait reference
// resolution (1080 x 1920 by default) and a fit rule; its object's transform is rewritten so that world
// coordinates below it are screen points (origin bottom left, y up), so Transform::Position() of any widget
// under it is its screen point. A world canvas is a flat panel standing in the 3D world: its size is its
// UiRect's, its transform is the game's, and it is seen through the camera projection that the UiSystem
// is given. Canvases draw in ascending `sortOrder` (ties in the order they were enabled); later ones are on
// top and get the pointer first. The canvas object needs a UiRect; Canvas::CreateScreen / CreateWorld make
// both. Depends on UiRect and, when present, the UiSystem.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {

class UiRect;

enum class CanvasMode { Screen, World };

// How a screen canvas scales its reference resolution to the screen.
enum class CanvasFit {
    Inside,       // the whole reference rectangle fits; the longer side gets extra room (the default)
    MatchWidth,   // canvas width is always the reference width
    MatchHeight,  // canvas height is always the reference height
};

class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};

    // A root object holding a UiRect and a screen canvas.
    static Canvas& CreateScreen(std::string name = "Canvas", int sortOrder = 0);
    // An object holding a UiRect of `size` canvas units and a world canvas, `unitsPerMetre` canvas units to
    // one world unit (its local scale is set to the inverse).
    static Canvas& CreateWorld(std::string name, Vec2 size, float unitsPerMetre = 100.0f,
                               Transform* parent = nullptr);

    CanvasMode mode = CanvasMode::Screen;
    Vec2 referenceSize = kReferenceSize;
    CanvasFit fit = CanvasFit::Inside;
    int sortOrder = 0;

    // Screen points per canvas unit (screen canvases); 1 for world canvases.
    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vec2 Size() const;
    UiRect& Rect() const;

    // Writes the screen mapping into the object's transform (screen canvases). Called by every rectangle
    // query below the canvas, so it is current whenever it is read.
    void Sync() const;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    mutable bool warnedParent_ = false;
};

}  // namespace ty
