// Every persisted key of the game in one place, with typed accessors that carry each key's
// default. Values are read and written at the moment of use; nothing is cached here.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/KeyValueStore.h"

namespace settings {

namespace key {
// Keys that decide behaviour.
inline constexpr std::string_view soundState = "soundState";
inline constexpr std::string_view touchState = "touchState";
inline constexpr std::string_view moreAppClick = "MoreAppClick";
inline constexpr std::string_view privacyload = "privacyload";
inline constexpr std::string_view cookiesShow = "cookiesShow";
inline constexpr std::string_view dDone = "dDone";
inline constexpr std::string_view downloadmoreapps = "downloadmoreapps";
inline constexpr std::string_view downloadBigBanner = "downloadBigBanner";
inline constexpr std::string_view downloadExitImageComplete = "downloadExitImageComplete";
inline constexpr std::string_view isOnMain = "isOnMain";
inline constexpr std::string_view useCase = "useCase";
inline constexpr std::string_view show = "show";
inline constexpr std::string_view load = "load";
std::string moregamelinkget(int i);        // "moregamelinkget" + i
std::string imagePathMoregameName(int i);  // "ImagePathmoregameName" + i + ".jpg"
std::string roomDone(int room);            // "roomDone" + room: room 1 to 4 finished once

// Keys that are written for the stored form; few are read, none changes behaviour.
inline constexpr std::string_view rulesMetaResponce = "rulesMetaResponce";
inline constexpr std::string_view rulesExitMetaResponce = "rulesExitMetaResponce";
inline constexpr std::string_view exitImagePath = "exitImagePath";
inline constexpr std::string_view adImagePath = "adImagePath";
inline constexpr std::string_view newImagePath = "newImagePath";
inline constexpr std::string_view downloadAdImageComplete = "downloadAdImageComplete";
inline constexpr std::string_view downloadThumbImageComplete = "downloadThumbImageComplete";
inline constexpr std::string_view status = "status";
inline constexpr std::string_view laodingImages = "laodingImages";
inline constexpr std::string_view exitVisible = "exitVisible";
inline constexpr std::string_view bannerAllowed = "bannerAllowed";
inline constexpr std::string_view levelCount = "levelCount";
inline constexpr std::string_view internetoff = "internetoff";
inline constexpr std::string_view firstLoad = "firstLoad";
inline constexpr std::string_view handPointerPosition = "HandPointerPosition";
inline constexpr std::string_view hidetestbaanner = "hidetestbaanner";
inline constexpr std::string_view isOnLoading = "isOnLoading";
inline constexpr std::string_view bigBannerload = "BigBannerload";
inline constexpr std::string_view rulesloadMoreAppResponce = "rulesloadMoreAppResponce";
inline constexpr std::string_view rulesloadBiggerBannerResponce = "rulesloadBiggerBannerResponce";
inline constexpr std::string_view biggBannerlinkget0 = "BiggBannerlinkget0";
std::string moregameName(int i);                  // "moregameName" + i
std::string downloadCompleteMoregameName(int i);  // "downloadComplete" + "moregameName" + i
std::string gameName(int i);                      // "gameName" + i
std::string imagePathGameName(int i);             // "ImagePathgameName" + i + ".png"
std::string downloadComplete1GameName(int i);     // "downloadComplete1" + "gameName" + i
}  // namespace key

// The store in use (engine::platform().store), looked up at every call because a backend
// installs its own at start.
engine::KeyValueStore& store();

using Text = std::string_view;

// Getters give the default below for a missing key or a key stored with another type.
// clang-format off
inline bool soundState() { return store().getBool(key::soundState, true); }
inline bool touchState() { return store().getBool(key::touchState, true); }  // false: locked
inline bool moreAppClick() { return store().getBool(key::moreAppClick, false); }  // layer closed
inline bool privacyload() { return store().getBool(key::privacyload, false); }  // popup closed
inline bool cookiesShow() { return store().getBool(key::cookiesShow, false); }
inline bool dDone() { return store().getBool(key::dDone, false); }  // menu asked for the feed
inline bool downloadmoreapps() { return store().getBool(key::downloadmoreapps, false); }
inline bool downloadBigBanner() { return store().getBool(key::downloadBigBanner, false); }
// True keeps the exit dialog from being built.
inline bool downloadExitImageComplete() {
    return store().getBool(key::downloadExitImageComplete, false);
}
inline bool isOnMain() { return store().getBool(key::isOnMain, false); }  // exit dialog keeps lock
inline int useCase() { return store().getInt(key::useCase, 2); }  // overlay runs for 1 or 2
inline int show() { return store().getInt(key::show, 1); }  // interstitial at show + 1 s
inline int load() { return store().getInt(key::load, 5); }  // seconds the overlay bar fills in
inline std::string moregamelinkget(int i) { return store().getString(key::moregamelinkget(i), ""); }
inline std::string imagePathMoregameName(int i) {
    return store().getString(key::imagePathMoregameName(i), "");
}
// A room the child has finished at least once, kept across launches.
inline bool roomDone(int room) { return store().getBool(key::roomDone(room), false); }
inline int levelCount() { return store().getInt(key::levelCount, 0); }
inline bool isOnLoading() { return store().getBool(key::isOnLoading, false); }
inline std::string rulesloadMoreAppResponce() {
    return store().getString(key::rulesloadMoreAppResponce, "");
}
inline std::string rulesloadBiggerBannerResponce() {
    return store().getString(key::rulesloadBiggerBannerResponce, "");
}

inline void setSoundState(bool on) { store().setBool(key::soundState, on); }
inline void setTouchState(bool on) { store().setBool(key::touchState, on); }
inline void setMoreAppClick(bool closed) { store().setBool(key::moreAppClick, closed); }
inline void setPrivacyload(bool closed) { store().setBool(key::privacyload, closed); }
inline void setDDone(bool done) { store().setBool(key::dDone, done); }
inline void setDownloadmoreapps(bool v) { store().setBool(key::downloadmoreapps, v); }
inline void setDownloadBigBanner(bool v) { store().setBool(key::downloadBigBanner, v); }
inline void setDownloadExitImageComplete(bool v) {
    store().setBool(key::downloadExitImageComplete, v);
}
inline void setRoomDone(int room) { store().setBool(key::roomDone(room), true); }
inline void setLoad(int seconds) { store().setInt(key::load, seconds); }
inline void setMoregamelinkget(int i, Text link) {
    store().setString(key::moregamelinkget(i), link);
}
inline void setImagePathMoregameName(int i, Text path) {
    store().setString(key::imagePathMoregameName(i), path);
}

inline void setRulesMetaResponce(Text v) { store().setString(key::rulesMetaResponce, v); }
inline void setRulesExitMetaResponce(Text v) { store().setString(key::rulesExitMetaResponce, v); }
inline void setExitImagePath(Text v) { store().setString(key::exitImagePath, v); }
inline void setAdImagePath(Text v) { store().setString(key::adImagePath, v); }
inline void setNewImagePath(Text v) { store().setString(key::newImagePath, v); }
inline void setDownloadAdImageComplete(bool v) { store().setBool(key::downloadAdImageComplete, v); }
inline void setDownloadThumbImageComplete(bool v) {
    store().setBool(key::downloadThumbImageComplete, v);
}
inline void setStatus(bool v) { store().setBool(key::status, v); }
inline void setLaodingImages(bool v) { store().setBool(key::laodingImages, v); }
inline void setExitVisible(bool open) { store().setBool(key::exitVisible, open); }
inline void setBannerAllowed(bool v) { store().setBool(key::bannerAllowed, v); }
inline void setLevelCount(int v) { store().setInt(key::levelCount, v); }
inline void setInternetoff(bool v) { store().setBool(key::internetoff, v); }
inline void setFirstLoad(bool v) { store().setBool(key::firstLoad, v); }
inline void setHandPointerPosition(int v) { store().setInt(key::handPointerPosition, v); }
inline void setHidetestbaanner(bool open) { store().setBool(key::hidetestbaanner, open); }
inline void setIsOnLoading(bool filling) { store().setBool(key::isOnLoading, filling); }
inline void setBigBannerload(bool done) { store().setBool(key::bigBannerload, done); }
inline void setRulesloadMoreAppResponce(Text feed) {
    store().setString(key::rulesloadMoreAppResponce, feed);
}
inline void setRulesloadBiggerBannerResponce(Text feed) {
    store().setString(key::rulesloadBiggerBannerResponce, feed);
}
inline void setMoregameName(int i, Text name) { store().setString(key::moregameName(i), name); }
inline void setDownloadCompleteMoregameName(int i, bool v) {
    store().setBool(key::downloadCompleteMoregameName(i), v);
}
inline void setGameName(int i, Text name) { store().setString(key::gameName(i), name); }
inline void setBiggBannerlinkget0(Text link) { store().setString(key::biggBannerlinkget0, link); }
inline void setImagePathGameName(int i, Text path) {
    store().setString(key::imagePathGameName(i), path);
}
inline void setDownloadComplete1GameName(int i, bool v) {
    store().setBool(key::downloadComplete1GameName(i), v);
}
// clang-format on

}  // namespace settings
