#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class CDuvoDoc;
class CMainFrame;

// The application: one document, one main frame with its board view. It
// handles new, open and About; InitInstance starts the first game.
class CDuvoApp : public QObject {
    Q_OBJECT
public:
    CDuvoApp();
    ~CDuvoApp() override;

    // The settings store, the frame (hidden), then the first document: the
    // file named on the command line, or a new game with its setup dialog,
    // which comes up before the main window. False when the named file
    // cannot be read or is no record the game can open; the program then
    // ends.
    bool InitInstance(const QStringList& arguments);

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    CDuvoDoc* GetDocument() const { return m_pDoc.get(); }

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    // A recent file that cannot be opened leaves the list.
    void OnOpenRecentFile(const QString& path);
    bool OpenDocumentFile(const QString& path);

private:
    std::unique_ptr<CDuvoDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

// The first argument that is not an option: the file to open.
QString FileNameOf(const QStringList& arguments);
