/*
 * Reads source files, takes the quoted includes out of their text and checks each one against a
 * layering of folders. readSources does the disk work; checkIncludes needs only text in memory, so
 * it also runs on made-up files. It first has reachBelow turn the layer list into the set of
 * folders each folder may include, then gathers all includes into a list and a folder graph. Only
 * then does it judge them, because pathBetween needs the complete graph to tell whether a wrong
 * include closes a cycle. Problems come back as text lines, faults in the order first.
 */
#include "structure/IncludeOrder.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace structure {
namespace fs = std::filesystem;

namespace {

// One quoted include; `from` and `to` are what the order is checked on, the rest only locates it
// in a report.
struct Include {
    std::string file;
    int line = 0;
    std::string target;    // as written between the quotes
    std::string from, to;  // folders
};

std::vector<Include> includesOf(const SourceFile& f) {
    // The backslash before the last quote keeps `)"` from ending the raw string early.
    // Angle-bracket includes don't match, and neither does a line starting with `//`, as only
    // blanks may stand before the `#`.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    std::istringstream in(f.text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string target = m[1];
        const std::string from = folderOf(f.path);
        // A bare name is a header beside the including file.
        const std::string to = target.find('/') == std::string::npos ? from : folderOf(target);
        out.push_back({f.path, number, target, from, to});
    }
    return out;
}

// Folders each layer may include, its own excluded: the folders of every layer below it.
// Problems with the order itself go to `problems`.
std::map<std::string, std::set<std::string>> reachBelow(const std::vector<Layer>& order,
                                                        std::vector<std::string>& problems) {
    // Keeps the first layer of a repeated name, since emplace leaves an existing entry alone. The
    // pointers stay good because `order` isn't changed here.
    std::map<std::string, const Layer*> byName;
    for (const Layer& l : order)
        if (!byName.emplace(l.name, &l).second)
            problems.push_back("include order: layer '" + l.name + "' is listed twice");
    std::map<std::string, std::string> layerOfFolder;
    for (const Layer& l : order)
        for (const std::string& f : l.folders)
            if (!layerOfFolder.emplace(f, l.name).second)
                problems.push_back("include order: folder " + f + " is in two layers");

    for (const Layer& l : order)
        for (const std::string& b : l.below)
            if (!byName.count(b))
                problems.push_back("include order: layer '" + l.name +
                                   "' stands on unknown layer '" + b + "'");

    std::map<std::string, std::set<std::string>> reach;  // layer -> layers below it
    // Walks breadth first from the layers directly below. With program on game and backend, and
    // both on top, top is queued twice but expanded once.
    for (const Layer& l : order) {
        std::set<std::string>& seen = reach[l.name];
        std::deque<std::string> todo(l.below.begin(), l.below.end());
        bool circular = false;
        while (!todo.empty()) {
            const std::string next = todo.front();
            todo.pop_front();
            auto it = byName.find(next);
            // Unknown names were reported above. Skipping them keeps them out of `reach`, so the
            // lookup in byName further down always finds a layer.
            if (it == byName.end()) continue;
            // A layer met again on its own walk is not put in `seen`, so a circular order doesn't
            // make its folders includable by one another. The flag limits the report to one per
            // layer.
            if (next == l.name) {
                if (!circular)
                    problems.push_back("include order: layer '" + l.name +
                                       "' stands on itself through the layers below it");
                circular = true;
                continue;
            }
            // Expanding a layer only on first sight is what ends the walk when the order is
            // circular.
            if (!seen.insert(next).second) continue;
            todo.insert(todo.end(), it->second->below.begin(), it->second->below.end());
        }
    }
    std::map<std::string, std::set<std::string>> folders;
    // A folder with no layer below it gets no entry at all, so callers must allow for a missing
    // key.
    for (const Layer& l : order)
        for (const std::string& f : l.folders)
            for (const std::string& lower : reach[l.name])
                for (const std::string& g : byName[lower]->folders) folders[f].insert(g);
    return folders;
}

// The folders from `start` to `goal` along the includes the files make, or nothing.
std::vector<std::string> pathBetween(const std::map<std::string, std::set<std::string>>& graph,
                                     const std::string& start, const std::string& goal) {
    // Serves as both visited set and back links; the empty string marks the start and ends the
    // walk back.
    std::map<std::string, std::string> cameFrom{{start, ""}};
    std::deque<std::string> todo{start};
    while (!todo.empty()) {
        const std::string at = todo.front();
        todo.pop_front();
        // Breadth-first search reaches the goal by a shortest route, so the reported cycle takes
        // the fewest folders.
        if (at == goal) {
            std::vector<std::string> path;
            for (std::string p = goal; !p.empty(); p = cameFrom[p]) path.push_back(p);
            std::reverse(path.begin(), path.end());
            return path;
        }
        auto it = graph.find(at);
        if (it == graph.end()) continue;
        for (const std::string& next : it->second)
            if (cameFrom.emplace(next, at).second) todo.push_back(next);
    }
    return {};
}

std::string join(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
    return out;
}

}  // namespace

// "engine/core/Log.h" gives "engine/core", "base/Settings.h" gives "base", and a path without a
// slash comes back whole.
std::string folderOf(std::string_view path) {
    const auto first = path.find('/');
    if (first == std::string_view::npos) return std::string(path);
    if (path.substr(0, first) != "engine") return std::string(path.substr(0, first));
    const auto second = path.find('/', first + 1);
    return std::string(path.substr(0, second));
}

std::vector<SourceFile> readSources(const fs::path& root, const std::vector<std::string>& tops) {
    std::vector<SourceFile> out;
    for (const std::string& top : tops) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
        }
    }
    // Directory iteration has no set order; sorting keeps reports the same from run to run.
    std::sort(out.begin(), out.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return out;
}

std::vector<std::string> checkIncludes(const std::vector<Layer>& order,
                                       const std::vector<SourceFile>& files) {
    std::vector<std::string> problems;
    const auto allowed = reachBelow(order, problems);
    std::map<std::string, std::string> layerOf;
    for (const Layer& l : order)
        for (const std::string& f : l.folders) layerOf[f] = l.name;

    std::vector<Include> includes;
    std::map<std::string, std::set<std::string>> graph;  // folder -> folders it includes
    for (const SourceFile& f : files) {
        if (!layerOf.count(folderOf(f.path)))
            problems.push_back(f.path + ": its folder " + folderOf(f.path) +
                               " has no place in the include order");
        for (Include& inc : includesOf(f)) {
            // Must come before the move below, which empties `inc`. Includes within one folder are
            // left out, so the graph has no self-loops.
            if (inc.from != inc.to) graph[inc.from].insert(inc.to);
            includes.push_back(std::move(inc));
        }
    }

    for (const Include& inc : includes) {
        // An unplaced including folder was already reported once for its file, so its includes add
        // no further lines.
        if (inc.from == inc.to || !layerOf.count(inc.from)) continue;
        const std::string where =
            inc.file + ":" + std::to_string(inc.line) + ": #include \"" + inc.target + "\": ";
        if (!layerOf.count(inc.to)) {
            problems.push_back(where + "folder " + inc.to + " has no place in the include order");
            continue;
        }
        auto ok = allowed.find(inc.from);
        if (ok != allowed.end() && ok->second.count(inc.to)) continue;
        std::string why;
        if (layerOf.at(inc.from) == layerOf.at(inc.to))
            why = inc.from + " and " + inc.to + " are peers in layer '" + layerOf.at(inc.from) +
                  "' and never include one another";
        else
            why = inc.from + " (layer '" + layerOf.at(inc.from) + "') may not include " + inc.to +
                  " (layer '" + layerOf.at(inc.to) + "'), which is not below it";
        // Searches from the included folder back to the including one. If events reaches scene
        // through director, a scene include of events reads "engine/scene -> engine/events ->
        // engine/director -> engine/scene".
        const auto back = pathBetween(graph, inc.to, inc.from);
        if (!back.empty()) why += "; it closes the cycle " + inc.from + " -> " + join(back, " -> ");
        problems.push_back(where + why);
    }
    return problems;
}

}  // namespace structure
