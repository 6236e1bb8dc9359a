// What the platform calls: once when the app has started, and when it leaves or returns to
// the foreground.
#pragma once

class AppDelegate {
  public:
    // The launch steps; true when the first scene runs.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
