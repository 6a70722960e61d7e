#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>

// The status-bar texts that the panes cut at the window's present width,
// after the panes are laid out as they would be before the next paint. A
// framed label keeps half an "x" free before its text.
inline QStringList CutStatusTexts(QMainWindow& frame) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut;
    for (const QLabel* label : frame.statusBar()->findChildren<QLabel*>()) {
        const QFontMetrics metrics = label->fontMetrics();
        const int indent = label->indent() >= 0 ? label->indent()
                           : label->frameWidth() > 0
                               ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                               : 0;
        if (label->isVisible() &&
            metrics.horizontalAdvance(label->text()) > label->contentsRect().width() - indent) {
            cut << label->text();
        }
    }
    return cut;
}
