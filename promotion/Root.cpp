// Root's calls name the host's static methods; the host is looked up at each call, so a
// platform whose host was replaced (a phone build at start-up, tests) is always the one used.
#include "promotion/Root.h"

#include "engine/platform/Platform.h"

Root* Root::RootObject = nullptr;

Root* Root::getInstance() {
    if (!RootObject) RootObject = new Root();
    return RootObject;
}

Root::Root() {
    if (auto id = engine::platform().host->callStaticString("getUniqueID")) deviceId_ = *id;
}

void Root::loadAds(int slot) {
    getInstance();
    engine::platform().host->callStaticVoidInt("loadAd", slot);
}

void Root::showAds(int slot) {
    getInstance();
    engine::platform().host->callStaticVoidInt("showAd", slot);
}

void Root::hideAds(int slot) {
    getInstance();
    engine::platform().host->callStaticVoidInt("hideAd", slot);
}
