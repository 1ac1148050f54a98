// SettingsStore: the device's small typed key-value store (volumes, toggles, flags, last ids).
//
// One SQLite file in WAL mode with synchronous=NORMAL. Every Set commits at once through prepared
// statements that are compiled once and reused. A write made inside a frame (a run's end) uses
// SetIntDeferred instead: a direct write costs SQLite heap allocations and a file write on the frame,
// a deferred one (SetIntDeferred, SetFloatDeferred) waits in a slot filled when the store opens, reads see it
// at once, and it reaches the file at the next Checkpoint() or when the engine's end-of-frame
// CommitDeferredIfDue() finds it old enough. Reading costs SQLite heap allocations too (this build of SQLite
// has no lookaside memory), so the slots also remember int and float values once read or committed:
// a key read or written deferred in every frame is answered from memory, and every write or removal through
// the store keeps the slots true (a value changed in the file by someone else is not seen). Automatic WAL
// checkpoints are off because one costs 9-17 ms, a visible hitch mid-frame; the engine calls Checkpoint() at
// pause, quit and scene load instead. Each value is stored with its type, and reading it as another type
// gives the caller's default. An integer stored wider than int reads as the nearest int, with a warning
// (never wrapped to the other sign). A file that is not a database or not ours is moved aside as
// "<name>.corrupt-<timestamp>" (never deleted), the error is logged, and the game carries on with a fresh
// store. If no file can be used at all the store lives in memory for the session. Not thread-safe: use it
// from the main thread. Depends on SQLite 3 and Log.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ty {

class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool Has(std::string_view key);
    int GetInt(std::string_view key, int def = 0);
    float GetFloat(std::string_view key, float def = 0);
    std::string GetText(std::string_view key, std::string_view def = "");

    // Each returns true once the value is committed. A non-finite float is refused.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetText(std::string_view key, std::string_view value);

    // Kept in memory and read back at once, written at the next commit of deferred writes. Allocates
    // nothing while the key has at most kDeferredKeyLength characters and fewer than kDeferredSlots other
    // keys wait; past that the waiting writes are committed first. False if the store cannot write at all.
    bool SetIntDeferred(std::string_view key, int value);
    // The same for a float (a non-finite one is refused, as SetFloat refuses it).
    bool SetFloatDeferred(std::string_view key, float value);
    // Writes every waiting deferred value in one transaction; they stay waiting if it fails.
    bool CommitDeferred();
    // Commits the deferred writes once the oldest has waited the deferred interval (the engine calls it
    // at the end of every frame, so a crash loses at most that much).
    void CommitDeferredIfDue();
    void SetDeferredInterval(std::chrono::steady_clock::duration interval) { deferredInterval_ = interval; }
    size_t DeferredCount() const { return deferredCount_; }
    static constexpr size_t kDeferredSlots = 16;
    static constexpr size_t kDeferredKeyLength = 64;

    // True if the key is gone afterwards.
    bool Remove(std::string_view key);
    bool RemoveAll();

    // Commits the deferred writes, then folds the WAL back into the database and truncates it.
    bool Checkpoint();

    // True while the store is backed by its file (false when it fell back to memory).
    bool IsOpen() const { return db_ != nullptr && !inMemory_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    enum class Kind { Int = 1, Float = 2, Text = 3 };
    enum class OpenResult { Ok, NotOurs, Failed };

    OpenResult OpenAt(const std::string& where, std::string& error);
    // Compiles the statements against the settings table; NotOurs when its columns are not ours.
    OpenResult PrepareStatements(std::string& error);
    void Close();
    void MoveAside(const std::string& reason);
    void FallBackToMemory(const std::string& reason);
    // Steps the read statement for `key`; true with the row ready if it exists with type `kind`.
    bool FindValue(std::string_view key, Kind kind);
    bool Upsert(std::string_view key, Kind kind, sqlite3_stmt* statement);
    bool ReportFailure(std::string_view action, std::string_view key);
    struct DeferredWrite {
        std::string key;
        Kind kind = Kind::Int;
        int64_t value = 0;
        double real = 0.0;
        // Not yet in the file.
        bool waiting = false;
        // The key's current value, waiting or already in the file.
        bool known = false;
    };
    bool Defer(std::string_view key, Kind kind, int64_t value, double real);
    // The slot that knows `key`'s value (waiting or not), or null.
    DeferredWrite* FindDeferred(std::string_view key);
    // Remembers a value just read from the file, in a slot nothing waits in.
    void Remember(std::string_view key, Kind kind, int64_t value, double real);
    void DropDeferred(std::string_view key);
    void DropAllDeferred();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool inMemory_ = false;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::vector<DeferredWrite> deferred_;
    size_t deferredCount_ = 0;
    size_t knownCount_ = 0;
    std::chrono::steady_clock::time_point oldestDeferred_{};
    std::chrono::steady_clock::duration deferredInterval_ = std::chrono::seconds(30);
};

}  // namespace ty
