// brightkeep: runs the game in a window, or headless (scripted, autoplay or plain).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Modules.h"
#include "base/FamilySettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PartFile.h"
#include "engine/platform/Platform.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/store/FolderLock.h"
#include "levels/RoomTables.h"
#include "promotion/PromotionConfig.h"

#ifdef BRIGHTKEEP_HAVE_DESKTOP
#include "engine/desktop/DesktopModule.h"
#endif
#ifdef __EMSCRIPTEN__
#include "engine/web/WebApp.h"
#else
#include "engine/curl/CurlModule.h"
#include "engine/sqlite/SqliteStore.h"
#endif

#ifndef BRIGHTKEEP_ASSETS
#define BRIGHTKEEP_ASSETS "assets"
#endif
#ifndef BRIGHTKEEP_VERSION
#define BRIGHTKEEP_VERSION "0.1.0"
#endif

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The data folder is in use by another running copy of the game.
constexpr int kExitFolderInUse = 4;

// When main began: an autoplay run reports how much faster than real time it played.
std::chrono::steady_clock::time_point g_started;

std::string bundledAssets(const char* argv0) {
    // Beside an installed binary first, then the source tree it was built from.
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& p :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::is_directory(p / "scenes", ec)) return p.string();
    }
    (void)argv0;
    return BRIGHTKEEP_ASSETS;
}

// A trace that could not be written in full is a failed run, whatever the game did.
int finish(int status) {
    trace::emit("quit", {{"status", status}});
    if (!trace::close() && status == 0) return 2;
    return status;
}

// Why the script cannot be run with this trace, or empty. Checked before the trace is opened:
// opening it would empty a script given as its own trace, which the runner would then read
// back as it writes, forever.
std::string scriptProblem(const std::string& script, const std::string& tracePath) {
    std::error_code ec;
    const fs::file_status status = fs::status(script, ec);
    if (!fs::exists(status)) return "cannot read the script " + script + ": no such file";
    if (fs::is_directory(status)) return "the script " + script + " is a folder, not a file";
    // A FIFO or a device would block the read or never end.
    if (!fs::is_regular_file(status)) return "the script " + script + " is not a regular file";
    if (!tracePath.empty() && fs::exists(tracePath, ec) && fs::equivalent(script, tracePath, ec))
        return "the script " + script + " and the trace " + tracePath +
               " are the same file: the trace would overwrite the script";
    return {};
}

// Why the trace cannot be written at `tracePath`, or empty: it must not be one of the data
// folder's own files, which opening it would empty.
std::string traceProblem(const std::string& tracePath, const std::string& data) {
    std::error_code ec;
    const fs::path trace = fs::weakly_canonical(tracePath, ec);
    const std::pair<const char*, const char*> own[] = {
        {"settings.sqlite3", "the game's settings"},
        {"settings.sqlite3-journal", "the settings' journal"},
        {"settings.sqlite3-wal", "the settings' journal"},
        {"settings.sqlite3-shm", "the settings' journal"},
        {"instance.lock", "the data folder's lock"},
    };
    for (const auto& [name, what] : own) {
        const fs::path file = fs::path(data) / name;
        std::error_code e1, e2;
        const bool same = (!ec && fs::weakly_canonical(file, e1) == trace && !e1) ||
                          (fs::exists(file, e2) && fs::equivalent(file, tracePath, e2));
        if (same)
            return "the trace " + tracePath + " is " + what + " (" + file.string() +
                   "): writing it there would destroy them";
    }
    return {};
}

// Holds the trace file for the run, so that another copy given the same trace is refused
// before it empties it. Opened without blocking and without emptying; only a regular file will
// do (a FIFO would wait for a reader, a device is no trace).
std::string holdTrace(const std::string& tracePath) {
    // The standard output is open already and is the caller's to point anywhere: the browser's
    // page reads the trace there, and a shell may pipe it on.
    if (tracePath == "/dev/stdout") return {};
    std::error_code ec;
    const fs::file_status status = fs::status(tracePath, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "cannot write the trace file " + tracePath + ": it is not a regular file";
    const int fd = ::open(tracePath.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write the trace file " + tracePath + ": " + std::strerror(errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "cannot write the trace file " + tracePath + ": it is not a regular file";
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return "cannot write the trace file " + tracePath +
               ": another copy of the game is writing it";
    }
    return {};  // the descriptor stays open, and the lock held, until the process ends
}

#ifdef BRIGHTKEEP_HAVE_DESKTOP
// Whether a display is named at all: without one the desktop module is not even loaded.
bool displayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int runWindow(const desktop::ModuleTable& module, const CommandLine& cl) {
    AppDelegate app;
    desktop::DesktopOptions options;
    options.recordPath = cl.record;
    options.adPlaceholders = cl.adPlaceholders;
    options.stretch = cl.stretch;
    options.onBackground = [&app] { app.applicationDidEnterBackground(); };
    options.onForeground = [&app] { app.applicationWillEnterForeground(); };
    return finish(module.run(options, [&app] { app.applicationDidFinishLaunching(); }));
}
#endif

#ifdef __EMSCRIPTEN__
int runPage() {
    // The page's loop outlives main, so the game is kept beyond main's frame.
    static AppDelegate app;
    web::WebOptions options;
    options.onBackground = [] { app.applicationDidEnterBackground(); };
    options.onForeground = [] { app.applicationWillEnterForeground(); };
    return web::run(options, [] { app.applicationDidFinishLaunching(); });
}
#endif

bool windowPossible() {
#ifdef BRIGHTKEEP_HAVE_DESKTOP
    if (!displayNamed()) return false;
    const desktop::ModuleTable* module = modules::desktop();
    return module && module->displayAvailable();
#elif defined(__EMSCRIPTEN__)
    return web::inBrowser();
#else
    return false;
#endif
}

int runHeadless(const CommandLine& cl) {
#ifdef BRIGHTKEEP_HAVE_DESKTOP
    // Captures draw the stage off-screen with the window's drawing code: no display needed.
    // Its module (and SDL) is loaded at the first picture taken.
    platform().screenCapture =
        std::make_unique<modules::LazyOffscreenCapture>(desktop::DesktopOptions{}.fontPath);
#endif
    AppDelegate app;
    app.applicationDidFinishLaunching();
    if (!cl.script.empty()) {
        std::ifstream in(cl.script);
        if (!in) {
            logError("RUNNER: cannot read the script %s", cl.script.c_str());
            return finish(2);
        }
        ScriptRunner runner(
            {[] { return HttpClient::totalPending() + Downloader::totalPending(); }});
        runner.run(in);
        if (runner.errorCount() > 0) return finish(3);
        return finish(Director::instance().exitStatus());
    }
    if (cl.autoplay) {
        Autoplay bot([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        if (!bot.run()) {
            std::fprintf(stderr, "brightkeep: autoplay stopped: %s\n", bot.failure().c_str());
            return finish(1);
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - g_started).count();
        const double played = Director::instance().getTime();
        std::printf("autoplay: %.1f s of game time in %.1f ms, %.0f times real time\n", played,
                    wall * 1000.0, wall > 0 ? played / wall : 0.0);
        std::printf("autoplay: every level finished\n");
        return finish(0);
    }
    const double seconds = cl.seconds >= 0 ? cl.seconds : 60.0;
    std::printf("brightkeep: headless run of %.0f s of game time\n", seconds);
    headless::advance(seconds);
    return finish(Director::instance().exitStatus());
}

}  // namespace

int main(int argc, char** argv) {
    g_started = std::chrono::steady_clock::now();
    // Past a file-size limit a write fails instead of ending the game: the store then keeps the
    // run's changes as on a full disk, and a trace that cannot be written fails the run.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    auto parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "brightkeep: %s\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("brightkeep %s\n", BRIGHTKEEP_VERSION);
        return 0;
    }
    if (cl.printRooms) {
        std::fputs(roomTablesJson().c_str(), stdout);
        return 0;
    }
    if (cl.verbose) setLogThreshold(LogLevel::Debug);
    if (!cl.script.empty()) {
        if (const std::string problem = scriptProblem(cl.script, cl.trace); !problem.empty()) {
            logError("RUNNER: %s", problem.c_str());
            return 2;
        }
    }

    FileUtils& files = FileUtils::instance();
    files.setAssetRoot(cl.assets.empty() ? bundledAssets(argv[0]) : cl.assets);
    const std::string data = cl.data.empty() ? defaultDataFolder() : cl.data;
    // Scripts and the autoplay bot drive the virtual clock: they always run headless.
    const bool wantsWindow = !cl.headless && cl.script.empty() && !cl.autoplay;
    // Two copies on one folder would each overwrite the other's settings and downloads.
    FolderLock folderLock(data);
    if (folderLock.state() == FolderLock::State::InUse) {
        std::fprintf(stderr,
                     "brightkeep: another copy of the game is already running with the data "
                     "folder %s; close it first, or give this one its own folder with --data\n",
                     data.c_str());
#ifdef BRIGHTKEEP_HAVE_DESKTOP
        // The message box does not wrap its text, so the lines are short.
        if (wantsWindow && windowPossible())
            modules::desktop()->showMessage(
                "brightkeep is already running",
                "brightkeep is already running.\n\nIt keeps its settings in\n" + data +
                    "\n\nClose the other window first.");
#endif
        return kExitFolderInUse;  // before the trace is opened: it may be the other copy's
    }
    // Only now, with the folder held, is the trace opened (and emptied).
    if (!cl.trace.empty()) {
        std::string problem = traceProblem(cl.trace, data);
        if (problem.empty()) problem = holdTrace(cl.trace);
        if (!problem.empty()) {
            logError("RUNNER: %s", problem.c_str());
            return 2;
        }
        if (!trace::open(cl.trace)) return 2;
    }
    if (folderLock.state() == FolderLock::State::Unavailable)
        log("FILES: cannot lock %s (%s): a second copy of the game would not be noticed",
            folderLock.path().c_str(), folderLock.error().c_str());
    files.setWritablePath(data + "/files");
    if (const std::size_t n = net::PartFile::removeLeftovers(files.writablePath()))
        logInfo("DOWNLOAD: removed %zu unfinished download file(s) an earlier run left in %s", n,
                files.writablePath().c_str());
#ifdef __EMSCRIPTEN__
    // A page keeps its settings in the browser's storage; a run under node keeps the stand-ins.
    if (wantsWindow && windowPossible()) web::installPorts(platform());
#else
    platform().store = SqliteStore::open(data + "/settings.sqlite3");
    // Without a feed host nothing is fetched, so the offline stand-ins do and libcurl stays out.
    if (!cl.feedHost.empty()) {
        const CurlModuleTable* curl = modules::curl();
        if (!curl) return finish(1);
        curl->install(platform());
    }
#endif
    if (!cl.feedHost.empty()) PromotionConfig::setFeedHost(cl.feedHost);
    if (!cl.privacyUrl.empty()) PromotionConfig::setPrivacyUrl(cl.privacyUrl);

    // A family plays in the window; scripts and autoplay keep the game as it ships.
    const bool family = wantsWindow && windowPossible();
    game::FamilySettings& fs = game::familySettings();
    fs.parentalGate = cl.parentalGate.value_or(family);
    fs.askBeforeLeaving = cl.askBeforeLeaving.value_or(family);
    fs.guidance = cl.guidance.value_or(family);

#ifdef BRIGHTKEEP_HAVE_DESKTOP
    // A display is there but the window's module could not be loaded (said already).
    if (wantsWindow && displayNamed() && !modules::desktop()) return finish(1);
#endif
    if (wantsWindow && windowPossible()) {
#ifdef BRIGHTKEEP_HAVE_DESKTOP
        return runWindow(*modules::desktop(), cl);
#elif defined(__EMSCRIPTEN__)
        return runPage();
#endif
    }
    if (wantsWindow) {
        std::printf(
            "brightkeep: no display here, so the game plays itself headless (--headless "
            "--autoplay)\n");
        CommandLine headless = cl;
        headless.headless = true;
        headless.autoplay = true;
        return runHeadless(headless);
    }
    return runHeadless(cl);
}
