// The game killed (SIGKILL) at random moments while it autoplays, again and again on the same data
// folder: after every kill the store must open, pass SQLite's integrity check and hold every value
// the game had committed by then. The game says what it commits (--log-commits): "committing" before
// a write, "committed" once SQLite has it; a kill between the two may leave either value.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kCommitting = "[info] Store: committing ";
constexpr std::string_view kCommitted = "[info] Store: committed ";

// A stored value as the log writes it: {"int": 7}, {"float": 0.5} or {"string": "x"}; none when
// the key is absent.
using Value = std::optional<nlohmann::json>;

// The game's output up to its death, line by line.
struct GameRun {
    std::vector<std::string> lines;
    int committed = 0;
    bool exitedByItself = false;
};

// Starts the game, lets it commit `commits` values, waits `delay` more, kills it and collects what
// it wrote before it died. With `midCommit` the kill goes out as soon as the next commit begins.
GameRun PlayUntilKilled(const fs::path& data, int commits, std::chrono::microseconds delay, bool midCommit,
                        const std::vector<std::string>& arguments) {
    // Everything the child needs is made before the fork: between fork and exec it may only make
    // system calls (another thread may hold the allocator's lock).
    std::vector<char*> argv{const_cast<char*>(POPFOLD_GAME_BINARY)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string dataVariable = "POPFOLD_DATA_DIR=" + data.string();
    std::vector<char*> envp{const_cast<char*>(dataVariable.c_str())};
    for (char** e = environ; *e; ++e) {
        if (!std::string_view(*e).starts_with("POPFOLD_DATA_DIR=")) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execve(POPFOLD_GAME_BINARY, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);

    GameRun run;
    std::string pending;
    bool killed = false;
    std::optional<Clock::time_point> killAt;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (true) {
        if (!killed && (killAt ? Clock::now() >= *killAt : Clock::now() >= deadline)) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        pollfd p{out[0], POLLIN, 0};
        const int wait = killAt && !killed ? 1 : 100;
        if (::poll(&p, 1, wait) <= 0) continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the game is gone and everything it wrote is read
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            run.lines.push_back(pending.substr(0, end));
            if (run.lines.back().starts_with(kCommitted) && ++run.committed == commits && !killAt &&
                !midCommit) {
                killAt = Clock::now() + delay;
            }
            if (midCommit && run.committed >= commits && !killed &&
                run.lines.back().starts_with(kCommitting)) {
                ::kill(pid, SIGKILL);
                killed = true;
            }
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitedByItself = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return run;
}

// The game's whole output for a run that ends by itself.
std::string RunToEnd(const fs::path& data, const std::string& arguments) {
    const std::string command =
        "POPFOLD_DATA_DIR='" + data.string() + "' '" POPFOLD_GAME_BINARY "' " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// What the store file holds, read with SQLite alone after its integrity check; none (with the
// reason) when it does not open or fails the check.
std::optional<std::map<std::string, nlohmann::json>> ReadStore(const fs::path& file, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = "does not open: " + std::string(db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return std::nullopt;
    }
    // Leaves the write-ahead log as the killed game left it, for the next run to recover.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto rows = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            why = std::string(sql) + ": " + sqlite3_errmsg(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) why = std::string(sql) + ": " + sqlite3_errmsg(db);
        return rc == SQLITE_DONE;
    };
    std::string check;
    std::map<std::string, nlohmann::json> values;
    const bool ok =
        rows("PRAGMA integrity_check",
             [&](sqlite3_stmt* s) { check += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); }) &&
        rows("SELECT key, kind, value FROM kv", [&](sqlite3_stmt* s) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            switch (sqlite3_column_int(s, 1)) {
                case 0:
                    values[key] = {{"int", sqlite3_column_int(s, 2)}};
                    break;
                case 1:
                    values[key] = {{"float", static_cast<float>(sqlite3_column_double(s, 2))}};
                    break;
                default:
                    values[key] = {
                        {"string", std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)))}};
            }
        });
    sqlite3_close(db);
    if (ok && check != "ok") why = "fails the integrity check: " + check;
    if (!ok || check != "ok") return std::nullopt;
    return values;
}

// The value a logged change gives its key: {"key": k, "int": 7} -> {"int": 7}.
nlohmann::json ValueOf(const nlohmann::json& change) {
    nlohmann::json value = change;
    value.erase("key");
    return value;
}

TEST(CrashConsistencyTest, AGameKilledAtRandomMomentsKeepsEveryCommittedValue) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "run by the debug build; the sanitizer build's game adds time, not coverage";
#endif
    constexpr int kKills = 16;
    std::mt19937 random(2027);
    const fs::path data = fs::temp_directory_path() / ("popfold-crash-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    std::map<std::string, Value> expected;  // every key the game has committed, as it must be now
    // Crystals enough for the purchases the runs make.
    {
        Engine::KeyValueStore store(data);
        store.SetInt("Player_crystals", 20000);
        store.Save();
        expected["Player_crystals"] = nlohmann::json{{"int", 20000}};
    }
    int commits = 0, inFlight = 0, maxLevel = 1, unlocks = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " of " + std::to_string(kKills));
        const int after = std::uniform_int_distribution<int>(1, 30)(random);
        const std::chrono::microseconds delay(std::uniform_int_distribution<int>(0, 20000)(random));
        // The settle screen's five-fold payout or the plain one; skins bought in the mini shop and
        // the customize panel, or every route once, or nothing taken.
        const bool advert = random() % 2 == 0;
        const int answer = std::uniform_int_distribution<int>(0, 3)(random);
        std::vector<std::string> arguments{"--headless",
                                           "--levels",
                                           "100000",
                                           "--settle",
                                           advert ? "advert" : "nothanks",
                                           "--answer",
                                           answer == 0 ? "skip" : "accept",
                                           "--log-commits"};
        if (answer == 3) arguments.push_back("--all-routes");
        // Half the kills go out the moment a commit begins, to land inside SQLite's write.
        const bool midCommit = random() % 2 == 0;
        const GameRun run = PlayUntilKilled(data, after, delay, midCommit, arguments);
        ASSERT_FALSE(run.exitedByItself) << "the game ended before it was killed:\n"
                                         << (run.lines.empty() ? "" : run.lines.back());
        ASSERT_GE(run.committed, after) << "the game committed too little before it was killed";

        // The change the kill may have caught between its start and SQLite's answer.
        std::optional<nlohmann::json> open;
        for (const std::string& line : run.lines) {
            if (line.starts_with("[error]") || line.starts_with("[warning] KeyValueStore")) {
                ADD_FAILURE() << line;
            }
            if (line.starts_with(kCommitting)) {
                open = nlohmann::json::parse(line.substr(kCommitting.size()));
            } else if (line.starts_with(kCommitted)) {
                const nlohmann::json change = nlohmann::json::parse(line.substr(kCommitted.size()));
                ASSERT_EQ(open, change) << "a commit reported that was not begun";
                open.reset();
                ++commits;
                const std::string key = change.value("key", "");
                if (key == "CurrentSkinCostCount" || key == "CurrentBackCostCount" ||
                    key.starts_with("Skin_open_")) {
                    ++unlocks;
                }
                if (change.contains("delete")) {
                    expected[change["delete"]] = std::nullopt;
                } else if (change.contains("deleteAll")) {
                    for (auto& [key, value] : expected) value.reset();
                } else {
                    expected[change["key"]] = ValueOf(change);
                }
            }
        }

        std::string why;
        const auto stored = ReadStore(data / "store.db", why);
        ASSERT_TRUE(stored) << "store.db " << why;
        // A purchase saves, and so refreshes the backup: a kill there must leave a usable one.
        if (fs::exists(data / "store.db.bak")) {
            EXPECT_TRUE(ReadStore(data / "store.db.bak", why)) << "store.db.bak " << why;
        }
        for (auto& [key, value] : expected) {
            const auto found = stored->find(key);
            const Value actual = found == stored->end() ? Value() : Value(found->second);
            if (actual == value) continue;
            // The change under way when the game died either made it or did not.
            const bool caught =
                open &&
                ((open->contains("key") && (*open)["key"] == key && actual == Value(ValueOf(*open))) ||
                 (open->contains("delete") && (*open)["delete"] == key && !actual) ||
                 (open->contains("deleteAll") && !actual));
            EXPECT_TRUE(caught) << key << " is " << (actual ? actual->dump() : "missing") << ", committed as "
                                << (value ? value->dump() : "deleted");
            value = actual;
        }
        if (open) ++inFlight;
        if (const auto level = stored->find("Player_level"); level != stored->end()) {
            maxLevel = std::max(maxLevel, level->second.value("int", 1));
        }
    }
    std::printf(
        "crash consistency: %d kills, %d commits checked (%d of skins bought or unlocked), %d kills during "
        "a commit, level %d reached\n",
        kKills, commits, unlocks, inFlight, maxLevel);
    // The last kill's store, opened by the game once more.
    const std::string last = RunToEnd(data, "--headless --frames 60");
    EXPECT_EQ(last.find("[warning] KeyValueStore"), std::string::npos) << last;
    EXPECT_EQ(last.find("[error]"), std::string::npos) << last;
    // The runs played on from one another, through won levels and payouts.
    EXPECT_GE(maxLevel, 3);
    EXPECT_TRUE(expected.contains("Player_crystals"));
    EXPECT_GT(unlocks, 0) << "no skin was bought or unlocked";
    fs::remove_all(data);
}

}  // namespace
