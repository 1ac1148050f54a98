// ShellScene: the game shell on its own — one canvas with the wallet counter, the run and best scores, the
// four page layers and the settings button with its sound and vibration toggles — so the shell can be
// opened in the window ("shell" in the build list) and driven by hand.
#pragma once

namespace content {

void BuildShellScene();

}  // namespace content
