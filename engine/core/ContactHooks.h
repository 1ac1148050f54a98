// ContactHooks: which of the contact and trigger hooks a component type overrides, worked out when the
// component is added. The physics layer reads it to skip building reports nobody would hear (a coin lying
// on the ground costs nothing when no component of the coin or the ground listens to stays).
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace ty {

enum ContactHook : uint8_t {
    kHookContactBegin = 1u << 0,
    kHookContactStay = 1u << 1,
    kHookContactEnd = 1u << 2,
    kHookTriggerBegin = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookTriggerEnd = 1u << 5,
};

// A type that does not declare a hook (nor any base between it and Component) names Component's own.
template <typename T>
constexpr uint8_t ContactHooksOf() {
    using Solid = void (Component::*)(const Contact&);
    using Trigger = void (Component::*)(Collider&);
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), Solid>)
        hooks |= kHookContactBegin;
    if constexpr (!std::is_same_v<decltype(&T::OnContactStay), Solid>)
        hooks |= kHookContactStay;
    if constexpr (!std::is_same_v<decltype(&T::OnContactEnd), Solid>)
        hooks |= kHookContactEnd;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerBegin), Trigger>)
        hooks |= kHookTriggerBegin;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), Trigger>)
        hooks |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnd), Trigger>)
        hooks |= kHookTriggerEnd;
    return hooks;
}

}  // namespace ty
