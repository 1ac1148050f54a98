/*
 * Stores colours as a short list of named properties searched in order, with the base colour and
 * the emission at fixed places.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace ty {

MaterialRef Material::Create(std::string name, const Vec4& baseColor, BlendMode mode) {
    auto m = std::make_shared<Material>();
    m->name_ = std::move(name);
    // The order of these two matters: BaseColor() reads entry 0 and Emission() entry 1 without
    // looking at names.
    m->properties_.push_back({std::string(kBaseColor), baseColor});
    m->properties_.push_back({std::string(kEmissionColor), Vec4(0.0f, 0.0f, 0.0f, 1.0f)});
    m->mode = mode;
    return m;
}

// The colours are copied by value, but the texture pointer is shared with the original.
MaterialRef Material::Copy() const {
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + " (own)";
    return m;
}

bool Material::HasColor(std::string_view property) const {
    for (const Property& p : properties_) {
        if (p.name == property)
            return true;
    }
    return false;
}

Vec4 Material::GetColor(std::string_view property) const {
    for (const Property& p : properties_) {
        if (p.name == property)
            return p.color;
    }
    Log::Warning("material '{}' has no colour property '{}'; it reads as transparent black (set it first)",
                 name_, property);
    return Vec4(0.0f);
}

void Material::SetColor(std::string_view property, const Vec4& color) {
    for (Property& p : properties_) {
        if (p.name == property) {
            p.color = color;
            return;
        }
    }
    // Appended at the end, so the two fixed entries keep their places.
    properties_.push_back({std::string(property), color});
}

Vec3 Material::Emission() const {
    return Vec3(properties_[1].color);
}

}  // namespace ty
