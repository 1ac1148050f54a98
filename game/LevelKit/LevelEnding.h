// LevelEnding: the bonus staircase at the end of a run — `amount` coloured steps climbing away from the
// player, each labelled with a multiplier, and a tall wall behind the last. Colours run as a rainbow from
// `currentColor`; a step's multiplier is the index of its colour, mostly one more than the step before,
// sometimes a nearby one, and a step worth more than its place is taller and deeper (one worth less,
// smaller).
//
// One per scene (Instance). The rainbow is made when it wakes, the staircase at its first frame; the C key
// rebuilds both from black (a development shortcut).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/LevelKit/LevelEndingMultiplier.h"

class LevelEnding : public ty::Component {
  public:
    // Below this draw a step takes a colour near its place; at or above it, the next colour in line.
    static constexpr float kNearbyChance = 0.7f;
    static constexpr int kNearbySpan = 5;
    static constexpr int kFirstStepsFromOne = 7;
    static constexpr float kWallHeight = 100.0f;
    static constexpr int kRebuildKey = 'c';

    static inline ty::Ref<LevelEnding> Instance;

    int amount = 50;
    float _hueShiftSpeed = 0.2f;
    float _saturation = 1.0f;
    float _value = 1.0f;
    ty::Vec4 currentColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<ty::Vec4> allColors;
    ty::Ref<LevelEndingMultiplier> levelEndingMultiplier;  // the template step
    float minScaleY = 0.5f, maxScaleY = 1.5f;
    float minScaleZ = 0.5f, maxScaleZ = 1.5f;
    ty::Ref<LevelEndingMultiplier> lastPart;
    std::vector<ty::Ref<LevelEndingMultiplier>> multipls;  // the steps, the wall last
    // Draws the 0..1 number that picks between a nearby colour and the next in line; the game's random
    // numbers when empty.
    std::function<float()> chanceDraw;

    LevelEnding() = default;
    LevelEnding(const LevelEnding& other);

    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void BuildColors();
    void SpawnStaircase();

  private:
    float Chance();
    LevelEndingMultiplier* PlaceStep(int colorIndex, int multiplier, float height, float depth);
};
