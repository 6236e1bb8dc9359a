// A bare SDL2 program that does what the game's first frame needs and no more: a 960 x 640
// window, a renderer, the loading screen's background picture decoded and drawn, shown once.
// Prints the wall clock (ms since the epoch) right after that frame is shown, then waits to be
// stopped: tools/first_frame.sh times the game's launch against it.
//
//   brightkeep_bare_first_frame PICTURE
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brightkeep_bare_first_frame PICTURE\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          960, 640, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* picture = renderer ? IMG_LoadTexture(renderer, argv[1]) : nullptr;
    if (!picture) {
        std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first_frame %.3f\n", std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stdout);
    for (;;) {
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 100))
            if (e.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
    }
}
