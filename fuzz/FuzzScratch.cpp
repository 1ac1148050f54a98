/*
 * Gives each fuzzing process its own temporary folder, created on first use and deleted at normal
 * exit, and aborts when files cannot be prepared there.
 */
#include "fuzz/FuzzScratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace fuzz {

namespace {

struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        // The process id keeps parallel fuzzing processes out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("tumbleyard-fuzz-" + std::to_string(getpid()));
        std::error_code ec;
        // Clears what an earlier process with the same id may have left; the next call overwrites
        // ec, so only a failed creation aborts.
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "fuzz: cannot make '%s': %s\n", folder.c_str(), ec.message().c_str());
            std::abort();
        }
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static Scratch scratch;
    return scratch.folder;
}

void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so a late write failure shows in the check below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write '%s'\n", file.c_str());
        std::abort();
    }
}

void QuietLog() {
    ty::Log::SetConsoleLevel(ty::LogLevel::Off);
}

}  // namespace fuzz
