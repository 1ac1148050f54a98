// ReviewPrompt: the desktop's review prompt, which the local review service opens — its own canvas above
// every game canvas, kept across scene loads until answered, a backdrop that catches every press, and a
// card asking for a rating with "Rate" (the game's rate button: the store page opens) and "Not now" (its
// dismiss button). Either answer closes it. Without an interface system nothing is built.
#pragma once

#include "engine/core/Ref.h"
#include "engine/services/LocalReviewService.h"

namespace ty {
class SceneObject;
}

namespace content {

ty::Ref<ty::SceneObject> ShowReviewPrompt(const ty::ReviewPromptRequest& request);

}  // namespace content
