/*
 * Builds a staircase by cloning a template step and stacking each clone on the one placed before
 * it. BuildColors has to run before SpawnStaircase, which picks an index into allColors for each
 * step and uses it as the multiplier too, except for the wall. lastPart links one PlaceStep call
 * to the next, and multipls keeps the clones so that a rebuild can destroy them.
 */
#include "game/LevelKit/LevelEnding.h"

#include <algorithm>

#include "engine/core/GameRandom.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/LevelKit/ColorHsv.h"

// Copies the settings only: allColors, lastPart and multipls start empty, so a copy does not hold
// the steps of its source.
LevelEnding::LevelEnding(const LevelEnding& other)
    : ty::Component(other),
      amount(other.amount),
      _hueShiftSpeed(other._hueShiftSpeed),
      _saturation(other._saturation),
      _value(other._value),
      currentColor(other.currentColor),
      levelEndingMultiplier(other.levelEndingMultiplier),
      minScaleY(other.minScaleY),
      maxScaleY(other.maxScaleY),
      minScaleZ(other.minScaleZ),
      maxScaleZ(other.maxScaleZ),
      chanceDraw(other.chanceDraw) {}

void LevelEnding::OnWake() {
    Instance = this;
    BuildColors();
}

void LevelEnding::OnFirstFrame() {
    SpawnStaircase();
}

void LevelEnding::OnFrame() {
    if (!ty::Input::KeyPressed(kRebuildKey))
        return;
    for (const ty::Ref<LevelEndingMultiplier>& step : multipls) {
        if (step)
            ty::Destroy(step->GetObject());
    }
    // BuildColors leaves currentColor at the last colour made, so without this reset a rebuild
    // would carry the rainbow on from there.
    currentColor = ty::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    BuildColors();
    SpawnStaircase();
}

void LevelEnding::BuildColors() {
    allColors.clear();
    allColors.reserve(size_t(std::max(amount, 0)));
    for (int i = 0; i < amount; ++i) {
        // Only the hue passes from one colour to the next; with a physics step of 0.02 s and a
        // shift speed of 0.2 it moves by 0.004.
        const ty::Vec3 hsv = LevelKit::ToHsv(currentColor);
        currentColor =
            LevelKit::FromHsv(hsv.x + _hueShiftSpeed * ty::Time::PhysicsStep(), _saturation, _value);
        allColors.push_back(currentColor);
    }
}

float LevelEnding::Chance() {
    return chanceDraw ? chanceDraw() : ty::GameRandom().Value();
}

LevelEndingMultiplier* LevelEnding::PlaceStep(int colorIndex, int multiplier, float height, float depth) {
    ty::SceneObject& object = ty::Clone(levelEndingMultiplier->GetObject(), &GetTransform());
    LevelEndingMultiplier* step = object.Get<LevelEndingMultiplier>();
    const LevelEndingMultiplier& last = *lastPart;
    const ty::Vec3 lastPos = last.GetTransform().LocalPosition();
    const ty::Vec3 lastScale = last.GetTransform().LocalScale();
    // Each step sits on the one before, one depth further on.
    object.GetTransform().SetLocalScale(ty::Vec3(lastScale.x, height, depth));
    // Positions are treated as centres: after a step 1 high at y 0, one 1.5 high goes to 0 + 1 +
    // 0.25 = 1.25, so its foot meets the top at 0.5.
    object.GetTransform().SetLocalPosition(ty::Vec3(0.0f,
                                                    lastPos.y + lastScale.y + (height - lastScale.y) * 0.5f,
                                                    lastPos.z + lastScale.z + (depth - lastScale.z) * 0.5f));
    if (step->mesh && !allColors.empty())
        step->mesh->OwnMaterial().SetColor("_BaseColor", allColors[size_t(colorIndex)]);
    step->multiplyAmount = multiplier;
    object.SetActive(true);
    // SetUp reads the scale, multiplyAmount and material set above, so it must follow them.
    step->SetUp();
    lastPart = step;
    multipls.emplace_back(step);
    return step;
}

void LevelEnding::SpawnStaircase() {
    multipls.clear();
    if (!levelEndingMultiplier || !levelEndingMultiplier->GetObject().Get<LevelEndingMultiplier>()) {
        ty::Log::Warning("LevelEnding '{}': no template step; no staircase", GetObject().Name());
        return;
    }
    const int colorCount = int(allColors.size());
    if (colorCount < 2) {
        ty::Log::Warning("LevelEnding '{}': {} colours are too few for a staircase (amount {})",
                         GetObject().Name(), colorCount, amount);
        return;
    }
    multipls.reserve(size_t(amount) + 1);
    // The template acts as the step before the first, so its place and size fix where the
    // staircase begins.
    lastPart = levelEndingMultiplier;
    const ty::Vec3 templateScale = levelEndingMultiplier->GetTransform().LocalScale();
    ty::Random& random = ty::GameRandom();
    for (int i = 0; i < amount; ++i) {
        const float r = Chance();
        int index;
        // With 50 colours, step 10 draws between 5 and 15 and step 48 between 43 and 49; the first
        // seven draw from 1, which keeps index 0 and negative ones out.
        if (r < kNearbyChance)
            index = random.Range(i < kFirstStepsFromOne ? 1 : i - kNearbySpan,
                                 std::min(i + kNearbySpan, colorCount - 1));
        else
            index = std::min(i + 1, colorCount - 1);
        float height = templateScale.y, depth = templateScale.z;
        // An index below i gets a size between the template's and the maximum, one above i between
        // the minimum and the template's; an equal index keeps the template's size.
        if (index < i) {
            height = random.Range(templateScale.y, maxScaleY);
            depth = random.Range(templateScale.z, maxScaleZ);
        } else if (index > i) {
            height = random.Range(minScaleY, templateScale.y);
            depth = random.Range(minScaleZ, templateScale.z);
        }
        PlaceStep(index, index, height, depth);
    }
    // The wall behind the last step: the last colour, and about `amount` as its multiplier.
    const float r = Chance();
    // With amount 50 and 50 colours this draws between 45 and 49, or takes 50 outright.
    const int wallMultiplier =
        r < kNearbyChance
            ? random.Range(std::max(amount - kNearbySpan, 1), std::min(amount + kNearbySpan, colorCount - 1))
            : amount;
    PlaceStep(colorCount - 1, wallMultiplier, kWallHeight, templateScale.z);
}
