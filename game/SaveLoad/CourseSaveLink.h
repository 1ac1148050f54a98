// CourseSaveLink: how the course scene's loader and the triple-tap reset reach the course save without
// depending on its type. The course save's helper is connected once at start-up:
//
//   KestroGames::CourseSaveLink::Connect<KestroGames::SaveHelper>();
//
// which needs only `Helper::Instance` (a Ref), a routine `Load()` that restores the course and `Save()`.
// Until something is connected, the loader reveals the course without loading a save and the reset leaves
// the course unsaved, each with a warning; once connected, a scene without its helper keeps the loader
// looking for one.
#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace KestroGames {

class CourseSaveLink {
  public:
    struct Hooks {
        std::function<bool()> present;      // the running scene has its save helper
        std::function<ty::Routine()> load;  // restores the course; ends when everything is placed
        std::function<void()> save;         // writes the course as it stands
    };

    static void Connect(Hooks hooks);
    template <typename Helper>
    static void Connect() {
        Connect({[] { return bool(Helper::Instance); }, [] { return Helper::Instance->Load(); },
                 [] { Helper::Instance->Save(); }});
    }
    static void Disconnect();
    static bool IsConnected();

    // The helper is there (false when nothing is connected).
    static bool HelperPresent();
    // The course save's load; an empty routine when nothing is connected or the helper is gone.
    static ty::Routine Load();
    // Asks the helper to save; false (with a warning) when nothing is connected or no helper is there.
    static bool Save();
};

}  // namespace KestroGames
