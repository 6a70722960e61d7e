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
    // The settings start at the setup dialog's defaults, which a game started
    // from a file on the command line takes.
    int m_bSolo = 1;
    int m_bBlack = 1;
    int m_nAi = 0;

    // Runs the setup dialog (owned by parent, none at start-up) and keeps its
    // settings, whichever way it was closed; the document becomes untitled.
    bool OnNewDocument(QWidget* parent);
    // Binds the document to an existing readable file; false when it cannot
    // be opened.
    bool OnOpenDocument(const QString& path);
    // Writes the (empty) document to path and binds it to that file.
    bool OnSaveDocument(const QString& path);
    void Serialize(QIODevice& /*archive*/, bool /*storing*/) {}

    GameSettings GetSettings() const { return {m_bSolo, m_bBlack, m_nAi}; }
    const QString& GetPathName() const { return m_strPathName; }
    // The file's name, or "제목없음".
    QString GetTitle() const;

private:
    QString m_strPathName;
};
