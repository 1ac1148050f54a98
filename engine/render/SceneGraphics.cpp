#include "engine/render/SceneGraphics.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/VirtualCamera.h"

namespace ty {

SceneGraphics* SceneGraphics::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<SceneGraphics>() : nullptr;
}

Light* SceneGraphics::MainLight() const {
    return lights_.Size() ? lights_.Items()[0] : nullptr;
}

VirtualCamera* SceneGraphics::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_.Items()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->Activation() > best->Activation()))
            best = v;
    }
    return best;
}

void SceneGraphics::Frame(float deltaSeconds) {
    for (ParticleEffect* e : effects_.Items())
        e->Step(deltaSeconds);
    for (VirtualCamera* v : virtualCameras_.Items())
        v->UpdatePose();
    VirtualCamera* leading = LiveVirtualCamera();
    for (CameraBrain* b : brains_.Items())
        b->Step(deltaSeconds, leading);
}

}  // namespace ty
