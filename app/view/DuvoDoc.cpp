/*
 * Reads and writes a game record as one whole file, and keeps a game that was read until the view
 * takes it. Opening gathers everything in local variables and changes the members after the last
 * check; saving binds the path once Commit has succeeded. So a failed open or save leaves the
 * document as it was, and the reason goes back through the error string.
 */
#include "app/view/DuvoDoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "app/Language.h"
#include "app/Resource.h"
#include "app/view/GameSetupDlg.h"
#include "image/File.h"

namespace {

// The context must match the one in the callers' QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and the Korean text is shown.
QString Text(const char* text) {
    return QCoreApplication::translate("CDuvoDoc", text);
}

void SetError(QString* error, const QString& text) {
    // Callers may leave the error argument out, so null means that no reason is wanted.
    if (error) {
        *error = text;
    }
}

// Why a save failed, from the writer's error number.
QString SaveFailure(int error) {
    switch (error) {
        case CFile::kNotRegularFile:
            return Text(QT_TRANSLATE_NOOP(
                "CDuvoDoc", "일반 파일이 아닙니다 (장치나 FIFO에는 저장하지 않습니다)"));
        case ENOENT:
        case ENOTDIR:
            return Text(QT_TRANSLATE_NOOP("CDuvoDoc", "폴더가 없습니다"));
        case EISDIR:
            return Text(QT_TRANSLATE_NOOP("CDuvoDoc", "폴더입니다"));
        case EACCES:
        case EPERM:
        case EROFS:
            return Text(QT_TRANSLATE_NOOP("CDuvoDoc", "쓸 권한이 없습니다"));
        case ENOSPC:
        case EDQUOT:
            return Text(QT_TRANSLATE_NOOP(
                "CDuvoDoc", "파일에 다 쓰지 못했습니다 (디스크가 가득 찼을 수 있습니다)"));
        case EFBIG:
            return Text(QT_TRANSLATE_NOOP("CDuvoDoc",
                                          "파일에 다 쓰지 못했습니다 (파일 크기 제한을 넘습니다)"));
        default:
            // strerror answers in the encoding of the C locale, hence fromLocal8Bit.
            return Text(QT_TRANSLATE_NOOP("CDuvoDoc", "파일에 쓰지 못했습니다 (%1)"))
                .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

}  // namespace

bool CDuvoDoc::OnNewDocument(QWidget* parent) {
    CGameSetupDlg dlg(parent);
    dlg.DoModal();
    m_settings = dlg.m_settings;
    m_strPathName.clear();
    // A game that was read but not yet taken must go, or the next initial update would show it
    // instead of the new game.
    m_recorded.reset();
    return true;
}

bool CDuvoDoc::OnOpenDocument(const QString& path, QString* error) {
    // A FIFO or a device is refused at once: reading one could wait for ever.
    CFile file;
    if (!file.Open(QFile::encodeName(path).constData(), CFile::modeRead)) {
        SetError(error,
                 Text(file.GetOpenErrorNumber() == CFile::kNotRegularFile
                          ? QT_TRANSLATE_NOOP("CDuvoDoc",
                                              "일반 파일이 아닙니다 (장치나 FIFO는 열지 않습니다)")
                          : QT_TRANSLATE_NOOP("CDuvoDoc", "파일을 읽을 수 없습니다")));
        return false;
    }
    // Read with a limit: the file may grow while it is read.
    QByteArray content(kMaxFileSize + 1, Qt::Uninitialized);
    try {
        // The buffer starts uninitialised, so it is cut to the bytes that were really read.
        content.truncate(file.Read(content.data(), static_cast<unsigned>(content.size())));
    } catch (const CFileException&) {
        SetError(error, Text(QT_TRANSLATE_NOOP("CDuvoDoc", "파일을 읽을 수 없습니다")));
        return false;
    }
    // The buffer holds one byte more than the limit: a file of 1048576 bytes passes, while a
    // longer one fills all 1048577 and is refused here.
    if (content.size() > kMaxFileSize) {
        SetError(error, Text(QT_TRANSLATE_NOOP("CDuvoDoc", "파일이 너무 큽니다")));
        return false;
    }
    std::optional<RecordedGame> recorded;
    // White space alone counts as empty: recorded stays without a value, and the view starts a new
    // game.
    if (!content.trimmed().isEmpty()) {
        RecordedGame game;
        std::string reason;
        if (!ReadRecordedGame(std::string_view(content.constData(), content.size()), game,
                              reason)) {
            SetError(error, CoreText(reason));
            return false;
        }
        recorded = std::move(game);
    }
    m_recorded = std::move(recorded);
    m_strPathName = QFileInfo(path).absoluteFilePath();
    return true;
}

bool CDuvoDoc::OnSaveDocument(const QString& path, const QByteArray& content, QString* error) {
    // A device or a FIFO is no place for a record: it is refused, not
    // replaced by a file.
    CSaveFile file(CSaveFile::refuseSpecial);
    if (!file.Open(QFile::encodeName(path).constData())) {
        SetError(error, SaveFailure(file.GetOpenErrorNumber()));
        return false;
    }
    try {
        file.Write(content.constData(), static_cast<unsigned>(content.size()));
    } catch (const CFileException&) {
        // Commit reports it and removes what was written.
    }
    if (!file.Commit()) {
        SetError(error, SaveFailure(file.GetErrorNumber()));
        return false;
    }
    // Stored as an absolute path, so that a later change of the working directory does not move
    // the file.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    return true;
}

std::optional<RecordedGame> CDuvoDoc::TakeRecordedGame() {
    // Moving out of an optional leaves it holding a moved-from game; without the reset a second
    // call would hand that out.
    std::optional<RecordedGame> game = std::move(m_recorded);
    m_recorded.reset();
    return game;
}

QString CDuvoDoc::GetTitle() const {
    if (m_strPathName.isEmpty()) {
        return QCoreApplication::translate("Duvo", kUntitled);
    }
    return QFileInfo(m_strPathName).fileName();
}
