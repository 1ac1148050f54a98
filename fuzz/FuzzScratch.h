// FuzzScratch: a per-process scratch folder for fuzz targets whose loader reads a file, and the quiet
// log every target runs with (the loaders' refusals would otherwise drown the fuzzer's own output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

// A fresh folder under the temporary folder, made on first use and removed when the process ends.
const std::filesystem::path& ScratchFolder();

// Puts exactly `size` bytes into `file` (replacing it); aborts when it cannot, since every later input
// would then test nothing.
void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size);

// Silences the console; refusals are still formatted when a capture listens.
void QuietLog();

}  // namespace fuzz
