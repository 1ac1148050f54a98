// CourseAdsPanel: the full-screen panel the simulated ad network shows an ad on — its own screen canvas
// above the game's (sort order 30), a backdrop that catches every press, what kind of ad it is, its
// count-down with a bar, and the close control (a rewarded video can be closed at any time, but only one
// watched to its end pays; an interstitial can be closed once its count-down is over). Without an
// interface system nothing is built and the network only logs the ad.
#pragma once

#include "engine/core/Ref.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace ty {
class SceneObject;
}

namespace content {

// Above every panel the player can open and the kept privacy button (950), below only the consent form.
inline constexpr int kAdPanelSortOrder = 1050;

ty::Ref<ty::SceneObject> ShowAdPanel(ty::SimulatedAdNetwork& network, ty::AdKind kind);

}  // namespace content
