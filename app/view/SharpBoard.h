#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

// The board drawn at the screen's resolution, in device pixels, for a scale
// of `scale` device pixels to one pixel of the board picture. The wood is
// the picture's, grid lines and star points taken out, scaled smoothly; the
// grid lines are drawn again with the same whole width, each on the device
// pixels nearest to where the picture has it, and the stones and star points
// are drawn smooth with the light of the built-in pictures.
namespace SharpBoard {

// The width of every grid line and frame line, in device pixels.
int LineWidth(qreal scale);
// The first device pixel of a line that is the picture's pixel `at` wide.
int SnapLine(int at, qreal scale);
// The middle of the crossing (c, r), on the middle of its snapped lines.
QPointF Crossing(int nCol, int nRow, qreal scale);

// The board picture without its grid lines and star points: each of their
// pixels filled from the wood around it.
QImage WoodOf(const QImage& picture);
// The wood scaled, with the grid lines and star points of the colour.
QImage Board(const QImage& wood, qreal scale, QColor line);
// A stone with its shadow, premultiplied; its middle is at `middle` of the
// image, whose fraction is that of every crossing's middle.
QImage Stone(bool white, qreal scale, QPointF* middle);

}  // namespace SharpBoard
