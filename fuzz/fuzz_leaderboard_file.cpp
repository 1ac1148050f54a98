// A leaderboard file of the local games service (<data folder>/leaderboards/<id>.json) as the board
// panel reads it, and as a score report reads it before writing the board back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/services/LocalGamesService.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const auto folder = fuzz::ScratchFolder() / "leaderboards";
    // A report moves a damaged board aside; start each input from an empty folder.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    ty::LocalGamesServiceOptions options;
    options.folder = folder;
    ty::LocalGamesService service(options);
    fuzz::WriteBytes(service.BoardFile("best"), data, size);
    service.ReadBoard("best");
    service.Activate();
    service.SignIn(nullptr);
    service.ReportScore(42, "best", nullptr);
    return 0;
}
