/*
 * Exercises a key/value settings store that keeps its data in a SQLite file, with each test
 * working in a temporary folder of its own. Values are written through a store and then checked
 * three ways: through the same store, through a second one opened on the same path, or through a
 * plain SQLite connection. The last way separates what has been committed from what the store
 * still holds in memory, which is what the tests of deferred writes turn on. Inner blocks close a
 * store before its file is reopened or read, since closing commits what is pending.
 */
#include "engine/core/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ty {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run in parallel out of each other's
        // files. Removing the folder first clears what an aborted run with the same id may have
        // left.
        folder_ = fs::temp_directory_path() /
                  ("tumbleyard-settings-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = folder_ / "settings.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Lists the files that recovery has set aside. The rfind call with position 0 is a starts-with
    // test, and the -wal and -shm companions SQLite may leave beside a database are skipped, so
    // that one recovery counts as one file.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // What the file holds for `key`, read through a connection of its own: what a crash would leave.
    static std::optional<int> StoredInt(const fs::path& file, const char* key) {
        // The result stays nullopt when the file cannot be opened, the table is not there or the
        // key has no row, so a stored 0 can be told from nothing stored.
        sqlite3* db = nullptr;
        std::optional<int> value;
        if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* read = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &read, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(read, 1, key, -1, SQLITE_STATIC);
                if (sqlite3_step(read) == SQLITE_ROW)
                    value = sqlite3_column_int(read, 0);
            }
            // Finalizing a null statement and closing a null handle do nothing, so the cleanup
            // also holds after a failed prepare or open. A handle has to be closed even when
            // opening it failed.
            sqlite3_finalize(read);
        }
        sqlite3_close(db);
        return value;
    }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Binary mode and raw stream iterators keep every byte, including whitespace and zeros. A
        // file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(SettingsStoreTest, ValuesPersistAcrossReopen) {
    {
        SettingsStore store(path_);
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.SetInt("launches", 42));
        EXPECT_TRUE(store.SetInt("lowest", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SetFloat("volume", 0.1f));
        EXPECT_TRUE(store.SetFloat("tiny", FLT_TRUE_MIN));
        EXPECT_TRUE(store.SetText("player", "Zoë \"the tumbler\""));
        EXPECT_TRUE(store.SetText("empty", ""));
        EXPECT_TRUE(store.SetText("", "empty key"));
        // The explicit length carries the zero byte in the middle; built from the bare literal,
        // the view would end after the a.
        EXPECT_TRUE(store.SetText("binary", std::string_view("a\0b", 3)));
        EXPECT_TRUE(store.SetInt("launches", 43));  // overwrite
    }
    // Closing folds the WAL back in, so the database file alone holds everything.
    EXPECT_FALSE(fs::exists(path_.string() + "-wal") && fs::file_size(path_.string() + "-wal") > 0);

    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("launches"), 43);
    EXPECT_EQ(store.GetInt("lowest"), std::numeric_limits<int>::min());
    // Exact comparison is intended: 0.1f and the smallest denormal must come back as the very same
    // floats, which a decimal form with too few digits would not give.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(store.GetText("player"), "Zoë \"the tumbler\"");
    EXPECT_TRUE(store.Has("empty"));
    // A stored empty text is a value, so it wins over the default.
    EXPECT_EQ(store.GetText("empty", "default"), "");
    EXPECT_EQ(store.GetText(""), "empty key");
    EXPECT_EQ(store.GetText("binary"), std::string("a\0b", 3));
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeOrAMissingKeyGivesTheDefault) {
    SettingsStore store(path_);
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    // Text that looks like a number is still text: GetInt below has to give -1 for it, not 12.
    store.SetText("text", "12");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asText;
    };
    // Defaults are -1, -1.5 and "def"; each key answers only for its own type.
    const Case cases[] = {
        {"int", 7, -1.5f, "def"},
        {"float", -1, 2.5f, "def"},
        {"text", -1, -1.5f, "12"},
        {"missing", -1, -1.5f, "def"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetText(c.key, "def"), c.asText) << c.key;
    }
    // With no default passed, an absent int reads as 0.
    EXPECT_EQ(store.GetInt("missing"), 0);

    // Setting a key with another type replaces its type too.
    store.SetText("int", "now text");
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetText("int"), "now text");
}

// Integers written wider than int (by hand or a newer build) read as the nearest int and stay in the file.
TEST_F(SettingsStoreTest, AWideIntegerReadsAsTheNearestIntAndIsKept) {
    struct Case {
        int64_t stored;
        int read;
    };
    // int ends at 2147483647 and -2147483648. The first case, 2147483648, is one above the top and
    // the third, -2147483649, one below the bottom, so both clamp to the nearest end. The last
    // case is the top itself, which fits and must read without a warning.
    const Case cases[] = {
        {int64_t(1) << 31, std::numeric_limits<int>::max()},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int>::max()},
        {-(int64_t(1) << 31) - 1, std::numeric_limits<int>::min()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
    };
    { SettingsStore created(path_); }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        // Written with plain SQL because the store's own setter takes an int and could not produce
        // such a value. Type 1 is what makes GetInt accept the row as an integer.
        const std::string write = "INSERT OR REPLACE INTO settings (key, type, value) VALUES ('best', 1, " +
                                  std::to_string(c.stored) + ")";
        ASSERT_EQ(sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        LogCapture capture;
        {
            SettingsStore store(path_);
            EXPECT_EQ(store.GetInt("best", 5), c.read);
        }
        // Widening the expected int back to 64 bits gives the stored number again unless it was
        // clamped, so a warning is expected for the first three cases and must be absent for the
        // fourth.
        const bool wide = c.stored != int64_t(c.read);
        EXPECT_EQ(capture.ContainsAt(LogLevel::Warning, "outside the range"), wide);

        ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* read = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'best'", -1, &read, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int64(read, 0), c.stored) << "reading changed the stored value";
        sqlite3_finalize(read);
        sqlite3_close(db);
    }
}

TEST_F(SettingsStoreTest, RemoveAndRemoveAll) {
    SettingsStore store(path_);
    EXPECT_FALSE(store.Has("music"));
    store.SetInt("music", 1);
    store.SetInt("sound", 1);
    store.SetText("name", "x");
    EXPECT_TRUE(store.Has("music"));

    EXPECT_TRUE(store.Remove("music"));
    EXPECT_FALSE(store.Has("music"));
    EXPECT_EQ(store.GetInt("music", 5), 5);
    EXPECT_TRUE(store.Has("sound"));
    // Removing a key that does not exist counts as success; the return value does not tell whether
    // anything was there.
    EXPECT_TRUE(store.Remove("never there"));

    EXPECT_TRUE(store.RemoveAll());
    EXPECT_FALSE(store.Has("sound"));
    EXPECT_FALSE(store.Has("name"));
    // The store stays usable after everything has been removed, and a removed key can be set
    // again.
    store.SetInt("sound", 2);
    EXPECT_EQ(store.GetInt("sound"), 2);
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefusedAndThePreviousValueKept) {
    SettingsStore store(path_);
    store.SetFloat("volume", 0.8f);
    // SQLite turns a bound NaN into NULL, so it could not be read back as a float. Infinities are
    // refused in the same way. The error has to name the key, and the 0.8 set before must still be
    // there after each attempt.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        LogCapture capture;
        EXPECT_FALSE(store.SetFloat("volume", bad));
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "'volume'"));
        EXPECT_EQ(store.GetFloat("volume"), 0.8f);
    }
}

TEST_F(SettingsStoreTest, WritesStayInTheWalUntilCheckpoint) {
    SettingsStore store(path_);
    const fs::path wal = path_.string() + "-wal";
    // Past the 1000 pages at which SQLite would checkpoint by itself: it must not, that is our hitch.
    for (int i = 0; i < 1200; ++i) {
        ASSERT_TRUE(store.SetInt("counter", i));
    }
    ASSERT_TRUE(fs::exists(wal));
    // Each write commits on its own and adds at least one page to the log, so 1200 writes must
    // leave more than 1100 pages of 4096 bytes, or 4505600 bytes. Had SQLite checkpointed at 1000
    // pages, later writes would have reused the log from its start and the file would have stayed
    // shorter.
    EXPECT_GT(fs::file_size(wal), 1100u * 4096u);
    EXPECT_TRUE(store.Checkpoint());
    // A length of zero means the checkpoint also truncated the log; copying the pages back without
    // truncating would leave the file at its full size.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(store.GetInt("counter"), 1199);
}

TEST_F(SettingsStoreTest, ADeferredWriteIsReadAtOnceAndReachesTheFileAtTheCheckpoint) {
    SettingsStore store(path_);
    ASSERT_TRUE(store.SetInt("best", 3));
    ASSERT_TRUE(store.SetIntDeferred("best", 12));
    EXPECT_TRUE(store.Has("best"));
    EXPECT_EQ(store.GetInt("best"), 12);
    // The second connection sees the 3, which is committed, even while it sits in the WAL, because
    // SQLite readers look there too. The 12 is still only in the store's memory.
    EXPECT_EQ(StoredInt(path_, "best"), 3);
    EXPECT_EQ(store.DeferredCount(), 1u);
    // A checkpoint commits the pending writes first, so the 12 becomes visible to other
    // connections and the count falls back to 0.
    EXPECT_TRUE(store.Checkpoint());
    EXPECT_EQ(StoredInt(path_, "best"), 12);
    EXPECT_EQ(store.DeferredCount(), 0u);
    EXPECT_EQ(store.GetInt("best"), 12);
}

TEST_F(SettingsStoreTest, ADeferredWriteMeetsTheOtherCallsAsAStoredValueWould) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> after;  // what follows SetIntDeferred("k", 1)
        bool has;
        int value;  // GetInt("k", -1), before and after a reopen
    };
    // In each case 0 is stored and 1 is pending when the extra call comes. The direct float leaves
    // the key present but no longer an int, so Has is true while GetInt gives its default of -1.
    const Case cases[] = {
        {"a direct write afterwards wins", [](SettingsStore& s) { s.SetInt("k", 2); }, true, 2},
        {"a direct float afterwards wins", [](SettingsStore& s) { s.SetFloat("k", 2.5f); }, true, -1},
        {"a later deferred write replaces it", [](SettingsStore& s) { s.SetIntDeferred("k", 3); }, true, 3},
        {"remove drops it", [](SettingsStore& s) { s.Remove("k"); }, false, -1},
        {"remove all drops it", [](SettingsStore& s) { s.RemoveAll(); }, false, -1},
        {"nothing else keeps it", [](SettingsStore&) {}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores of the previous round are closed and their log is folded in, so deleting the
        // database file is enough to start from nothing.
        fs::remove(path_);
        {
            SettingsStore store(path_);
            ASSERT_TRUE(store.SetInt("k", 0));
            ASSERT_TRUE(store.SetIntDeferred("k", 1));
            c.after(store);
            EXPECT_EQ(store.Has("k"), c.has);
            EXPECT_EQ(store.GetInt("k", -1), c.value);
        }
        // Closing the first store commits what is pending. Reopening therefore shows whether an
        // outdated 1 was written over a newer direct value or brought a removed key back, and, in
        // the last case, that closing alone saves the 1 without a checkpoint.
        SettingsStore reopened(path_);
        EXPECT_EQ(reopened.Has("k"), c.has);
        EXPECT_EQ(reopened.GetInt("k", -1), c.value);
    }
}

TEST_F(SettingsStoreTest, ADeferredIntReadAsAnotherTypeGivesTheDefault) {
    SettingsStore store(path_);
    ASSERT_TRUE(store.SetIntDeferred("k", 7));
    // A pending value follows the same type rule as a stored one: the 7 is not converted to 7.0 or
    // "7".
    EXPECT_EQ(store.GetFloat("k", 0.5f), 0.5f);
    EXPECT_EQ(store.GetText("k", "none"), "none");
}

TEST_F(SettingsStoreTest, ADeferredFloatReadsBackAsAFloatAndIsStoredAsOne) {
    struct Case {
        const char* name;
        std::function<bool(SettingsStore&)> write;  // after SetFloat("k", 1.5f)
        bool accepted;
        float asFloat;  // GetFloat("k", -1), at once and after a reopen
        int asInt;      // GetInt("k", -1)
    };
    // The last accepted write decides both value and type. With 2.5 deferred as a float and then 4
    // as an int, GetFloat falls back to -1 and GetInt gives 4. The refused NaN changes nothing, so
    // the 1.5 stored at the start is still read, both at once and after the reopen.
    const Case cases[] = {
        {"a deferred float", [](SettingsStore& s) { return s.SetFloatDeferred("k", 80.0f); }, true, 80.0f,
         -1},
        {"a deferred int, then a deferred float",
         [](SettingsStore& s) { return s.SetIntDeferred("k", 4) && s.SetFloatDeferred("k", 2.5f); }, true,
         2.5f, -1},
        {"a deferred float, then a deferred int",
         [](SettingsStore& s) { return s.SetFloatDeferred("k", 2.5f) && s.SetIntDeferred("k", 4); }, true,
         -1.0f, 4},
        {"not a number is refused",
         [](SettingsStore& s) { return s.SetFloatDeferred("k", std::numeric_limits<float>::quiet_NaN()); },
         false, 1.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path_);
        {
            SettingsStore store(path_);
            ASSERT_TRUE(store.SetFloat("k", 1.5f));
            // Where a case makes two writes they are joined with &&, so the result is true only if
            // both were accepted.
            EXPECT_EQ(c.write(store), c.accepted);
            EXPECT_EQ(store.GetFloat("k", -1.0f), c.asFloat);
            EXPECT_EQ(store.GetInt("k", -1), c.asInt);
            EXPECT_EQ(store.GetText("k", "none"), "none");
            EXPECT_TRUE(store.Checkpoint());
        }
        SettingsStore reopened(path_);
        EXPECT_EQ(reopened.GetFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(reopened.GetInt("k", -1), c.asInt);
    }
}

TEST_F(SettingsStoreTest, DeferredWritesBeyondTheSlotsAreCommittedNotLost) {
    // One key more than can wait at the same time, so the last write finds every slot taken.
    const int keys = int(SettingsStore::kDeferredSlots) + 1;
    {
        SettingsStore store(path_);
        for (int i = 0; i < keys; ++i)
            ASSERT_TRUE(store.SetIntDeferred("key" + std::to_string(i), i * 10));
        for (int i = 0; i < keys; ++i)
            EXPECT_EQ(store.GetInt("key" + std::to_string(i), -1), i * 10);
        // The write that found no free slot made the waiting ones commit and then waited itself.
        // With 4 slots, say, key0 to key3 would reach the file when key4 arrives, leaving a count
        // of 1. StoredInt gives an optional, so this 0 is a real stored value and not an absent
        // row.
        EXPECT_EQ(StoredInt(path_, "key0"), 0);
        EXPECT_EQ(store.DeferredCount(), 1u);
    }
    SettingsStore reopened(path_);
    for (int i = 0; i < keys; ++i)
        EXPECT_EQ(reopened.GetInt("key" + std::to_string(i), -1), i * 10);
}

TEST_F(SettingsStoreTest, DeferredWritesAreCommittedOnceTheyHaveWaitedTheInterval) {
    SettingsStore store(path_);
    // An hour cannot pass during the test, so the first call must leave the write pending. Setting
    // the interval to zero afterwards makes the same write due at once, which checks both sides
    // without sleeping and shows that a new interval also applies to writes already waiting.
    store.SetDeferredInterval(std::chrono::hours(1));
    ASSERT_TRUE(store.SetIntDeferred("best", 12));
    store.CommitDeferredIfDue();
    // Nothing was stored under this key before, so there is no row at all yet.
    EXPECT_EQ(StoredInt(path_, "best"), std::nullopt);
    store.SetDeferredInterval(std::chrono::seconds(0));
    store.CommitDeferredIfDue();
    EXPECT_EQ(StoredInt(path_, "best"), 12);
}

// Whether `read` made SQLite take heap memory (its high-water mark of live allocations rose): this build of
// SQLite has no lookaside memory, so every statement step that reaches the file allocates.
bool SqliteAllocatedDuring(const std::function<void()>& read) {
    sqlite3_int64 live = 0, highest = 0;
    // The final 1 resets the high-water mark to the number of allocations live now, so that peaks
    // from earlier work do not count.
    sqlite3_status64(SQLITE_STATUS_MALLOC_COUNT, &live, &highest, 1);
    read();
    sqlite3_status64(SQLITE_STATUS_MALLOC_COUNT, &live, &highest, 0);
    // Memory taken and given back during the read leaves the peak above the live count, as a
    // statement step does. The counters cover the whole process, so no other thread may use SQLite
    // meanwhile.
    return highest > live;
}

// A value read again in every frame (a play-time step, a run's end) is answered from memory once the
// store knows it — read once (and written since), or written deferred and committed — and every write
// through the store keeps what it remembers true.
TEST_F(SettingsStoreTest, AKnownIntOrFloatIsReadAgainWithoutTouchingTheFile) {
    struct Case {
        const char* name;
        // Must leave 7 and 1.5f in place, because the loop checks for them before it applies the
        // change.
        std::function<void(SettingsStore&)> learn;   // after SetInt("i", 7), SetFloat("f", 1.5f)
        std::function<void(SettingsStore&)> change;  // then a write through the store
        int i;                                       // GetInt("i", -1) afterwards
        float f;                                     // GetFloat("f", -1)
    };
    // The results are dropped on purpose; the calls only let the store learn both values.
    auto readBoth = [](SettingsStore& s) {
        s.GetInt("i");
        s.GetFloat("f");
    };
    // Uses the deferred path without a single read, so what is remembered can only come from the
    // writes. The values equal those already stored, which keeps the expectations the same for
    // every way of learning.
    auto committed = [](SettingsStore& s) {
        s.SetIntDeferred("i", 7);
        s.SetFloatDeferred("f", 1.5f);
        s.CommitDeferred();
    };
    const Case cases[] = {
        {"read, then written directly, as a play-time step does",
         [](SettingsStore& s) {
             s.GetInt("i");
             s.SetInt("i", 7);
             s.GetFloat("f");
             s.SetFloat("f", 1.5f);
         },
         [](SettingsStore&) {}, 7, 1.5f},
        {"read once", readBoth, [](SettingsStore&) {}, 7, 1.5f},
        {"written deferred and committed", committed, [](SettingsStore&) {}, 7, 1.5f},
        {"read, then written directly", readBoth,
         [](SettingsStore& s) {
             s.SetInt("i", 8);
             s.SetFloat("f", 2.5f);
         },
         8, 2.5f},
        {"read, then written deferred", readBoth,
         [](SettingsStore& s) {
             s.SetIntDeferred("i", 9);
             s.SetFloatDeferred("f", 3.5f);
         },
         9, 3.5f},
        {"read, then written as text", readBoth,
         [](SettingsStore& s) {
             s.SetText("i", "nine");
             s.SetText("f", "three");
         },
         -1, -1.0f},
        {"committed, then removed", committed,
         [](SettingsStore& s) {
             s.Remove("i");
             s.Remove("f");
         },
         -1, -1.0f},
        {"read, then all removed", readBoth, [](SettingsStore& s) { s.RemoveAll(); }, -1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path_);
        SettingsStore store(path_);
        ASSERT_TRUE(store.SetInt("i", 7));
        ASSERT_TRUE(store.SetFloat("f", 1.5f));
        c.learn(store);
        bool has = false;
        int i = 0;
        float f = 0.0f, iAsFloat = 0.0f;
        // All four calls must be answered from memory. Has and the read with the wrong type belong
        // to the check as well: knowing that the key holds an int is enough to return the float
        // default without asking the file.
        EXPECT_FALSE(SqliteAllocatedDuring([&] {
            has = store.Has("i");
            i = store.GetInt("i", -1);
            f = store.GetFloat("f", -1.0f);
            iAsFloat = store.GetFloat("i", -1.0f);
        })) << "a known value read from the file";
        EXPECT_TRUE(has);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(iAsFloat, -1.0f) << "an int read as a float";
        // From here on the file may be touched. What matters is that a write, a change of type or
        // a removal does not leave the old 7 or 1.5 behind in memory.
        c.change(store);
        EXPECT_EQ(store.GetInt("i", -1), c.i);
        EXPECT_EQ(store.GetFloat("f", -1.0f), c.f);
        // The first store is still open when the second one opens, so closing has not yet saved
        // anything. The checkpoint commits the deferred 9 and 3.5, which the second store could
        // not see otherwise.
        EXPECT_TRUE(store.Checkpoint());
        SettingsStore reopened(path_);
        EXPECT_EQ(reopened.GetInt("i", -1), c.i);
        EXPECT_EQ(reopened.GetFloat("f", -1.0f), c.f);
    }
}

TEST_F(SettingsStoreTest, CreatesMissingParentFolders) {
    fs::path nested = folder_ / "a" / "b" / "settings.db";
    {
        SettingsStore store(nested);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    // A temporary store opens the nested file again; the first one was closed at the end of its
    // block.
    EXPECT_EQ(SettingsStore(nested).GetInt("x"), 1);
}

// Unusable files at the store's path: each is kept aside byte for byte and a fresh store is used.
TEST_F(SettingsStoreTest, UnusableFileIsKeptAsideAndAFreshStoreUsed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& file) {
             // A fixed seed gives the same bytes in every run, so a failure can be repeated.
             Random random(99);
             std::string bytes(8192, '\0');
             for (char& b : bytes) {
                 b = char(random.Range(0, 256));
             }
             std::ofstream(file, std::ios::binary) << bytes;
         }},
        {"another program's database",
         [](const fs::path& file) {
             sqlite3* db = nullptr;
             // A failed ASSERT inside a lambda leaves only the lambda, not the test, which then
             // goes on with whatever lies at the path.
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             // A valid SQLite file whose table has the right name, so neither opening it nor
             // finding the table is enough to take it for a settings store.
             sqlite3_exec(db, "CREATE TABLE settings (name TEXT); INSERT INTO settings VALUES ('theirs')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"our id with other columns",
         [](const fs::path& file) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             // Here the id in the file matches too, which leaves the column layout as the thing
             // that gives it away.
             sqlite3_exec(db,
                          "PRAGMA application_id=1415136339; PRAGMA user_version=1; "
                          "CREATE TABLE settings (name TEXT); INSERT INTO settings VALUES ('older layout')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a damaged copy of ours",
         [](const fs::path& file) {
             {
                 // The block closes the store before the file is overwritten, so the rows are in
                 // the database file and not in the log. With 300 values of 200 bytes it holds
                 // about 60000 bytes, and the damaged range from 4096 to 12287 falls well inside
                 // it.
                 SettingsStore store(file);
                 for (int i = 0; i < 300; ++i) {
                     store.SetText("key" + std::to_string(i), std::string(200, 'v'));
                 }
             }
             // Keep the header, scribble over the pages behind it.
             std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(4096);
             io << std::string(8192, '\x5a');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files set aside by the previous case would otherwise be counted again below, where
        // exactly one is expected.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.make(path_);
        // Has to be read before a store opens the path, because opening moves this file away and
        // puts a new one in its place.
        const std::string original = ReadBytes(path_);

        LogCapture capture;
        {
            SettingsStore store(path_);
            EXPECT_TRUE(store.IsOpen());
            // The damaged copy did contain key0, so its absence shows that the store started empty
            // instead of carrying over part of the old file.
            EXPECT_FALSE(store.Has("key0"));
            EXPECT_TRUE(store.SetInt("fresh", 5));
        }
        std::vector<fs::path> aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch prints the message and not thousands of
        // binary bytes.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the file kept aside differs from the original";
        // The log has to name both the path that failed and the place where the old file now lies,
        // so that it can be found again.
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, path_.string()));
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, aside[0].string()));
        EXPECT_EQ(SettingsStore(path_).GetInt("fresh"), 5);
    }
}

TEST_F(SettingsStoreTest, SecondRecoveryKeepsTheFirstAsideFile) {
    for (int round = 0; round < 2; ++round) {
        // The stream is a temporary, so the text is flushed and the file closed before the store
        // opens it. In the second round it replaces the fresh database that the first recovery
        // created.
        std::ofstream(path_, std::ios::binary) << "not a database, round " << round << std::string(600, '#');
        LogCapture capture;
        SettingsStore store(path_);
        EXPECT_TRUE(store.IsOpen());
    }
    // The two recoveries follow each other at once, so the names must differ even within a short
    // time; a reused name would replace the first file and leave only one.
    EXPECT_EQ(Aside().size(), 2u);
}

TEST_F(SettingsStoreTest, WithNoUsableFolderSettingsLastForTheSession) {
    // A regular file where the folder should be: nothing can be created under it.
    std::ofstream(folder_ / "blocker") << "x";
    LogCapture capture;
    SettingsStore store(folder_ / "blocker" / "settings.db");
    // IsOpen tells whether there is a file behind the store, not whether it works: the writes
    // below still succeed and are held in memory.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "blocker"));
    EXPECT_TRUE(store.SetInt("music", 0));
    // The default differs from the value written, so reading 0 proves that it was remembered.
    EXPECT_EQ(store.GetInt("music", 1), 0);
    // The file in the way must not be deleted or turned into a folder to make room.
    EXPECT_TRUE(fs::is_regular_file(folder_ / "blocker"));
}

}  // namespace
}  // namespace ty
