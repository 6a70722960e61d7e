/*
 * Redraws the board picture at any scale with crisp lines and smooth stones. WoodOf first removes
 * the lines and star points from the picture, Board scales that wood and draws them anew, and
 * Stone renders a stone image to be laid on a crossing. LineWidth and SnapLine decide which device
 * pixels a line covers, and Crossing and Stone both follow them, so a stone's middle can fall
 * exactly on the middle of its lines.
 */
#include "app/view/SharpBoard.h"

#include <QPainter>
#include <cmath>
#include <vector>

#include "app/view/BoardGeometry.h"
#include "image/BoardArt.h"
#include "rules/Board.h"

namespace SharpBoard {

namespace {

// Samples a device pixel along each side, for the stones' smooth rims.
constexpr int kStoneSamples = 6;
// How far the stone and its shadow reach from its middle, in picture pixels.
constexpr double kStoneReach = 10;

bool IsStarLine(int k) {
    return std::find(std::begin(kStarLines), std::end(kStarLines), k) != std::end(kStarLines);
}

}  // namespace

int LineWidth(qreal scale) {
    // Never thinner than one device pixel: scale 0.3 rounds to 0 and gives 1, while scale 1.5
    // gives 2.
    return std::max(1, qRound(scale));
}

int SnapLine(int at, qreal scale) {
    // The middle of picture pixel `at` lies at at + 0.5. For at = 10 and scale 1.5 that is 15.75
    // on the device; less half of the width 2 it is 14.75, so the line starts at pixel 15 and
    // covers 15 and 16.
    return qRound((at + 0.5) * scale - LineWidth(scale) / 2.0);
}

QPointF Crossing(int nCol, int nRow, qreal scale) {
    const qreal half = LineWidth(scale) / 2.0;
    return QPointF(SnapLine(kGridLineX0 + kCellPitch * nCol, scale) + half,
                   SnapLine(kGridLineY0 + kCellPitch * nRow, scale) + half);
}

QImage WoodOf(const QImage& picture) {
    QImage wood = picture.convertToFormat(QImage::Format_RGB32);
    const int w = wood.width();
    const int h = wood.height();
    std::vector<char> known(static_cast<size_t>(w) * h, 1);
    // Ignores positions outside the picture, so the loops below need no bounds checks of their
    // own.
    auto unknown = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            known[static_cast<size_t>(y) * w + x] = 0;
        }
    };
    const int last = kCellPitch * (BOARD_SIZE - 1);
    for (int k = 0; k < BOARD_SIZE; ++k) {
        for (int t = 0; t <= last; ++t) {
            unknown(kGridLineX0 + kCellPitch * k, kGridLineY0 + t);
            unknown(kGridLineX0 + t, kGridLineY0 + kCellPitch * k);
        }
    }
    // The star points' smoothed rims reach a pixel past their radius.
    const int reach = static_cast<int>(std::ceil(kStarRadius)) + 1;
    for (int r = 0; r < BOARD_SIZE; ++r) {
        for (int c = 0; c < BOARD_SIZE; ++c) {
            if (!IsStarLine(c) || !IsStarLine(r)) {
                continue;
            }
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    unknown(kGridLineX0 + kCellPitch * c + dx, kGridLineY0 + kCellPitch * r + dy);
                }
            }
        }
    }
    // From the outside in: a pixel takes the mean of its known neighbours,
    // and is known from the next round on.
    for (bool left = true; left;) {
        left = false;
        // The new colours are collected first and applied after the scan. Written at once, they
        // would feed into later pixels of the same round and the result would depend on the scan
        // direction.
        std::vector<std::pair<QPoint, QRgb>> filled;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y) * w + x]) {
                    continue;
                }
                int n = 0, r = 0, g = 0, b = 0;
                for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                    const int nx = x + d.x(), ny = y + d.y();
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                        !known[static_cast<size_t>(ny) * w + nx]) {
                        continue;
                    }
                    const QRgb c = wood.pixel(nx, ny);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    ++n;
                }
                if (n > 0) {
                    filled.push_back({QPoint(x, y), qRgb(r / n, g / n, b / n)});
                } else {
                    // No known neighbour yet, so another round is needed. An inner crossing away
                    // from the star points is such a pixel: its four neighbours lie on the lines
                    // and are filled a round earlier.
                    left = true;
                }
            }
        }
        for (const auto& [p, c] : filled) {
            wood.setPixel(p, c);
            known[static_cast<size_t>(p.y()) * w + p.x()] = 1;
        }
        // A round that filled nothing cannot help the next one, so the loop ends there instead of
        // running for ever, as it would with no known pixel at all.
        left = left && !filled.empty();
    }
    return wood;
}

QImage Board(const QImage& wood, qreal scale, QColor line) {
    QImage board = wood.scaled(qRound(wood.width() * scale), qRound(wood.height() * scale),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&board);
    const int width = LineWidth(scale);
    const int first = kGridLineX0;
    const int lastX = kGridLineX0 + kCellPitch * (BOARD_SIZE - 1);
    const int lastY = kGridLineY0 + kCellPitch * (BOARD_SIZE - 1);
    const int left = SnapLine(first, scale);
    const int top = SnapLine(kGridLineY0, scale);
    // One past the last line's final pixel, as with bottom, so the outermost lines meet in full
    // corners.
    const int right = SnapLine(lastX, scale) + width;
    const int bottom = SnapLine(lastY, scale) + width;
    for (int k = 0; k < BOARD_SIZE; ++k) {
        painter.fillRect(QRect(SnapLine(first + kCellPitch * k, scale), top, width, bottom - top),
                         line);
        painter.fillRect(
            QRect(left, SnapLine(kGridLineY0 + kCellPitch * k, scale), right - left, width), line);
    }
    // Turned on only after the lines, which are whole device pixels; the round star points need
    // it.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(line);
    const qreal radius = kStarRadius * scale;
    for (const int r : kStarLines) {
        for (const int c : kStarLines) {
            painter.drawEllipse(Crossing(c, r, scale), radius, radius);
        }
    }
    return board;
}

QImage Stone(bool white, qreal scale, QPointF* middle) {
    // Repeats the fraction that Crossing yields: an odd line width puts the middle on half a
    // pixel, an even one on a pixel edge. At scale 1.5 the width is 2, the reach 15, the size 31
    // and the middle (15, 15).
    const qreal fraction = LineWidth(scale) % 2 ? 0.5 : 0;
    const int reach = static_cast<int>(std::ceil(kStoneReach * scale));
    const int size = 2 * reach + 1;
    *middle = QPointF(reach + fraction, reach + fraction);
    // The image starts uninitialised; the loops below write every pixel of it.
    QImage stone(size, size, QImage::Format_ARGB32_Premultiplied);
    constexpr int n = kStoneSamples;
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(stone.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double grey = 0;
            double shadow = 0;
            int inside = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // The middle of the subsample, measured from the stone's middle and turned
                    // back into picture pixels, which is what ShadeStone is given at every scale.
                    const double dx = (x + (sx + 0.5) / n - middle->x()) / scale;
                    const double dy = (y + (sy + 0.5) / n - middle->y()) / scale;
                    const StoneShade shade = ShadeStone(white, dx, dy);
                    if (shade.inside) {
                        grey += shade.grey;
                        ++inside;
                    } else {
                        shadow += shade.shadow;
                    }
                }
            }
            const double cover = inside / double(n * n);
            const double dark = shadow / (n * n) * kStoneShadow;
            // The stone over its shadow, the shadow black over the wood.
            const double alpha = cover + dark * (1 - cover);
            // Dividing by all samples and not just the inside ones premultiplies the grey by its
            // coverage. With 18 of 36 samples inside at grey 200 the value is 100 and the cover
            // 0.5. The shadow is black, so it adds to alpha alone.
            const int value = qBound(0, qRound(inside ? grey / (n * n) : 0), 255);
            row[x] = qRgba(value, value, value, qBound(0, qRound(alpha * 255), 255));
        }
    }
    return stone;
}

}  // namespace SharpBoard
