#include "engine/desktop/DesktopScreenCapture.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::desktop {

namespace {

constexpr std::string_view kPartMarker = ".part-";
constexpr std::size_t kPartLetters = 6;  // mkstemp's XXXXXX

// Part files made from here before this run began are a killed run's: nothing of this run
// writes them, and no one finishes them.
const auto kRunBegan = std::filesystem::file_time_type::clock::now();

// NAME.part-XXXXXX with mkstemp's letters and digits, as writePng names them.
bool isCapturePartName(std::string_view name) {
    if (name.size() <= kPartMarker.size() + kPartLetters) return false;
    const std::string_view tail = name.substr(name.size() - kPartLetters - kPartMarker.size());
    if (tail.substr(0, kPartMarker.size()) != kPartMarker) return false;
    for (char c : tail.substr(kPartMarker.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// What a cut-off writePng leaves: nothing yet, or the start of a PNG.
bool holdsNothingOrAPng(const std::filesystem::path& file, std::uintmax_t size) {
    if (size == 0) return true;
    static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char head[sizeof kSignature] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(head, sizeof head) && std::memcmp(head, kSignature, sizeof head) == 0;
}

// Removes, once a run per folder, the part files a killed run left there: our own name pattern,
// a regular file of this user, last written before this run began, holding nothing or a PNG.
void removeStaleParts(const std::string& target) {
    namespace fs = std::filesystem;
    static std::mutex mutex;
    static std::set<fs::path> swept;
    fs::path folder = fs::path(target).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::path key = fs::weakly_canonical(folder, ec);
    if (ec) key = folder;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert(key).second) return;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        if (!isCapturePartName(file.filename().string())) continue;
        struct stat st {};
        if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        std::error_code fileError;
        const auto written = fs::last_write_time(file, fileError);
        if (fileError || written >= kRunBegan) continue;
        if (!holdsNothingOrAPng(file, static_cast<std::uintmax_t>(st.st_size))) continue;
        fs::remove(file, fileError);
    }
}

}  // namespace

void DesktopScreenCapture::captureTo(const std::string& path, Callback done) {
    requests_.push_back({path, std::move(done)});
}

bool writePng(SDL_Surface* frame, const std::string& path) {
    // Only a regular file is replaced, or a new name taken: renaming over a device, a FIFO or a
    // link would put the picture in its place.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log("CAPTURE: cannot write %s: it is not a regular file", path.c_str());
        return false;
    }
    removeStaleParts(path);
    // Written beside the target under a new name of its own and renamed, so a reader never sees
    // half a picture and nothing already there is followed or overwritten.
    std::string part = path + ".part-XXXXXX";
    const int fd = mkstemp(part.data());
    if (fd < 0) {
        log("CAPTURE: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    fchmod(fd, 0644);
    std::FILE* file = fdopen(fd, "wb");
    SDL_RWops* out = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (!out) {
        log("CAPTURE: cannot write %s: %s", path.c_str(), SDL_GetError());
        if (file)
            std::fclose(file);
        else
            ::close(fd);
        std::remove(part.c_str());
        return false;
    }
    if (IMG_SavePNG_RW(frame, out, 1) != 0) {
        log("CAPTURE: cannot write %s: %s", path.c_str(), IMG_GetError());
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        log("CAPTURE: cannot move the picture into place at %s", path.c_str());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

void DesktopScreenCapture::serve(SDL_Renderer* renderer) {
    if (requests_.empty()) return;
    std::vector<Request> requests = std::move(requests_);
    requests_.clear();

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // RGB only: the frame's alpha is whatever blending left there, not transparency.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool pixels = false;
    if (!frame) {
        log("CAPTURE: no memory for a %dx%d picture: %s", w, h, SDL_GetError());
    } else if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame->pixels,
                                    frame->pitch) != 0) {
        log("CAPTURE: cannot read the frame: %s", SDL_GetError());
    } else {
        pixels = true;
    }
    for (auto& r : requests) {
        const bool ok = pixels && writePng(frame, r.path);
        postToMainThread([done = std::move(r.done), ok, path = r.path] {
            if (done) done(ok, path);
        });
    }
    if (frame) SDL_FreeSurface(frame);
}

}  // namespace engine::desktop
