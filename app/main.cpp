/*
 * Starts the program and runs its event loop, or returns 1 when InitInstance fails. QApplication
 * comes first because widgets need it.
 */
#include <QApplication>

#include "app/DuvoApp.h"
#include "app/MainFrame.h"
#include "app/QtPlatformHooks.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CQtPlatformHooks hooks;
    CDuvoApp app;
    const bool started = app.InitInstance(QCoreApplication::arguments().mid(1));
    if (!started) {
        return 1;
    }
    // Dialogs opened during InitInstance could not yet fall back on the main window.
    hooks.SetMainWindow(app.GetMainWnd());
    return QApplication::exec();
}
