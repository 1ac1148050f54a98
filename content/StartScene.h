// StartScene: the first scene of the build list — the consent step (the terms panel for players in the
// EU, the privacy panel), the start loader that opens the first course once consent is recorded, and the
// consent platform's privacy-options button that stays over every later scene.
#pragma once

namespace content {

inline constexpr const char* kStartSceneName = "start";

void BuildStartScene();

}  // namespace content
