// UpdateProgressBar: the level's progress bar — fills as this object nears the level's end marker (the
// object tagged "LevelEnding"), measured in squared distances. Without a marker it looks again every half
// second while a level is played.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ty {
class Image;
}
class GameManager;

class UpdateProgressBar : public ty::Component {
  public:
    static constexpr const char* kEndMarkerTag = "LevelEnding";
    static constexpr float kRetrySeconds = 0.5f;
    // Closer than this (squared) counts as arrived.
    static constexpr float kArrivedSquaredDistance = 0.1f;

    ty::Ref<GameManager> game;  // taken from GameManager::Instance on the first frame
    ty::Ref<ty::Transform> meta;
    ty::Ref<ty::Image> progressFillbar;
    float startDistance = 0.0f;
    float m_timer = 0.0f;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void PrepareLevel();
    void UpdateFillAmount();

  private:
    void SetFill(float amount);
};
