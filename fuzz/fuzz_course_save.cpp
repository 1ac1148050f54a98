// A course save (KestroGamesSave/save_<level>.json) and a position record (positionData/save_1.json) as
// the game reads them back: the bytes go through both readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzScratch.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/SavePosition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KestroGames::CourseSaveText::ReadResult read =
        KestroGames::CourseSaveText::Read(text, "save_0.json", KestroGames::CourseBounds{});
    // Whatever was read must make a save again.
    std::string again;
    KestroGames::CourseSaveText::Write(again, read.save.money.value_or(0.0f), read.save.ids,
                                       read.save.positions);
    KestroGames::SavePos::FromJson(text, "save_1.json");
    return 0;
}
