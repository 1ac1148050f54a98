/*
 * Flips each object from its own current state, skipping empty references.
 */
#include "game/LevelKit/ImageToggle.h"

void ImageToggle::Toggle() {
    for (const ty::Ref<ty::SceneObject>& image : imagesToToggle) {
        if (image)
            image->SetActive(!image->IsActive());
    }
}
