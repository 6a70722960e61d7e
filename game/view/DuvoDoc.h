#pragma once

#include <QString>

#include "game/Game.h"

class QIODevice;
class QWidget;

// The document: the three settings of the current game and the file it is
// bound to. It stores nothing, so a saved file is empty and the content of an
// opened file is ignored.
class CDuvoDoc {
public:
    // A game started from a file on the command line that names no settings
    // takes their defaults.
    GameSettings m_settings;

    // Runs the setup dialog (owned by parent, none at start-up) and keeps its
    // settings, whichever way it was closed; the document becomes untitled.
    bool OnNewDocument(QWidget* parent);
    // Binds the document to an existing readable file; false when it cannot
    // be opened.
    bool OnOpenDocument(const QString& path);
    // Writes the (empty) document to path and binds it to that file.
    bool OnSaveDocument(const QString& path);
    void Serialize(QIODevice& /*archive*/, bool /*storing*/) {}

    const GameSettings& GetSettings() const { return m_settings; }
    const QString& GetPathName() const { return m_strPathName; }
    // The file's name, or "제목없음".
    QString GetTitle() const;

private:
    QString m_strPathName;
};
