// Runs the real `brightkeep` binary headless on a script with the bundled pack, in a data
// folder of its own, and reads back its trace.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> events;

    std::vector<nlohmann::json> all(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    // The first event of this kind whose fields include `match`, or null.
    nlohmann::json first(const std::string& ev,
                         const nlohmann::json& match = nlohmann::json::object(),
                         double after = -1.0) const {
        for (const auto& e : events) {
            if (e["ev"] != ev || e["t"].get<double>() < after) continue;
            bool ok = true;
            for (auto it = match.begin(); it != match.end(); ++it)
                ok &= e.contains(it.key()) && e[it.key()] == it.value();
            if (ok) return e;
        }
        return nullptr;
    }
    double timeOf(const std::string& ev, const nlohmann::json& match = nlohmann::json::object(),
                  double after = -1.0) const {
        auto e = first(ev, match, after);
        return e.is_null() ? -1.0 : e["t"].get<double>();
    }
    // Store writes of `key`, in order.
    std::vector<nlohmann::json> writes(const std::string& key) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : all("store"))
            if (e["key"] == key) out.push_back(e);
        return out;
    }
};

// The text of a script in tests/runner/scripts.
inline std::string scriptFile(const std::string& name) {
    std::ifstream in(std::string(BK_TEST_DIR "/runner/scripts/") + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The `node` events of the dumps of `name`, in order.
inline std::vector<nlohmann::json> nodeDumps(const GameRun& run, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.all("node"))
        if (e["name"] == name) out.push_back(e);
    return out;
}

// A data folder that lives for one test (two runs may share it to see what persists).
class DataFolder {
  public:
    DataFolder() {
        char tmpl[] = "/tmp/bk-game-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~DataFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Writes `script` into the data folder and gives the shell command that plays it headless
// there: the trace to data/trace.jsonl, standard output and error to data/out.txt.
inline std::string headlessGameCommand(const std::string& script, const std::string& data,
                                       const std::string& extraArgs) {
    const std::string scriptPath = data + "/script.txt";
    std::ofstream(scriptPath) << script;
    return std::string(BK_BINARY) + " --headless --data " + data + " --script " + scriptPath +
           " --trace " + data + "/trace.jsonl " + extraArgs + " > " + data + "/out.txt 2>&1";
}

// The events of a trace file, in order.
inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

inline GameRun runGame(const std::string& script, const std::string& data,
                       const std::string& extraArgs = "") {
    GameRun run;
    const int rc = std::system(headlessGameCommand(script, data, extraArgs).c_str());
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.events = readTrace(data + "/trace.jsonl");
    return run;
}

// The game on the bundled pack says nothing is wrong: no warning or error in its log (a node a
// level lacks, a missing picture or sound, a broken layout).
inline void expectNoWarnings(const GameRun& run) {
    std::vector<std::string> said;
    for (const auto& e : run.all("log"))
        if (e["level"] == "warning" || e["level"] == "error") said.push_back(e["text"]);
    EXPECT_TRUE(said.empty()) << said.size() << " lines, the first: " << said.front();
}

// The run ended with status 0, with no bad script line and nothing wrong in its log.
inline void expectClean(const GameRun& run) {
    EXPECT_EQ(run.status, 0);
    const auto errors = run.all("error");
    EXPECT_TRUE(errors.empty()) << errors.front().dump();
    expectNoWarnings(run);
}

// One run of the game shared by every test of a suite: `Suite` derives from SharedRun<Suite>
// and gives its script as `static std::string script(const std::string& dataFolder)` (the
// folder, for scripts that write screenshots there).
template <class Suite>
class SharedRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = new DataFolder;
        run_ = new GameRun(runGame(Suite::script(data_->path()), data_->path()));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete data_;
        run_ = nullptr;
        data_ = nullptr;
    }
    static const GameRun& run() { return *run_; }
    static const std::string& folder() { return data_->path(); }
    static std::vector<nlohmann::json> dumps(const std::string& name) {
        return nodeDumps(*run_, name);
    }

  private:
    static inline DataFolder* data_ = nullptr;
    static inline GameRun* run_ = nullptr;
};

}  // namespace test
