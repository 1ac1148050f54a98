// SavePosition: keeps one object's position and rotation in a small record and puts them back on request
// — written when the profile raises OnPlayerSaved, restored when it raises OnPlayerLoaded (subscribed
// while enabled).
//
// The place is read and applied through the first IPositionSaver on the same object (taken at waking;
// SavePosition is one itself, for its own transform). The record is one file for every SavePosition,
// "<data folder>/positionData/save_1.json", {"rotation":{"x","y","z","w"},"position":{"x","y","z"}}, so
// the one saved last wins. A rotation applied by SetRotation is applied once more at the end of the frame,
// over whatever another component wrote in between. A record that is missing changes nothing; one that
// is damaged (not JSON, a value that is not a finite number, a rotation of no length) changes nothing
// either and says so in the log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/SaveLoad/PositionSaver.h"

namespace KestroGames {

struct SavePos {
    ty::Quat rotation = ty::IdentityRotation();
    ty::Vec3 position{0.0f};

    // The record's text; floats in their shortest exact form.
    std::string ToJson() const;
    // The record in `text`, or nothing (logged, naming `file`) when it is not one.
    static std::optional<SavePos> FromJson(std::string_view text, std::string_view file);
};

class SavePosition : public ty::Component, public IPositionSaver {
  public:
    static constexpr const char* kExtension = "/positionData/";
    static constexpr int kRecordNumber = 1;

    // The component the place goes through; taken at waking.
    ty::Ref<ty::Component> positionSave;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Handler of OnPlayerSaved.
    void Save();
    // Handler of OnPlayerLoaded.
    void Load();

    ty::Vec3 GetPosition() override;
    void SetPosition(ty::Vec3 position) override;
    ty::Quat GetRotation() override;
    void SetRotation(ty::Quat rot) override;

  private:
    IPositionSaver* Saver() const;
    ty::Routine RotateAgainAtEndOfFrame(ty::Quat rot);
};

}  // namespace KestroGames
