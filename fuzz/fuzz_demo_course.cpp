// The course arrangement (data/demo-course.json, or --demo-course) as the course scene uses it: read from
// its file and placed as copies of the hazard templates, which are removed again before the next input.
#include <cstddef>
#include <cstdint>

#include "content/DemoCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzGame& game = fuzz::Game();
    const auto file = fuzz::ScratchFolder() / "demo-course.json";
    fuzz::WriteBytes(file, data, size);
    content::UseDemoCourseFile(file);
    for (ty::SceneObject* placed : content::PlaceDemoCourse(nullptr))
        ty::Destroy(*placed);
    // Destroyed objects are freed at the end of a frame.
    game.engine->Frame(1.0f / 60.0f);
    return 0;
}
