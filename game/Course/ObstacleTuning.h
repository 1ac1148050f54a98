// ObstacleTuning: the named tuning values of one hazard kind as the catalogue file gives them (numbers,
// switches, words and 3-vectors), read by the kind's component when its template is configured.
//
// Every read marks its key, so the catalogue can name keys that no component read (a misspelt key would
// otherwise silently keep the default). A key of the wrong type is reported and leaves the field as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace KestroGames::Tumbleyard {

class ObstacleTuning {
  public:
    enum class Type { Number, Switch, Word, Vector };

    // `owner` names the catalogue entry in messages.
    explicit ObstacleTuning(std::string owner = {}) : owner_(std::move(owner)) {}

    void SetNumber(std::string key, float value);
    void SetSwitch(std::string key, bool value);
    void SetWord(std::string key, std::string value);
    void SetVector(std::string key, const ty::Vec3& value);

    // True when the key is present with the asked type; `into` is left alone otherwise.
    bool Read(std::string_view key, float& into) const;
    bool Read(std::string_view key, int& into) const;
    bool Read(std::string_view key, bool& into) const;
    bool Read(std::string_view key, std::string& into) const;
    bool Read(std::string_view key, ty::Vec3& into) const;

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return values_.size(); }
    // Keys that no Read has asked for, in file order.
    std::vector<std::string> Unread() const;
    const std::string& Owner() const { return owner_; }

  private:
    struct Value {
        std::string key;
        Type type = Type::Number;
        float number = 0.0f;
        ty::Vec3 vector{0.0f};
        std::string word;
        mutable bool read = false;
    };
    const Value* Find(std::string_view key) const;
    const Value* Expect(std::string_view key, Type type) const;
    Value& Put(std::string key, Type type);

    std::string owner_;
    std::vector<Value> values_;
};

}  // namespace KestroGames::Tumbleyard
