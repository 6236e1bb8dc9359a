// brightkeep: runs the game (the start-up wiring grows with the game).
#include <cstdio>

int main() {
    std::puts("brightkeep: the game is not built yet");
    return 0;
}
