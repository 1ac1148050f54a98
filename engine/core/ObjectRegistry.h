// ObjectRegistry: owns every scene object and drives the component lifecycle.
//
// Objects wake when they are first active in their tree; a component woken during frame N gets its
// OnFirstFrame, OnPhysicsStep and OnFrame from frame N + 1 on. Destroys are queued and carried out at the
// end of the frame; from the moment one is queued the component gets none of those calls any more. Components
// that have woken sit in one list in wake order; the per-frame calls walk it by index, so components woken
// during a walk are appended and skipped until the next frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace ty {

class SceneObject;
class Component;

class ObjectRegistry {
  public:
    static constexpr int kPersistentScene = -1;

    ObjectRegistry() = default;
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    SceneObject& Create(std::string name, bool isTemplate);
    SceneObject& Clone(const SceneObject& original);

    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    // Carries out every queued destroy (and the ones that those cause).
    void FlushDestroys();
    // Destroys now every root object of `sceneId` (scene unload) — or of every scene, for shutdown.
    void DestroyScene(int sceneId);
    void DestroyAll();

    // Lifecycle transitions.
    void Activate(SceneObject& object);    // the object became active in its tree
    void Deactivate(SceneObject& object);  // it stopped being active in its tree
    void WakeComponent(Component& component);
    void RefreshComponent(Component& component);

    // Per-frame calls.
    void RunFirstFrames();
    void CallPhysicsStep();
    void CallFrame();
    void CallAppPause(bool paused);
    void CallAppQuit();

    int CurrentSceneId() const { return currentSceneId_; }
    void SetCurrentSceneId(int id) { currentSceneId_ = id; }
    uint64_t Frame() const;

    // Every live object (not templates, not freed).
    const std::vector<SceneObject*>& Objects() const { return objects_; }
    size_t LiveComponentCount() const { return live_.size(); }
    // Sizes the destroy lists for every object and component there now, so that destroys in play (a
    // hazard blowing up) allocate nothing. Called once a scene is built.
    void KeepDestroyListsReady();

  private:
    void FreeTree(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void CompactLive();
    void RefreshCallers();
    bool IsGoingAway(const Component& c) const;

    std::vector<SceneObject*> objects_;  // owned
    std::vector<Component*> live_;       // woken components, in wake order; nullptr when freed
    // Places in live_ of the components whose type overrides OnPhysicsStep / OnFrame, in wake order;
    // remade at the next call once live_ grows or is compacted.
    std::vector<uint32_t> stepCallers_, frameCallers_;
    bool callersStale_ = true;
    std::vector<Handle> pendingFirstFrame_;
    // Whether a walk of pendingFirstFrame_ could start anything: false once every component left in it is
    // off (pooled, disabled), which is most frames of a course. Set again when a component wakes or one that
    // has not started comes on, the only ways an entry becomes due.
    bool firstFramesDue_ = false;
    std::vector<Handle> pendingDestroy_;
    std::vector<Handle> pendingComponentDestroy_;
    std::vector<Handle> firstFrameScratch_;
    std::vector<Handle> destroyScratch_, componentDestroyScratch_;
    std::vector<SceneObject*> treeScratch_;  // one tree at a time: read before any callback
    std::vector<Handle> treeHandles_;        // the trees being destroyed, nested ones after their callers'
    int currentSceneId_ = 0;
    bool liveDirty_ = false;
    bool anyDestroyQueued_ = false;  // a destroy waits in either pending list
};

}  // namespace ty
