#pragma once

#include <cstddef>

// Raw image blocks written by tools/image-gen into BuiltinImages.cpp.
inline constexpr std::size_t kRawBoardSize = 4 + 368 * 367;
inline constexpr std::size_t kRawStoneSize = 4 + 20 * 20;

extern const unsigned char g_rawBoard[kRawBoardSize];
extern const unsigned char g_rawWhiteStone[kRawStoneSize];
extern const unsigned char g_rawBlackStone[kRawStoneSize];
