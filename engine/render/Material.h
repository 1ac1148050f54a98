// Material: how a surface looks — named colour properties ("_BaseColor" above all), a texture, shininess
// and whether it blends (fades) or is opaque.
//
// Materials are shared through MaterialRef: every renderer that holds the same MaterialRef changes colour
// together. A renderer's OwnMaterial() gives it a private copy first. Changing an existing property never
// allocates. Depends on Texture (for the optional picture on the surface).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace ty {

class Material;
using MaterialRef = std::shared_ptr<Material>;

enum class BlendMode { Opaque, Fade };

class Material {
  public:
    static constexpr std::string_view kBaseColor = "_BaseColor";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    static MaterialRef Create(std::string name, const Vec4& baseColor = Vec4(1.0f),
                              BlendMode mode = BlendMode::Opaque);
    // A new material with the same properties (the name gains " (own)").
    MaterialRef Copy() const;

    const std::string& Name() const { return name_; }
    bool HasColor(std::string_view property) const;
    // An unknown property reads as transparent black and logs a warning naming the material.
    Vec4 GetColor(std::string_view property) const;
    // Sets (or adds) a colour property.
    void SetColor(std::string_view property, const Vec4& color);
    Vec4 BaseColor() const { return properties_[0].color; }
    void SetBaseColor(const Vec4& color) { properties_[0].color = color; }
    Vec3 Emission() const;

    BlendMode mode = BlendMode::Opaque;
    float shininess = 0.25f;  // 0 = matte, 1 = glossy highlight
    bool unlit = false;       // drawn in its own colour, no light or shadow
    TextureRef texture;       // multiplied with the base colour; none = white

    // Draws blended: fade mode, or any opaque material whose base alpha went below 1.
    bool IsBlended() const { return mode == BlendMode::Fade || BaseColor().w < 0.999f; }

  private:
    struct Property {
        std::string name;
        Vec4 color;
    };
    std::string name_;
    std::vector<Property> properties_;  // [0] is always "_BaseColor"
};

}  // namespace ty
