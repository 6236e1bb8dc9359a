// Our own host on the desktop: it records what the game asks (as in headless runs) and the
// window draws stand-ins for the shown slots: a banner strip and a full-screen interstitial
// that a tap closes.
#pragma once

#include "engine/platform/HostActivity.h"

namespace engine::desktop {

class DesktopHostActivity final : public RecordingHostActivity {
  public:
    static constexpr int kBannerSlot = 1;
    static constexpr int kInterstitialSlot = 2;

    bool bannerShown() const { return isShown(kBannerSlot); }
    bool interstitialShown() const { return isShown(kInterstitialSlot); }
    void closeInterstitial() { hide(kInterstitialSlot); }
};

}  // namespace engine::desktop
