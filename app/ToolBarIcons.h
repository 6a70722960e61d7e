#pragma once

#include <QIcon>

class QPixmap;

// A toolbar button's icon: its picture of the strip, as it is, for screens
// of a device pixel ratio of 1, and the same picture drawn again at 2 and
// 3 times its size, which QIcon picks on a scaled screen.
QIcon ToolBarIcon(const QPixmap& strip, int picture, QSize size);
