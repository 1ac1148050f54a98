// AdsBreakHint: the count-down panel before an interstitial. StartFilling(duration, callback) shows the
// whole duration at once ("3"), then fills its image and counts the label down by game time (3, 2, 1, 0)
// and calls `callback` once, in the frame after the one in which the elapsed time reached the duration.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ty {
class Image;
class TextLabel;
}  // namespace ty

class AdsBreakHint : public ty::Component {
  public:
    // Configuration (scene data).
    ty::Ref<ty::Image> fillImage;
    ty::Ref<ty::TextLabel> timeText;

    void StartFilling(float duration, std::function<void()> callback);

  private:
    ty::Routine FillImage(float duration, std::function<void()> callback);
    void ShowSeconds(float seconds, bool whole);

    // The label's number, so the text is set only when it changes.
    float shown_ = -1.0f;
};
