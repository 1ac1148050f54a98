// ContextScreenManager: the screen that explains a tracking-permission request before a platform asks for
// it. This platform asks for no such permission, so it only says so in the log.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ContextScreenManager : public ty::Component {
  public:
    static inline ty::Ref<ContextScreenManager> Instance;

    // Configuration (scene data): the template of the context screen, for platforms that need it.
    ty::Ref<ty::SceneObject> contextScreenPrefab;

    void OnWake() override;
    void OnFirstFrame() override;
};
