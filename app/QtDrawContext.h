#pragma once

#include <QPoint>

#include "image/DrawContext.h"

class QImage;
class QPainter;

// A top-down copy of a picture in memory; null for a layout it cannot show.
QImage ImageOfPicture(const unsigned char* pBits, const unsigned char* pBMI);

// The drawing surface of a picture on a QPainter: pictures are stretched with
// their own colour table, lines are drawn aliased with the selected pen. The
// painter's transformation (the scroll position) applies to all of it.
class CQtDrawContext final : public CDrawContext {
public:
    explicit CQtDrawContext(QPainter& painter);

    int StretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                      const unsigned char* pBits, const unsigned char* pBMI) override;
    DrawPen SelectPen(const DrawPen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    QPainter& m_painter;
    DrawPen m_pen;
    QPoint m_pos;
};
