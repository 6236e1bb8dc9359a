// The page's workers decode pictures ahead with this: the engine's one picture reader, given
// the file's bytes at a path of its own, answering with the pixels ready for upload. A file it
// refuses is answered as refused; the game then reads it at its first draw and says why there.
#include <emscripten.h>

#include <vector>

#include "engine/scene/PictureFile.h"
#include "engine/web/Gutter.h"

namespace {

std::vector<unsigned char> g_pixels;
int g_answer[5];

}  // namespace

extern "C" {

// Decodes the file at `path`. The answer: shown (0 refused, 1 pixels, 2 every pixel clear),
// width, height, the pixels' address and byte count (with the gutter when `shared`).
EMSCRIPTEN_KEEPALIVE int* bk_decode(const char* path, int shared) {
    g_pixels.clear();
    g_pixels.shrink_to_fit();
    const engine::DecodedPicture picture = engine::decodePicture(path);
    const int w = picture.check.width, h = picture.check.height;
    g_answer[1] = w;
    g_answer[2] = h;
    if (!picture.rgba) {
        g_answer[0] = 0;
    } else if (!engine::web::anyPixelShows(picture.rgba.get(), w, h)) {
        g_answer[0] = 2;
    } else {
        g_answer[0] = 1;
        if (shared)
            g_pixels = engine::web::withGutter(picture.rgba.get(), w, h);
        else
            g_pixels.assign(picture.rgba.get(), picture.rgba.get() + 4LL * w * h);
    }
    g_answer[3] = static_cast<int>(reinterpret_cast<std::uintptr_t>(g_pixels.data()));
    g_answer[4] = static_cast<int>(g_pixels.size());
    return g_answer;
}
}
