/*
 * Checks how SavePosition writes an object's rotation and position to one record file and puts
 * them back. Raising Player::OnPlayerSaved writes the record and raising Player::OnPlayerLoaded
 * reads it, so the tests save or write the record by hand, raise the event and compare the
 * transform. A restore passes through the first IPositionSaver on the object, which may be another
 * component than SavePosition itself. A restored rotation is applied twice, at once and at the end
 * of the frame.
 */
#include "game/SaveLoad/SavePosition.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/SaveLoad/Player.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

namespace fs = std::filesystem;

// Applies restored places with an offset, to show that SavePosition goes through the object's first saver.
class OffsetSaver : public ty::Component, public IPositionSaver {
  public:
    ty::Vec3 GetPosition() override { return GetTransform().Position(); }
    void SetPosition(ty::Vec3 position) override {
        // The 100 on y marks the path taken: a record with y 2 ends at 102 here, but at 2 if the
        // transform were set directly.
        GetTransform().SetPosition(position + ty::Vec3(0, 100, 0));
    }
    ty::Quat GetRotation() override { return GetTransform().Rotation(); }
    void SetRotation(ty::Quat rot) override { GetTransform().SetRotation(rot); }
};

// Turns its object every frame, as an animation would, after SavePosition's rotation was set.
class Spinner : public ty::Component {
  public:
    // Sets a fixed 10 degrees instead of adding to the turn, so the result is the same after any
    // number of frames and can be compared.
    void OnFrame() override { GetTransform().SetRotation(ty::AngleAxis(10.0f, {0, 1, 0})); }
};

class SavePositionTest : public ty::testing::EngineTest {
  protected:
    SavePosition& Make(const char* name, ty::Vec3 at, ty::Quat turn) {
        ty::SceneObject& object = ty::SceneObject::Create(name);
        object.GetTransform().SetPositionAndRotation(at, turn);
        return object.Add<SavePosition>();
    }
    fs::path Record() const { return DataFolder() / "positionData" / "save_1.json"; }
};

TEST_F(SavePositionTest, TheRecordLivesInsideTheDataFolderAsRotationThenPosition) {
    Make("box", {1.5f, -2.0f, 0.25f}, ty::IdentityRotation());
    Player::OnPlayerSaved.Raise();
    EXPECT_EQ(ty::Files::ReadText(Record()),
              R"({"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"position":{"x":1.5,"y":-2.0,"z":0.25}})");
    // The old glued path put a folder beside the data folder, outside the game's own.
    const fs::path beside = DataFolder().string() + "positionData";
    EXPECT_FALSE(fs::exists(beside));
}

TEST_F(SavePositionTest, TwoSaversShareOneRecordAndTheLastSavedWins) {
    const ty::Quat turnA = ty::AngleAxis(30.0f, {0, 0, 1});
    const ty::Quat turnB = ty::AngleAxis(-75.0f, {1, 0, 0});
    SavePosition& a = Make("a", {1, 2, 3}, turnA);
    SavePosition& b = Make("b", {-4, 5, 6.5f}, turnB);
    a.Save();
    b.Save();
    // Both objects leave their saved places first, otherwise a load that did nothing would pass
    // for b.
    a.GetTransform().SetPositionAndRotation({0, 0, 0}, ty::IdentityRotation());
    b.GetTransform().SetPositionAndRotation({9, 9, 9}, ty::IdentityRotation());
    Player::OnPlayerLoaded.Raise();
    // Object a takes b's place as well, (-4, 5, 6.5), because b saved last and the record holds a
    // single entry.
    for (SavePosition* restored : {&a, &b}) {
        EXPECT_EQ(restored->GetPosition(), ty::Vec3(-4, 5, 6.5f));
        EXPECT_LT(ty::AngleBetween(restored->GetRotation(), turnB), 0.01f);
    }
}

TEST_F(SavePositionTest, WithoutARecordOrWithADamagedOneNothingMoves) {
    // After the missing record and the text that is no JSON come a rotation without w, a w that is
    // text, a rotation of length zero, a y of 1e39, which is beyond the float limit of about
    // 3.4e38, and a record without rotation.
    const char* records[] = {
        nullptr,
        "not json",
        R"({"rotation":{"x":0,"y":0,"z":0},"position":{"x":1,"y":2,"z":3}})",
        R"({"rotation":{"x":0,"y":0,"z":0,"w":"one"},"position":{"x":1,"y":2,"z":3}})",
        R"({"rotation":{"x":0,"y":0,"z":0,"w":0},"position":{"x":1,"y":2,"z":3}})",
        R"({"rotation":{"x":0,"y":0,"z":0,"w":1},"position":{"x":1,"y":1e39,"z":3}})",
        R"({"position":{"x":1,"y":2,"z":3}})",
    };
    SavePosition& saver = Make("box", {7, 8, 9}, ty::AngleAxis(20.0f, {0, 1, 0}));
    for (const char* record : records) {
        SCOPED_TRACE(record ? record : "no record");
        // Removing a file that does not exist only returns false, so the first pass needs no
        // folder.
        fs::remove(Record());
        if (record) {
            ASSERT_TRUE(ty::Files::CreateFolder(Record().parent_path()));
            ASSERT_TRUE(ty::Files::WriteTextAtomic(Record(), record));
        }
        // Drops the warning of the record before, which would otherwise answer for this one.
        log_->Clear();
        Player::OnPlayerLoaded.Raise();
        RunFrames(1);
        // Several records hold a good position beside a bad rotation. If the halves were applied
        // one by one, the object would stand at (1, 2, 3).
        EXPECT_EQ(saver.GetPosition(), ty::Vec3(7, 8, 9));
        EXPECT_LT(ty::AngleBetween(saver.GetRotation(), ty::AngleAxis(20.0f, {0, 1, 0})), 0.01f);
        // A missing record is normal and stays silent; only a damaged one is reported.
        EXPECT_EQ(log_->ContainsAt(ty::LogLevel::Warning, "SavePosition: the record"), record != nullptr);
    }
}

TEST_F(SavePositionTest, TheFirstSaverOnTheObjectAppliesThePlace) {
    ty::SceneObject& object = ty::SceneObject::Create("figure");
    object.SetActive(false);
    // Added ahead of SavePosition, which makes it the first saver on the object. The object stays
    // inactive until both are on it.
    object.Add<OffsetSaver>();
    SavePosition& saver = object.Add<SavePosition>();
    object.SetActive(true);
    ASSERT_TRUE(ty::Files::CreateFolder(Record().parent_path()));
    ASSERT_TRUE(ty::Files::WriteTextAtomic(
        Record(), R"({"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"position":{"x":1.0,"y":2.0,"z":3.0}})"));
    Player::OnPlayerLoaded.Raise();
    EXPECT_EQ(object.GetTransform().Position(), ty::Vec3(1, 102, 3)) << "applied through OffsetSaver";

    // The record is still on disk, so a saver that went on listening would move the object from
    // the origin to (1, 102, 3).
    saver.SetEnabled(false);
    object.GetTransform().SetPosition({0, 0, 0});
    Player::OnPlayerLoaded.Raise();
    EXPECT_EQ(object.GetTransform().Position(), ty::Vec3(0, 0, 0)) << "a disabled saver does not listen";
}

TEST_F(SavePositionTest, ARestoredRotationWinsOverOneWrittenLaterInTheSameFrame) {
    ty::SceneObject& object = ty::SceneObject::Create("figure");
    object.SetActive(false);
    SavePosition& saver = object.Add<SavePosition>();
    object.Add<Spinner>();
    object.SetActive(true);
    // Lets both components run a frame first, so the spinner is already turning the object when
    // the rotation is set.
    RunFrames(1);
    const ty::Quat saved = ty::AngleAxis(60.0f, {0, 0, 1});
    saver.SetRotation(saved);
    EXPECT_LT(ty::AngleBetween(object.GetTransform().Rotation(), saved), 0.01f) << "at once";
    // The spinner turns the object during the frame; the rotation is applied again at its end.
    RunFrames(1);
    EXPECT_LT(ty::AngleBetween(object.GetTransform().Rotation(), saved), 0.01f);
    // Once only: the frame after, the spinner's turn stands.
    RunFrames(1);
    EXPECT_LT(ty::AngleBetween(object.GetTransform().Rotation(), ty::AngleAxis(10.0f, {0, 1, 0})), 0.01f);
}

}  // namespace
}  // namespace KestroGames
