/*
 * Asks the X server by name which lock lights are lit, and reports them as off in a build without
 * X11 or when there is no X11 connection.
 */
#include "app/KeyLockState.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#ifdef DUVO_HAVE_X11
#include <X11/XKBlib.h>

namespace {

// Passing True looks the name up without creating it, so a name the server does not know gives 0
// and counts as off.
bool IndicatorOn(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) {
        return false;
    }
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
        return false;
    }
    return on != False;
}

}  // namespace

KeyLocks ReadKeyLocks() {
    // The interface is null on other platforms such as Wayland. The display belongs to Qt and must
    // not be closed here.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) {
        return {};
    }
    return {IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
            IndicatorOn(display, "Scroll Lock")};
}

#else

KeyLocks ReadKeyLocks() {
    return {};
}

#endif
