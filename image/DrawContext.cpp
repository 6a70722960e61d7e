/*
 * Converts a picture held as a header block and a pixel block into opaque 32-bit pixels with the
 * top row first. The header fields are read byte by byte, and DibRowBytes both checks the width
 * and bit count and gives the distance between rows. No state is kept between calls, and the sizes
 * are handed out after the last pixel is written.
 */
#include "image/DrawContext.h"

#include <cstring>

namespace {

// Built from single bytes, so p needs no alignment. The top byte is widened to unsigned first,
// since a value of 0x80 or more would not fit an int once shifted by 24.
std::int32_t Read32(const unsigned char* p) {
    std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::int64_t DibRowBytes(std::int64_t width, int bitCount) {
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return 0;
    }
    if (width < 1) {
        return 0;
    }
    // Bits are rounded up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 is
    // 2 words, so 8 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

bool DibToArgb32(const unsigned char* pBMI, const unsigned char* pBits,
                 std::vector<std::uint32_t>& out, int& width, int& height) {
    out.clear();
    width = 0;
    height = 0;
    if (pBMI == nullptr || pBits == nullptr) {
        return false;
    }
    const int w = Read32(pBMI + 4);
    const int h = Read32(pBMI + 8);
    const int bitCount = pBMI[14] | (pBMI[15] << 8);
    const std::int32_t compression = Read32(pBMI + 16);
    const std::int64_t rowBytes = DibRowBytes(w, bitCount);
    // A rowBytes of 0 covers both a width below 1 and an unsupported bit count, so w needs no test
    // of its own.
    if (h < 1 || rowBytes == 0 || compression != 0) {
        return false;
    }
    const unsigned char* table = pBMI + 40;
    auto fromTable = [table](unsigned index) {
        const unsigned char* e = table + 4 * (index & 0xFF);
        return 0xFF000000u | (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
    };
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 is taken from stored row 2.
        const unsigned char* row = pBits + static_cast<std::size_t>(h - 1 - y) * rowBytes;
        std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = 0;
            switch (bitCount) {
                case 1:
                    // The leftmost pixel sits in the highest bit: x = 10 reads bit 5 of row[1].
                    c = fromTable((row[x / 8] >> (7 - x % 8)) & 1);
                    break;
                case 4:
                    c = fromTable((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
                    break;
                case 8:
                    c = fromTable(row[x]);
                    break;
                case 16: {
                    const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
                    // Five bits become eight by repeating the top three at the bottom, so 31 gives
                    // 255 and 16 gives 132, and full white stays full.
                    const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                    c = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) |
                        (b << 3 | b >> 2);
                    break;
                }
                case 24: {
                    const unsigned char* p = row + 3 * x;
                    c = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
                        p[0];
                    break;
                }
                default: {
                    const unsigned char* p = row + 4 * x;
                    c = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
                        p[0];
                    break;
                }
            }
            dst[x] = c;
        }
    }
    width = w;
    height = h;
    return true;
}
