#pragma once

// The shapes of the board and its stones, shared by the built-in pictures
// and the board drawn at the screen's resolution, so that both look the
// same. Lengths are in board picture pixels.

// The first grid line's column and row; the lines are a pixel wide.
inline constexpr int kGridLineX0 = 12;
inline constexpr int kGridLineY0 = 11;
// The colour table's entry of the grid lines and star points.
inline constexpr int kGridColourIndex = 1;
// The star points: discs on the crossings of these lines.
inline constexpr int kStarLines[] = {3, 9, 15};
inline constexpr double kStarRadius = 2.9;

inline constexpr double kStoneRadius = 7.7;
// How dark the shadow is where it is full.
inline constexpr double kStoneShadow = 0.38;

struct StoneShade {
    bool inside = false;
    // The stone's grey (0..255) where inside, the shadow's share (0..1)
    // where not.
    double grey = 0;
    double shadow = 0;
};

// One sample at (dx, dy) from the stone's middle; light from the upper
// left, a little in front, the shadow cast down and to the right.
StoneShade ShadeStone(bool white, double dx, double dy);
