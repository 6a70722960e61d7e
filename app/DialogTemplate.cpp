/*
 * Turns a dialog template, measured in units derived from the font, into Qt widgets at fixed pixel
 * positions. BuildDialog sets the font, measures it with BaseUnitsOf, then creates, names and
 * places the controls through CreateControl and MapDialogRect. The widgets are children of the
 * dialog, which deletes them; the returned map only serves to find them by id.
 */
#include "app/DialogTemplate.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Takes a click anywhere in its rectangle, not only on the circle and the
// text, as the template's radio buttons always did.
class CRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// MulDiv: the product divided with rounding.
int MulDiv(int value, int numerator, int denominator) {
    // The product is formed in 64 bits so that it cannot overflow. Half the denominator rounds
    // values from 0 up to the nearest: 5 * 7 / 4 becomes (35 + 2) / 4 = 9.
    const long long p = static_cast<long long>(value) * numerator;
    return static_cast<int>((p + denominator / 2) / denominator);
}

QWidget* CreateControl(QDialog* dialog, const DialogControl& c, const char* context) {
    const QString text = c.text ? QCoreApplication::translate(context, c.text) : QString();
    switch (c.kind) {
        case ControlKind::DefPushButton:
        case ControlKind::PushButton: {
            // Enter presses the focused button, the default one otherwise.
            auto* button = new QPushButton(text, dialog);
            button->setAutoDefault(true);
            button->setDefault(c.kind == ControlKind::DefPushButton);
            return button;
        }
        case ControlKind::PushLikeRadio: {
            auto* button = new QPushButton(text, dialog);
            button->setCheckable(true);
            // Push buttons in a dialog are auto-default unless told otherwise, and a focused
            // toggle would then take Enter from the default button.
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::Radio: {
            return new CRadioButton(text, dialog);
        }
        case ControlKind::GroupBox:
            return new QGroupBox(text, dialog);
        case ControlKind::DropDownList:
            return new QComboBox(dialog);
        case ControlKind::CenteredText:
        case ControlKind::LeftText: {
            auto* label = new QLabel(text, dialog);
            // Keeps Qt from reading a text that contains tags as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(c.kind == ControlKind::CenteredText ? Qt::AlignCenter
                                                                    : Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(dialog);
            label->setPixmap(QApplication::windowIcon().pixmap(32, 32));
            return label;
        }
    }
    return nullptr;
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width of the 52 letters, rounded to the nearest pixel: 390 gives (390 + 26) / 52
    // = 8.
    return {(width + 26) / 52, metrics.height()};
}

QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    // The edges are mapped, not the size, so that controls that touch in the template also touch
    // in pixels. With units.cx 7, x 2 and cx 1 the edges are 4 and 5, and a neighbour at x 3
    // starts at 5; the width mapped alone would be 2 and overlap it.
    const int left = MulDiv(x, units.cx, 4);
    const int top = MulDiv(y, units.cy, 8);
    const int right = MulDiv(x + cx, units.cx, 4);
    const int bottom = MulDiv(y + cy, units.cy, 8);
    return QRect(left, top, right - left, bottom - top);
}

QFont DialogFontOf(const DialogTemplate& dlg) {
    QFont font = QApplication::font();
    font.setPointSize(dlg.pointSize);
    return font;
}

std::multimap<int, QWidget*> BuildDialog(QDialog* dialog, const DialogTemplate& dlg) {
    dialog->setWindowTitle(QCoreApplication::translate(dlg.context, dlg.caption));
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = DialogFontOf(dlg);
    // Set before the controls exist, so that they inherit it and the size hint of a drop-down list
    // fits the same font as the units.
    dialog->setFont(font);
    const DialogBaseUnits units = BaseUnitsOf(font);
    dialog->setFixedSize(MapDialogRect(units, 0, 0, dlg.cx, dlg.cy).size());

    // A multimap, because several controls may share an id, as static texts do.
    std::multimap<int, QWidget*> controls;
    for (const DialogControl& c : dlg.controls) {
        QWidget* widget = CreateControl(dialog, c, dlg.context);
        widget->setObjectName(QString::fromUtf8(c.name));
        QRect rect = MapDialogRect(units, c.x, c.y, c.cx, c.cy);
        if (c.kind == ControlKind::DropDownList) {
            // The template's height is that of the open list; the closed
            // box is one line high.
            rect.setHeight(widget->sizeHint().height());
        } else if (c.kind == ControlKind::Icon) {
            rect.setSize(QSize(32, 32));
        }
        widget->setGeometry(rect);
        if (c.kind == ControlKind::GroupBox) {
            // Puts the frame behind its siblings, so that controls created before it stay visible
            // and can be clicked.
            widget->lower();
        }
        controls.emplace(c.id, widget);
    }
    return controls;
}
