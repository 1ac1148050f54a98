/*
 * Turns an object's place into a JSON record and back. Save asks the saver found at waking for
 * position and rotation, SavePos::ToJson builds the text and JsonSaveSystem writes it. Load runs
 * the reverse path, and SavePos::FromJson checks the whole record before the saver gets a value,
 * so a bad record does not leave the object half moved. The Player events drive both between
 * OnEnabled and OnDisabled, and OnWake has to run first because it picks the saver.
 */
#include "game/SaveLoad/SavePosition.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames {

namespace {

using nlohmann::json;
namespace fields = ty::JsonFields;

// The bounds of a float: a number such as 1e300, valid as a double, lies outside them.
constexpr fields::Range kAnyFloat{-double(std::numeric_limits<float>::max()),
                                  double(std::numeric_limits<float>::max())};
// A record holds a few dozen bytes.
constexpr size_t kMaxRecordBytes = 4096;
// A rotation shorter than this has no direction to normalise.
constexpr float kShortestRotation = 1.0e-6f;

void AppendMember(std::string& out, const char* name, float value, bool first = false) {
    if (!first)
        out += ',';
    out += '"';
    out += name;
    out += "\":";
    CourseSaveText::AppendFloat(out, value);
}

// All of `names` as finite floats from `object`, or false (logged) when one is missing or unusable.
bool ReadAll(const json& root, const char* member, std::initializer_list<const char*> names, float* into,
             std::string_view file) {
    const auto object = root.find(member);
    if (object == root.end() || !object->is_object()) {
        ty::Log::Warning("SavePosition: the record '{}' has no object \"{}\"; nothing is restored", file,
                         member);
        return false;
    }
    // `into` moves on by one per name, so the array needs a slot for every name, in the same
    // order.
    for (const char* name : names) {
        const fields::Outcome read =
            fields::ReadNumber(*object, name, *into++, kAnyFloat, fields::Place{file, member});
        if (read != fields::Outcome::Read) {
            ty::Log::Warning("SavePosition: the record '{}' has no usable \"{}.{}\"; nothing is restored",
                             file, member, name);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SavePos::ToJson() const {
    std::string out = "{\"rotation\":{";
    AppendMember(out, "x", rotation.x, true);
    AppendMember(out, "y", rotation.y);
    AppendMember(out, "z", rotation.z);
    AppendMember(out, "w", rotation.w);
    out += "},\"position\":{";
    AppendMember(out, "x", position.x, true);
    AppendMember(out, "y", position.y);
    AppendMember(out, "z", position.z);
    out += "}}";
    return out;
}

std::optional<SavePos> SavePos::FromJson(std::string_view text, std::string_view file) {
    // With exceptions switched off, bad text gives a discarded value, which the next check
    // catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Warning("SavePosition: the record '{}' is not a JSON object; nothing is restored", file);
        return std::nullopt;
    }
    float rotation[4] = {};
    float position[3] = {};
    if (!ReadAll(root, "rotation", {"x", "y", "z", "w"}, rotation, file) ||
        !ReadAll(root, "position", {"x", "y", "z"}, position, file))
        return std::nullopt;
    SavePos record;
    // The quaternion constructor takes w first, while the array follows the names x, y, z, w;
    // hence index 3 leads.
    record.rotation = ty::Quat(rotation[3], rotation[0], rotation[1], rotation[2]);
    const float length = glm::length(record.rotation);
    if (!std::isfinite(length) || length < kShortestRotation) {
        ty::Log::Warning("SavePosition: the record '{}' holds a rotation of length {}; nothing is restored",
                         file, length);
        return std::nullopt;
    }
    // Scaled to length 1: a stored x, y, z, w of 0, 0, 0, 2 has length 2 and becomes 0, 0, 0, 1.
    // The length check above keeps this from dividing by zero.
    record.rotation = record.rotation / length;
    record.position = ty::Vec3(position[0], position[1], position[2]);
    return record;
}

void SavePosition::OnWake() {
    for (const auto& component : GetObject().Components()) {
        // The first match wins, so another saver listed before this component takes over reading
        // and applying the place.
        if (dynamic_cast<IPositionSaver*>(component.get())) {
            positionSave = component.get();
            break;
        }
    }
    JsonSaveSystem::Init(kExtension);
}

void SavePosition::OnEnabled() {
    Player::OnPlayerSaved.Add(this, [this] { Save(); });
    Player::OnPlayerLoaded.Add(this, [this] { Load(); });
}

void SavePosition::OnDisabled() {
    Player::OnPlayerSaved.Remove(this);
    Player::OnPlayerLoaded.Remove(this);
}

IPositionSaver* SavePosition::Saver() const {
    // A dynamic_cast from null gives null, so an empty reference ends in the error below too.
    IPositionSaver* saver = dynamic_cast<IPositionSaver*>(positionSave.Get());
    if (!saver)
        ty::Log::Error("SavePosition '{}': no component that saves a position on the object",
                       GetObject().Name());
    return saver;
}

void SavePosition::Save() {
    IPositionSaver* saver = Saver();
    if (!saver)
        return;
    SavePos record;
    record.position = saver->GetPosition();
    record.rotation = saver->GetRotation();
    JsonSaveSystem::Save(record.ToJson(), kExtension, kRecordNumber);
}

void SavePosition::Load() {
    IPositionSaver* saver = Saver();
    if (!saver)
        return;
    const std::optional<std::string> text = JsonSaveSystem::Load(kExtension, kRecordNumber, kMaxRecordBytes);
    if (!text)
        return;
    // The path is not opened here; FromJson takes it to name the record in log messages.
    const std::optional<SavePos> record =
        SavePos::FromJson(*text, JsonSaveSystem::SavePath(kExtension, kRecordNumber));
    if (!record)
        return;
    saver->SetPosition(record->position);
    saver->SetRotation(record->rotation);
}

ty::Vec3 SavePosition::GetPosition() {
    return GetTransform().Position();
}

void SavePosition::SetPosition(ty::Vec3 position) {
    GetTransform().SetPosition(position);
}

ty::Quat SavePosition::GetRotation() {
    return GetTransform().Rotation();
}

void SavePosition::SetRotation(ty::Quat rot) {
    GetTransform().SetRotation(rot);
    // The second write is started only while the object is active in the tree; otherwise the first
    // write stands alone.
    if (GetObject().IsActiveInTree())
        StartRoutine(RotateAgainAtEndOfFrame(rot));
}

// `rot` is taken by value because the routine outlives the call; a reference could dangle by the
// end of the frame.
ty::Routine SavePosition::RotateAgainAtEndOfFrame(ty::Quat rot) {
    co_await ty::EndOfFrame();
    GetTransform().SetRotation(rot);
}

}  // namespace KestroGames
