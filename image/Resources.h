#pragma once

#include <cstddef>

// The built-in pictures, kept as raw image blocks: a 32-bit size word (low 16
// bits the height, high 16 bits the width) and then height x width pixel
// bytes; see CopyRawImage for how they are placed.
inline constexpr int IDB_BOARD = 152;
inline constexpr int IDB_WHITE_STONE = 155;
inline constexpr int IDB_BLACK_STONE = 156;

// 256 entries of red, green, blue: the board picture's colours.
extern const unsigned char g_boardPalette[768];

struct BitResource {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// The raw block of a built-in picture; {nullptr, 0} for an unknown id (only
// the low 16 bits of the id count).
BitResource FindBitResource(int id);
