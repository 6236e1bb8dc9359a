// The command line of `brightkeep`.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    bool version = false;
    bool printRooms = false;      // every room's tables as JSON, for the pack's generator
    bool verbose = false;         // debug lines on standard error too
    bool adPlaceholders = false;  // window: draw stand-ins for the host's advertisements
    bool stretch = false;         // window: stretch the picture to the whole window
    std::string assets;           // empty: the bundled pack
    std::string data;             // empty: $XDG_DATA_HOME/brightkeep or ~/.local/share/brightkeep
    std::string script;
    std::string trace;
    std::string record;
    std::string feedHost;
    std::string privacyUrl;
    // The family's switches; unset: on in the window, off headless.
    std::optional<bool> parentalGate;
    std::optional<bool> askBeforeLeaving;
    std::optional<bool> guidance;
    double seconds = -1.0;  // headless run without a script: how long (negative: 60 s)
    static constexpr double kMaxSeconds = 86400.0;

    // Parses argv; on a bad argument returns nothing and sets `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* usage();
};

// The default data folder for this user.
std::string defaultDataFolder();
