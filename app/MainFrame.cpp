/*
 * Builds the main window around the board view and keeps its menus, toolbar, status bar, side
 * panes and stored settings in step with it. One QAction per command, found by id, is shared by
 * menus, toolbar, keys and the application object, so changing its state shows wherever it
 * appears. The view emits signals and the frame answers by updating texts, panes and actions;
 * options travel the other way through the actions' toggled signal. The window size is the initial
 * size plus separate shares for coordinates, side panes and rule name, and each fitting method
 * exchanges its own share.
 */
#include "app/MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <iterator>

#include "ai/Ai3Engine.h"
#include "app/AnalysisPane.h"
#include "app/KeyLockState.h"
#include "app/MoveListPane.h"
#include "app/Resource.h"
#include "app/ToolBarIcons.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "platform/Platform.h"

// Stands outside a namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope. The static makes repeated calls harmless: the application calls this before
// loading its icon, and the frame's constructor calls it again.
void InitAppResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(duvo);
        return true;
    }();
    (void)registered;
}

namespace {

// A command's menu text, key, status-bar prompt and tool tip.
struct CommandSpec {
    int id;
    // Null for commands that have no menu item; createActions then attaches their keys to the
    // window itself.
    const char* text;
    const char* prompt;
    // Null means that a toolbar button for this command shows no tool tip, which createToolBars
    // arranges.
    const char* tip;
    // Also sets the first state: a checkable action starts checked, which suits the visible
    // toolbar and status bar. The other options are unchecked later.
    bool checkable;
};

// The texts are translated when the actions are made.
constexpr CommandSpec kCommands[] = {
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("CMainFrame", "새 게임(&N)"),
     QT_TRANSLATE_NOOP("CMainFrame", "새 문서 작성"), QT_TRANSLATE_NOOP("CMainFrame", "새 문서"),
     false},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("CMainFrame", "열기(&O)..."),
     QT_TRANSLATE_NOOP("CMainFrame", "저장해 둔 기보 열기"), nullptr, false},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("CMainFrame", "저장(&S)"),
     QT_TRANSLATE_NOOP("CMainFrame", "게임을 기보로 저장"), nullptr, false},
    {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("CMainFrame", "다른 이름으로 저장(&A)..."),
     QT_TRANSLATE_NOOP("CMainFrame", "게임을 새 이름의 기보로 저장"), nullptr, false},
    {ID_GAME_UNDO, QT_TRANSLATE_NOOP("CMainFrame", "취소"),
     QT_TRANSLATE_NOOP("CMainFrame", "바둑알을 물린다.. 치사....."), nullptr, false},
    {ID_GAME_REDO, QT_TRANSLATE_NOOP("CMainFrame", "다시 두기"),
     QT_TRANSLATE_NOOP("CMainFrame", "물린 수를 다시 둔다"), nullptr, false},
    {ID_GAME_REPLAY, QT_TRANSLATE_NOOP("CMainFrame", "다시보기"), nullptr, nullptr, false},
    {ID_GAME_CONTINUE_HERE, QT_TRANSLATE_NOOP("CMainFrame", "여기서 계속"),
     QT_TRANSLATE_NOOP("CMainFrame", "보고 있는 수 뒤의 수를 지우고 여기서 이어 둔다"), nullptr,
     false},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("CMainFrame", "종료(&X)"),
     QT_TRANSLATE_NOOP("CMainFrame", "응용프로그램 종료; 문서 저장을 요구하는 프롬프트"),
     QT_TRANSLATE_NOOP("CMainFrame", "종료"), false},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("CMainFrame", "도구모음줄(&T)"),
     QT_TRANSLATE_NOOP("CMainFrame", "도구모음줄 보이기 또는 감추기"),
     QT_TRANSLATE_NOOP("CMainFrame", "도구모음줄 전환"), true},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("CMainFrame", "상태표시줄(&S)"),
     QT_TRANSLATE_NOOP("CMainFrame", "상태 표시줄 보이기 또는 감추기"),
     QT_TRANSLATE_NOOP("CMainFrame", "상태표시줄 전환"), true},
    {ID_AI_WAR, QT_TRANSLATE_NOOP("CMainFrame", "A.I War"), nullptr, nullptr, false},
    {ID_VIEW_MOVE_NUMBERS, QT_TRANSLATE_NOOP("CMainFrame", "수순 번호"),
     QT_TRANSLATE_NOOP("CMainFrame", "돌에 수순 번호 보이기 또는 감추기"), nullptr, true},
    {ID_VIEW_COORDINATES, QT_TRANSLATE_NOOP("CMainFrame", "좌표"),
     QT_TRANSLATE_NOOP("CMainFrame", "판 둘레에 좌표 보이기 또는 감추기"), nullptr, true},
    {ID_VIEW_FORBIDDEN, QT_TRANSLATE_NOOP("CMainFrame", "금수 표시"),
     QT_TRANSLATE_NOOP("CMainFrame", "렌주룰에서 검은돌이 둘 수 없는 자리를 판에 표시"), nullptr,
     true},
    {ID_VIEW_MOVE_LIST, QT_TRANSLATE_NOOP("CMainFrame", "수순 목록"),
     QT_TRANSLATE_NOOP("CMainFrame", "판 옆에 둔 수의 목록 보이기 또는 감추기"), nullptr, true},
    {ID_VIEW_HINT, QT_TRANSLATE_NOOP("CMainFrame", "힌트"),
     QT_TRANSLATE_NOOP("CMainFrame", "A.I 3이 권하는 자리를 판에 표시"), nullptr, false},
    {ID_VIEW_ANALYSIS, QT_TRANSLATE_NOOP("CMainFrame", "분석"),
     QT_TRANSLATE_NOOP("CMainFrame",
                       "A.I 3이 판을 읽은 형세와 수순, 게임의 형세 그래프 보이기 또는 감추기"),
     nullptr, true},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("CMainFrame", "Duvo 정보(&A)..."),
     QT_TRANSLATE_NOOP("CMainFrame", "프로그램 정보, 버전 번호 및 저작권 나타내기"),
     QT_TRANSLATE_NOOP("CMainFrame", "정보"), false},
    {ID_EDIT_UNDO, nullptr, nullptr, nullptr, false},
    {ID_EDIT_CUT, nullptr, nullptr, nullptr, false},
    {ID_EDIT_COPY, nullptr, nullptr, nullptr, false},
    {ID_EDIT_PASTE, nullptr, nullptr, nullptr, false},
    {ID_NEXT_PANE, nullptr, nullptr, nullptr, false},
    {ID_PREV_PANE, nullptr, nullptr, nullptr, false},
};

// Null for an id outside the table. createToolBars uses the result without a check, so a toolbar
// id needs a row in kCommands.
const CommandSpec* SpecOf(int id) {
    for (const CommandSpec& command : kCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

// The accelerator table. The edit and pane keys reach no handler: they are
// taken here so that they do nothing. Ctrl+Z takes back, Ctrl+Y puts back.
struct Accelerator {
    // An id may appear in several rows; its keys then add up, as Ctrl+X and Shift+Delete do for
    // ID_EDIT_CUT. It needs a row in kCommands, since createActions uses the action it finds
    // without a check.
    int id;
    QKeyCombination key;
};

const Accelerator kAccelerators[] = {
    {ID_FILE_NEW, Qt::CTRL | Qt::Key_N},         {ID_FILE_OPEN, Qt::CTRL | Qt::Key_O},
    {ID_FILE_SAVE, Qt::CTRL | Qt::Key_S},        {ID_GAME_UNDO, Qt::CTRL | Qt::Key_Z},
    {ID_GAME_REDO, Qt::CTRL | Qt::Key_Y},        {ID_EDIT_CUT, Qt::CTRL | Qt::Key_X},
    {ID_EDIT_COPY, Qt::CTRL | Qt::Key_C},        {ID_EDIT_PASTE, Qt::CTRL | Qt::Key_V},
    {ID_EDIT_UNDO, Qt::ALT | Qt::Key_Backspace}, {ID_EDIT_CUT, Qt::SHIFT | Qt::Key_Delete},
    {ID_EDIT_COPY, Qt::CTRL | Qt::Key_Insert},   {ID_EDIT_PASTE, Qt::SHIFT | Qt::Key_Insert},
    {ID_NEXT_PANE, QKeyCombination(Qt::Key_F6)}, {ID_PREV_PANE, Qt::SHIFT | Qt::Key_F6},
    {ID_VIEW_HINT, QKeyCombination(Qt::Key_H)},
};

// ID_FILE_MRU_FILE1 stands for the recent files.
struct MenuSpec {
    const char* title;
    // Slots left out are zero, and createMenus passes over them. Twelve is the limit per menu.
    // ID_FILE_MRU_FILE1 and ID_AI3_LEVEL are not commands but places where createMenus puts
    // several items.
    std::array<int, 12> items;  // 0 ends the list
};

constexpr MenuSpec kMenus[] = {
    {QT_TRANSLATE_NOOP("CMainFrame", "파일(&F)"),
     {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_GAME_UNDO, ID_GAME_REDO,
      ID_GAME_CONTINUE_HERE, ID_GAME_REPLAY, ID_FILE_MRU_FILE1, ID_APP_EXIT}},
    {QT_TRANSLATE_NOOP("CMainFrame", "보기(&V)"),
     {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_AI_WAR, ID_VIEW_MOVE_NUMBERS, ID_VIEW_COORDINATES,
      ID_VIEW_FORBIDDEN, ID_VIEW_MOVE_LIST, ID_VIEW_HINT, ID_VIEW_ANALYSIS, ID_AI3_LEVEL}},
    {QT_TRANSLATE_NOOP("CMainFrame", "도움말(&H)"), {ID_APP_ABOUT}},
};

// The view options of 보기 and their keys in the settings store; off until
// the player turns them on.
struct ViewOption {
    int id;
    // Names the stored value; with a changed key the player's earlier choice is no longer found
    // and the option starts off.
    const char* key;
    // The setter of the view that is connected straight to the action's toggled signal.
    void (CDuvoView::*apply)(bool);
};

// The move list is handled apart in createMoveListPane, because it is a pane of the frame and not
// a setting of the view. The analysis entry has a pane as well, which createAnalysisPane connects
// to the same action.
const ViewOption kViewOptions[] = {
    {ID_VIEW_MOVE_NUMBERS, "View/MoveNumbers", &CDuvoView::SetShowMoveNumbers},
    {ID_VIEW_COORDINATES, "View/Coordinates", &CDuvoView::SetShowCoordinates},
    {ID_VIEW_FORBIDDEN, "View/ForbiddenMarks", &CDuvoView::SetShowForbidden},
    {ID_VIEW_ANALYSIS, "View/Analysis", &CDuvoView::SetShowAnalysis},
};

// A.I 3's steps of strength (ai/Ai3Levels.h), weakest first, and where the
// one chosen is remembered; full strength until the player picks another.
constexpr const char* kLevelTexts[] = {
    QT_TRANSLATE_NOOP("CMainFrame", "약함"), QT_TRANSLATE_NOOP("CMainFrame", "보통"),
    QT_TRANSLATE_NOOP("CMainFrame", "강함"), QT_TRANSLATE_NOOP("CMainFrame", "최강")};
// A text's index is the level number, so adding a level without its text must not compile.
static_assert(std::size(kLevelTexts) == ai3::kLevelCount);
// What is stored is the index, so reordering the levels would change the meaning of a saved
// choice.
constexpr const char* kLevelKey = "AI3/Level";

// Toolbar items in order, 0 a separator; the pictures are 16 x 15, side by
// side in one strip in button order.
constexpr int kToolBarItems[] = {ID_FILE_NEW, 0, ID_GAME_UNDO, ID_GAME_REPLAY};
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

constexpr const char* kIndicatorTexts[] = {QT_TRANSLATE_NOOP("CMainFrame", "CAP"),
                                           QT_TRANSLATE_NOOP("CMainFrame", "NUM"),
                                           QT_TRANSLATE_NOOP("CMainFrame", "SCRL")};
// The lights are polled, so the status bar can lag behind a key by about a quarter of a second.
constexpr int kIndicatorPollMs = 250;

constexpr const char* kMoveListKey = "View/MoveList";

// Keeps a button from showing the tool tip Qt would derive from its text.
class CNoToolTip final : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the event; other events pass through untouched.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return event->type() == QEvent::ToolTip;
    }
};

}  // namespace

// The order of the steps matters. createActions connects to the view, so the view comes first;
// menus, toolbar, status bar and panes fetch their actions from the table it fills.
// UpdateRecentFileMenu needs the items made by createMenus. The document is not owned and must
// outlive the frame.
CMainFrame::CMainFrame(CDuvoDoc* pDoc) : m_pDoc(pDoc) {
    InitAppResources();
    setObjectName(QStringLiteral("CMainFrame"));
    resize(kInitialWidth, kInitialHeight);
    m_pView = new CDuvoView(pDoc, this);
    setCentralWidget(m_pView);

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    createMoveListPane();
    createAnalysisPane();
    UpdateRecentFileMenu();
    OnUpdateFrameTitle();
}

CMainFrame::~CMainFrame() = default;

// Null for an unknown id. The callers in this class use the result directly, so they must pass ids
// listed in kCommands.
QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::createActions() {
    for (const CommandSpec& command : kCommands) {
        auto* action = new QAction(this);
        if (command.text) {
            action->setText(tr(command.text));
        }
        if (command.prompt) {
            action->setStatusTip(tr(command.prompt));
        }
        if (command.tip) {
            action->setToolTip(tr(command.tip));
        }
        // The toolbar's pictures are not shown in the menu.
        action->setIconVisibleInMenu(false);
        action->setCheckable(command.checkable);
        // Nothing is connected yet, so setting the first state here triggers no handler. For
        // actions that are not checkable it has no effect.
        action->setChecked(command.checkable);
        action->setData(command.id);
        m_actions.emplace(command.id, action);
    }
    for (const Accelerator& accelerator : kAccelerators) {
        QAction* action = Action(accelerator.id);
        // The new key is appended to those already set, because setShortcuts replaces the whole
        // list and a second row for the same id would drop the first.
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(accelerator.key));
        action->setShortcuts(keys);
        if (!action->text().isEmpty()) {
            continue;
        }
        // Commands without a menu item still listen to their keys.
        addAction(action);
    }

    connect(Action(ID_GAME_UNDO), &QAction::triggered, m_pView, &CDuvoView::OnTakeBack);
    connect(Action(ID_GAME_REDO), &QAction::triggered, m_pView, &CDuvoView::OnRedo);
    // OnReplay is overloaded; the empty qOverload picks the version without arguments, so the
    // signal's checked flag is not passed on.
    connect(Action(ID_GAME_REPLAY), &QAction::triggered, m_pView,
            qOverload<>(&CDuvoView::OnReplay));
    connect(Action(ID_AI_WAR), &QAction::triggered, this, [this] {
        // Stopping a war keeps its game; a new one drops the game before.
        if (m_pView->IsAiWarRunning() || SaveModified()) {
            m_pView->OnAiWar();
        }
    });
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(Action(ID_FILE_SAVE), &QAction::triggered, this, &CMainFrame::OnFileSave);
    connect(Action(ID_FILE_SAVE_AS), &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    // Replay and war items change their look with the view's state. They are refreshed on these
    // signals and once more when a menu opens.
    connect(m_pView, &CDuvoView::replayStateChanged, this,
            [this] { m_pView->OnUpdateReplay(Action(ID_GAME_REPLAY)); });
    connect(m_pView, &CDuvoView::aiWarStateChanged, this,
            [this] { m_pView->OnUpdateAiWar(Action(ID_AI_WAR)); });
    connect(m_pView, &CDuvoView::notice, this, &CMainFrame::ShowNotice);
    connect(m_pView, &CDuvoView::titleChanged, this, &CMainFrame::OnUpdateFrameTitle);
    for (const ViewOption& option : kViewOptions) {
        QAction* action = Action(option.id);
        // Done before the connections below. Unchecking an action that started checked emits
        // toggled, which would otherwise overwrite the player's stored choice with false at each
        // start.
        action->setChecked(false);
        connect(action, &QAction::toggled, m_pView, option.apply);
        // The choice is stored at the moment of the change, so writeSettings need not handle it.
        // When readSettings restores an option, this writes the same value back.
        connect(action, &QAction::toggled, this,
                [key = option.key](bool on) { QSettings().setValue(QString::fromUtf8(key), on); });
    }
    // Connected after the loop, and slots run in the order of connection: the view has its
    // coordinates switched before the window is resized.
    connect(Action(ID_VIEW_COORDINATES), &QAction::toggled, this, &CMainFrame::FitToCoordinates);
    // A.I 3: the hint, and what the computer is doing in the message pane.
    connect(Action(ID_VIEW_HINT), &QAction::triggered, m_pView, &CDuvoView::OnHint);
    connect(m_pView, &CDuvoView::busyChanged, this, &CMainFrame::OnBusyChanged);
}

void CMainFrame::createMenus() {
    for (const MenuSpec& entry : kMenus) {
        QMenu* menu = menuBar()->addMenu(tr(entry.title));
        for (int id : entry.items) {
            if (id == ID_FILE_MRU_FILE1) {
                // Both separators are kept so that UpdateRecentFileMenu can hide them while there
                // are no recent files.
                m_recentSeparators[0] = menu->addSeparator();
                for (int i = 0; i < kRecentFiles; ++i) {
                    m_recentActions[i] = menu->addAction(QString());
                    connect(m_recentActions[i], &QAction::triggered, this, [this, i] {
                        // The item knows only its position; the path is looked up when it is
                        // chosen, since the list changes while the items stay. The test covers
                        // positions that hold no file at that time.
                        if (i < m_recentFiles.size()) {
                            emit recentFileChosen(m_recentFiles[i]);
                        }
                    });
                }
                m_recentSeparators[1] = menu->addSeparator();
            } else if (id == ID_AI3_LEVEL) {
                createLevelMenu(menu);
            } else if (id != 0) {
                menu->addAction(Action(id));
            }
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::OnMenuShown);
        connect(menu, &QMenu::aboutToHide, this, &CMainFrame::OnMenuHidden);
    }
}

// The action group makes the levels exclusive, so checking one unchecks the one before. The
// actions are stored in level order, which lets SetAi3Level use the level as an index.
void CMainFrame::createLevelMenu(QMenu* parent) {
    QMenu* menu = parent->addMenu(tr("A.I 3 수준(&L)"));
    auto* group = new QActionGroup(this);
    for (int level = 0; level < ai3::kLevelCount; ++level) {
        QAction* action = menu->addAction(tr(kLevelTexts[level]));
        action->setStatusTip(tr("A.I 3이 두는 수의 세기를 고른다"));
        action->setCheckable(true);
        action->setChecked(level == ai3::kFullLevel);
        group->addAction(action);
        m_levelActions.push_back(action);
        // triggered comes from the player's choice and not from setChecked, so restoring or
        // correcting a level in code does not write to the settings.
        connect(action, &QAction::triggered, this, [this, level] {
            SetAi3Level(level);
            QSettings().setValue(QString::fromUtf8(kLevelKey), level);
        });
    }
    // The submenu is counted like its parent. With both open the count is 2, and closing the
    // submenu alone does not give the message pane back.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::OnMenuShown);
    connect(menu, &QMenu::aboutToHide, this, &CMainFrame::OnMenuHidden);
}

void CMainFrame::SetAi3Level(int level) {
    // A stored number can lie outside the levels: -1 becomes 0, and one that is too high becomes
    // full strength. Without this the index below could leave the list. The level actions must
    // exist, so createMenus has to run earlier.
    level = std::clamp(level, 0, ai3::kFullLevel);
    m_levelActions[static_cast<size_t>(level)]->setChecked(true);
    m_pView->SetAi3Level(level);
}

void CMainFrame::createToolBars() {
    m_wndToolBar = new QToolBar(tr("도구모음줄"), this);
    m_wndToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->setIconSize(QSize(kButtonWidth, kButtonHeight));
    const QPixmap strip(QStringLiteral(":/res/toolbar.xpm"));
    // Counts buttons and not items, because separators have no picture in the strip: new game
    // takes picture 0, undo 1 and replay 2, although undo is the third item.
    int picture = 0;
    auto* noToolTip = new CNoToolTip(this);
    for (int id : kToolBarItems) {
        if (id == 0) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = Action(id);
        action->setIcon(ToolBarIcon(strip, picture, QSize(kButtonWidth, kButtonHeight)));
        ++picture;
        m_wndToolBar->addAction(action);
        // The button widget exists only after addAction, so the filter goes on here. Of the
        // present items, new game has a tip of its own, while undo and replay are silenced.
        if (SpecOf(id)->tip == nullptr) {
            m_wndToolBar->widgetForAction(action)->installEventFilter(noToolTip);
        }
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    QAction* toolbarToggle = Action(ID_VIEW_TOOLBAR);
    // Works in one direction, from the action to the toolbar. A toolbar hidden by other means is
    // matched up again in OnMenuShown.
    connect(toolbarToggle, &QAction::toggled, m_wndToolBar, &QWidget::setVisible);
}

void CMainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    m_pMessagePane = new QLabel(QCoreApplication::translate("Duvo", kIdleMessage), bar);
    m_pMessagePane->setObjectName(QStringLiteral("ID_SEPARATOR"));
    // A long prompt is cut at the pane's end rather than pushing the game
    // pane aside.
    m_pMessagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The stretch gives this pane the width that the permanent panes leave over.
    bar->addWidget(m_pMessagePane, 1);
    m_pGamePane = new QLabel(bar);
    m_pGamePane->setObjectName(QStringLiteral("ID_INDICATOR_GAME"));
    m_pGamePane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(m_pGamePane);
    connect(m_pView, &CDuvoView::statusChanged, this, &CMainFrame::UpdateGamePane);
    // Fills the pane at once, since the signal tells only of later changes.
    UpdateGamePane();
    constexpr const char* kNames[] = {"ID_INDICATOR_CAPS", "ID_INDICATOR_NUM", "ID_INDICATOR_SCRL"};
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QLabel(tr(kIndicatorTexts[i]), bar);
        pane->setObjectName(QString::fromUtf8(kNames[i]));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // The extra pixels leave space on both sides of the text and its frame.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 10);
        // A disabled label is drawn greyed, which stands for a light that is off.
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        m_pIndicators[i] = pane;
    }
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
    poll->start(kIndicatorPollMs);
    // Reads the lights now, so the panes need not wait for the first tick.
    UpdateIndicators();

    connect(Action(ID_VIEW_STATUS_BAR), &QAction::toggled, bar, &QWidget::setVisible);
}

// The positions follow kIndicatorTexts: caps, num, scroll. Changing one order means changing the
// other.
void CMainFrame::UpdateIndicators() {
    const KeyLocks locks = ReadKeyLocks();
    m_pIndicators[0]->setEnabled(locks.caps);
    m_pIndicators[1]->setEnabled(locks.num);
    m_pIndicators[2]->setEnabled(locks.scroll);
}

void CMainFrame::UpdateGamePane() {
    // As wide as the longest text of this game needs, whatever the message
    // pane holds and however far the game goes.
    const QFontMetrics metrics = m_pGamePane->fontMetrics();
    QString widest;
    // Compares widths in pixels rather than character counts, because letters differ in width.
    for (const QString& text : m_pView->StatusTextSamples()) {
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) {
            widest = text;
        }
    }
    // Measured again only when the longest text itself changes, so ordinary moves neither alter
    // the pane's width nor resize the window.
    if (widest != m_widestGameText) {
        m_widestGameText = widest;
        // The label's own measure, which counts its frame and indent; it
        // measures no less than the minimum width it has.
        m_pGamePane->setMinimumWidth(0);
        m_pGamePane->setText(widest);
        m_pGamePane->setMinimumWidth(m_pGamePane->sizeHint().width());
        // The width of the rule's prefix is what the window must gain. An empty prefix measures 0,
        // which makes FitToRuleName give back an earlier gain.
        FitToRuleName(metrics.horizontalAdvance(m_pView->RulePrefix()));
    }
    // Set last, because the measuring above has left the longest sample in the label.
    m_pGamePane->setText(m_pView->GetStatusText());
}

QString CMainFrame::GetGameText() const {
    return m_pGamePane->text();
}

QString CMainFrame::GetMessageText() const {
    return m_pMessagePane->text();
}

// Decides what an empty text means. While a menu is open it blanks the pane, as for an item
// without a prompt; with no menu open it brings back the idle or busy text. The kind recorded here
// tells ShowNotice and OnBusyChanged later whether they may replace what is shown.
void CMainFrame::SetMessageText(const QString& text) {
    if (!text.isEmpty() || m_nMenusOpen > 0) {
        m_pMessagePane->setText(text);
        m_messageKind = MessageKind::Prompt;
    } else {
        m_pMessagePane->setText(StateText());
        m_messageKind = MessageKind::State;
    }
}

QString CMainFrame::StateText() const {
    const QString busy = m_pView->BusyText();
    return busy.isEmpty() ? QCoreApplication::translate("Duvo", kIdleMessage) : busy;
}

void CMainFrame::ShowNotice(const QString& text) {
    if (!text.isEmpty()) {
        SetMessageText(text);
        // Set after the call, because SetMessageText has just recorded the text as a prompt.
        m_messageKind = MessageKind::Notice;
    } else if (m_messageKind == MessageKind::Notice) {
        SetMessageText(QString());
    }
}

void CMainFrame::OnBusyChanged() {
    // With a menu open the pane is the menu's, but what the computer is
    // doing stays true there until a prompt takes its place.
    if (m_nMenusOpen == 0) {
        // With no menu open this also replaces a notice or a toolbar prompt that was showing.
        SetMessageText(QString());
    } else if (m_messageKind == MessageKind::State) {
        m_pMessagePane->setText(StateText());
    }
}

void CMainFrame::OnMenuShown() {
    // A count and not a flag, because a submenu opens while its parent is still open.
    ++m_nMenusOpen;
    // The command-update pass of the framework: texts and check marks.
    m_pView->OnUpdateReplay(Action(ID_GAME_REPLAY));
    m_pView->OnUpdateAiWar(Action(ID_AI_WAR));
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not shown. If the check mark changes, toggled merely sets the visibility the bar
    // already has.
    Action(ID_VIEW_TOOLBAR)->setChecked(!m_wndToolBar->isHidden());
    Action(ID_VIEW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
}

void CMainFrame::OnMenuHidden() {
    --m_nMenusOpen;
    // After the menu's own last prompt has arrived.
    QTimer::singleShot(0, this, [this] {
        // The count is tested when the timer fires. If the player has moved on to another menu by
        // then, it is above zero and that menu keeps the pane.
        if (m_nMenusOpen == 0) {
            SetMessageText(QString());
        }
    });
}

// Status tips are taken here and reported as handled. The base class would pass them to the status
// bar's temporary message, which covers the ordinary widgets, and the message pane would not
// receive them.
bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        SetMessageText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::OnUpdateFrameTitle() {
    setWindowTitle(m_pDoc->GetTitle() + QStringLiteral(" - ") + QString::fromUtf8(kAppTitle));
}

// Moves a known path to the front instead of listing it twice: adding b to a, b, c gives b, a, c.
// The oldest entries fall off beyond kRecentFiles. Paths are compared as plain strings, so two
// spellings of one file count as two.
void CMainFrame::AddToRecentFileList(const QString& path) {
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kRecentFiles) {
        m_recentFiles.removeLast();
    }
    UpdateRecentFileMenu();
    writeSettings();
}

void CMainFrame::RemoveFromRecentFileList(const QString& path) {
    // An unknown path changes nothing, so neither the menu nor the settings are touched.
    if (m_recentFiles.removeAll(path) > 0) {
        UpdateRecentFileMenu();
        writeSettings();
    }
}

// The menu has a fixed set of items; unused ones are hidden and keep their old text. Call this
// after a change to m_recentFiles, or the items no longer match the paths they open.
void CMainFrame::UpdateRecentFileMenu() {
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* action = m_recentActions[i];
        const bool shown = i < m_recentFiles.size();
        action->setVisible(shown);
        if (shown) {
            const QString& path = m_recentFiles[i];
            // An "&" of the name is shown, not taken for the item's key.
            const QString name =
                QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
            // The name is filled in last, so a "%1" within it is left as it is. The first file
            // reads "&1 name", which makes the digit its access key.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
            action->setStatusTip(QDir::toNativeSeparators(path));
        }
    }
    for (QAction* separator : m_recentSeparators) {
        separator->setVisible(!m_recentFiles.isEmpty());
    }
}

// True means that the caller may drop the current game: nothing was unsaved, the player discarded
// it, or saving succeeded. Callers must stop on false.
bool CMainFrame::SaveModified() {
    if (!m_pView->IsModified()) {
        return true;
    }
    const std::string question = tr("게임이 저장되지 않았습니다. 저장하시겠습니까?").toStdString();
    switch (PlatformHooks().AskToSave(question, kAppTitle)) {
        case CPlatformHooks::SaveAnswer::Save:
            // A game that has no path yet leads to the file dialog. Cancelling that dialog, or a
            // failed write, gives false, so the answer "save" cannot end in a lost game.
            return SaveTo(m_pDoc->GetPathName());
        case CPlatformHooks::SaveAnswer::Discard:
            return true;
        case CPlatformHooks::SaveAnswer::Cancel:
            break;
    }
    return false;
}

void CMainFrame::OnFileSave() {
    // An empty path name makes SaveTo ask for one, so a first save behaves like saving under a new
    // name.
    SaveTo(m_pDoc->GetPathName());
}

void CMainFrame::OnFileSaveAs() {
    // The empty path forces the dialog even when the game already has a file.
    SaveTo(QString());
}

// Returns true only once the record is written. The path is a copy because the dialog's answer may
// replace it.
bool CMainFrame::SaveTo(QString path) {
    if (path.isEmpty()) {
        path = QString::fromStdString(PlatformHooks().SaveFileDialog(
            QCoreApplication::translate("Duvo", kRecordFilter).toStdString()));
        if (path.isEmpty()) {
            return false;
        }
        // Applies only to a name just typed, not to the document's existing path. "game" gets the
        // record suffix, while "game.v2" already has the suffix "v2" and is kept.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QLatin1Char('.') + QString::fromUtf8(kRecordSuffix);
        }
    }
    const std::string record = WriteSgf(m_pView->GetRecord());
    QString reason;
    if (!m_pDoc->OnSaveDocument(path, QByteArray::fromStdString(record), &reason)) {
        const QString text = tr("기보를 저장하지 못했습니다: %1\n%2\n원래 파일은 그대로입니다.")
                                 .arg(QDir::toNativeSeparators(path), reason);
        ShowMessage(text.toStdString());
        return false;
    }
    // Marked as saved only after the write has succeeded; earlier, a failed save would let
    // SaveModified drop the game without asking.
    m_pView->SetSaved();
    AddToRecentFileList(m_pDoc->GetPathName());
    OnUpdateFrameTitle();
    return true;
}

// Restores options by checking their actions, so the connected handlers bring the view, panes and
// window size into line. It must follow the constructor, which makes those connections. An option
// that is already in the stored state triggers nothing.
void CMainFrame::readSettings() {
    QSettings settings;
    for (const ViewOption& option : kViewOptions) {
        Action(option.id)->setChecked(
            settings.value(QString::fromUtf8(option.key), false).toBool());
    }
    Action(ID_VIEW_MOVE_LIST)
        ->setChecked(settings.value(QString::fromUtf8(kMoveListKey), false).toBool());
    // Separates a missing or unreadable value from a stored 0. Without the flag both would read as
    // 0, and a first start would play at the weakest level and not at full strength.
    bool stored = false;
    const int level = settings.value(QString::fromUtf8(kLevelKey)).toInt(&stored);
    SetAi3Level(stored ? level : ai3::kFullLevel);
    // Opened last, because the keys above lie outside this group; it ends when the settings object
    // goes out of scope.
    settings.beginGroup(QStringLiteral("Recent File List"));
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Gaps close up: with File1 and File3 stored but not File2, the list has two entries in
        // that order.
        if (!path.isEmpty()) {
            m_recentFiles.append(path);
        }
    }
    UpdateRecentFileMenu();
}

// Writes the recent files alone; view options and the level are stored when they change. The
// numbering starts at 1, as readSettings expects.
void CMainFrame::writeSettings() const {
    QSettings settings;
    settings.beginGroup(QStringLiteral("Recent File List"));
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= m_recentFiles.size()) {
            settings.setValue(key, m_recentFiles[i - 1]);
        } else {
            // A shorter list must clear its old slots, or a removed file would come back at the
            // next start.
            settings.remove(key);
        }
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Put off until the event loop runs again, which gives the window manager a chance to add its
    // frame.
    QTimer::singleShot(0, this, &CMainFrame::FitFrameToInitialSize);
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A frame that arrives late can show itself through a move, so this is another chance to size
    // the window. After the first success the call returns at once.
    FitFrameToInitialSize();
}

void CMainFrame::FitFrameToInitialSize() {
    // The size counts the window manager's frame, which is known only once
    // the window manager has framed the window; that happens once.
    if (m_bSized || !isVisible()) {
        return;
    }
    const QSize frame = frameGeometry().size() - geometry().size();
    // A zero difference means no frame is known yet; the flag stays unset so that a later event
    // tries again.
    if (frame != QSize(0, 0)) {
        m_bSized = true;
        // With a frame of 2 x 30 pixels the inside becomes that much smaller than the initial
        // size. The shares are added because readSettings may have opened panes or coordinates
        // before the window was shown, and this resize would otherwise undo them.
        resize(QSize(kInitialWidth, kInitialHeight) - frame + m_coordinateGrowth +
               m_sidePaneGrowth + QSize(m_nRuleGrowth, 0));
    }
}

void CMainFrame::FitToCoordinates(bool on) {
    // The coordinates take a margin on every side of the board; the window
    // grows by it, so that the board stays as much in sight as without
    // them, and gives back what it took. A maximized window keeps its size,
    // and the size it goes back to keeps what it grew by before.
    if (isMaximized() || isFullScreen()) {
        return;
    }
    const int margins = 2 * CDuvoView::kCoordinateMargin;
    const QSize growth = on ? QSize(margins, margins) : QSize(0, 0);
    // The old share comes off before the new one goes on, so turning the option on twice does not
    // grow the window twice. A margin of 20, for example, would add 40 in each direction.
    resize(size() - m_coordinateGrowth + growth);
    m_coordinateGrowth = growth;
}

void CMainFrame::createMoveListPane() {
    QAction* shown = Action(ID_VIEW_MOVE_LIST);
    QAction* continueHere = Action(ID_GAME_CONTINUE_HERE);
    m_pMoveList = new CMoveListPane(m_pView, continueHere, this);
    m_pMoveList->setWindowTitle(shown->text());
    addDockWidget(Qt::RightDockWidgetArea, m_pMoveList);
    // Hidden and unchecked before the connections are made, so that building the pane neither
    // resizes the window nor stores false over the player's choice.
    m_pMoveList->hide();
    shown->setChecked(false);
    // Must be connected before FitToSidePanes, which looks at whether the pane is hidden to decide
    // how much width it needs.
    connect(shown, &QAction::toggled, m_pMoveList, &QWidget::setVisible);
    connect(shown, &QAction::toggled, this, &CMainFrame::FitToSidePanes);
    connect(shown, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(QString::fromUtf8(kMoveListKey), on); });
    // Closing the pane by its own button goes through the action, so the check mark, the stored
    // option and the window width follow.
    connect(m_pMoveList, &CMoveListPane::closed, shown, [shown] { shown->setChecked(false); });
    // Floated off the window and back.
    connect(m_pMoveList, &QDockWidget::topLevelChanged, this, [this] { FitToSidePanes(); });

    connect(continueHere, &QAction::triggered, m_pView, &CDuvoView::OnContinueHere);
    const auto update = [this, continueHere] {
        // The same action was given to the move list above, so enabling or disabling it here
        // covers the menu and the pane together.
        continueHere->setEnabled(m_pView->CanContinueHere());
    };
    connect(m_pView, &CDuvoView::statusChanged, this, update);
    update();
}

void CMainFrame::createAnalysisPane() {
    m_pAnalysisPane = new CAnalysisPane(m_pView, this);
    addDockWidget(Qt::RightDockWidgetArea, m_pAnalysisPane);
    m_pAnalysisPane->hide();
    // Showing and fitting share one handler to fix their order. The view's own setter was
    // connected earlier, in createActions, and has already run by then.
    connect(Action(ID_VIEW_ANALYSIS), &QAction::toggled, this, [this](bool on) {
        m_pAnalysisPane->setVisible(on);
        FitToSidePanes();
    });
}

void CMainFrame::FitToSidePanes() {
    // The panes stand one above the other right of the board: the window
    // grows by the widest shown, as for the coordinates, and gives it back;
    // never past the screen, where the board gives the room instead.
    if (isMaximized() || isFullScreen()) {
        return;
    }
    int width = 0;
    for (QDockWidget* pane :
         {static_cast<QDockWidget*>(m_pMoveList), static_cast<QDockWidget*>(m_pAnalysisPane)}) {
        if (pane && !pane->isHidden() && !pane->isFloating()) {
            // The largest width counts and not the sum: panes of 180 and 240 need 240, plus the
            // separator added below. Hidden and floating panes need nothing.
            width = std::max(
                width, pane == m_pMoveList ? int(CMoveListPane::kWidth) : pane->sizeHint().width());
        }
    }
    if (width > 0) {
        width += style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    }
    QSize growth(width, 0);
    // The screen limits only growth; shrinking always goes through.
    if (const QScreen* shown = screen(); shown && growth.width() > m_sidePaneGrowth.width()) {
        // The frame's width already includes the earlier share, so that is added back. With 1366
        // pixels available, a frame of 1200 and an earlier share of 100, the room is 266, and a
        // wish for 300 is cut to 266.
        const int room =
            shown->availableGeometry().width() - frameGeometry().width() + m_sidePaneGrowth.width();
        // With less room than the earlier share, the earlier share is kept, so showing a wider
        // pane does not make the window narrower.
        growth.setWidth(std::max(m_sidePaneGrowth.width(), std::min(growth.width(), room)));
    }
    resize(size() - m_sidePaneGrowth + growth);
    // Records what was really added, not what was wished for, so that the next call takes off the
    // right amount.
    m_sidePaneGrowth = growth;
}

void CMainFrame::FitToRuleName(int width) {
    // The name of a rule other than this game's own widens the game pane,
    // which the message pane would pay for: the window grows by it, as for
    // the coordinates, and gives it back for a game of this game's rule.
    if (width == m_nRuleGrowth || isMaximized() || isFullScreen()) {
        return;
    }
    // Adds the difference between the new and the old share: from 0 to 60 the window widens by 60,
    // and a later 0 takes the same 60 away.
    resize(size() + QSize(width - m_nRuleGrowth, 0));
    m_nRuleGrowth = width;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A war would go on playing behind the question.
    m_pView->StopAiWar();
    // A cancelled question or a failed save keeps the window open, which is why the search is
    // stopped and the settings are written only afterwards.
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    m_pView->StopSearch();
    writeSettings();
    event->accept();
}
