// Fade: fades an image (on its own object) and its labels in or out together. Enabling makes them invisible
// white; FadeCoro(true) brings them in, FadeCoro(false) takes them out and hides the object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ty {
class Image;
class TextLabel;
}  // namespace ty

class Fade : public ty::Component {
  public:
    std::vector<ty::Ref<ty::TextLabel>> textToFade;
    ty::Ref<ty::Image> imgFade;  // found on the own object when it wakes
    float speed = 2.0f;          // alpha per second

    void OnWake() override;
    void OnEnabled() override;

    ty::RoutineHandle FadeCoro(bool fadeIn);
    void DisableCoro();

  private:
    ty::Routine Run(bool fadeIn);
    void SetWhite(float alpha);
};
