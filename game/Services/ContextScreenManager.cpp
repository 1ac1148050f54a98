/*
 * Registers itself as Instance on waking and logs one line on the first frame.
 */
#include "game/Services/ContextScreenManager.h"

#include "engine/core/Log.h"

void ContextScreenManager::OnWake() {
    Instance = this;
}

void ContextScreenManager::OnFirstFrame() {
    ty::Log::Info("tracking authorization status not queried: this platform has no tracking permission");
}
