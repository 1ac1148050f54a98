// Service and ServiceHub: the outside services the game talks to (haptics, games service, ...) and the
// one place per engine that holds them.
//
// Each service is an interface in engine/services with a local implementation. A ServiceHub is an engine
// system: add it with `engine.AddSystem<ServiceHub>()`, then `Provide<Interface>(implementation)`. Game
// code finds a service with `FindService<Interface>()`, which is null when none was provided — callers
// log and go on without it. The hub steps every service once per frame (after the components' OnFrame),
// which is when services deliver the callbacks of earlier requests, on the main thread; it passes on
// the application's pause and quit and the moment before a scene load.
// Depends on the engine core only.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace ty {

class Service {
  public:
    virtual ~Service() = default;
    // Once per frame, on the main thread: deliver finished requests.
    virtual void Update() {}
    virtual void AppPause(bool /*paused*/) {}
    virtual void AppQuit() {}
    // Before the running scene's objects go: a moment where file work does not cost a frame.
    virtual void SceneUnloading() {}
};

class ServiceHub final : public EngineSystem {
  public:
    // Installs `service` as the implementation of `Interface`, replacing an earlier one.
    template <typename Interface, typename Impl>
    Impl& Provide(std::unique_ptr<Impl> service) {
        static_assert(std::is_base_of_v<Interface, Impl>,
                      "the implementation must derive from the interface");
        static_assert(std::is_base_of_v<Service, Interface>, "services derive from ty::Service");
        Impl& ref = *service;
        const std::type_index type(typeid(Interface));
        for (auto& entry : entries_) {
            if (entry.type == type) {
                entry.service = std::move(service);
                return ref;
            }
        }
        entries_.push_back({type, std::move(service)});
        return ref;
    }
    template <typename Interface, typename Impl, typename... Args>
    Impl& Emplace(Args&&... args) {
        return Provide<Interface>(std::make_unique<Impl>(std::forward<Args>(args)...));
    }

    template <typename Interface>
    Interface* Find() const {
        const std::type_index type(typeid(Interface));
        for (const auto& entry : entries_) {
            if (entry.type == type)
                return static_cast<Interface*>(entry.service.get());
        }
        return nullptr;
    }

    void Frame(float) override {
        for (size_t i = 0; i < entries_.size(); ++i)
            entries_[i].service->Update();
    }
    void AppPause(bool paused) override {
        for (auto& entry : entries_)
            entry.service->AppPause(paused);
    }
    void AppQuit() override {
        for (auto& entry : entries_)
            entry.service->AppQuit();
    }
    void SceneUnloading() override {
        for (auto& entry : entries_)
            entry.service->SceneUnloading();
    }

  private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<Service> service;
    };
    std::vector<Entry> entries_;
};

// The running engine's implementation of `Interface`, or null when the engine has no hub or no such
// service.
template <typename Interface>
Interface* FindService() {
    if (!Engine::HasCurrent())
        return nullptr;
    ServiceHub* hub = Engine::Current().GetSystem<ServiceHub>();
    return hub ? hub->Find<Interface>() : nullptr;
}

}  // namespace ty
