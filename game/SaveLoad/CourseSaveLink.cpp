/*
 * Keeps one set of callables for the whole program and forwards load and save requests to them,
 * checking on each request that they are set and the helper is present.
 */
#include "game/SaveLoad/CourseSaveLink.h"

#include "engine/core/Log.h"

namespace KestroGames {

namespace {
// Built on first use, so Connect works even during static initialisation.
CourseSaveLink::Hooks& Linked() {
    static CourseSaveLink::Hooks hooks;
    return hooks;
}

ty::Routine Nothing() {
    co_return;
}
}  // namespace

void CourseSaveLink::Connect(Hooks hooks) {
    Linked() = std::move(hooks);
}

void CourseSaveLink::Disconnect() {
    Linked() = {};
}

bool CourseSaveLink::IsConnected() {
    const Hooks& h = Linked();
    // All three are required, because calling an empty std::function throws.
    return h.present && h.load && h.save;
}

bool CourseSaveLink::HelperPresent() {
    return IsConnected() && Linked().present();
}

// Callers can await the result without testing for a helper first.
ty::Routine CourseSaveLink::Load() {
    if (!HelperPresent())
        return Nothing();
    return Linked().load();
}

bool CourseSaveLink::Save() {
    if (!IsConnected()) {
        ty::Log::Warning("course save: nothing is connected to save the course; it is left unsaved");
        return false;
    }
    if (!Linked().present()) {
        ty::Log::Warning("course save: this scene has no save helper; the course is left unsaved");
        return false;
    }
    Linked().save();
    return true;
}

}  // namespace KestroGames
