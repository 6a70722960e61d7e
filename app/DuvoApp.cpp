/*
 * Starts the program and carries out the commands that replace the current game. New, open and
 * recent-file commands first stop an A.I War, then let the frame's SaveModified ask about unsaved
 * play, and touch the document only when it agrees. After the document has changed, the active
 * view is initialised again and the frame title is rebuilt from it. The frame holds a plain
 * pointer to the document, so the document is made first and, by member order, destroyed last. The
 * handlers use both without a check and therefore need InitInstance to have run.
 */
#include "app/DuvoApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>

#include "app/AboutDlg.h"
#include "app/Language.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "image/File.h"
#include "platform/DuvoVersion.h"
#include "platform/Platform.h"

CDuvoApp::CDuvoApp() = default;

CDuvoApp::~CDuvoApp() = default;

// Returns an empty string when the list holds nothing but options, which InitInstance takes as a
// request for a new game. For {"-x", "a.sgf"} the result is "a.sgf". The program's own name must
// not be in the list, or it would be taken for the file.
QString FileNameOf(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            return argument;
        }
    }
    return {};
}

bool CDuvoApp::InitInstance(const QStringList& arguments) {
    IgnoreFileSizeSignal();
    // These two names decide where a default-constructed QSettings keeps its data, so they are set
    // before readSettings runs. Changing either one leaves stored options and recent files behind.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kDuvoVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("duvo"));
    // Comes before the frame is made, because its constructor translates the menu, toolbar and
    // status bar texts as it creates them.
    InstallTranslations(QLocale::system());
    InitAppResources();
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/res/duvo%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);

    m_pDoc = std::make_unique<CDuvoDoc>();
    m_pMainWnd = std::make_unique<CMainFrame>(m_pDoc.get());
    m_pMainWnd->readSettings();
    connect(m_pMainWnd->Action(ID_FILE_NEW), &QAction::triggered, this, &CDuvoApp::OnFileNew);
    connect(m_pMainWnd->Action(ID_FILE_OPEN), &QAction::triggered, this, &CDuvoApp::OnFileOpen);
    connect(m_pMainWnd->Action(ID_APP_ABOUT), &QAction::triggered, this, &CDuvoApp::OnAppAbout);
    connect(m_pMainWnd.get(), &CMainFrame::recentFileChosen, this, &CDuvoApp::OnOpenRecentFile);

    const QString fileName = FileNameOf(arguments);
    if (!fileName.isEmpty()) {
        if (!OpenDocumentFile(fileName)) {
            return false;
        }
    } else {
        OnFileNew();
    }
    // Shown last, since OnFileNew looks at the frame's visibility to choose the owner of its
    // dialog.
    m_pMainWnd->show();
    return true;
}

void CDuvoApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd.get());
    dlg.DoModal();
}

void CDuvoApp::OnFileNew() {
    // A running A.I War ends before the dialog, not behind it.
    m_pMainWnd->GetActiveView()->StopAiWar();
    // False after a cancelled question and also after a failed save; the game then stays, though a
    // war has already been stopped.
    if (!m_pMainWnd->SaveModified()) {
        return;
    }
    // At start-up the dialog has no owner: it is the first window shown.
    QWidget* owner = m_pMainWnd->isVisible() ? m_pMainWnd.get() : nullptr;
    m_pDoc->OnNewDocument(owner);
    m_pMainWnd->GetActiveView()->OnInitialUpdate();
    m_pMainWnd->OnUpdateFrameTitle();
}

void CDuvoApp::OnFileOpen() {
    m_pMainWnd->GetActiveView()->StopAiWar();
    if (!m_pMainWnd->SaveModified()) {
        return;
    }
    const QString path = QString::fromStdString(PlatformHooks().OpenFileDialog(
        QCoreApplication::translate("Duvo", kRecordFilter).toStdString()));
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CDuvoApp::OnOpenRecentFile(const QString& path) {
    m_pMainWnd->GetActiveView()->StopAiWar();
    // The entry is dropped only after an attempt to open it fails. Cancelling the save question
    // skips the attempt and keeps the entry.
    if (m_pMainWnd->SaveModified() && !OpenDocumentFile(path)) {
        m_pMainWnd->RemoveFromRecentFileList(path);
    }
}

bool CDuvoApp::OpenDocumentFile(const QString& path) {
    QString reason;
    if (!m_pDoc->OnOpenDocument(path, &reason)) {
        // Both values go into one arg call, so a "%2" inside the path is not filled with the
        // reason.
        const QString text =
            tr("문서를 열 수 없습니다: %1\n%2").arg(QDir::toNativeSeparators(path), reason);
        ShowMessage(text.toStdString());
        return false;
    }
    // Reached only on success, so a failed open leaves the recent list, view and title alone. The
    // list gets the path as the document reports it, not as it was passed in.
    m_pMainWnd->AddToRecentFileList(m_pDoc->GetPathName());
    m_pMainWnd->GetActiveView()->OnInitialUpdate();
    m_pMainWnd->OnUpdateFrameTitle();
    return true;
}
