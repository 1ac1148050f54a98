/*
 * Keeps integer, float and text settings by key in a SQLite file. Opening checks the file before
 * changing it; unusable contents are moved aside for an empty file, and if that fails an in-memory
 * database takes over. Reads and writes go through four prepared statements, which are null
 * without a database, so getters then return the default and setters false. Slots in front of the
 * file hold numbers, either waiting to be written or already known from it, and Checkpoint or
 * CommitDeferredIfDue writes the waiting ones.
 */
#include "engine/core/SettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace ty {

namespace {

// Marks the file as ours, so a database left by something else at the same path is not mistaken for it.
constexpr int kApplicationId = 0x54594453;
// Stored as user_version. A file carrying another number is moved aside rather than converted, so
// raising this starts existing users with empty settings.
constexpr int kSchemaVersion = 1;

// Parameter numbers start at 1. SQLITE_STATIC makes SQLite keep the pointer instead of copying, so
// the text has to outlive the step that uses it.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would store as NULL.
    const char* data = text.empty() ? "" : text.data();
    sqlite3_bind_text(statement, index, data, int(text.size()), SQLITE_STATIC);
}

// SQLite's extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT. The callers treat any other code, such as a busy lock, as a
// plain failure to open, which leaves the file where it is.
bool IsContentProblem(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The integrity report can run to thousands of lines; the log needs the gist.
std::string OneLine(std::string_view text) {
    // The limit counts input characters; each newline grows to two, so the result can be somewhat
    // longer than 160 plus the dots.
    constexpr size_t kMax = 160;
    std::string line;
    for (char c : text.substr(0, kMax)) {
        line += c == '\n' ? std::string("; ") : std::string(1, c);
    }
    if (text.size() > kMax) {
        line += "...";
    }
    return line;
}

// A value wider than int (written by a newer build or by hand) is read as the nearest int, never wrapped:
// a best score past the top stays the best, so no later run can write a smaller one over it.
int SaturatedInt(std::string_view key, int64_t stored) {
    constexpr int64_t kLow = std::numeric_limits<int>::min();
    constexpr int64_t kHigh = std::numeric_limits<int>::max();
    if (stored >= kLow && stored <= kHigh) {
        return int(stored);
    }
    // For example, 3000000000 is above kHigh and comes back as 2147483647, where a plain cast
    // would give a negative number.
    const int nearest = stored < kLow ? int(kLow) : int(kHigh);
    Log::Warning("SettingsStore: '{}' holds {}, outside the range of a whole number here; read as {}", key,
                 stored, nearest);
    return nearest;
}

// The result goes into a file name, so the format has no colons or spaces. It is 15 characters
// plus the terminator, which fits the 32-byte buffer.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    // Filled now so that a deferred write inside a frame finds its slot and key buffer ready.
    deferred_.resize(kDeferredSlots);
    for (DeferredWrite& slot : deferred_)
        slot.key.reserve(kDeferredKeyLength);
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            FallBackToMemory("cannot create its folder '" + file_.parent_path().string() +
                             "': " + ec.message());
            return;
        }
    }
    std::string error;
    // Both failure branches close first: a failed OpenAt can leave a handle and some statements
    // behind, and the next OpenAt would overwrite those pointers.
    switch (OpenAt(file_.string(), error)) {
        case OpenResult::Ok:
            return;
        case OpenResult::NotOurs:
            Close();
            MoveAside(error);
            return;
        case OpenResult::Failed:
            Close();
            FallBackToMemory(error);
            return;
    }
}

SettingsStore::~SettingsStore() {
    // Comes before Close because it also writes the waiting values, which would otherwise be lost
    // with the slots.
    Checkpoint();
    Close();
}

// NotOurs means the contents cannot be used and the file is to be moved; Failed means it could not
// be opened or read this time, so it stays in place.
SettingsStore::OpenResult SettingsStore::OpenAt(const std::string& where, std::string& error) {
    int code = sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and its message says more;
        // without one only the code can be turned into text.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsContentProblem(code) ? OpenResult::NotOurs : OpenResult::Failed;
    }
    // Another copy of the game holding the file briefly is not corruption: wait for it.
    sqlite3_busy_timeout(db_, 2000);

    auto fail = [&](int failedCode) {
        error = sqlite3_errmsg(db_);
        return IsContentProblem(failedCode) ? OpenResult::NotOurs : OpenResult::Failed;
    };
    // A query that yields no row leaves rc at SQLITE_DONE, which the callers below treat as a
    // failure, like any other code but SQLITE_OK.
    auto readInt = [&](const char* sql, int& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int(statement, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        return rc;
    };
    auto run = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };

    // Only read until the file is known to be ours: a file that is not must be kept exactly as it was.
    // The first read is where a garbage file shows up (SQLITE_NOTADB).
    int applicationId = 0;
    int objectCount = 0;
    int version = 0;
    if (int rc = readInt("PRAGMA application_id", applicationId); rc != SQLITE_OK) {
        return fail(rc);
    }
    if (int rc = readInt("SELECT count(*) FROM sqlite_master", objectCount); rc != SQLITE_OK) {
        return fail(rc);
    }
    if (int rc = readInt("PRAGMA user_version", version); rc != SQLITE_OK) {
        return fail(rc);
    }
    // A file just created by the open, or an empty database, has id 0 and no tables. Id 0 with
    // tables in it is not fresh and is turned away by the next check.
    bool fresh = applicationId == 0 && objectCount == 0;
    if (!fresh && applicationId != kApplicationId) {
        error = "it is a database of another program (application id " + std::to_string(applicationId) + ")";
        return OpenResult::NotOurs;
    }
    if (!fresh && version != kSchemaVersion) {
        error = "its layout version is " + std::to_string(version) + ", expected " +
                std::to_string(kSchemaVersion);
        return OpenResult::NotOurs;
    }
    // Damage deep inside an otherwise valid file; cheap for a store this small.
    sqlite3_stmt* check = nullptr;
    // The check answers with a single row saying ok, or with rows describing problems, so the
    // first row is enough to decide.
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!result || std::string_view(result) != "ok") {
            // Copied into error before the finalize below, which frees the text that result points
            // to.
            error = "integrity check failed: " + OneLine(result ? result : "no result");
            sqlite3_finalize(check);
            return OpenResult::NotOurs;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }

    // An existing file's table is checked before the journal switch below, the first change to its bytes:
    // a file with our id but other columns must be kept aside exactly as it was found.
    if (!fresh) {
        if (OpenResult prepared = PrepareStatements(error); prepared != OpenResult::Ok) {
            return prepared;
        }
    }
    // Commits now append to the write-ahead log. With automatic checkpoints off, no write stops to
    // fold the log back into the main file; that work is left to Checkpoint and to closing.
    rc = run("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0");
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    if (fresh) {
        // The table, the id and the version go in as one transaction: if it is cut short, the file
        // still has id 0 and no tables and counts as fresh at the next start.
        std::string create =
            "BEGIN; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
            "NULL) "
            "WITHOUT ROWID; PRAGMA application_id=" +
            std::to_string(kApplicationId) + "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
            "; COMMIT";
        rc = run(create.c_str());
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
        // The statements name the settings table, so for a fresh file they can be prepared only
        // once it exists.
        return PrepareStatements(error);
    }
    return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::PrepareStatements(std::string& error) {
    struct Prepared {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Prepared statements[] = {
        {&select_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&remove_, "DELETE FROM settings WHERE key = ?1"},
        {&removeAll_, "DELETE FROM settings"},
    };
    for (const Prepared& prepared : statements) {
        // Compiling the statement is itself the column check, since SQLite rejects one that names
        // a missing table or column. Statements prepared before a failure stay set until Close.
        int rc =
            sqlite3_prepare_v3(db_, prepared.sql, -1, SQLITE_PREPARE_PERSISTENT, prepared.statement, nullptr);
        if (rc != SQLITE_OK) {
            // A settings table with other columns: someone else's layout.
            error = std::string("its table does not match: ") + sqlite3_errmsg(db_);
            return OpenResult::NotOurs;
        }
    }
    return OpenResult::Ok;
}

// sqlite3_close refuses while statements are unfinalized, so they go first. Finalizing null does
// nothing and each pointer is nulled, so this can run after a half-finished open or twice in a
// row. The null statements are also how the getters and setters notice that there is no database.
void SettingsStore::Close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// Call with the database closed. Renames the unusable file within its own folder and opens a new
// one at the original path. If that second open fails too, it goes to memory instead of moving
// again, so it cannot loop.
void SettingsStore::MoveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    std::string base = file_.filename().string() + ".corrupt-" + UtcStamp();
    aside.replace_filename(base);
    std::error_code ec;
    // Two moves within the same second would get the same stamp, so the later one ends in -2, the
    // next in -3, and so on.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside.replace_filename(base + "-" + std::to_string(n));
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        FallBackToMemory(reason + "; moving it aside to '" + aside.string() + "' failed: " + ec.message());
        return;
    }
    // A stale WAL would be replayed into the new file, so it travels with the file it belongs to.
    for (const char* suffix : {"-wal", "-shm"}) {
        // SQLite finds these files by adding the suffix to the database name, so they take the new
        // name plus the same suffix and still belong to the moved file.
        std::filesystem::path companion = file_.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::error_code moveError;
            std::filesystem::rename(companion, aside.string() + suffix, moveError);
            if (moveError) {
                Log::Error("SettingsStore: could not move '{}' aside: {}", companion.string(),
                           moveError.message());
            }
        }
    }
    Log::Error("SettingsStore: '{}' could not be used ({}); kept it as '{}' and started with empty settings",
               file_.string(), reason, aside.string());

    std::string error;
    if (OpenAt(file_.string(), error) != OpenResult::Ok) {
        Close();
        FallBackToMemory(error);
    }
}

// Needs the database closed, as OpenAt overwrites db_. file_ keeps the path on disk, so later
// error messages still name that file although the data is in memory.
void SettingsStore::FallBackToMemory(const std::string& reason) {
    Log::Error("SettingsStore: cannot use '{}' ({}); settings will last for this session only",
               file_.string(), reason);
    std::string error;
    if (OpenAt(":memory:", error) == OpenResult::Ok) {
        inMemory_ = true;
    } else {
        Close();
        Log::Error("SettingsStore: no in-memory store either ({}); settings read as defaults", error);
    }
}

// Returns false so that callers can return its result directly. The reason is the connection's
// latest error, so call it before another statement runs.
bool SettingsStore::ReportFailure(std::string_view action, std::string_view key) {
    Log::Error("SettingsStore: could not {} '{}' in '{}': {}", action, key, file_.string(),
               db_ ? sqlite3_errmsg(db_) : "no database");
    return false;
}

// On true the statement stays on the found row, so the caller can read the value from column 1 and
// must reset it afterwards. A false result can leave it on a row too, when the stored type
// differs. Such a value counts as not found: GetInt on a key written by SetFloat gives the
// default.
bool SettingsStore::FindValue(std::string_view key, Kind kind) {
    if (!select_) {
        return false;
    }
    sqlite3_reset(select_);
    BindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        return sqlite3_column_int(select_, 0) == int(kind);
    }
    if (rc != SQLITE_DONE) {
        ReportFailure("read", key);
    }
    return false;
}

// True for a key of any type, unlike the getters. A waiting value counts even though the file may
// not hold it yet.
bool SettingsStore::Has(std::string_view key) {
    if (FindDeferred(key))
        return true;
    bool found = false;
    if (select_) {
        sqlite3_reset(select_);
        BindText(select_, 1, key);
        int rc = sqlite3_step(select_);
        found = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            ReportFailure("read", key);
        }
        sqlite3_reset(select_);
    }
    return found;
}

// Looks in the slots first, then in the file, and remembers what it read there so the next read
// needs no query. The full 64-bit number is remembered, so a repeated read is limited to int in
// the same way.
int SettingsStore::GetInt(std::string_view key, int def) {
    if (const DeferredWrite* waiting = FindDeferred(key))
        return waiting->kind == Kind::Int ? SaturatedInt(key, waiting->value) : def;
    int result = def;
    if (FindValue(key, Kind::Int)) {
        const int64_t stored = sqlite3_column_int64(select_, 1);
        result = SaturatedInt(key, stored);
        Remember(key, Kind::Int, stored, 0.0);
    }
    if (select_) {
        // Ends the read. A statement left on its row keeps a read transaction open, and Checkpoint
        // could not finish.
        sqlite3_reset(select_);
    }
    return result;
}

float SettingsStore::GetFloat(std::string_view key, float def) {
    // A waiting value of another type gives the default, as a stored one would.
    if (const DeferredWrite* waiting = FindDeferred(key))
        return waiting->kind == Kind::Float ? float(waiting->real) : def;
    float result = def;
    if (FindValue(key, Kind::Float)) {
        const double stored = sqlite3_column_double(select_, 1);
        result = float(stored);
        Remember(key, Kind::Float, 0, stored);
    }
    if (select_) {
        sqlite3_reset(select_);
    }
    return result;
}

std::string SettingsStore::GetText(std::string_view key, std::string_view def) {
    // Slots hold only numbers, so a key found in one has no text value, whatever older text the
    // file may still hold for it.
    if (FindDeferred(key))
        return std::string(def);
    std::string result(def);
    if (FindValue(key, Kind::Text)) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        // Copied before the reset, which invalidates the pointer. Passing the byte count keeps any
        // null characters inside the value.
        result.assign(text ? text : "", size_t(sqlite3_column_bytes(select_, 1)));
    }
    if (select_) {
        sqlite3_reset(select_);
    }
    return result;
}

// Expects the value already bound as parameter 3 and adds the key and type. The reset lets the
// next caller bind again, and clearing the bindings drops the pointers to the caller's text.
bool SettingsStore::Upsert(std::string_view key, Kind kind, sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, int(kind));
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || ReportFailure("write", key);
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    // A key the slots knew stays known with its new value, so its next read need not reach the file.
    const bool known = FindDeferred(key) != nullptr;
    DropDeferred(key);  // this value is newer than the one waiting
    if (!upsert_) {
        return ReportFailure("write", key);
    }
    sqlite3_bind_int64(upsert_, 3, value);
    // On failure the slot stays dropped, so the next read asks the file for what it really holds.
    if (!Upsert(key, Kind::Int, upsert_))
        return false;
    if (known)
        Remember(key, Kind::Int, value, 0.0);
    return true;
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // Tested before DropDeferred, so a refused value leaves a waiting one in place. SQLite would
    // turn NaN into NULL, which the value column forbids.
    if (!std::isfinite(value)) {
        Log::Error("SettingsStore: refused to store {} for '{}'; keeping the previous value", value, key);
        return false;
    }
    const bool known = FindDeferred(key) != nullptr;
    DropDeferred(key);
    if (!upsert_) {
        return ReportFailure("write", key);
    }
    sqlite3_bind_double(upsert_, 3, double(value));
    if (!Upsert(key, Kind::Float, upsert_))
        return false;
    if (known)
        Remember(key, Kind::Float, 0, double(value));
    return true;
}

bool SettingsStore::SetText(std::string_view key, std::string_view value) {
    DropDeferred(key);  // this value is newer than the one waiting
    if (!upsert_) {
        return ReportFailure("write", key);
    }
    BindText(upsert_, 3, value);
    // Nothing is remembered afterwards, even if the key had a slot, because slots have no room for
    // text.
    return Upsert(key, Kind::Text, upsert_);
}

bool SettingsStore::Remove(std::string_view key) {
    // Without this, a waiting value would be written by the next commit and bring the key back.
    DropDeferred(key);
    if (!remove_) {
        return ReportFailure("remove", key);
    }
    BindText(remove_, 1, key);
    int rc = sqlite3_step(remove_);
    sqlite3_reset(remove_);
    // Removing a key that does not exist also succeeds: the statement finishes normally with no
    // row changed.
    return rc == SQLITE_DONE || ReportFailure("remove", key);
}

bool SettingsStore::RemoveAll() {
    // Waiting values have to go as well, or the next commit would put them into the emptied table.
    DropAllDeferred();
    if (!removeAll_) {
        return ReportFailure("remove", "every key");
    }
    int rc = sqlite3_step(removeAll_);
    sqlite3_reset(removeAll_);
    return rc == SQLITE_DONE || ReportFailure("remove", "every key");
}

bool SettingsStore::Checkpoint() {
    if (!db_) {
        return false;
    }
    // Runs first so that the waiting values are in the log before it is folded in. If it fails,
    // the log is still emptied, since it may hold earlier writes, but the result is false.
    const bool committed = CommitDeferred();
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("SettingsStore: checkpoint of '{}' did not finish: {}", file_.string(),
                     sqlite3_errmsg(db_));
        return false;
    }
    return committed;
}

// Finds waiting and remembered slots alike; the waiting flag tells them apart. The pointer stands
// for this key only until the slot is dropped or reused.
SettingsStore::DeferredWrite* SettingsStore::FindDeferred(std::string_view key) {
    if (knownCount_ == 0)
        return nullptr;
    for (DeferredWrite& slot : deferred_) {
        if (slot.known && slot.key == key)
            return &slot;
    }
    return nullptr;
}

// knownCount_ is the number of slots with known set and deferredCount_ the number with waiting
// set. A waiting slot is also known, so dropping one lowers both counts.
void SettingsStore::DropDeferred(std::string_view key) {
    if (DeferredWrite* slot = FindDeferred(key)) {
        if (slot->waiting)
            --deferredCount_;
        slot->waiting = false;
        slot->known = false;
        slot->key.clear();
        --knownCount_;
    }
}

void SettingsStore::DropAllDeferred() {
    for (DeferredWrite& slot : deferred_) {
        slot.waiting = false;
        slot.known = false;
        slot.key.clear();
    }
    deferredCount_ = 0;
    knownCount_ = 0;
}

// Takes only an unused slot, so when all are taken the value is simply not cached. Longer keys are
// left out, so the reserved key buffers need not grow here.
void SettingsStore::Remember(std::string_view key, Kind kind, int64_t value, double real) {
    if (key.size() > kDeferredKeyLength || FindDeferred(key))
        return;
    for (DeferredWrite& slot : deferred_) {
        if (!slot.known) {
            slot.key.assign(key);
            slot.known = true;
            ++knownCount_;
            slot.kind = kind;
            slot.value = value;
            slot.real = real;
            return;
        }
    }
}

bool SettingsStore::SetIntDeferred(std::string_view key, int value) {
    return Defer(key, Kind::Int, value, 0.0);
}

bool SettingsStore::SetFloatDeferred(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("SettingsStore: refused to store {} for '{}'; keeping the previous value", value, key);
        return false;
    }
    return Defer(key, Kind::Float, 0, double(value));
}

// Queues a number for a later commit, so true usually means accepted, not yet in the file. A key
// that already has a slot just gets the new value: 10, 20 and 30 set before one commit are written
// once, as 30.
bool SettingsStore::Defer(std::string_view key, Kind kind, int64_t value, double real) {
    if (!upsert_) {
        return ReportFailure("write", key);
    }
    DeferredWrite* slot = FindDeferred(key);
    // A commit is forced here only when every slot is waiting. It turns them into remembered
    // slots, which the search below can reuse.
    if (!slot && deferredCount_ == deferred_.size() && !CommitDeferred()) {
        // Every slot waits on a database that refuses them: this one is not worth losing too.
        return kind == Kind::Int ? SetInt(key, int(value)) : SetFloat(key, float(real));
    }
    if (!slot) {
        // A free slot, or else one that only remembers a value already in the file.
        for (DeferredWrite& free : deferred_) {
            if (!free.known) {
                slot = &free;
                break;
            }
        }
        if (!slot) {
            for (DeferredWrite& remembered : deferred_) {
                if (!remembered.waiting) {
                    slot = &remembered;
                    break;
                }
            }
            // The reused slot was already counted as known, so this balances the increment below.
            --knownCount_;
        }
        slot->key.assign(key);
        slot->known = true;
        ++knownCount_;
    }
    // The clock starts with the first waiting value and later ones do not restart it, so a key
    // that changes every frame cannot put off the commit forever.
    if (!slot->waiting) {
        slot->waiting = true;
        if (deferredCount_++ == 0)
            oldestDeferred_ = std::chrono::steady_clock::now();
    }
    slot->kind = kind;
    slot->value = value;
    slot->real = real;
    return true;
}

// Writes the waiting values in one transaction, so either all or none of them reach the file. On
// failure they stay waiting, and a later call tries them again.
bool SettingsStore::CommitDeferred() {
    if (deferredCount_ == 0) {
        return true;
    }
    if (!upsert_ || sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return ReportFailure("write the waiting values", "every waiting key");
    }
    for (DeferredWrite& slot : deferred_) {
        if (!slot.waiting)
            continue;
        // Slots hold only Int or Float, so whatever is not Float is bound as an integer.
        if (slot.kind == Kind::Float)
            sqlite3_bind_double(upsert_, 3, slot.real);
        else
            sqlite3_bind_int64(upsert_, 3, slot.value);
        if (!Upsert(slot.key, slot.kind, upsert_)) {
            // Upsert has already logged the reason. The rollback undoes the values written earlier
            // in this loop and frees the connection for the next BEGIN.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Reported before the rollback, whose own outcome would replace the error message.
        ReportFailure("commit the waiting values", "every waiting key");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // In the file now; the slots still know the values, so the next reads cost nothing.
    for (DeferredWrite& slot : deferred_)
        slot.waiting = false;
    deferredCount_ = 0;
    return true;
}

// Suited to frequent calls: it returns at once when nothing waits, and otherwise commits only
// after the oldest waiting value has waited for deferredInterval_.
void SettingsStore::CommitDeferredIfDue() {
    if (deferredCount_ == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - oldestDeferred_ < deferredInterval_)
        return;
    if (!CommitDeferred())
        oldestDeferred_ = now;  // try again one interval later rather than every frame
}

}  // namespace ty
