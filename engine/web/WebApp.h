// The browser run: a canvas showing the stage, pointer events as the one touch, Web Audio,
// the page's storage and fetch behind the same ports as the desktop. Free of browser types,
// so the game's entry can include it.
#pragma once

#include <functional>

namespace engine {
struct Platform;
}

namespace engine::web {

struct WebOptions {
    // The page is hidden / shown again. Empty: stop / restart the frame loop.
    std::function<void()> onBackground;
    std::function<void()> onForeground;
};

// Whether this runs in a page (a window and a document), not under node.
bool inBrowser();

// The page's store (localStorage) and network (fetch), before the game reads its settings.
void installPorts(Platform& platform);

// Installs the page's audio, capture, URL opener, web views and host, calls `startGame`,
// then runs a frame on each animation frame the browser gives, at the director's interval,
// for as long as the page lives. Does not return in a page (the loop outlives main).
int run(const WebOptions& options, const std::function<void()>& startGame);

}  // namespace engine::web
