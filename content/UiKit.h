// UiKit: the small builders content uses for interface pieces — boxes, labels, buttons — in the game's
// colours, so that every scene's interface looks like one game.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace ty {
class Button;
class TextLabel;
}  // namespace ty

namespace content::ui {

inline constexpr ty::Vec4 kPanel{0.08f, 0.10f, 0.14f, 0.72f};
inline constexpr ty::Vec4 kButton{0.95f, 0.62f, 0.16f, 1.0f};
inline constexpr ty::Vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ty::Vec4 kCoin{1.0f, 0.84f, 0.2f, 1.0f};

// A rectangle anchored at one point of its parent, centred on `position` from it.
ty::SceneObject& Box(ty::Transform& parent, std::string name, ty::Vec2 anchor, ty::Vec2 position,
                     ty::Vec2 size);
ty::TextLabel& Label(ty::Transform& parent, std::string name, std::string_view text, ty::Vec2 anchor,
                     ty::Vec2 position, ty::Vec2 size, float fontSize);
ty::Button& MakeButton(ty::Transform& parent, std::string name, std::string_view text, ty::Vec2 anchor,
                       ty::Vec2 position, ty::Vec2 size = ty::Vec2(360, 120));

}  // namespace content::ui
