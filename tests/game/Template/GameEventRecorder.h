// GameEventRecorder: records every level event of GameManager, in order, while it lives.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/Template/GameManager.h"

class GameEventRecorder {
  public:
    // Every handler captures this and is registered under it, so the recorder must stay at one
    // address while it lives.
    GameEventRecorder() {
        GameManager::OnNextLevel.Add(this, [this] { events.push_back("NextLevel"); });
        GameManager::OnPrepareLevel.Add(this, [this] { events.push_back("PrepareLevel"); });
        GameManager::OnLevelWin.Add(this, [this] { events.push_back("LevelWin"); });
        GameManager::OnLevelEnd.Add(this, [this] { events.push_back("LevelEnd"); });
        GameManager::OnLevelFail.Add(this, [this] { events.push_back("LevelFail"); });
        GameManager::OnCollectCoin.Add(this, [this] { events.push_back("CollectCoin"); });
    }
    ~GameEventRecorder() {
        // Has to name the same six events as the constructor; one left out would keep calling into
        // a destroyed recorder.
        for (auto* e : {&GameManager::OnNextLevel, &GameManager::OnPrepareLevel, &GameManager::OnLevelWin,
                        &GameManager::OnLevelEnd, &GameManager::OnLevelFail, &GameManager::OnCollectCoin})
            e->Remove(this);
    }
    // A copy would not be subscribed to anything, as only the constructor above registers
    // handlers.
    GameEventRecorder(const GameEventRecorder&) = delete;
    GameEventRecorder& operator=(const GameEventRecorder&) = delete;

    int Count(const std::string& name) const { return int(std::count(events.begin(), events.end(), name)); }
    // Hands over the list and leaves it empty, so the next Take or Count sees just the events
    // raised since.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};
