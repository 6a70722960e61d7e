#pragma once

// Where things are in the board picture, in its pixels (logical pixels on
// the screen while the board is shown at its own size; a larger board maps
// them through CDuvoView::PictureTransform). Crossing (c, r) owns the cell
// from (19c + 2, 19r + 1), 19 pixels wide and high: a click anywhere in it
// lands on that crossing.
inline constexpr int kCellPitch = 19;
inline constexpr int kGridLeft = 2;
inline constexpr int kGridTop = 1;
// The area the view scrolls over, a little larger than the board picture.
inline constexpr int kScrollSize = 400;
inline constexpr int kScrollPage = 20;
inline constexpr int kScrollLine = 2;
// A stone sprite is 20 x 20 (its top row is never drawn), put at 19c + 2
// (black) or 19c + 3 (white) and 19r.
inline constexpr int kStoneSize = 20;
inline constexpr int kBlackStoneLeft = 2;
inline constexpr int kWhiteStoneLeft = 3;
// The middle of a black stone on crossing (c, r).
inline constexpr int kStoneMiddleLeft = 12;
inline constexpr int kStoneMiddleTop = 10;

inline constexpr int CellLeft(int nCol) {
    return kCellPitch * nCol + kGridLeft;
}
inline constexpr int CellTop(int nRow) {
    return kCellPitch * nRow + kGridTop;
}
inline constexpr int StoneMiddleX(int nCol) {
    return kCellPitch * nCol + kStoneMiddleLeft;
}
inline constexpr int StoneMiddleY(int nRow) {
    return kCellPitch * nRow + kStoneMiddleTop;
}
