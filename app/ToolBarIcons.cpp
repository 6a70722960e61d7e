/*
 * Builds toolbar icons from a strip of pictures laid side by side, adding sharper versions for
 * scaled screens. ToolBarIcon cuts the picture out of the strip, then has the matching function in
 * kPainters draw it again at ratios 2 and 3. The painters work in the strip's pixel units and
 * leave the scaling to the pixmap's device pixel ratio.
 */
#include "app/ToolBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>
#include <iterator>

namespace {

// The strip's colours.
const QColor kWoodFrame(0x7A, 0x4A, 0x18);
const QColor kWoodLine(0x9A, 0x6A, 0x30);
const QColor kWood(0xE0, 0xB0, 0x60);
const QColor kSpark(0xF8, 0xD0, 0x00);
const QColor kArrow(0xD0, 0x00, 0x00);
const QColor kStone(0x10, 0x10, 0x10);
const QColor kStoneRim(0x30, 0x30, 0x30);
const QColor kStoneLight(0x90, 0x90, 0x90);
const QColor kPlayEdge(0x00, 0x60, 0x00);
const QColor kPlay(0x20, 0xB0, 0x20);

// Each picture in the strip's pixels, a pixel's edges on whole numbers; the
// painter is scaled by `ratio`.

// 새 게임: a small board and a spark.
void PaintNewGame(QPainter& painter, int ratio) {
    painter.fillRect(QRectF(1, 3, 11, 11), kWoodFrame);
    painter.fillRect(QRectF(2, 4, 9, 9), kWood);
    // Lines of one device pixel, on device pixels.
    const qreal line = 1.0 / ratio;
    // At ratio 2 a line is 0.5 wide; the first would start at 4.25, which is device pixel 8.5, and
    // is rounded to 9, so 4.5. Without this the lines would fall between device pixels and come
    // out uneven. The whole-number offset of the rows keeps them on the grid too.
    for (int k = 0; k < 4; ++k) {
        const qreal at = 4.5 + 2 * k - line / 2;
        const qreal snapped = std::round(at * ratio) / ratio;
        painter.fillRect(QRectF(snapped, 4, line, 9), kWoodLine);
        painter.fillRect(QRectF(2, snapped + 1, 9, line), kWoodLine);
    }
    QPainterPath spark;
    const QPointF middle(13.5, 2.5);
    // Even points reach 2.6 and odd ones 0.8, which makes a star of four tips; angle 0 points up
    // because y grows downwards.
    for (int i = 0; i < 8; ++i) {
        const qreal reach = i % 2 ? 0.8 : 2.6;
        const qreal angle = i * M_PI / 4;
        const QPointF p = middle + QPointF(std::sin(angle), -std::cos(angle)) * reach;
        i == 0 ? spark.moveTo(p) : spark.lineTo(p);
    }
    spark.closeSubpath();
    // Switched on only now, so that the board's edges and lines stay hard.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(spark, kSpark);
}

// 무르기: an arrow back, over a black stone.
void PaintTakeBack(QPainter& painter, int /*ratio*/) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(kArrow, 1.1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const QPointF path[] = {{3.2, 2.5}, {13.5, 2.5}, {13.5, 5.2}};
    painter.drawPolyline(path, static_cast<int>(std::size(path)));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The middle point is the tip and equals the shaft's first point; move both together.
    const QPointF head[] = {{5.3, 0.4}, {3.2, 2.5}, {5.3, 4.6}};
    painter.drawPolyline(head, static_cast<int>(std::size(head)));
    // The focal point lies up and left of the centre, which puts the highlight there.
    QRadialGradient shade(QPointF(10, 10), 5, QPointF(8.2, 8.2));
    shade.setColorAt(0, kStoneLight);
    shade.setColorAt(0.45, kStoneRim);
    shade.setColorAt(1, kStone);
    painter.setPen(QPen(kStoneRim, 0.6));
    painter.setBrush(shade);
    // With half of the 0.6 rim the stone reaches 5 from its centre, from 5 to 15 both ways.
    painter.drawEllipse(QPointF(10, 10), 4.7, 4.7);
}

// 다시보기: a play button.
void PaintReplay(QPainter& painter, int /*ratio*/) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(kPlayEdge, 1);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(kPlay);
    const QPointF corners[] = {{5.5, 2.5}, {13.8, 8}, {5.5, 13.5}};
    painter.drawPolygon(corners, static_cast<int>(std::size(corners)));
}

// Indexed by the picture's place in the strip, so the order here must follow the strip's.
constexpr void (*kPainters[])(QPainter&, int) = {PaintNewGame, PaintTakeBack, PaintReplay};

}  // namespace

// The painters' coordinates are fixed and reach about 16, so another size would crop the drawing
// or leave a margin, not scale it.
QIcon ToolBarIcon(const QPixmap& strip, int picture, QSize size) {
    QIcon icon(strip.copy(picture * size.width(), 0, size.width(), size.height()));
    // A picture with no painter keeps the strip's copy alone.
    if (picture < 0 || picture >= static_cast<int>(std::size(kPainters))) {
        return icon;
    }
    for (const int ratio : {2, 3}) {
        QPixmap pixmap(size * ratio);
        // Set before the painter is made, which then scales by it: at ratio 2, x = 8 lands on
        // device pixel 16.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        kPainters[picture](painter, ratio);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
