#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/DIB.h"
#include "image/DrawContext.h"
#include "image/Resources.h"
#include "tools/fuzz/FuzzSupport.h"

// What every picture must allow once a reader has accepted it: its blocks
// cover its rows, it decodes to pixels, and the pixel operations of an 8-bit
// picture stay inside both pictures.
inline void ExercisePicture(CDIB& dib) {
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    FUZZ_CHECK(width > 0 && height > 0);
    const std::int64_t rowBytes = DibRowBytes(width, dib.GetBitCount());
    FUZZ_CHECK(rowBytes > 0);
    FUZZ_CHECK(static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height) <=
               dib.GetBitsSize());
    FUZZ_CHECK(dib.GetPitch() == rowBytes);

    std::vector<std::uint32_t> argb;
    int w = 0;
    int h = 0;
    if (DibToArgb32(dib.GetHeader(), dib.GetBits(), argb, w, h)) {
        FUZZ_CHECK(w == width && h == height);
        FUZZ_CHECK(argb.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    }

    if (dib.GetBitCount() != 8) {
        FUZZ_CHECK(dib.GetPixelAddress(0, 0) == nullptr);
        return;
    }
    FUZZ_CHECK(dib.GetPixelAddress(0, 0) != nullptr);
    FUZZ_CHECK(dib.GetPixelAddress(width - 1, height - 1) != nullptr);
    FUZZ_CHECK(dib.GetPixelAddress(width, 0) == nullptr);
    FUZZ_CHECK(dib.GetPixelAddress(0, height) == nullptr);

    // Into and out of a board-sized picture, at the edges and past them.
    CDIB board;
    FUZZ_CHECK(board.Create(400, 400));
    const int n = dib.CopyTo(&board, 0, 0, width, height, 0, 0, -1);
    FUZZ_CHECK(n >= 0 && n <= height);
    dib.CopyTo(&board, 390, 390, width, height, 0, 0, 0);
    dib.CopyTo(&board, 0, 0, 10, 10, width - 5, height - 5, 7);
    board.CopyTo(&dib, 0, 0, 19, 19, 0, 0, 0);
    board.CopyTo(&dib, width - 19, height - 19, 19, 19, 0, 0, -1);
    dib.CopyTo(&dib, 1, 1, width - 1, height - 1, 0, 0, -1);

    std::vector<unsigned char> sprite(19 * 19, 5);
    dib.DrawSprite(0, 0, 19, 19, sprite.data());
    dib.DrawSprite(width - 19, height - 19, 19, 19, sprite.data());
    dib.DrawSprite(0, -1, 19, 19, sprite.data());

    // Mapped to a few of the board's colours: the mapping walks every pixel
    // and the whole colour table whatever the palette's size, and with all 256
    // the nearest-colour search of each entry would be most of a run. The
    // entries past the palette keep their colours.
    constexpr int kColours = 8;
    static const CPalette palette = CPalette::FromRgbTable(g_boardPalette, kColours);
    const unsigned char* table = dib.GetHeader() + kDibHeaderSize;
    const std::vector<unsigned char> tableBefore(table, table + 4 * 256);
    FUZZ_CHECK(dib.MapToPalette(&palette) == 1);
    table = dib.GetHeader() + kDibHeaderSize;
    for (int i = 0; i < 256; ++i) {
        const unsigned char* e = table + 4 * i;
        if (i < kColours) {
            const unsigned char* rgb = g_boardPalette + 3 * i;
            FUZZ_CHECK(e[0] == rgb[2] && e[1] == rgb[1] && e[2] == rgb[0]);
        } else {
            FUZZ_CHECK(std::memcmp(e, &tableBefore[4 * static_cast<std::size_t>(i)], 4) == 0);
        }
    }
    FUZZ_CHECK(CountColors(dib.GetHeader()) == 256);
    const std::size_t used = static_cast<std::size_t>(dib.GetPitch()) * height;
    const unsigned char* bits = dib.GetBits();
    for (std::size_t i = 0; i < used; ++i) {
        FUZZ_CHECK(bits[i] < kColours);
    }
}
