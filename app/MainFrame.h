#pragma once

#include <QMainWindow>
#include <QStringList>
#include <map>
#include <vector>

class CAnalysisPane;
class CDuvoDoc;
class CDuvoView;
class CMoveListPane;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// The main window: menu, a dockable toolbar, the status bar with the message
// pane, the game pane and the key-state indicators, and the board view. It sends the game's
// commands to the view and keeps the document's save command and the recent
// file list; new, open and About are the application's.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The window's initial size, frame included.
    static constexpr int kInitialWidth = 394;
    static constexpr int kInitialHeight = 483;
    static constexpr int kRecentFiles = 4;

    explicit CMainFrame(CDuvoDoc* pDoc);
    ~CMainFrame() override;

    CDuvoView* GetActiveView() const { return m_pView; }
    CDuvoDoc* GetActiveDocument() const { return m_pDoc; }
    QAction* Action(int id) const;
    QToolBar* ToolBar() const { return m_wndToolBar; }
    CMoveListPane* MoveListPane() const { return m_pMoveList; }
    CAnalysisPane* AnalysisPane() const { return m_pAnalysisPane; }

    // The message pane: a prompt, or "준비완료" when idle (what the computer
    // is doing while it thinks).
    QString GetMessageText() const;
    // The game pane, left of the key indicators: whose turn, or the result.
    QString GetGameText() const;
    void SetMessageText(const QString& text);
    // A notice of the view; an empty one takes back the last, if it is
    // still shown.
    void ShowNotice(const QString& text);

    void OnUpdateFrameTitle();
    // The recent files of 파일, newest first, remembered in the settings
    // store as soon as they change.
    void AddToRecentFileList(const QString& path);
    void RemoveFromRecentFileList(const QString& path);
    const QStringList& RecentFiles() const { return m_recentFiles; }
    // Before a game with unsaved moves is dropped: asks whether to save it
    // first. False when the player cancels or the save does not happen.
    bool SaveModified();
    void OnFileSave();
    void OnFileSaveAs();

    void readSettings();
    void writeSettings() const;

    QMenu* createPopupMenu() override { return nullptr; }

signals:
    // A recent file of 파일 was chosen; opening is the application's.
    void recentFileChosen(const QString& path);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    // 보기 → A.I 3 수준: the steps, one checked, the choice remembered.
    void createLevelMenu(QMenu* parent);
    void SetAi3Level(int level);
    void createToolBars();
    void createStatusBar();
    void UpdateIndicators();
    void UpdateGamePane();
    void UpdateRecentFileMenu();
    // Writes the record to path, or to a file the player names when path is
    // empty; false when nothing was saved.
    bool SaveTo(QString path);
    void FitFrameToInitialSize();
    void FitToCoordinates(bool on);
    // 보기 → 수순 목록 and 여기서 계속.
    void createMoveListPane();
    void FitToRuleName(int width);
    // 보기 → 분석's pane, right of the board; the window grows by it.
    void createAnalysisPane();
    // The window grows by the side panes shown beside the board.
    void FitToSidePanes();
    void OnMenuShown();
    void OnMenuHidden();
    void OnBusyChanged();
    // What the computer is doing, or the idle text.
    QString StateText() const;

    CDuvoDoc* m_pDoc;
    CDuvoView* m_pView;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pGamePane = nullptr;
    // The text the game pane's width is made for.
    QString m_widestGameText;
    QLabel* m_pIndicators[3] = {};
    std::map<int, QAction*> m_actions;
    std::vector<QAction*> m_levelActions;  // weakest first
    QStringList m_recentFiles;
    QAction* m_recentActions[kRecentFiles] = {};
    // Around the recent files; hidden while there are none.
    QAction* m_recentSeparators[2] = {};
    int m_nMenusOpen = 0;
    // What the message pane shows: what the computer is doing (or the idle
    // text), a command's prompt, or a notice of the view.
    enum class MessageKind { State, Prompt, Notice };
    MessageKind m_messageKind = MessageKind::State;
    bool m_bSized = false;
    // What the window grew by when the coordinates came on.
    QSize m_coordinateGrowth{0, 0};
    CMoveListPane* m_pMoveList = nullptr;
    // What it grew by for the rule's name in the game pane.
    int m_nRuleGrowth = 0;
    CAnalysisPane* m_pAnalysisPane = nullptr;
    // What the window grew by for the panes beside the board.
    QSize m_sidePaneGrowth{0, 0};
};

// Registers the pictures of the window layer once.
void InitAppResources();
