#pragma once

#include <map>
#include <span>

#include <QFont>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

// Pixels per dialog unit come from the dialog font: the average width of the
// 52 Latin letters (rounded) and the line height, as the old dialog manager
// measured them. One horizontal unit is a quarter of the average width, one
// vertical unit an eighth of the height.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};

DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy);

enum class ControlKind {
    DefPushButton,
    PushButton,
    PushLikeRadio,
    Radio,
    GroupBox,
    DropDownList,
    CenteredText,
    LeftText,
    Icon,
};

struct DialogControl {
    int id;
    const char* name;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
};

// The texts are translated in the context named here when the dialog is
// built.
struct DialogTemplate {
    const char* caption;
    const char* context;
    int pointSize;
    int cx, cy;
    std::span<const DialogControl> controls;
};

// The template's font: the application font at the template's size, since
// the old dialog faces do not exist here.
QFont DialogFontOf(const DialogTemplate& dlg);

// Sizes the dialog and creates its controls as siblings in template order,
// which is also their tab order; group boxes go to the back so that they do
// not take the clicks of the buttons they enclose. Returns the controls by id.
std::multimap<int, QWidget*> BuildDialog(QDialog* dialog, const DialogTemplate& dlg);
