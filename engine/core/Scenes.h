// Scenes: the build list of scenes and single-scene loading.
//
// A scene is built by a function of the content. Load(index) takes effect at the end of the frame: every
// object of the running scene is destroyed except those kept across scenes (they live in the persistent
// scene), then the new scene's builder runs and its objects wake at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ty {

class SceneList {
  public:
    using Builder = std::function<void()>;

    int Register(std::string name, Builder builder);
    void RequestLoad(int index);
    bool HasPendingLoad() const { return pending_ >= 0; }
    // Carries out a pending load (the engine calls it at the end of the frame).
    void ApplyPendingLoad();
    void LoadNow(int index);

    int ActiveIndex() const { return active_; }
    int Count() const { return int(entries_.size()); }
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;

  private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> entries_;
    int active_ = -1;
    int pending_ = -1;
    int sceneSerial_ = 0;
};

class Scenes {
  public:
    static int Register(std::string name, SceneList::Builder builder);
    static void Load(int index);
    static void Load(std::string_view name);
    static int ActiveIndex();
    static std::string ActiveName();
    static int Count();
};

}  // namespace ty
