/*
 * Turns the argument list into a CommandLine, holds the help text and picks the default data
 * folder from the environment. parse() goes through the arguments once from left to right: a flag
 * sets its field, an option with a value also consumes the argument after it, and the first bad
 * argument ends the parse with a message in `error`. Files and folders are not looked at here, nor
 * is the way options combine; main() deals with both. An omitted --data stays empty, and main()
 * then asks defaultDataFolder().
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    // Repeated options are allowed and the last one wins: "--guidance --no-guidance" leaves
    // guidance false.
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option. It captures `i` by reference, so a consumed
        // value is not read again as an option; on failure both `i` and `out` stay unchanged.
        auto value = [&](std::string& out) {
            // An empty value is refused because an empty string in the struct means that the
            // option was not given.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // "--data --seconds 5" is a forgotten folder, not a folder called "--seconds".
            if (args[i + 1].rfind("--", 0) == 0 || args[i + 1] == "-h") {
                error = a + " needs a value, not the option " + args[i + 1];
                return false;
            }
            // Steps onto the value; the loop's own increment then moves past it.
            out = args[++i];
            return true;
        };
        // --help and --version only set flags and do not end the parse, so "--help --bogus" is
        // still an error.
        if (a == "--headless")
            c.headless = true;
        else if (a == "--autoplay")
            c.autoplay = true;
        else if (a == "--help" || a == "-h")
            c.help = true;
        else if (a == "--version")
            c.version = true;
        else if (a == "--print-rooms")
            c.printRooms = true;
        else if (a == "--verbose")
            c.verbose = true;
        else if (a == "--ad-placeholders")
            c.adPlaceholders = true;
        else if (a == "--stretch")
            c.stretch = true;
        else if (a == "--parental-gate" || a == "--no-parental-gate")
            c.parentalGate = a == "--parental-gate";
        else if (a == "--ask-before-leaving" || a == "--no-ask-before-leaving")
            c.askBeforeLeaving = a == "--ask-before-leaving";
        else if (a == "--guidance" || a == "--no-guidance")
            c.guidance = a == "--guidance";
        else if (a == "--assets") {
            if (!value(c.assets)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(c.data)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
        } else if (a == "--trace") {
            if (!value(c.trace)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(c.record)) return std::nullopt;
        } else if (a == "--feed-host") {
            if (!value(c.feedHost)) return std::nullopt;
        } else if (a == "--privacy-url") {
            if (!value(c.privacyUrl)) return std::nullopt;
        } else if (a == "--seconds") {
            std::string s;
            if (!value(s)) return std::nullopt;
            char* end = nullptr;
            // strtod stops at the first character it cannot use, so "5s" leaves `end` before the
            // end of the string and is refused, while "1e3" gives 1000. The isfinite test is
            // needed for "nan", which compares false against both limits. A value such as "-5"
            // passes the helper, having a single dash, and is refused here. Zero is valid and
            // differs from the negative default, which main() replaces with 60.
            c.seconds = std::strtod(s.c_str(), &end);
            // Past a day of game time the frame count would overflow long before it ended.
            if (end != s.c_str() + s.size() || !std::isfinite(c.seconds) || c.seconds < 0 ||
                c.seconds > kMaxSeconds) {
                // The limit is written out here and in usage(), so both texts must change together
                // with kMaxSeconds.
                error = "--seconds needs a number of seconds from 0 to 86400, not \"" + s + "\"";
                return std::nullopt;
            }
        } else {
            // There are no positional arguments: a bare file name ends up here too.
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return c;
}

const char* CommandLine::usage() {
    // Adjacent literals join into one static string, which the caller must not free. A new option
    // needs a line here as well as a branch in parse().
    return "usage: brightkeep [options]\n"
           "  --headless          no window or sound; the clock runs as fast as it can\n"
           "  --autoplay          play the game through to the end by itself (headless)\n"
           "  --script FILE       run a script of touches, keys and waits (headless)\n"
           "  --trace FILE        write what happens as JSON lines\n"
           "  --record FILE       write this session's input as a script (window)\n"
           "  --assets DIR        the asset pack (default: the bundled one)\n"
           "  --data DIR          settings and downloads (default: ~/.local/share/brightkeep)\n"
           "  --feed-host URL     where the promotion feeds are fetched from\n"
           "  --privacy-url URL   the privacy page shown from the main menu (default: the\n"
           "                      page bundled with the game)\n"
           "  --ad-placeholders   draw stand-ins where the advertisements would be (window)\n"
           "  --stretch           stretch the picture to the window instead of keeping its\n"
           "                      shape inside dark borders (window)\n"
           "  --parental-gate, --no-parental-gate\n"
           "                      a grown-up's task before any link out of the game (default:\n"
           "                      on in the window, off headless)\n"
           "  --ask-before-leaving, --no-ask-before-leaving\n"
           "                      ask before home or next leaves an unfinished room (default:\n"
           "                      on in the window, off headless)\n"
           "  --guidance, --no-guidance\n"
           "                      help a child who is stuck (default: on in the window, off\n"
           "                      headless)\n"
           "  --verbose           show the game's debug lines on standard error\n"
           "  --seconds S         length of a headless run without a script (default 60, at most\n"
           "                      86400)\n"
           "  --print-rooms       print every room's tables as JSON (the pack is built to them)\n"
           "  --version           print the version\n"
           "  --help              print this help\n";
}

std::string defaultDataFolder() {
    // A variable that is set but empty counts as unset, otherwise the folder would become
    // "/brightkeep" at the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/brightkeep";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/brightkeep";
    // Relative to the working directory, so without either variable the settings depend on where
    // the game was started.
    return "./brightkeep-data";
}
