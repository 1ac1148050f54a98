/*
 * Keeps the layer names and a 32 by 32 bit matrix in which bit b of row a says whether layers a
 * and b meet. The static Layers calls forward to the table owned by the current engine, so an
 * engine must be running when they are used. Their name-taking forms first turn names into
 * indexes.
 */
#include "engine/core/Layers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ty {

// The other names start empty, which marks a layer as not defined.
LayerTable::LayerTable() {
    names_[0] = "Default";
    collide_.fill(0xFFFFFFFFu);
}

bool LayerTable::Define(int index, std::string name) {
    if (index < 0 || index > 31 || name.empty()) {
        Log::Error("layer {} '{}' cannot be defined: layers are 0-31 and need a name", index, name);
        return false;
    }
    names_[size_t(index)] = std::move(name);
    return true;
}

int LayerTable::Index(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        // Skipping empty names keeps a lookup of "" from finding an undefined layer. If two layers
        // share a name, the lower index wins.
        if (!names_[i].empty() && names_[i] == name)
            return int(i);
    }
    return -1;
}

const std::string& LayerTable::Name(int index) const {
    static const std::string none;
    return index >= 0 && index < 32 ? names_[size_t(index)] : none;
}

uint32_t LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (auto n : names) {
        int i = Index(n);
        if (i < 0) {
            Log::Warning("layer mask: no layer named '{}'; left out of the mask", n);
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        mask |= 1u << i;
    }
    return mask;
}

void LayerTable::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    if (collide) {
        // Both rows change together so that Collide(a, b) equals Collide(b, a): for 2 and 5, bit 5
        // of row 2 and bit 2 of row 5.
        collide_[size_t(a)] |= 1u << b;
        collide_[size_t(b)] |= 1u << a;
    } else {
        collide_[size_t(a)] &= ~(1u << b);
        collide_[size_t(b)] &= ~(1u << a);
    }
    // Counts up even if the pair already had this setting; a call with a bad index returns earlier
    // and leaves it alone.
    ++version_;
}

bool LayerTable::Collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (collide_[size_t(a)] >> b) & 1u;
}

namespace {
LayerTable& T() {
    return Engine::Current().GetLayers();
}
// An unknown name is logged and passed on as -1, which the table's range checks turn into no
// change in SetCollide and false in Collide.
int Checked(std::string_view name) {
    int i = T().Index(name);
    if (i < 0)
        Log::Error("no layer named '{}'", name);
    return i;
}
}  // namespace

bool Layers::Define(int index, std::string name) {
    return T().Define(index, std::move(name));
}
int Layers::Index(std::string_view name) {
    return T().Index(name);
}
const std::string& Layers::Name(int index) {
    return T().Name(index);
}
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    return T().Mask(names);
}
void Layers::SetCollide(std::string_view a, std::string_view b, bool collide) {
    T().SetCollide(Checked(a), Checked(b), collide);
}
void Layers::SetCollide(int a, int b, bool collide) {
    T().SetCollide(a, b, collide);
}
bool Layers::Collide(std::string_view a, std::string_view b) {
    return T().Collide(Checked(a), Checked(b));
}
bool Layers::Collide(int a, int b) {
    return T().Collide(a, b);
}
uint64_t Layers::MatrixVersion() {
    return T().MatrixVersion();
}

}  // namespace ty
