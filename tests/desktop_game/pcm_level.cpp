// brightkeep_pcm_level FILE FROM TO: the loudest sample and the RMS level of the 16-bit
// samples between byte offsets FROM and TO of a raw audio file (what SDL's disk audio driver
// writes), as "peak P rms R samples N". The window's sound test reads the game's output so.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: brightkeep_pcm_level FILE FROM TO\n", stderr);
        return 2;
    }
    char* end = nullptr;
    const long long from = std::strtoll(argv[2], &end, 10);
    const bool fromOk = *end == '\0';
    const long long to = std::strtoll(argv[3], &end, 10);
    if (!fromOk || *end != '\0' || from < 0 || to < from) {
        std::fprintf(stderr, "brightkeep_pcm_level: bad byte range %s..%s\n", argv[2], argv[3]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "brightkeep_pcm_level: cannot read %s\n", argv[1]);
        return 2;
    }
    const long long first = from / 2 * 2;  // whole samples only
    in.seekg(first);
    std::vector<char> bytes(static_cast<std::size_t>((to - first) / 2 * 2));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::size_t n = static_cast<std::size_t>(in.gcount()) / 2;
    int peak = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        const int s = static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
        peak = std::max(peak, std::abs(s));
        sum += double(s) * s;
    }
    std::printf("peak %d rms %.1f samples %zu\n", peak, n ? std::sqrt(sum / double(n)) : 0.0, n);
    return 0;
}
