/*
 * Stores one hazard kind's tuning values in a list and hands them out by key and type. The setters
 * all go through Put, which keeps one value per key, and the Read overloads go through Expect,
 * which marks the key and checks its type. Unread therefore means something only after the
 * components have done their reading.
 */
#include "game/Course/ObstacleTuning.h"

#include <cmath>

#include "engine/core/Log.h"

namespace KestroGames::Tumbleyard {

namespace {
const char* TypeName(ObstacleTuning::Type type) {
    switch (type) {
        case ObstacleTuning::Type::Number:
            return "a number";
        case ObstacleTuning::Type::Switch:
            return "true or false";
        case ObstacleTuning::Type::Word:
            return "a text";
        case ObstacleTuning::Type::Vector:
            return "a list of three numbers";
    }
    return "?";
}
}  // namespace

// Setting a key again clears its old value, type and read mark but keeps its place in the list.
// The returned reference may dangle after the next Put, since the vector can grow, so the setters
// use it at once.
ObstacleTuning::Value& ObstacleTuning::Put(std::string key, Type type) {
    for (Value& v : values_) {
        if (v.key == key) {
            v = Value{};
            v.key = std::move(key);
            v.type = type;
            return v;
        }
    }
    Value& v = values_.emplace_back();
    v.key = std::move(key);
    v.type = type;
    return v;
}

void ObstacleTuning::SetNumber(std::string key, float value) {
    Put(std::move(key), Type::Number).number = value;
}
void ObstacleTuning::SetSwitch(std::string key, bool value) {
    // A switch shares the number field as 1 or 0; the stored type keeps it from being read as a
    // number.
    Put(std::move(key), Type::Switch).number = value ? 1.0f : 0.0f;
}
void ObstacleTuning::SetWord(std::string key, std::string value) {
    Put(std::move(key), Type::Word).word = std::move(value);
}
void ObstacleTuning::SetVector(std::string key, const ty::Vec3& value) {
    Put(std::move(key), Type::Vector).vector = value;
}

// Leaves the read mark alone, so asking Has does not hide a key from Unread.
const ObstacleTuning::Value* ObstacleTuning::Find(std::string_view key) const {
    for (const Value& v : values_) {
        if (v.key == key)
            return &v;
    }
    return nullptr;
}

const ObstacleTuning::Value* ObstacleTuning::Expect(std::string_view key, Type type) const {
    const Value* v = Find(key);
    if (!v)
        return nullptr;
    // Marked before the type check, so a key of the wrong type is warned about here and not listed
    // by Unread as well.
    v->read = true;
    if (v->type != type) {
        ty::Log::Warning("obstacle catalogue: '{}' tuning \"{}\" must be {} but is {}; the default is kept",
                         owner_, key, TypeName(type), TypeName(v->type));
        return nullptr;
    }
    return v;
}

bool ObstacleTuning::Read(std::string_view key, float& into) const {
    const Value* v = Expect(key, Type::Number);
    if (!v)
        return false;
    into = v->number;
    return true;
}

// 12.0 is read as 12, while 2.5 is refused. NaN fails the first test because it never equals
// itself; infinity passes that one and fails the range.
bool ObstacleTuning::Read(std::string_view key, int& into) const {
    const Value* v = Expect(key, Type::Number);
    if (!v)
        return false;
    // 2^31 and beyond would overflow the conversion.
    if (v->number != std::floor(v->number) || !(v->number >= -2147483648.0f && v->number < 2147483648.0f)) {
        ty::Log::Warning(
            "obstacle catalogue: '{}' tuning \"{}\" must be a whole number that an int holds but is {}; the "
            "default is kept",
            owner_, key, v->number);
        return false;
    }
    // The value is whole and within int's range here, so the conversion is exact.
    into = int(v->number);
    return true;
}

bool ObstacleTuning::Read(std::string_view key, bool& into) const {
    const Value* v = Expect(key, Type::Switch);
    if (!v)
        return false;
    into = v->number != 0.0f;
    return true;
}

bool ObstacleTuning::Read(std::string_view key, std::string& into) const {
    const Value* v = Expect(key, Type::Word);
    if (!v)
        return false;
    into = v->word;
    return true;
}

bool ObstacleTuning::Read(std::string_view key, ty::Vec3& into) const {
    const Value* v = Expect(key, Type::Vector);
    if (!v)
        return false;
    into = v->vector;
    return true;
}

// Returns copies of the keys, so the result stays valid if the tuning changes or is destroyed.
std::vector<std::string> ObstacleTuning::Unread() const {
    std::vector<std::string> out;
    for (const Value& v : values_) {
        if (!v.read)
            out.push_back(v.key);
    }
    return out;
}

}  // namespace KestroGames::Tumbleyard
