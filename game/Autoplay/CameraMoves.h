// CameraMoves: the autoplay's hands on the course camera, used as a player uses them — taps on the zoom
// bar, drags of the map and the follow button; the camera is never set. It also knows the part of the
// screen the autoplay works in: inside the camera's drag area, clear of the bars at its sides and above
// the delete plate, so that a drag there neither pans the camera by itself nor deletes what it carries.
//
// A move is one step towards a view: the caller looks again at its next turn and asks for another until
// the view shows what it wants. Nothing here allocates.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "game/Autoplay/PressLook.h"

namespace ty {
class SceneObject;
}

namespace KestroGames::Autoplay {

struct AutoplayContext;

class CameraMoves {
  public:
    // The work area's margins inside the camera's drag area, as shares of its width and height, and the
    // gap kept above the delete plate (screen points). The left margin leaves out the column of buttons
    // down the left edge: a press on one is the button's alone, never a grip on a hazard behind it.
    static constexpr float kLeftShare = 0.24f;
    static constexpr float kRightShare = 0.18f;
    static constexpr float kTopShare = 0.05f;
    static constexpr float kAboveDeletePlate = 24.0f;
    // Points that spread over more than this share of the work area call for a wider view.
    static constexpr float kWidestSpread = 0.8f;
    // One tap on the zoom bar widens the view by this much of the bar.
    static constexpr float kZoomStep = 0.2f;
    // How far the camera moves per point the finger drags the map: a player's feel for it, checked
    // by looking again after each drag (the camera eases, so a drag moves it a little less or more).
    static constexpr float kMetresPerFingerPoint = 0.00375f;
    // Map drags queued in one turn, each at most this share of the work area long.
    static constexpr int kMostStrokes = 4;
    static constexpr float kStrokeShare = 0.8f;

    // The screen rectangle the autoplay works in; false when the course has no camera rig.
    bool WorkArea(ty::Rect& area) const;
    // Every point shows inside the work area, in front of the camera.
    bool Shows(const ty::Vec3* points, int count) const;
    // Queues one move towards showing every point: a wider view when they cannot all fit, map drags
    // towards them otherwise. False when no move would help (the finger is left free).
    bool BringIntoView(AutoplayContext& context, const ty::Vec3* points, int count);
    // The camera follows the figure (the follow button shows it).
    bool Following() const;
    // Taps the follow button when the camera does not follow the figure; false when it already does.
    bool FollowFigure(AutoplayContext& context);

    // Whether the topmost widget at the screen point belongs to `object` (it or one of its children).
    static bool WidgetUnder(ty::Vec2 screen, const ty::SceneObject& object);
    // What a press at the point would reach, for callers that press.
    PressLook& Look() { return look_; }

  private:
    bool WidenView(AutoplayContext& context);
    bool Pan(AutoplayContext& context, ty::Vec2 shift, float pixelsPerMetre, const ty::Rect& area);

    PressLook look_;
};

}  // namespace KestroGames::Autoplay
