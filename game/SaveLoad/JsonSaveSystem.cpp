/*
 * Maps an extension and a save number to a file under the engine's data folder, and writes, finds
 * and reads that file. Save and Choose run Init first so the folder exists before it is used, and
 * Load gets its path from Choose.
 */
#include "game/SaveLoad/JsonSaveSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace KestroGames {

std::string JsonSaveSystem::SAVE_FOLDER() {
    return ty::Engine::Current().DataFolder().string();
}

std::string JsonSaveSystem::SaveFileName(int saveNumber) {
    return "save_" + std::to_string(saveNumber) + ".json";
}

// The parts are joined without separators, so the extension must bring its own slashes: folder
// "/data", extension "/course/" and number 2 give "/data/course/save_2.json".
std::string JsonSaveSystem::SavePath(const std::string& extension, int saveNumber) {
    return SAVE_FOLDER() + extension + SaveFileName(saveNumber);
}

bool JsonSaveSystem::Init(const std::string& extension) {
    return ty::Files::CreateFolder(SAVE_FOLDER() + extension);
}

bool JsonSaveSystem::Save(const std::string& saveString, const std::string& extension, int saveNumber) {
    if (!Init(extension))
        return false;
    return ty::Files::WriteTextAtomic(SavePath(extension, saveNumber), saveString);
}

std::optional<std::filesystem::path> JsonSaveSystem::Choose(const std::string& extension, int saveNumber) {
    const std::string folder = SAVE_FOLDER() + extension;
    // Even a lookup creates the folder, so a first run lists an empty one and returns nothing.
    if (!Init(extension))
        return std::nullopt;
    // The whole name: a name that only ends in the number ("save_11.json" for 1) is another level's save.
    const auto files = ty::Files::ListFiles(folder, SaveFileName(saveNumber));
    if (files.empty())
        return std::nullopt;
    return files.front().path;
}

std::optional<std::string> JsonSaveSystem::Load(const std::string& extension, int saveNumber,
                                                size_t maxBytes) {
    const std::optional<std::filesystem::path> chosen = Choose(extension, saveNumber);
    if (!chosen)
        return std::nullopt;
    auto text = ty::Files::ReadText(*chosen, maxBytes);
    // Only an existing but unreadable save is logged; callers get an empty result in both cases.
    if (!text)
        ty::Log::Warning("JsonSaveSystem: save '{}' could not be read; the course starts without it",
                         chosen->string());
    return text;
}

}  // namespace KestroGames
