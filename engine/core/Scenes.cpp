/*
 * Keeps a list of scenes as name and builder pairs and swaps the running one for another. A load
 * request only stores an index; ApplyPendingLoad later hands it to LoadNow, which clears the old
 * scene's objects and runs the new builder. The static Scenes functions forward to the SceneList
 * of the current Engine.
 */
#include "engine/core/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ty {

int SceneList::Register(std::string name, Builder builder) {
    entries_.push_back({std::move(name), std::move(builder)});
    // The index is the entry's position: the first scene gets 0, and since entries are only
    // appended it stays valid.
    return int(entries_.size()) - 1;
}

void SceneList::RequestLoad(int index) {
    if (index < 0 || index >= Count()) {
        Log::Error("scene load: build index {} is outside the list of {} scenes; nothing loaded", index,
                   Count());
        return;
    }
    // A second request before the load is applied replaces the first; a rejected index leaves an
    // earlier request in place.
    pending_ = index;
}

void SceneList::ApplyPendingLoad() {
    if (pending_ < 0)
        return;
    int index = pending_;
    // Cleared before loading, so a load requested by the new scene's builder stays pending instead
    // of being wiped.
    pending_ = -1;
    LoadNow(index);
}

void SceneList::LoadNow(int index) {
    if (index < 0 || index >= Count()) {
        Log::Error("scene load: build index {} is outside the list of {} scenes; nothing loaded", index,
                   Count());
        return;
    }
    Engine& engine = Engine::Current();
    engine.BeforeSceneUnload();
    auto& registry = engine.Objects();
    registry.DestroyScene(registry.CurrentSceneId());
    active_ = index;
    // A fresh serial rather than the index, so loading index 2 twice in a row gives two different
    // scene ids.
    registry.SetCurrentSceneId(++sceneSerial_);
    Log::Info("scene '{}' (build index {}) loaded", entries_[size_t(index)].name, index);
    if (entries_[size_t(index)].builder)
        entries_[size_t(index)].builder();
    engine.AfterSceneLoad();
}

int SceneList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name)
            return int(i);
    }
    return -1;
}

const std::string& SceneList::NameOf(int index) const {
    static const std::string none;
    return index >= 0 && index < Count() ? entries_[size_t(index)].name : none;
}

int Scenes::Register(std::string name, SceneList::Builder builder) {
    return Engine::Current().GetScenes().Register(std::move(name), std::move(builder));
}
void Scenes::Load(int index) {
    Engine::Current().GetScenes().RequestLoad(index);
}
void Scenes::Load(std::string_view name) {
    auto& list = Engine::Current().GetScenes();
    int index = list.IndexOf(name);
    if (index < 0) {
        Log::Error("scene load: no scene named '{}' in the build list; nothing loaded", name);
        return;
    }
    list.RequestLoad(index);
}
int Scenes::ActiveIndex() {
    return Engine::Current().GetScenes().ActiveIndex();
}
std::string Scenes::ActiveName() {
    auto& list = Engine::Current().GetScenes();
    return list.NameOf(list.ActiveIndex());
}
int Scenes::Count() {
    return Engine::Current().GetScenes().Count();
}

}  // namespace ty
