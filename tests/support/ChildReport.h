// Runs a piece of a test in a forked child, which may lower its own limits or drop its rights
// without touching the test process, and reads back what it found as "name=value" lines.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace test {

// `body` runs in the child and returns its lines; a line without '=' is dropped, a name said
// twice keeps its last value. The report's "exit" is the child's status: "0" once the lines
// were sent, "2" when they could not be, whatever the child gave to _exit itself, "signal", or
// "fork" when no child could be made. Empty when no pipe could be made.
inline std::map<std::string, std::string> reportFromChild(
    const std::function<std::string()>& body) {
    std::map<std::string, std::string> report;
    int fds[2];
    if (pipe(fds) != 0) return report;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string text = body();
        const bool sent =
            ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(sent ? 0 : 2);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    report["exit"] = child < 0           ? "fork"
                     : WIFEXITED(status) ? std::to_string(WEXITSTATUS(status))
                                         : "signal";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            report[line.substr(0, eq)] = line.substr(eq + 1);
    return report;
}

}  // namespace test
