/*
 * Checks that integer preferences survive on disk, or fail softly, when the save file, its folder
 * or the writing process goes wrong. Helpers prepare a fault on disk, often from a forked child
 * that is killed or limited, and a store is then opened on the same path and judged by its
 * entries, its log lines and its player notice. The fixture gives each test a fresh temporary
 * folder, a trace and a log. The parameterised suites pair a fault with an expected outcome;
 * faults are made first, as the test's own user, and the checks follow in an unprivileged child
 * whose exit code carries the result back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

#include "platform/prefs/Preferences.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Runs body in a forked child and returns its wait status; the child never returns into gtest.
int inChild(const std::function<int()>& body) {
    // Flushed before the fork, or output still buffered would be copied into the child and could
    // be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    // _exit skips static destructors, atexit handlers and the fixture's TearDown, so the child
    // cannot remove the folder the parent is still using.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Goes straight to SQLite, past Preferences, so that tests can store what setInt cannot. A fatal
// assertion leaves this helper, not the test that called it.
void sqlExec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Looks up the lowest page of a table or index through SQLite's dbstat virtual table, which the
// linked SQLite must have been built with. Returns 0 when nothing is found, a value overwritePage
// refuses.
int firstPageOf(const fs::path& path, const std::string& btree) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_prepare_v2(db, "SELECT min(pageno) FROM dbstat WHERE name = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, btree.c_str(), -1, SQLITE_TRANSIENT);
    // min() over no rows still yields one row, holding NULL, which reads as 0; a statement that
    // failed to prepare ends up at 0 as well.
    int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

void overwritePage(const fs::path& path, int page) {
    constexpr int kPageSize = 4096;
    // Page 1 holds the database header; damaging it would make the file no database at all, which
    // is a different fault.
    ASSERT_GT(page, 1);
    // Opened for both reading and writing, because writing alone would truncate the file and lose
    // the other pages.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so page 3 starts at byte 2 * 4096 = 8192. kPageSize has to match
    // the store's page size, or the write would land across other pages.
    f.seekp(std::streamoff(page - 1) * kPageSize);
    f << std::string(kPageSize, '\x5a');
}

// A store written through our own code, with enough entries to span several pages.
void writeRealStore(const fs::path& path, int entries) {
    // Locals are destroyed in reverse order: the store first, then the log, then the trace the log
    // was built on.
    Trace trace;
    Log log(trace);
    auto prefs = Preferences::openFile(path, log, trace);
    for (int i = 0; i < entries; ++i) prefs->setInt("key" + std::to_string(i), i);
}

// A child that saves and is killed outright: no destructor, no close, no checkpoint.
void writeThenDie(const fs::path& path, const std::function<void(Preferences&)>& writes) {
    int status = inChild([&] {
        Trace trace;
        Log log(trace);
        auto prefs = Preferences::openFile(path, log, trace);
        writes(*prefs);
        // SIGKILL cannot be caught or ignored, so the return below is reached just if raise fails,
        // and the parent's check then rejects the normal exit.
        raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

class PrefsDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer, and
        // dir is read from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "zb-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // The folder between dir and the file is not made here, so a test that opens the store
        // straight away also relies on the store creating it.
        file = dir / "zembrook" / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        // Some cases take write permission off this folder, and without it an ordinary user could
        // not delete what is inside. The error code is ignored because the folder may not exist or
        // may be a plain file.
        fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<Preferences> open() { return Preferences::openFile(file, log, trace); }
    std::vector<std::string> namesBeside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no set order; sorting keeps failure messages the same from run
        // to run.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir, file;
    // Must stay above log, whose initialiser uses it: members are built in order of declaration.
    Trace trace;
    Log log{trace};
};

// ---- Store semantics, the same over both backends ----

struct StoreKind {
    const char* name;
    bool onFile;
};
// Cases print as their names in test listings.
void PrintTo(const StoreKind& c, std::ostream* os) { *os << c.name; }

class PrefsSemantics : public PrefsDir, public ::testing::WithParamInterface<StoreKind> {
protected:
    std::unique_ptr<Preferences> make() { return GetParam().onFile ? open() : Preferences::inMemory(trace); }
};

TEST_P(PrefsSemantics, ReadsWritesTestsAndDeletes) {
    auto prefs = make();
    EXPECT_EQ(prefs->getInt("SavedQuest"), 0);
    EXPECT_FALSE(prefs->hasKey("SavedQuest"));

    prefs->setInt("SavedQuest", 0);  // a stored 0 is told apart from an absent key
    EXPECT_TRUE(prefs->hasKey("SavedQuest"));
    prefs->setInt("TotalScore", 500);
    prefs->setInt("TotalScore", 200);  // overwrite
    prefs->setInt("low", kMin);
    prefs->setInt("high", kMax);
    prefs->setInt("minus", -1);
    prefs->setInt("skiplvl", 1);
    prefs->deleteKey("skiplvl");
    prefs->deleteKey("FreeModeLock");  // never written: harmless

    const std::map<std::string, int32_t> expected = {
        {"SavedQuest", 0}, {"TotalScore", 200}, {"low", kMin}, {"high", kMax}, {"minus", -1}};
    // The whole map is compared, so a deleted key that lingers or a deletion that creates its key
    // fails here too.
    EXPECT_EQ(prefs->all(), expected);
    EXPECT_FALSE(prefs->hasKey("skiplvl"));
    EXPECT_EQ(prefs->getInt("skiplvl"), 0);
    EXPECT_TRUE(log.lines().empty());

    if (!GetParam().onFile) return;
    // Closes the first store before the second opens, so the entries have to come from the file.
    // The memory store has nothing to reopen and stops above.
    prefs.reset();
    EXPECT_EQ(open()->all(), expected);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsSemantics,
                         ::testing::Values(StoreKind{"Memory", false}, StoreKind{"File", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsDir, EveryChangeIsTraced) {
    std::vector<nlohmann::json> events;
    trace.addSink([&](const nlohmann::json& e) { events.push_back(e); });
    auto prefs = Preferences::inMemory(trace);
    prefs->setInt("Quest", 3);
    // Days was not set before, yet its deletion is expected to be traced like any other.
    prefs->deleteKey("Days");
    EXPECT_EQ(events, (std::vector<nlohmann::json>{
                          {{"type", "prefs"}, {"key", "Quest"}, {"value", 3}},
                          {{"type", "prefs"}, {"key", "Days"}, {"deleted", true}}}));
}

// ---- Durability ----

TEST_F(PrefsDir, WritesSurviveTheWritingProcessBeingKilled) {
    // The mix covers both ends of the 32-bit range and a deletion; skiplvl must not come back when
    // the next open recovers the saves.
    writeThenDie(file, [](Preferences& p) {
        p.setInt("Quest", 4);
        p.setInt("low", kMin);
        p.setInt("high", kMax);
        p.setInt("skiplvl", 1);
        p.deleteKey("skiplvl");
    });
    auto prefs = open();
    EXPECT_EQ(prefs->all(),
              (std::map<std::string, int32_t>{{"Quest", 4}, {"low", kMin}, {"high", kMax}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsDir, FailedWriteIsLoggedKeptInMemoryAndLeavesTheFileReadable) {
    // Done in a child because an ordinary process cannot raise a lowered hard limit again, and the
    // parent must still be able to write files.
    int status = inChild([&] {
        auto prefs = open();
        prefs->setInt("TotalScore", 100);
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // store can handle.
        signal(SIGXFSZ, SIG_IGN);  // the file may not grow: writes fail as on a full disk
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        // The store was opened and 100 saved before the limit, so this is the one save that fails:
        // 600 must be readable here, while the file keeps 100.
        prefs->setInt("TotalScore", 600);
        if (prefs->getInt("TotalScore") != 600) return 2;
        // One line in total also shows that opening the store and saving 100 logged nothing.
        if (log.lines().size() != 1) return 3;
        if (log.lines()[0].find("could not save TotalScore = 600") == std::string::npos) return 4;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed, status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: value lost, 3: not one log line, 4: wrong line";
    EXPECT_EQ(open()->getInt("TotalScore"), 100);
    EXPECT_TRUE(log.lines().empty());
}

// ---- Ten kinds of bad save file, and what each must keep ----

using Entries = std::map<std::string, int32_t>;
const Entries kGood = {{"Quest", 3}, {"SavedQuest", 4}, {"TotalScore", 900}};

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeStore(const fs::path& path, const Entries& entries) {
    Trace trace;
    Log log(trace);
    auto prefs = Preferences::openFile(path, log, trace);
    for (const auto& [key, value] : entries) prefs->setInt(key, value);
}

// Runs body in a child as an ordinary user: root reads and writes any file, so permission faults
// can only be made for someone else. Failures print from the child and fail the test here.
void asPlayer(const fs::path& dir, const std::function<void()>& body) {
    constexpr uid_t kNobody = 65534;
    // Hands the tree to the user the child will become, so that the owner permission bits set by a
    // case apply to it.
    if (geteuid() == 0)
        for (const auto& entry : fs::recursive_directory_iterator(dir)) lchown(entry.path().c_str(), kNobody, kNobody);
    // The recursive iterator lists what is inside dir but not dir itself, which needs its own
    // change of owner.
    if (geteuid() == 0) lchown(dir.c_str(), kNobody, kNobody);
    int status = inChild([&] {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 3;
        body();
        // The child's assertions are recorded in its own copy of gtest's state, so the exit code
        // is what tells the parent. A failure recorded before the fork is copied along and counts
        // as well.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed (status " << status << ")";
}

// Steers check(): KeptAll is the one outcome that expects an empty notice, and ReadOnly the one
// that ends before the save-and-reopen part.
enum class Outcome {
    KeptAll,     // every entry, saves go on, nothing said
    KeptGood,    // the integer entries; the others dropped from the file, said in one line
    SetAside,    // moved to <file>.broken-*, an empty store that saves
    ReadOnly,    // every entry played from memory; the file left as it was, said in one line
};

struct BadSave {
    const char* name;
    // Runs before asPlayer, with the parent folder already in place, and leaves the fault at the
    // given path.
    std::function<void(const fs::path&)> make;
    Outcome outcome;
    // What all() must return right after opening; left empty for stores that start afresh.
    Entries kept = {};
    // The number of log lines after the first open, and still the total after the second.
    int logLines = 1;
};
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

class PrefsBadSave : public PrefsDir, public ::testing::WithParamInterface<BadSave> {
protected:
    void checkSetAside(Preferences& prefs) {
        const std::string& line = log.lines().at(0);
        EXPECT_NE(line.find("moved it to " + file.string() + ".broken-"), std::string::npos) << line;
        EXPECT_NE(prefs.notice().find("starts afresh"), std::string::npos) << prefs.notice();
        auto names = namesBeside();
        // rfind with position 0 can match at the start alone, so this is a prefix test; whatever
        // follows "broken-" is left open.
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [](const auto& n) { return n.rfind("prefs.db.broken-", 0) == 0; }));
    }
    void checkReadOnly(Preferences& prefs, const std::string& before) {
        const std::string& line = log.lines().at(0);
        // The reason must name the right culprit: the file's own mode in one case, its folder in
        // the other. The name is compared as a std::string because comparing two char pointers
        // would compare addresses.
        EXPECT_NE(line.find("cannot be written (" + std::string(GetParam().name == std::string("ReadOnlyFile")
                                                                     ? "the file is read-only"
                                                                     : "its folder")),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("progress will not be saved"), std::string::npos) << line;
        EXPECT_NE(prefs.notice().find("will not be saved"), std::string::npos) << prefs.notice();
        EXPECT_EQ(readBytes(file), before);  // nothing changed, nothing moved aside
        prefs.setInt("Quest", 7);  // played on in memory
        EXPECT_EQ(prefs.getInt("Quest"), 7);
    }
    void check() {
        const BadSave& c = GetParam();
        // Read before open(), which is what might change the file. Other outcomes skip this, as
        // their path may be unreadable or a directory.
        const std::string before = c.outcome == Outcome::ReadOnly ? readBytes(file) : "";
        auto prefs = open();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->all(), c.kept);
        // Fatal, because the checks below index the first log line.
        ASSERT_EQ(log.lines().size(), size_t(c.logLines)) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(prefs->notice().empty(), c.outcome == Outcome::KeptAll) << prefs->notice();
        if (c.outcome == Outcome::KeptGood) {
            EXPECT_NE(log.lines()[0].find("dropped"), std::string::npos);
        }
        if (c.outcome == Outcome::SetAside) checkSetAside(*prefs);
        // Stops here, since a save that stays in memory could not pass the reopening below.
        if (c.outcome == Outcome::ReadOnly) return checkReadOnly(*prefs, before);

        // HugeValues stores an out-of-range number under this same key, so there the save also
        // shows that the key is usable once the bad row is dropped.
        prefs->setInt("Days", 2);
        prefs.reset();
        Entries saved = c.kept;
        saved["Days"] = 2;
        EXPECT_EQ(open()->all(), saved);
        EXPECT_EQ(log.lines().size(), size_t(c.logLines));  // said once, not again at the next start
    }
};

TEST_P(PrefsBadSave, KeepsWhatCanBeKept) {
    // The cases write with plain streams or SQLite, neither of which creates folders.
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    asPlayer(dir, [&] { check(); });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsBadSave,
    ::testing::Values(
        BadSave{"RandomBytes",
                [](const fs::path& p) {
                    std::string bytes(8192, '\0');
                    // A repeatable pattern instead of random data: it begins 7, 138, 13, whereas
                    // an SQLite file begins with the text "SQLite format 3".
                    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 + 7);
                    writeFile(p, bytes);
                },
                Outcome::SetAside},
        BadSave{"Truncated",
                [](const fs::path& p) {
                    writeRealStore(p, 400);
                    // The first page, with the header and schema, survives, so the file still
                    // looks like a database but lacks pages it refers to.
                    fs::resize_file(p, fs::file_size(p) / 2);
                },
                Outcome::SetAside},
        // A table scan reads fine past this; the next save of an existing key would not.
        BadSave{"DamagedKeyIndex",
                [](const fs::path& p) {
                    writeRealStore(p, 400);
                    // SQLite gives this name to the index behind the table's first key or unique
                    // constraint. If the table loses that constraint or its name, the page comes
                    // back as 0 and overwritePage's assertion fails.
                    overwritePage(p, firstPageOf(p, "sqlite_autoindex_prefs_1"));
                },
                Outcome::SetAside},
        BadSave{"Empty", [](const fs::path& p) { writeFile(p, ""); }, Outcome::KeptAll, {}, 0},
        BadSave{"Directory",
                [](const fs::path& p) {
                    fs::create_directories(p);
                    // A file inside means the directory cannot be removed as an empty one; it has
                    // to be moved.
                    writeFile(p / "inside", "x");
                },
                Outcome::SetAside},
        BadSave{"NoReadPermission",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    // Renaming depends on the folder's permissions and not the file's, so a file
                    // that cannot be read can still be moved aside.
                    fs::permissions(p, fs::perms::owner_write);
                },
                Outcome::SetAside},
        BadSave{"ReadOnlyFile",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    fs::permissions(p, fs::perms::owner_read);
                },
                Outcome::ReadOnly, kGood},
        BadSave{"ReadOnlyFolder",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    // The file stays readable and writable, but no name can be added to or changed
                    // in the folder: SQLite cannot create its journal there and the file cannot be
                    // moved aside.
                    fs::permissions(p.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                },
                Outcome::ReadOnly, kGood},
        BadSave{"OtherSchema",
                [](const fs::path& p) {
                    sqlExec(p, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann')");
                },
                Outcome::SetAside},
        BadSave{"OurTableOfAnotherShape",
                [](const fs::path& p) {
                    // The table's name fits, but value is text and key has no uniqueness
                    // constraint.
                    sqlExec(p, "CREATE TABLE prefs(key TEXT, value TEXT); "
                               "INSERT INTO prefs VALUES('Quest', 'three')");
                },
                Outcome::SetAside},
        BadSave{"TriggerOnOurTable",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    // The rows are intact, but a later insert would empty the table: saving Days
                    // would wipe the three good entries and Days with them.
                    sqlExec(p, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
                },
                Outcome::SetAside},
        BadSave{"ValuesOfTheWrongType",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    // Ordinary SQLite columns accept values of other types, so these rows go in.
                    // The first two have a value that is no integer; the third has a valid value,
                    // 1, under a key that is a blob.
                    sqlExec(p, "INSERT INTO prefs VALUES('name', 'three'), ('ratio', 1.5), "
                               "(x'00ff', 1)");
                },
                Outcome::KeptGood, kGood},
        BadSave{"HugeValues",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    // 4294967296 is 2^32, which cut to 32 bits would read as a plausible 0, so the
                    // range has to be checked on the wider value. The other row is a text of 16
                    // MiB.
                    sqlExec(p, "INSERT INTO prefs VALUES('Days', 4294967296), "
                               "('stars', CAST(zeroblob(16777216) AS TEXT))");
                },
                Outcome::KeptGood, kGood},
        BadSave{"StaleWal",
                [](const fs::path& p) { writeThenDie(p, [](Preferences& prefs) {
                    // The writer dies before a checkpoint, so the entries are still in the
                    // write-ahead log, and the next open has to recover them without a word.
                    for (const auto& [key, value] : kGood) prefs.setInt(key, value);
                }); },
                Outcome::KeptAll, kGood, 0},
        BadSave{"OrphanedWal",
                [](const fs::path& p) {
                    writeThenDie(p, [](Preferences& prefs) { prefs.setInt("Quest", 5); });
                    // The log stays behind without its database. Quest = 5 is not expected back:
                    // the store starts empty, saves normally and logs nothing.
                    fs::remove(p);
                },
                Outcome::KeptAll, {}, 0},
        BadSave{"WalIsADirectory",
                [](const fs::path& p) {
                    writeStore(p, kGood);
                    // Takes the name SQLite would use for its write-ahead log. Unlike the other
                    // KeptAll cases this one expects a log line, by the default of logLines,
                    // though the notice stays empty and saves must still reach the file.
                    fs::create_directories(p.string() + "-wal");
                },
                Outcome::KeptAll, kGood}),
    [](const auto& info) { return std::string(info.param.name); });

// The journal can hold the latest saves; SQLite would delete it beside the new, empty file.
TEST_F(PrefsDir, AMovedFileTakesItsJournalAlong) {
    fs::path other = dir / "other.db";
    writeThenDie(other, [](Preferences& p) { p.setInt("Quest", 5); });
    // A directory in the file's place forces the move, while the log copied beside it is a real
    // one left by a killed writer.
    fs::create_directories(file);
    fs::copy_file(other.string() + "-wal", file.string() + "-wal");

    open();
    // Moving the file and its journal is reported in a single line.
    ASSERT_EQ(log.lines().size(), 1u);
    auto names = namesBeside();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return n.rfind("prefs.db.broken-", 0) == 0 && n.ends_with("-wal");
    })) << ::testing::PrintToString(names);
}

// ---- Paths that cannot hold a store at all: memory only, said once ----

struct UnusablePath {
    const char* name;
    std::function<void(const fs::path& file)> make;
};
void PrintTo(const UnusablePath& c, std::ostream* os) { *os << c.name; }

class PrefsUnusablePath : public PrefsDir, public ::testing::WithParamInterface<UnusablePath> {};

TEST_P(PrefsUnusablePath, FallsBackToMemoryWithOneLine) {
    // The parent folder is not created beforehand as it is for the bad save files; what stands in
    // its place is the fault itself.
    GetParam().make(file);
    asPlayer(dir, [&] {
        auto prefs = open();
        ASSERT_NE(prefs, nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("progress will not be saved"), std::string::npos) << log.lines()[0];
        EXPECT_NE(prefs->notice().find("will not be saved"), std::string::npos) << prefs->notice();
        prefs->setInt("Quest", 2);
        EXPECT_EQ(prefs->getInt("Quest"), 2);
        // The save above must have stayed in memory. Where the parent is a plain file, exists()
        // returns false and does not throw.
        EXPECT_FALSE(fs::exists(file));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsUnusablePath,
    ::testing::Values(UnusablePath{"FolderIsAFile", [](const fs::path& f) { writeFile(f.parent_path(), "x"); }},
                      UnusablePath{"FolderNotWritable",
                                   [](const fs::path& f) {
                                       // The folder holds no store, unlike in ReadOnlyFolder, so
                                       // there are no entries to load.
                                       fs::create_directories(f.parent_path());
                                       fs::permissions(f.parent_path(), fs::perms::owner_read |
                                                                            fs::perms::owner_exec);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Default location ----

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, since a later setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Kept as a bare pointer, so the name must outlive the object; the callers here pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDefaultPath, FollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/player");
    const fs::path fromHome = "/home/player/.local/share/zembrook/prefs.db";
    const std::vector<std::pair<std::optional<std::string>, fs::path>> cases = {
        {"/data", "/data/zembrook/prefs.db"},
        {"", fromHome},
        {std::nullopt, fromHome},
        {"relative/dir", fromHome},  // relative values are invalid and ignored
    };
    for (const auto& [xdg, expected] : cases) {
        SCOPED_TRACE(xdg.value_or("(unset)"));
        // Lives for one pass of the loop, so the variable is restored before the next case sets
        // it.
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(Preferences::defaultPath(), expected);
    }
}

}  // namespace
}  // namespace zb
