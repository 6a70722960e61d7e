/*
 * Draws one evaluation per position as a shaded line around a zero line in the middle. SetValues
 * replaces the data and asks for a repaint; paintEvent then turns an index into x and a value into
 * y. It walks the values in runs of known points, so an unknown position breaks both the line and
 * the shading.
 */
#include "app/EvalGraph.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int kMargin = 4;

}  // namespace

CEvalGraph::CEvalGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EvalGraph"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

// The vector is taken by value and moved in. update only schedules a paint, so several calls in a
// row can end in one repaint. An index outside the values, such as -1, draws no mark.
void CEvalGraph::SetValues(std::vector<std::optional<double>> values, int nMarked) {
    m_values = std::move(values);
    m_nMarked = nMarked;
    update();
}

int CEvalGraph::Points() const {
    return static_cast<int>(
        std::count_if(m_values.begin(), m_values.end(),
                      [](const std::optional<double>& v) { return v.has_value(); }));
}

void CEvalGraph::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    // The outline reaches one pixel beyond the rectangle's size, so it is drawn one pixel smaller
    // to keep the right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const qreal middle = area.center().y();
    painter.drawLine(QPointF(area.left(), middle), QPointF(area.right(), middle));
    if (m_values.empty()) {
        return;
    }
    // A game of one position still has room to be drawn across.
    const qreal step = area.width() / std::max<qreal>(1, static_cast<qreal>(m_values.size() - 1));
    const auto pointAt = [&](size_t i) {
        // The value is read without a check, so callers must pass an index that has one. Screen y
        // grows downwards, hence the minus: in a widget 108 pixels high the area is 100 high with
        // its middle at 54, and 0.5 lands at 54 - 25 = 29.
        const double v = std::clamp(*m_values[i], -1.0, 1.0);
        return QPointF(area.left() + step * static_cast<qreal>(i), middle - v * area.height() / 2);
    };
    // Drawn before the graph, so that the line and its dots lie over the mark.
    if (m_nMarked >= 0 && m_nMarked < static_cast<int>(m_values.size())) {
        const qreal x = area.left() + step * m_nMarked;
        painter.setPen(QPen(kMarkColour, 2));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Each run of known points: the area between it and the middle, shaded
    // black's way above and white's below, then the line itself.
    QColor shade = kLineColour;
    shade.setAlpha(60);
    // With {0.2, 0.4, none, 0.1} the first run starts at 0 and stops with k = 2, index 2 is
    // skipped, and the last run is index 3 alone.
    for (size_t i = 0; i < m_values.size();) {
        if (!m_values[i]) {
            ++i;
            continue;
        }
        QPainterPath line(pointAt(i));
        QPainterPath fill(QPointF(pointAt(i).x(), middle));
        fill.lineTo(pointAt(i));
        size_t k = i + 1;
        for (; k < m_values.size() && m_values[k]; ++k) {
            line.lineTo(pointAt(k));
            fill.lineTo(pointAt(k));
        }
        // Drops from the run's last point back to the middle, so the shading ends there and does
        // not slant across to its start.
        fill.lineTo(QPointF(pointAt(k - 1).x(), middle));
        painter.fillPath(fill, shade);
        painter.setPen(QPen(kLineColour, 1.5));
        painter.drawPath(line);
        i = k;
    }
    // A run of one point has a line without length and a fill without area; the dot is what makes
    // it visible.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLineColour);
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i]) {
            painter.drawEllipse(pointAt(i), 1.5, 1.5);
        }
    }
}
