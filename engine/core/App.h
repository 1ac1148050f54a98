// App: the application as a whole — target frame rate, quitting, pause state.
#pragma once

namespace ty {

class App {
  public:
    static void SetTargetFps(int fps);
    static int TargetFps();
    // The loop ends after this frame; components get OnAppQuit.
    static void Quit();
    static bool QuitRequested();
    static bool Paused();
};

}  // namespace ty
