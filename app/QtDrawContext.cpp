/*
 * Draws device-independent bitmaps and straight lines through a QPainter. A picture's header and
 * pixel bytes become a QImage, which is then scaled into the target rectangle. Lines depend on
 * state kept between calls: the selected pen, and the current position, which MoveTo sets and
 * LineTo advances.
 */
#include "app/QtDrawContext.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdlib>

namespace {

int Read16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// The top byte is shifted as unsigned, since it may reach the sign bit; four bytes of 0xFF give
// -1.
std::int32_t Read32(const unsigned char* p) {
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

// Uncompressed 8-bit pictures stored bottom row first keep their palette; other kinds, including
// those with a negative height, go through DibToArgb32. A null image means the conversion failed.
QImage ImageOfPicture(const unsigned char* pBits, const unsigned char* pBMI) {
    const int width = Read32(pBMI + 4);
    const int height = Read32(pBMI + 8);
    const int bitCount = Read16(pBMI + 14);
    if (bitCount == 8 && Read32(pBMI + 16) == 0 && width > 0 && height > 0) {
        const auto pitch = static_cast<qsizetype>(DibRowBytes(width, 8));
        // This image only borrows pBits; the flip and the new colour table leave the result with
        // pixels of its own.
        const QImage bottomUp(pBits, width, height, pitch, QImage::Format_Indexed8);
        QList<QRgb> colours(256);
        // The palette follows the 40-byte header and must hold 256 entries of four bytes, in the
        // order blue, green, red, unused.
        const unsigned char* entry = pBMI + 40;
        for (QRgb& colour : colours) {
            colour = qRgb(entry[2], entry[1], entry[0]);
            entry += 4;
        }
        QImage image = bottomUp.mirrored(false, true);
        image.setColorTable(colours);
        return image;
    }
    std::vector<std::uint32_t> argb;
    int w = 0;
    int h = 0;
    if (!DibToArgb32(pBMI, pBits, argb, w, h)) {
        return {};
    }
    // The QImage merely wraps the local vector, so it has to be copied before the vector is
    // destroyed.
    return QImage(reinterpret_cast<const uchar*>(argb.data()), w, h, w * 4, QImage::Format_ARGB32)
        .copy();
}

CQtDrawContext::CQtDrawContext(QPainter& painter) : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

// Returns the number of source rows inside the picture, or 0 when nothing is drawn: 10 rows asked
// for from row 4 of a 10-row picture give 6.
int CQtDrawContext::StretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                                  const unsigned char* pBits, const unsigned char* pBMI) {
    if (pBits == nullptr || pBMI == nullptr) {
        return 0;
    }
    const QImage image = ImageOfPicture(pBits, pBMI);
    if (image.isNull()) {
        return 0;
    }
    const QRect source = QRect(sx, sy, sw, sh) & image.rect();
    if (source.isEmpty()) {
        return 0;
    }
    // The unclipped source is passed on, because a clipped one would be stretched over the whole
    // target.
    m_painter.drawImage(QRect(dx, dy, dw, dh), image, QRect(sx, sy, sw, sh));
    return source.height();
}

// Hands back the old pen so that the caller can restore it.
DrawPen CQtDrawContext::SelectPen(const DrawPen& pen) {
    const DrawPen previous = m_pen;
    m_pen = pen;
    return previous;
}

void CQtDrawContext::MoveTo(int x, int y) {
    m_pos = QPoint(x, y);
}

void CQtDrawContext::LineTo(int x, int y) {
    const QPoint end(x, y);
    const QColor colour(m_pen.r, m_pen.g, m_pen.b);
    const int width = m_pen.width < 1 ? 1 : m_pen.width;
    // The end point itself is not drawn; the next line starts there.
    if (end.y() == m_pos.y() && end.x() != m_pos.x()) {
        // From x 2 to 6 this fills 2 to 5; from 6 back to 2 it fills 3 to 6. A width of 3 is
        // centred on the line, while a width of 2 adds its extra row below.
        const int left = end.x() > m_pos.x() ? m_pos.x() : end.x() + 1;
        m_painter.fillRect(
            QRect(left, m_pos.y() - (width - 1) / 2, std::abs(end.x() - m_pos.x()), width), colour);
    } else if (end.x() == m_pos.x() && end.y() != m_pos.y()) {
        const int top = end.y() > m_pos.y() ? m_pos.y() : end.y() + 1;
        m_painter.fillRect(
            QRect(m_pos.x() - (width - 1) / 2, top, width, std::abs(end.y() - m_pos.y())), colour);
    } else if (end != m_pos) {
        QPen pen(colour);
        pen.setWidth(width);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(m_pos, end);
    }
    m_pos = end;
}
