// The outside services' settings (data/services.json) as the game reads them at start.
#include <cstddef>
#include <cstdint>

#include "content/ServiceSettings.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const auto file = fuzz::ScratchFolder() / "services.json";
    fuzz::WriteBytes(file, data, size);
    content::LoadServiceSettings(file);
    return 0;
}
