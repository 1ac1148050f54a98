// Production: one machine of a group — whether it is on, its level, cycle time and earnings per cycle.
//
// The bought earnings multiplier starts at 0 (never bought); every reader first raises it to at least 1
// and keeps that, so an unbought multiplier never zeroes the earnings. Every level up is announced, so the
// upgrade menu, the next-course button and the sounds can follow the machines.
#pragma once

#include "engine/core/Event.h"
#include "game/Economy/ProductionTypeSettings.h"

namespace KestroGames {

class Production {
  public:
    // Raised with the new level by every machine that goes one level up (a group of k machines raises it
    // k times in a row).
    static inline ty::Event<int> OnProductionUpgrade;

    float earningsMultiplier = 0.0f;
    bool isUnlocked = false;
    int level = 0;
    float spawnTime = 5.0f;
    float moveTime = 0.25f;  // kept for the data; nothing reads it
    float earnings = 0.0f;   // per cycle, before the multiplier
    ProductionType productionType = ProductionType::None;

    // A machine that wakes at level 0 starts at level 1.
    void Wake();
    // One level up and announced; returns the new level.
    int Upgrade();
    void Unlock() { isUnlocked = true; }
    // `earnings`, times the multiplier when asked.
    float GetEarnings(bool addMultiplier);
    // Stores `e`, times the multiplier when asked.
    void SetEarnings(float e, bool addMultiplier);
    // The multiplier, raised to at least 1 and kept.
    float Multiplier();
};

}  // namespace KestroGames
