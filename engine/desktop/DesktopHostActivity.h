// Our own host on the desktop: it records what the game asks (as in headless runs); with
// placeholders on, the window draws stand-ins for the shown slots: a banner strip and a
// full-screen interstitial that a tap closes.
#pragma once

#include <string_view>

#include "engine/platform/HostActivity.h"
#include "engine/platform/KeyValueStore.h"

namespace engine::desktop {

class DesktopHostActivity final : public RecordingHostActivity {
  public:
    static constexpr int kBannerSlot = 1;
    static constexpr int kInterstitialSlot = 2;

    bool bannerShown() const { return isShown(kBannerSlot); }
    bool interstitialShown() const { return isShown(kInterstitialSlot); }
    void closeInterstitial() { hide(kInterstitialSlot); }

    // A phone's host tells the game through this stored flag whether its privacy button is
    // on; this host always has it on, so a parent can reach the privacy page from the start.
    static constexpr std::string_view kPrivacyButtonKey = "cookiesShow";
    static void announceAtLaunch(KeyValueStore& store) { store.setBool(kPrivacyButtonKey, true); }
};

}  // namespace engine::desktop
