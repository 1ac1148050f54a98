// ScriptableLevelPrefabs: one entry of level content — the template LevelPrefabs copies into the level.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct ScriptableLevelPrefabs {
    // A template object (SceneObject::CreateTemplate); none places nothing for this entry.
    ty::Ref<ty::SceneObject> levelPrefab;
};
