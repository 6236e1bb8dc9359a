// Small files that claim to be small pictures to one reader and huge ones to another, or whose
// few bytes unpack to far more than their size: what a hostile feed host or a damaged pack can
// hold. Each is a few bytes to a few hundred kilobytes.
#pragma once

#include <cstdint>
#include <string>

namespace test {

inline void putLittle16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

inline void putBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// A GIF whose screen is 1 x 1 but whose one frame is `w` x `h`.
inline std::string gifWithLargeFrame(unsigned w, unsigned h) {
    std::string gif = "GIF89a";
    putLittle16(gif, 1);
    putLittle16(gif, 1);
    gif += std::string("\x80\x00\x00", 3);  // a colour table of two entries
    gif += std::string("\x00\x00\x00\xff\xff\xff", 6);
    gif += ',';
    putLittle16(gif, 0);
    putLittle16(gif, 0);
    putLittle16(gif, w);
    putLittle16(gif, h);
    gif += '\0';
    gif += std::string("\x02\x02\x4c\x01\x00;", 6);  // one pixel, then the end
    return gif;
}

// Read as a TGA it is 1 x 1; read as a cursor its one image is `w` x `h`.
inline std::string tgaAndCursor(std::uint32_t w, std::uint32_t h) {
    std::string f("\x00\x00\x02\x00\x01\x00", 6);  // TGA: no id, no palette, true colour
    f += std::string(6, '\0');                     // cursor entry: 256 x 256, hot spot
    putLittle16(f, 1);                             // TGA width
    putLittle16(f, 1);                             // TGA height
    f += std::string("\x20\x00", 2);               // TGA 32 bits a pixel
    f += std::string("\x20\x00\x00\x00", 4);       // the cursor's bitmap is at 32
    f += std::string(32 - f.size(), '\0');
    // The cursor's bitmap header: 40 bytes, then its size (the height counts the mask too).
    f += std::string("\x28\x00\x00\x00", 4);
    f += static_cast<char>(w & 0xff), f += static_cast<char>((w >> 8) & 0xff);
    f += static_cast<char>((w >> 16) & 0xff), f += static_cast<char>((w >> 24) & 0xff);
    const std::uint32_t h2 = h * 2;
    f += static_cast<char>(h2 & 0xff), f += static_cast<char>((h2 >> 8) & 0xff);
    f += static_cast<char>((h2 >> 16) & 0xff), f += static_cast<char>((h2 >> 24) & 0xff);
    f += std::string("\x01\x00\x20\x00", 4);  // one plane, 32 bits
    f += std::string(24, '\0');
    f += std::string("\xff\xff\xff\xff", 4);  // the TGA's one pixel
    return f;
}

// Writes bits the way deflate packs them: lowest bit first; Huffman codes highest bit first.
class DeflateBits {
  public:
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) put((value >> i) & 1u);
    }
    void code(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) put((value >> i) & 1u);
    }
    std::string done() {
        if (used_) out_ += static_cast<char>(byte_);
        byte_ = 0, used_ = 0;
        return out_;
    }

  private:
    void put(std::uint32_t bit) {
        byte_ |= bit << used_;
        if (++used_ == 8) {
            out_ += static_cast<char>(byte_);
            byte_ = 0, used_ = 0;
        }
    }
    std::string out_;
    std::uint32_t byte_ = 0;
    int used_ = 0;
};

// A zlib stream of one fixed-code block: a zero byte, then copies of 258 bytes at distance 1
// until `bytes` come out (13 bits for every 258 bytes).
inline std::string zerosZlib(std::uint64_t bytes) {
    DeflateBits d;
    d.bits(1, 1);     // the last block
    d.bits(1, 2);     // fixed codes
    d.code(0x30, 8);  // literal 0
    for (std::uint64_t made = 1; made + 258 <= bytes; made += 258) {
        d.code(0xc5, 8);  // length 258
        d.code(0, 5);     // distance 1
    }
    d.code(0, 7);  // end of block
    return std::string("\x78\x01", 2) + d.done() + std::string(4, '\0');
}

inline std::string pngChunk(const char* type, const std::string& data) {
    std::string c;
    putBig32(c, static_cast<std::uint32_t>(data.size()));
    c += type;
    c += data;
    putBig32(c, 0);  // the checksum: readers that check it refuse the file anyway
    return c;
}

// A valid 1 x 1 RGBA header whose pixel data unpacks to `unpacked` bytes.
inline std::string pngBomb(std::uint64_t unpacked) {
    std::string header;
    putBig32(header, 1);
    putBig32(header, 1);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", zerosZlib(unpacked)) + pngChunk("IEND", "");
}

}  // namespace test
