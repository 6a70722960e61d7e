#include "game/view/DuvoDoc.h"

#include <QFile>
#include <QFileInfo>

#include "app/Resource.h"
#include "game/view/GameSetupDlg.h"

bool CDuvoDoc::OnNewDocument(QWidget* parent) {
    CGameSetupDlg dlg(parent);
    dlg.DoModal();
    m_settings = dlg.m_settings;
    m_strPathName.clear();
    return true;
}

bool CDuvoDoc::OnOpenDocument(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    Serialize(file, false);
    m_strPathName = QFileInfo(path).absoluteFilePath();
    return true;
}

bool CDuvoDoc::OnSaveDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    Serialize(file, true);
    if (!file.flush()) {
        return false;
    }
    file.close();
    m_strPathName = QFileInfo(path).absoluteFilePath();
    return true;
}

QString CDuvoDoc::GetTitle() const {
    if (m_strPathName.isEmpty()) {
        return QString::fromUtf8(kUntitled);
    }
    return QFileInfo(m_strPathName).fileName();
}
