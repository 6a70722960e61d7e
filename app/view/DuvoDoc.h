#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "game/Game.h"
#include "game/GameRecord.h"

class QWidget;

// The document: the settings of the current game and the file it is bound
// to. A file holds the game as an SGF record; an empty file (what older
// versions saved) stands for a new game with the current settings. The
// document changes only when a file has been read or written whole.
class CDuvoDoc {
public:
    // A game started from a file on the command line that names no settings
    // takes their defaults.
    GameSettings m_settings;

    // Runs the setup dialog (owned by parent, none at start-up) and keeps its
    // settings, whichever way it was closed; the document becomes untitled.
    bool OnNewDocument(QWidget* parent);
    // Reads the record at path and binds the document to it; the view takes
    // the game at its next initial update. False with the reason, in the
    // window's language, when it cannot be read, is no regular file (a FIFO
    // is refused without waiting for a writer) or is no record this game can
    // show; the document is then as it was.
    bool OnOpenDocument(const QString& path, QString* error = nullptr);
    // Writes the record through a temporary file that replaces path (the
    // target of a symlink) only when it is whole, and binds the document to
    // path. A device or a FIFO is refused. False with the reason, in the
    // window's language; the old file and the document are then as they
    // were.
    bool OnSaveDocument(const QString& path, const QByteArray& content, QString* error = nullptr);

    // Unbinds the document from its file: the next save asks for a name.
    void SetUntitled() {
        m_strPathName.clear();
        m_recorded.reset();
    }

    // The game the last open read, once.
    std::optional<RecordedGame> TakeRecordedGame();

    const GameSettings& GetSettings() const { return m_settings; }
    const QString& GetPathName() const { return m_strPathName; }
    // The file's name, or "제목없음".
    QString GetTitle() const;

    // Larger files are no record of one game.
    static constexpr qint64 kMaxFileSize = 1 << 20;

private:
    QString m_strPathName;
    std::optional<RecordedGame> m_recorded;
};
