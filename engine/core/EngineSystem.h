// EngineSystem: a subsystem plugged into the frame (physics, rendering, interface, audio, tweens).
//
// The engine calls the slots in the frame order of docs/ARCHITECTURE.md; systems run in the order they
// were added. The core knows nothing else about them.
#pragma once

namespace ty {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // After every component's OnPhysicsStep: step the world, deliver contacts.
    virtual void PhysicsStep(float /*stepSeconds*/) {}
    // After input was read: presses on colliders, the interface's event system.
    virtual void AfterInput() {}
    // After every component's OnFrame and before routines waiting for the next frame.
    virtual void Frame(float /*deltaSeconds*/) {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // Before the running scene's objects are destroyed by a scene load.
    virtual void SceneUnloading() {}
    // After a scene load has built the new scene: fill pools for play.
    virtual void SceneLoaded() {}
    virtual void AppPause(bool /*paused*/) {}
    virtual void AppQuit() {}
};

}  // namespace ty
