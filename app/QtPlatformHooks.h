#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/Platform.h"

// The core's message boxes and file dialogs as Qt dialogs, owned by the
// active window (or the main window). Installs itself for its lifetime.
class CQtPlatformHooks final : public CScopedPlatformHooks {
public:
    void SetMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    void MessageBox(std::string_view text, std::string_view caption) override;
    std::string OpenFileDialog(std::string_view filter) override;
    std::string SaveFileDialog(std::string_view filter) override;
    SaveAnswer AskToSave(std::string_view text, std::string_view caption) override;
    void CloseMainWindow() override;

private:
    QWidget* Owner() const;

    QPointer<QWidget> m_mainWindow;
};

// "Name|*.a;*.b|Other|*.*||" as a Qt filter list; "*.*" becomes "*", since
// here file names need no dot.
QString QtFilterOf(std::string_view filter);
