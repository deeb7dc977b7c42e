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
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void sqlExec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int firstPageOf(const fs::path& path, const std::string& btree) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_prepare_v2(db, "SELECT min(pageno) FROM dbstat WHERE name = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, btree.c_str(), -1, SQLITE_TRANSIENT);
    int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

void overwritePage(const fs::path& path, int page) {
    constexpr int kPageSize = 4096;
    ASSERT_GT(page, 1);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(page - 1) * kPageSize);
    f << std::string(kPageSize, '\x5a');
}

// A store written through our own code, with enough entries to span several pages.
void writeRealStore(const fs::path& path, int entries) {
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
        raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

class PrefsDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zb-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "zembrook" / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<Preferences> open() { return Preferences::openFile(file, log, trace); }
    std::vector<std::string> namesBeside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir, file;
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
    EXPECT_EQ(prefs->all(), expected);
    EXPECT_FALSE(prefs->hasKey("skiplvl"));
    EXPECT_EQ(prefs->getInt("skiplvl"), 0);
    EXPECT_TRUE(log.lines().empty());

    if (!GetParam().onFile) return;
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
    prefs->deleteKey("Days");
    EXPECT_EQ(events, (std::vector<nlohmann::json>{
                          {{"type", "prefs"}, {"key", "Quest"}, {"value", 3}},
                          {{"type", "prefs"}, {"key", "Days"}, {"deleted", true}}}));
}

// ---- Durability ----

TEST_F(PrefsDir, WritesSurviveTheWritingProcessBeingKilled) {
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
    int status = inChild([&] {
        auto prefs = open();
        prefs->setInt("TotalScore", 100);
        signal(SIGXFSZ, SIG_IGN);  // the file may not grow: writes fail as on a full disk
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        prefs->setInt("TotalScore", 600);
        if (prefs->getInt("TotalScore") != 600) return 2;
        if (log.lines().size() != 1) return 3;
        if (log.lines()[0].find("could not save TotalScore = 600") == std::string::npos) return 4;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed, status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: value lost, 3: not one log line, 4: wrong line";
    EXPECT_EQ(open()->getInt("TotalScore"), 100);
    EXPECT_TRUE(log.lines().empty());
}

// ---- Bad files: moved aside, one log line, an empty store that works ----

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool needsNonRoot = false;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class PrefsBadFile : public PrefsDir, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsBadFile, IsMovedAsideAndReplacedByAnEmptyStore) {
    if (GetParam().needsNonRoot && geteuid() == 0)
        GTEST_SKIP() << "root reads any file, so a permission fault cannot be made";
    fs::create_directories(file.parent_path());
    GetParam().make(file);

    auto prefs = open();
    ASSERT_NE(prefs, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + file.string() + ".broken-"), std::string::npos) << line;
    EXPECT_TRUE(prefs->all().empty());
    auto names = namesBeside();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const auto& n) { return n.rfind("prefs.db.broken-", 0) == 0; }));

    prefs->setInt("Quest", 7);
    prefs.reset();
    EXPECT_EQ(open()->all(), (std::map<std::string, int32_t>{{"Quest", 7}}));
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBadFile,
    ::testing::Values(
        BadFile{"GarbageBytes",
                [](const fs::path& p) {
                    std::string bytes(8192, '\0');
                    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 + 7);
                    writeFile(p, bytes);
                }},
        BadFile{"TruncatedStore",
                [](const fs::path& p) {
                    writeRealStore(p, 400);
                    fs::resize_file(p, fs::file_size(p) / 2);
                }},
        // A table scan reads fine past this; the next save of an existing key would not.
        BadFile{"DamagedKeyIndex",
                [](const fs::path& p) {
                    writeRealStore(p, 400);
                    overwritePage(p, firstPageOf(p, "sqlite_autoindex_prefs_1"));
                }},
        BadFile{"DirectoryInItsPlace",
                [](const fs::path& p) {
                    fs::create_directories(p);
                    writeFile(p / "inside", "x");
                }},
        BadFile{"NoReadPermission",
                [](const fs::path& p) {
                    writeRealStore(p, 1);
                    fs::permissions(p, fs::perms::owner_write);
                },
                true},
        BadFile{"ForeignTableShape",
                [](const fs::path& p) {
                    sqlExec(p, "CREATE TABLE prefs(key TEXT, value TEXT); "
                               "INSERT INTO prefs VALUES('Quest', 'three')");
                }},
        BadFile{"EntryBeyond32Bits",
                [](const fs::path& p) {
                    writeRealStore(p, 1);
                    sqlExec(p, "INSERT INTO prefs VALUES('TotalScore', 4294967296)");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The journal can hold the latest saves; SQLite would delete it beside the new, empty file.
TEST_F(PrefsDir, AMovedFileTakesItsJournalAlong) {
    fs::path other = dir / "other.db";
    writeThenDie(other, [](Preferences& p) { p.setInt("Quest", 5); });
    fs::create_directories(file);
    fs::copy_file(other.string() + "-wal", file.string() + "-wal");

    open();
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
    bool needsNonRoot = false;
};
void PrintTo(const UnusablePath& c, std::ostream* os) { *os << c.name; }

class PrefsUnusablePath : public PrefsDir, public ::testing::WithParamInterface<UnusablePath> {};

TEST_P(PrefsUnusablePath, FallsBackToMemoryWithOneLine) {
    if (GetParam().needsNonRoot && geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder, so a permission fault cannot be made";
    GetParam().make(file);

    auto prefs = open();
    ASSERT_NE(prefs, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("progress will not be saved"), std::string::npos)
        << log.lines()[0];
    prefs->setInt("Quest", 2);
    EXPECT_EQ(prefs->getInt("Quest"), 2);
    EXPECT_FALSE(fs::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsUnusablePath,
    ::testing::Values(UnusablePath{"FolderIsAFile",
                                   [](const fs::path& f) { writeFile(f.parent_path(), "x"); }},
                      UnusablePath{"FolderNotWritable",
                                   [](const fs::path& f) {
                                       fs::create_directories(f.parent_path());
                                       fs::permissions(f.parent_path(), fs::perms::owner_read |
                                                                            fs::perms::owner_exec);
                                   },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Default location ----

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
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
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(Preferences::defaultPath(), expected);
    }
}

}  // namespace
}  // namespace zb
