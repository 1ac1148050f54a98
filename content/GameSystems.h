// GameSystems: every engine system the game's scenes run on, installed in one place so that the window,
// headless runs, tests and benchmarks run the same frame.
#pragma once

namespace ty {
class Engine;
}

namespace content {

struct GameSystemsOptions {
    // Headless runs and tests never open a sound device; game logic sees the same play timing.
    bool silentAudio = true;
};

// Adds the physics world, the press router, scene graphics, tweens, audio, the interface and the outside
// services, each only when the engine does not have it yet, and tells the press router where the interface
// covers the screen. The window loop adds its renderer on top.
void InstallGameSystems(ty::Engine& engine, const GameSystemsOptions& options = {});

}  // namespace content
