// StepHooks: whether a component type overrides the per-step and per-frame calls, worked out when the
// component is added. The registry calls only those that do: most components (colliders, bodies,
// renderers) have neither, and a course keeps thousands of them alive.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace ty {

enum StepHook : uint8_t {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
};

// A type that does not declare a hook (nor any base between it and Component) names Component's own.
template <typename T>
constexpr uint8_t StepHooksOf() {
    using Call = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), Call>)
        hooks |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), Call>)
        hooks |= kHookFrame;
    return hooks;
}

}  // namespace ty
