// ObstacleTemplates: which template object stands for which hazard kind. Content builds the templates and
// registers them here by kind name; the catalogue looks them up when it reads its file.
//
// KnownKinds() lists every kind name the game has behaviour for; a catalogue entry naming anything else
// is refused. The registry holds weak references, so a template destroyed with its engine reads as missing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace ty {
class SceneObject;
}

namespace KestroGames::Tumbleyard {

namespace ObstacleKind {
inline constexpr std::string_view Hammer = "hammer";
inline constexpr std::string_view Saw = "saw";
inline constexpr std::string_view PressWall = "pressWall";
inline constexpr std::string_view Piston = "piston";
inline constexpr std::string_view Spring = "spring";
inline constexpr std::string_view Toaster = "toaster";
inline constexpr std::string_view ElectricShock = "electricShock";
inline constexpr std::string_view FlameThrower = "flameThrower";
inline constexpr std::string_view Ventilator = "ventilator";
inline constexpr std::string_view Bomb = "bomb";
inline constexpr std::string_view Pincho = "pincho";
inline constexpr std::string_view ArrowPlatform = "arrowPlatform";
inline constexpr std::string_view ArrowsCurve = "arrowsCurve";
inline constexpr std::string_view CrushMachine = "crushMachine";
}  // namespace ObstacleKind

class ObstacleTemplates {
  public:
    static std::span<const std::string_view> KnownKinds();
    static bool IsKnownKind(std::string_view kind);

    // Registers (or replaces) the template of `kind`. Unknown kinds are refused with a warning.
    bool Register(std::string_view kind, ty::SceneObject& templateObject);
    // The template of `kind`, or null when none is registered (or it is gone).
    ty::SceneObject* Find(std::string_view kind) const;
    size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        std::string kind;
        ty::Ref<ty::SceneObject> templateObject;
    };
    std::vector<Entry> entries_;
};

}  // namespace KestroGames::Tumbleyard
