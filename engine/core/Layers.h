// Layers: the 32 named object layers and which pairs of layers meet in physics.
//
// Every pair meets until told otherwise. Physics re-filters its colliders when MatrixVersion() changes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ty {

class LayerTable {
  public:
    LayerTable();
    bool Define(int index, std::string name);
    int Index(std::string_view name) const;
    const std::string& Name(int index) const;
    uint32_t Mask(std::initializer_list<std::string_view> names) const;
    void SetCollide(int a, int b, bool collide);
    bool Collide(int a, int b) const;
    uint32_t CollideMask(int layer) const { return collide_[size_t(layer & 31)]; }
    uint64_t MatrixVersion() const { return version_; }

  private:
    std::array<std::string, 32> names_;
    std::array<uint32_t, 32> collide_;
    uint64_t version_ = 1;
};

class Layers {
  public:
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    static bool Define(int index, std::string name);
    // -1 when no layer has that name.
    static int Index(std::string_view name);
    static const std::string& Name(int index);
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static void SetCollide(std::string_view a, std::string_view b, bool collide);
    static void SetCollide(int a, int b, bool collide);
    static bool Collide(std::string_view a, std::string_view b);
    static bool Collide(int a, int b);
    static uint64_t MatrixVersion();
};

}  // namespace ty
