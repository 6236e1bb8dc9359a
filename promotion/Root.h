// The bridge to the app's host activity: the device id query and the ad requests. One Root
// lives for the whole process; every call goes through engine::platform().host.
#pragma once

#include <string>

class Root {
  public:
    // The process's one bridge, created on first use (which asks the host for the device id)
    // and never freed. Main thread only.
    static Root* getInstance();

    // Fire-and-forget ad requests for a slot (1 banner, 2 interstitial); a host without the
    // method ignores them. Each creates the bridge first if needed.
    static void loadAds(int slot);
    static void showAds(int slot);
    static void hideAds(int slot);

    // Asks the current host for "getUniqueID"; keeps "1234567890" when it has none.
    Root();

    const std::string& deviceId() const { return deviceId_; }

  private:
    static Root* RootObject;

    std::string deviceId_ = "1234567890";
};
