/*
 * Ties the document to a path on disk and holds a game read from it until someone takes it.
 * Opening parses the bytes into m_recorded, which TakeRecordedGame hands over once; saving writes
 * the bytes the caller supplies. Path and record change only after every step has succeeded, so a
 * failed open or save leaves both as they were.
 */
#include "game/view/DuvoDoc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/Resource.h"
#include "game/view/GameSetupDlg.h"

namespace {

void SetError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

}  // namespace

bool CDuvoDoc::OnNewDocument(QWidget* parent) {
    CGameSetupDlg dlg(parent);
    dlg.DoModal();
    m_settings = dlg.m_settings;
    m_strPathName.clear();
    m_recorded.reset();
    return true;
}

bool CDuvoDoc::OnOpenDocument(const QString& path, QString* error) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        SetError(error, QString::fromUtf8("파일을 읽을 수 없습니다"));
        return false;
    }
    // Read with a limit: a device or a pipe has no size to check first.
    const QByteArray content = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        SetError(error, QString::fromUtf8("파일을 읽을 수 없습니다"));
        return false;
    }
    // One byte beyond the limit was asked for, so content of exactly kMaxFileSize passes and
    // anything longer gives itself away.
    if (content.size() > kMaxFileSize) {
        SetError(error, QString::fromUtf8("파일이 너무 큽니다"));
        return false;
    }
    std::optional<RecordedGame> recorded;
    // Blank content is a valid document without a game: recorded stays empty and replaces any
    // earlier one.
    if (!content.trimmed().isEmpty()) {
        RecordedGame game;
        std::string reason;
        if (!ReadRecordedGame(std::string_view(content.constData(), content.size()), game,
                              reason)) {
            SetError(error, QString::fromStdString(reason));
            return false;
        }
        recorded = std::move(game);
    }
    m_recorded = std::move(recorded);
    m_strPathName = QFileInfo(path).absoluteFilePath();
    return true;
}

bool CDuvoDoc::OnSaveDocument(const QString& path, const QByteArray& content, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, file.errorString());
        return false;
    }
    // A short write can still commit a cut file: the flush is what notices.
    if (file.write(content) != content.size() || !file.flush()) {
        // Cancelling makes this commit drop the temporary file, so the old file at path survives.
        file.cancelWriting();
        file.commit();
        SetError(error,
                 QString::fromUtf8("파일에 다 쓰지 못했습니다 (디스크가 가득 찼을 수 있습니다)"));
        return false;
    }
    if (!file.commit()) {
        SetError(error, file.errorString());
        return false;
    }
    m_strPathName = QFileInfo(path).absoluteFilePath();
    return true;
}

std::optional<RecordedGame> CDuvoDoc::TakeRecordedGame() {
    std::optional<RecordedGame> game = std::move(m_recorded);
    // A moved-from optional still counts as holding a value; without the reset a second call would
    // return a hollow game.
    m_recorded.reset();
    return game;
}

QString CDuvoDoc::GetTitle() const {
    if (m_strPathName.isEmpty()) {
        return QString::fromUtf8(kUntitled);
    }
    return QFileInfo(m_strPathName).fileName();
}
