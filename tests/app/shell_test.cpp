/*
 * Drives the window program from its start to its close: the setup dialog, menus, bars, remembered
 * options, the question before unsaved moves are lost and the recent files. A modal dialog blocks
 * the call that opens it, so a test first queues a zero timer with its clicks and then makes that
 * call. Answers to file dialogs and to the save question wait in CRecordingHooks, which also
 * records questions, messages and filters. Some tests start the application, others build just a
 * document and a frame. They all share one settings store, so an option left changed reaches the
 * tests after it.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <memory>

#include "StatusBarFit.h"
#include "app/AnalysisPane.h"
#include "app/DuvoApp.h"
#include "app/Language.h"
#include "app/MainFrame.h"
#include "app/QtPlatformHooks.h"
#include "app/Resource.h"
#include "app/view/BoardGeometry.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "app/view/GameSetupDlg.h"
#include "app/view/RuleNames.h"
#include "platform/DuvoVersion.h"
#include "support/RecordingHooks.h"

using SaveAnswer = CPlatformHooks::SaveAnswer;
// Needed for the test tables: addColumn and QFETCH move these enums through QVariant.
Q_DECLARE_METATYPE(SaveAnswer)
Q_DECLARE_METATYPE(GameRule)

namespace {

// Runs action on the setup dialog once it is up; records whether it came.
void OnSetupDialog(std::function<void(CGameSetupDlg*)> action, bool* seen) {
    // The action is copied into the timer, as it runs after this function has returned. seen is
    // only a pointer, so the caller's variable must live until the timer has fired.
    QTimer::singleShot(0, [action, seen] {
        // Normally runs in the dialog's own event loop. When no dialog opens, it runs at the next
        // turn of any event loop and writes false.
        auto* dlg = qobject_cast<CGameSetupDlg*>(QApplication::activeModalWidget());
        *seen = dlg != nullptr;
        if (dlg) {
            action(dlg);
        }
    });
}

// Finds a child by object name, which for these dialogs is the name of the control. It gives null
// for a name that isn't there, so callers must pass one that the dialog has.
QAbstractButton* Button(QWidget* dlg, const char* name) {
    return dlg->findChild<QAbstractButton*>(QString::fromUtf8(name));
}

// The application after its first setup dialog, with the settings of its own
// store.
bool Start(CDuvoApp& app) {
    // False when the start failed and also when no setup dialog came, so one QVERIFY covers both.
    bool seen = false;
    OnSetupDialog(
        [](CGameSetupDlg* dlg) { QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton); }, &seen);
    // InitInstance has to run first: the timer sets seen while the dialog is open inside it.
    return app.InitInstance({}) && seen;
}

// Relies on the file menu being the first one in the menu bar.
QMenu* FileMenu(CMainFrame* frame) {
    return frame->menuBar()->actions().first()->menu();
}

// The recent files as 파일 shows them.
QStringList RecentItems(CMainFrame* frame) {
    // The entries have no mark of their own, so they are told by their place: the flag flips at
    // each separator, and the items after the first one count until the next.
    QStringList items;
    bool recent = false;
    for (QAction* action : FileMenu(frame)->actions()) {
        if (action->isSeparator()) {
            recent = !recent;
        } else if (recent && action->isVisible()) {
            // Hidden entries are skipped, since the list may be shorter than the places kept for
            // it.
            items << action->text();
        }
    }
    return items;
}

}  // namespace

// Tests that use hooks declare them before the application or the frame. Locals are destroyed in
// reverse order, so the window is gone before its hooks.
class ShellTest : public QObject {
    Q_OBJECT

    // This program turns view options on and off, and they are remembered:
    // its settings live in a folder of its own, so that neither the other
    // window tests running beside it nor its next run start with them.
    QTemporaryDir m_settings;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Without a valid folder the store would not be the private one, so the tests stop here.
        QVERIFY(m_settings.isValid());
        // Counts only for QSettings objects made later, so it has to come before any test makes
        // one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void startupShowsSetupDialogFirst() {
        CRecordingHooks hooks;
        CDuvoApp app;
        bool seen = false;
        // Starts as true, the wrong value, so the check below fails if the dialog's action never
        // ran.
        bool frameVisible = true;
        OnSetupDialog(
            [&](CGameSetupDlg* dlg) {
                // Read while the dialog is still up, before the click that lets the start go on.
                frameVisible = app.GetMainWnd()->isVisible();
                QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
            },
            &seen);
        QVERIFY(app.InitInstance({}));
        QVERIFY(seen);
        QVERIFY(!frameVisible);

        CMainFrame* frame = app.GetMainWnd();
        QVERIFY(frame->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // The window system may settle the size after the window is shown, hence the repeated
        // check on the size with its frame.
        QTRY_COMPARE(frame->frameGeometry().size(), QSize(394, 483));
        QCOMPARE(frame->windowTitle(), QString("제목없음 - Duvo"));
        QCOMPARE(frame->toolBarArea(frame->ToolBar()), Qt::TopToolBarArea);
        QCOMPARE(frame->GetMessageText(), QString("준비완료"));
        QCOMPARE(QCoreApplication::organizationName(),
                 QString("Local AppWizard-Generated Applications"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Duvo"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString::fromLatin1(kDuvoVersion));
        // OK without any choice gives the person black, who moves first.
        QCOMPARE(frame->GetActiveView()->GetGame().m_nTurn, int(CELL_BLACK));
    }

    void commandLineFileOpensWithoutDialog() {
        CRecordingHooks hooks;
        QTemporaryDir dir;
        const QString first = dir.filePath("first.dv");
        const QString second = dir.filePath("second.dv");
        // Empty files, as older versions saved every game.
        for (const QString& path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CDuvoApp app;
        bool seen = false;
        // A watch for a dialog that must not come. If it did, the reject would close it and keep
        // the test from hanging.
        OnSetupDialog([](CGameSetupDlg* dlg) { dlg->reject(); }, &seen);
        QVERIFY(app.InitInstance({first}));
        // Lets the waiting timer fire now. Later it could catch another dialog or write to seen
        // after the test has ended.
        QCoreApplication::processEvents();
        QVERIFY(!seen);
        CMainFrame* frame = app.GetMainWnd();
        QCOMPARE(frame->windowTitle(), QString("first.dv - Duvo"));
        // With no dialog to choose in, the settings are the defaults: alone, black, A.I 1.
        const GameSettings settings = app.GetDocument()->GetSettings();
        QCOMPARE(settings.m_bSolo, 1);
        QCOMPARE(settings.m_bBlack, 1);
        QCOMPARE(settings.m_nAi, 0);

        // Ctrl+O: the chosen file becomes the document and a new game starts.
        CGame& game = frame->GetActiveView()->GetGame();
        game.OnCellClicked(9, 9);
        // The person's stone and the computer's answer. They are unsaved, which is why the open
        // below asks.
        QCOMPARE(game.m_nMoves, 2);
        hooks.openAnswers.push_back(second.toStdString());
        hooks.askAnswers.push_back(CPlatformHooks::SaveAnswer::Discard);
        frame->Action(ID_FILE_OPEN)->trigger();
        QCOMPARE(hooks.questions.size(), size_t(1));
        QCOMPARE(frame->windowTitle(), QString("second.dv - Duvo"));
        // The reference to the game still holds after the open: the view starts a new game in the
        // same object.
        QCOMPARE(game.m_nMoves, 0);
        // Opening an empty file doesn't write a record into it.
        QCOMPARE(QFile(second).size(), 0);
        // Both the file of the command line and the one from the dialog entered the list.
        QCOMPARE(frame->RecentFiles().size(), 2);

        // A missing file is refused with a message and not taken as a new document.
        QVERIFY(!app.OpenDocumentFile(dir.filePath("missing.dv")));
        QCOMPARE(hooks.messages.size(), size_t(1));
    }

    void saveOfANewGameWritesItsRecord() {
        CRecordingHooks hooks;
        QTemporaryDir dir;
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        // There is no application here to start the game, so the test does it.
        frame.GetActiveView()->OnInitialUpdate();
        frame.Action(ID_FILE_SAVE)->trigger();  // dialog cancelled: nothing
        QCOMPARE(frame.windowTitle(), QString("제목없음 - Duvo"));
        QVERIFY(QDir(dir.path()).isEmpty());
        const QString path = dir.filePath("game.dv");
        // The name ends in .dv and is kept so; the title below shows that no .sgf is added.
        hooks.saveAnswers.push_back(path.toStdString());
        frame.Action(ID_FILE_SAVE)->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared, so a property added to new records has to be added here too.
        // A game without moves is just the root, with the names, the turn and the settings.
        QCOMPARE(file.readAll(), QByteArray("(;FF[4]GM[4]SZ[19]CA[UTF-8]AP[Duvo:") + kDuvoVersion +
                                     "]PB[사람]PW[A.I 1]PL[B]DV[alone][black][A.I 1])\n");
        QCOMPARE(frame.windowTitle(), QString("game.dv - Duvo"));
        // One dialog was cancelled and one answered.
        QCOMPARE(hooks.dialogFilters.size(), size_t(2));
    }

    // The columns from solo on are what must come out. firstTurn is the game's turn value at the
    // start: 2 in the rows with black, 1 in the row with white.
    void setupDialogChoices_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("aiIndex");  // -1: combo untouched
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<int>("solo");
        QTest::addColumn<int>("black");
        QTest::addColumn<int>("ai");
        QTest::addColumn<int>("firstTurn");
        QTest::newRow("OK untouched") << QStringList{} << -1 << "IDOK" << 1 << 1 << 0 << 2;
        // Cancel doesn't undo the buttons: the click on two players still counts.
        QTest::newRow("two players, Cancel")
            << QStringList{"IDC_PLAY_TWO"} << -1 << "IDCANCEL" << 0 << 1 << 0 << 2;
        // The combo differs from the buttons. Its choice is taken only by OK: index 1 leaves m_nAi
        // at 0 after Cancel and gives 1 in the next row.
        QTest::newRow("A.I 2, Cancel") << QStringList{} << 1 << "IDCANCEL" << 1 << 1 << 0 << 2;
        QTest::newRow("A.I 2, OK") << QStringList{} << 1 << "IDOK" << 1 << 1 << 1 << 2;
        QTest::newRow("A.I 3, OK") << QStringList{} << 2 << "IDOK" << 1 << 1 << 2 << 2;
        QTest::newRow("A.I 3, Cancel") << QStringList{} << 2 << "IDCANCEL" << 1 << 1 << 0 << 2;
        QTest::newRow("two players, white")
            << QStringList{"IDC_PLAY_TWO", "IDC_STONE_WHITE"} << -1 << "IDOK" << 0 << 0 << 0 << 1;
        // The second click takes the first one back, as the two buttons belong together.
        QTest::newRow("two, then alone")
            << QStringList{"IDC_PLAY_TWO", "IDC_PLAY_ALONE"} << -1 << "IDOK" << 1 << 1 << 0 << 2;
    }
    void setupDialogChoices() {
        QFETCH(QStringList, clicks);
        QFETCH(int, aiIndex);
        QFETCH(QString, closeWith);
        QFETCH(int, solo);
        QFETCH(int, black);
        QFETCH(int, ai);
        QFETCH(int, firstTurn);
        CDuvoDoc doc;
        bool seen = false;
        bool noneChecked = false;
        QString comboText;
        OnSetupDialog(
            [&](CGameSetupDlg* dlg) {
                // Set to true only inside the action, so a dialog that never came can't pass as
                // one with nothing checked.
                noneChecked = true;
                for (const char* name :
                     {"IDC_PLAY_ALONE", "IDC_PLAY_TWO", "IDC_STONE_BLACK", "IDC_STONE_WHITE"}) {
                    // The defaults are in force without being shown: no button may look chosen
                    // before a click.
                    noneChecked = noneChecked && !Button(dlg, name)->isChecked();
                }
                auto* combo = dlg->findChild<QComboBox*>("IDC_AI_SELECT");
                // Read before anything is clicked, to get the text the dialog opens with.
                comboText = combo->currentText();
                for (const QString& name : clicks) {
                    QTest::mouseClick(Button(dlg, name.toUtf8().constData()), Qt::LeftButton);
                }
                if (aiIndex >= 0) {
                    // Set directly and not by mouse; what counts here is what the closing button
                    // does with the choice.
                    combo->setCurrentIndex(aiIndex);
                }
                QTest::mouseClick(Button(dlg, closeWith.toUtf8().constData()), Qt::LeftButton);
            },
            &seen);
        // Returns only after the dialog has closed, so the values gathered in the action are ready
        // for the checks.
        QVERIFY(doc.OnNewDocument(nullptr));
        QVERIFY(seen);
        QVERIFY(noneChecked);
        QCOMPARE(comboText, QString("A.I 1"));
        QCOMPARE(doc.m_settings.m_bSolo, solo);
        QCOMPARE(doc.m_settings.m_bBlack, black);
        QCOMPARE(doc.m_settings.m_nAi, ai);

        // Made after the dialog, so that the first game is set up from what was chosen.
        CDuvoView view(&doc);
        view.OnInitialUpdate();
        QCOMPARE(view.GetGame().m_nTurn, firstTurn);
    }

    // The rule opens at the one OK took last and can be chosen only for two
    // people or A.I 3; the game is played under it only there.
    void setupDialogChoosesAndRemembersTheRule_data() {
        QTest::addColumn<QString>("kept");  // in the store before the dialog
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("aiIndex");    // -1: untouched
        QTest::addColumn<int>("ruleIndex");  // -1: untouched
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<GameRule>("played");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("keptAfter");
        const QStringList two = {"IDC_PLAY_TWO"};
        // OK writes a rule even when nobody touched the list, so duvo is in the store afterwards.
        QTest::newRow("nothing kept, OK") << QString() << QStringList{} << -1 << -1 << "IDOK"
                                          << false << GameRule::Duvo << "검은돌 차례 · 1번째 수"
                                          << "duvo";
        // Index 3 of the list is renju; index 1, used in the next row, is freestyle.
        QTest::newRow("two players, renju") << QString() << two << -1 << 3 << "IDOK" << true
                                            << GameRule::Renju << "렌주룰 · 검은돌 차례 · 1번째 수"
                                            << "renju";
        QTest::newRow("A.I 3, freestyle")
            << "duvo" << QStringList{} << 2 << 1 << "IDOK" << true << GameRule::Freestyle
            << "자유룰 · 검은돌 차례 · 1번째 수"
            << "freestyle";
        // The kept rule and the played one part here: A.I 1 plays this game's own, while renju
        // stays in the store for a later game with two people or A.I 3.
        QTest::newRow("A.I 1 keeps this game's rule")
            << "renju" << QStringList{} << -1 << -1 << "IDOK" << false << GameRule::Duvo
            << "검은돌 차례 · 1번째 수"
            << "renju";
        // The list was open to choice for a moment after the first click. It must close again when
        // the second click returns to A.I play.
        QTest::newRow("A.I 2 after two players")
            << "standard" << QStringList{"IDC_PLAY_TWO", "IDC_PLAY_ALONE"} << 1 << -1 << "IDOK"
            << false << GameRule::Duvo << "검은돌 차례 · 1번째 수"
            << "standard";
        // Renju is picked but not confirmed, so both the game and the store stay with standard.
        // The click on two players still counts, or the game would be under this game's own rule.
        QTest::newRow("Cancel keeps the rule kept")
            << "standard" << two << -1 << 3 << "IDCANCEL" << true << GameRule::Standard
            << "표준룰 · 검은돌 차례 · 1번째 수"
            << "standard";
    }
    void setupDialogChoosesAndRemembersTheRule() {
        QFETCH(QString, kept);
        QFETCH(QStringList, clicks);
        QFETCH(int, aiIndex);
        QFETCH(int, ruleIndex);
        QFETCH(QString, closeWith);
        QFETCH(bool, enabled);
        QFETCH(GameRule, played);
        QFETCH(QString, pane);
        QFETCH(QString, keptAfter);
        // No entry at all is a case of its own, different from an entry that names the default.
        if (kept.isEmpty()) {
            QSettings().remove("Game/Rule");
        } else {
            QSettings().setValue("Game/Rule", kept);
        }
        CRecordingHooks hooks;
        CDuvoDoc doc;
        bool seen = false;
        // Starts as true so that an action that never ran fails the check that the list opens
        // disabled.
        bool enabledAtOpen = true;
        QString shownAtOpen;
        bool enabledAtClose = false;
        OnSetupDialog(
            [&](CGameSetupDlg* dlg) {
                auto* rules = dlg->findChild<QComboBox*>("IDC_RULE_SELECT");
                enabledAtOpen = rules->isEnabled();
                shownAtOpen = rules->currentText();
                for (const QString& name : clicks) {
                    QTest::mouseClick(Button(dlg, name.toUtf8().constData()), Qt::LeftButton);
                }
                if (aiIndex >= 0) {
                    dlg->findChild<QComboBox*>("IDC_AI_SELECT")->setCurrentIndex(aiIndex);
                }
                if (ruleIndex >= 0) {
                    rules->setCurrentIndex(ruleIndex);
                }
                // Read after the clicks and before the closing one, while the list still shows
                // their effect.
                enabledAtClose = rules->isEnabled();
                QTest::mouseClick(Button(dlg, closeWith.toUtf8().constData()), Qt::LeftButton);
            },
            &seen);
        QVERIFY(doc.OnNewDocument(nullptr));
        QVERIFY(seen);
        QVERIFY(!enabledAtOpen);
        // RuleNamed gives nothing for an unknown name, and then the dialog must open with this
        // game's own rule.
        QCOMPARE(shownAtOpen, RuleLongName(RuleNamed(kept.toStdString()).value_or(GameRule::Duvo)));
        QCOMPARE(enabledAtClose, enabled);
        QCOMPARE(QSettings().value("Game/Rule").toString(), keptAfter);

        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Measured before the first game starts, because setting it up can widen the window for
        // the rule's name.
        const int initialWidth = frame.width();
        frame.GetActiveView()->OnInitialUpdate();
        QCOMPARE(frame.GetActiveView()->GetGame().GetRule(), played);
        QCOMPARE(frame.GetGameText(), pane);
        // The window grows by the rule's name: the message pane keeps room
        // for its longest notice.
        frame.SetMessageText(QString("컴퓨터 생각 중..."));
        QCOMPARE(CutStatusTexts(frame), QStringList());
        // Only a rule other than this game's own is named in the pane, so only then is more width
        // needed.
        QCOMPARE(frame.width() > initialWidth, played != GameRule::Duvo);
        // The default settings bring back this game's rule, and the extra width has to go with its
        // name.
        doc.m_settings = GameSettings{};
        frame.GetActiveView()->NewGame();
        QCOMPARE(frame.width(), initialWidth);
        // The later tests start without a kept rule.
        QSettings().remove("Game/Rule");
    }

    void setupDialogLayout() {
        CGameSetupDlg dlg;
        // Each group of radio buttons is one stop, at its checked button or
        // its first.
        const QStringList tabOrder = {"IDOK", "IDCANCEL", "IDC_STONE_BLACK", "IDC_AI_SELECT",
                                      "IDC_PLAY_ALONE"};
        // Shown and not executed, so the test itself can send keys and look at the focus.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QString("Dialog"));
        QCOMPARE(QApplication::focusWidget()->objectName(), tabOrder[0]);
        // Goes one step past the list. With five stops, i = 5 gives index 0, so the last Tab must
        // lead back to OK.
        for (int i = 1; i <= tabOrder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), tabOrder[i % tabOrder.size()]);
        }
        // The push-like buttons lie inside their group box.
        QWidget* group = dlg.findChild<QWidget*>("IDC_GAME_GROUP");
        QVERIFY(group->geometry().contains(Button(&dlg, "IDC_PLAY_ALONE")->geometry()));
        QVERIFY(group->geometry().contains(Button(&dlg, "IDC_PLAY_TWO")->geometry()));
        // They look like push buttons but keep a state, as radio buttons do.
        QVERIFY(Button(&dlg, "IDC_PLAY_ALONE")->isCheckable());
    }

    // result is the dialog's end value: 1 for accepted, 0 for rejected. The rows where Enter or
    // Space falls on Cancel end with 0.
    void keyboardReachesEveryChoice_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("solo");
        QTest::addColumn<int>("black");
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        const int down = Qt::Key_Down;
        QTest::newRow("Enter on OK") << "IDOK" << QList<int>{enter} << 1 << 1 << 1;
        QTest::newRow("Enter on Cancel") << "IDCANCEL" << QList<int>{enter} << 0 << 1 << 1;
        QTest::newRow("Space on Cancel") << "IDCANCEL" << QList<int>{space} << 0 << 1 << 1;
        // The arrow and Space come in both orders in these two rows, and both must end with white
        // chosen.
        QTest::newRow("white by arrow and Space")
            << "IDC_STONE_BLACK" << QList<int>{down, space} << 1 << 1 << 0;
        QTest::newRow("black, then arrow to white")
            << "IDC_STONE_BLACK" << QList<int>{space, down} << 1 << 1 << 0;
        QTest::newRow("two players by arrow and Space")
            << "IDC_PLAY_ALONE" << QList<int>{down, space} << 1 << 0 << 1;
    }
    void keyboardReachesEveryChoice() {
        QFETCH(QString, focus);
        QFETCH(QList<int>, keys);
        QFETCH(int, result);
        QFETCH(int, solo);
        QFETCH(int, black);
        CGameSetupDlg dlg;
        // Below zero means still open; finished gives 0 or 1.
        int closedWith = -1;
        connect(&dlg, &QDialog::finished, [&](int r) { closedWith = r; });
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Reaches the control as a person would, by Tab alone. The name has to be one of the
        // dialog's tab stops, or the loop would not end.
        while (QApplication::focusWidget()->objectName() != focus) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (int key : keys) {
            // The focus is asked for anew at each key, since an arrow may have moved it to another
            // button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        // Rows that only choose something leave the dialog open. Enter on a radio button then has
        // to reach the default button.
        if (closedWith < 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the default: OK
        }
        QCOMPARE(closedWith, result);
        QCOMPARE(dlg.m_settings.m_bSolo, solo);
        QCOMPARE(dlg.m_settings.m_bBlack, black);
    }

    void takeBackPromptInMessagePane() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QMenu* fileMenu = frame.menuBar()->actions().first()->menu();
        // popup returns at once, unlike exec, so the test can go on to move the mouse over the
        // open menu.
        fileMenu->popup(frame.mapToGlobal(QPoint(0, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(fileMenu));

        auto hover = [&](int id) {
            // The text belongs to the entry under the mouse, so the pointer goes to the middle of
            // that entry's rectangle.
            QTest::mouseMove(fileMenu, fileMenu->actionGeometry(frame.Action(id)).center());
        };
        hover(ID_GAME_UNDO);
        QTRY_COMPARE(frame.GetMessageText(), QString("바둑알을 물린다.. 치사....."));
        hover(ID_GAME_REPLAY);
        // This command has no text, so the pane becomes empty; neither the last prompt nor the
        // ready text may stay.
        QTRY_COMPARE(frame.GetMessageText(), QString());
        hover(ID_FILE_NEW);
        QTRY_COMPARE(frame.GetMessageText(), QString("새 문서 작성"));
        fileMenu->hide();
        // The ready text returns only once the menu has closed.
        QTRY_COMPARE(frame.GetMessageText(), QString("준비완료"));
    }

    // Only the first button has a tip; take back and replay must show none.
    void toolBarButtons_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tip");
        QTest::newRow("new") << ID_FILE_NEW << "새 문서";
        QTest::newRow("take back") << ID_GAME_UNDO << "";
        QTest::newRow("replay") << ID_GAME_REPLAY << "";
    }
    void toolBarButtons() {
        QFETCH(int, id);
        QFETCH(QString, tip);
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QWidget* button = frame.ToolBar()->widgetForAction(frame.Action(id));
        QVERIFY(button);
        // A tip left by the row before would be read as this button's. Hiding takes a moment, so
        // the next line waits for it.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at(4, 4);
        // Sent directly to the button instead of waiting for the mouse to rest there, which would
        // depend on timing. The event carries the point both in the button and on the screen.
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        // text() may still hold an older tip, so it counts only while a tip is visible.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    void toolBarOrder() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        const QList<QAction*> items = frame.ToolBar()->actions();
        // Three buttons and the separator after the first, which counts as an action too.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], frame.Action(ID_FILE_NEW));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2], frame.Action(ID_GAME_UNDO));
        QCOMPARE(items[3], frame.Action(ID_GAME_REPLAY));
        QCOMPARE(frame.ToolBar()->iconSize(), QSize(16, 15));
        QVERIFY(frame.ToolBar()->isMovable());
        QVERIFY(frame.ToolBar()->isFloatable());
        QCOMPARE(frame.ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
        QCOMPARE(frame.Action(ID_FILE_NEW)->shortcut(), QKeySequence("Ctrl+N"));
    }

    // Each button has a picture drawn for screens scaled by 2 and 3; at 1
    // it is the strip's own.
    void toolBarPicturesForScaledScreens() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        // The strip holds the pictures side by side in the order of the buttons.
        const QImage strip = QPixmap(QStringLiteral(":/res/toolbar.xpm")).toImage();
        const QSize size = frame.ToolBar()->iconSize();
        // Counts pictures, not tool bar items: the separator has none in the strip.
        int picture = 0;
        for (const int id : {ID_FILE_NEW, ID_GAME_UNDO, ID_GAME_REPLAY}) {
            const QIcon icon = frame.Action(id)->icon();
            // With pictures 16 wide these are cut at x = 0, 16 and 32. The counter moves on inside
            // the call.
            QCOMPARE(icon.pixmap(size, 1.0).toImage(),
                     strip.copy(QRect(QPoint(picture++ * size.width(), 0), size)));
            for (const int ratio : {2, 3}) {
                // The larger size must be one that the icon really has. The pixmap's size alone
                // would not tell a drawn picture from an enlarged one.
                QVERIFY(icon.availableSizes().contains(size * ratio));
                const QPixmap sharp = icon.pixmap(size, ratio);
                // For 16 × 15 this is 32 × 30 at ratio 2 and 48 × 45 at ratio 3.
                QCOMPARE(sharp.size(), size * ratio);
            }
        }
    }

    void barsHideAndShowWithCheckMarks() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Each command is paired with the bar it switches, so both go through the same steps.
        const std::pair<int, QWidget*> bars[] = {{ID_VIEW_TOOLBAR, frame.ToolBar()},
                                                 {ID_VIEW_STATUS_BAR, frame.statusBar()}};
        for (const auto& [id, bar] : bars) {
            QAction* toggle = frame.Action(id);
            QVERIFY(toggle->isCheckable());
            QVERIFY(toggle->isChecked());
            toggle->trigger();
            QVERIFY(!toggle->isChecked());
            // isHidden tells the bar's own state, whatever the windows around it do.
            QVERIFY(bar->isHidden());
            toggle->trigger();
            QVERIFY(toggle->isChecked());
            QVERIFY(!bar->isHidden());
        }
    }

    void forbiddenMarksFromTheViewMenuAreRemembered() {
        {
            // The block ends the first application before the second one starts, so the option can
            // only come back through the store.
            CRecordingHooks hooks;
            CDuvoApp app;
            QVERIFY(Start(app));
            CMainFrame* frame = app.GetMainWnd();
            QAction* marks = frame->Action(ID_VIEW_FORBIDDEN);
            // The second menu of the bar is the view menu.
            QMenu* viewMenu = frame->menuBar()->actions()[1]->menu();
            QVERIFY(viewMenu->actions().contains(marks));
            QVERIFY(marks->isCheckable());
            // Holds only while no earlier test has left the option on, as the store is shared.
            QVERIFY(!marks->isChecked());
            marks->trigger();
            QVERIFY(frame->GetActiveView()->ShowsForbidden());
        }
        CRecordingHooks hooks;
        CDuvoApp app;
        QVERIFY(Start(app));
        QVERIFY(app.GetMainWnd()->Action(ID_VIEW_FORBIDDEN)->isChecked());
        QVERIFY(app.GetMainWnd()->GetActiveView()->ShowsForbidden());
        // Turns the option off again, which is remembered too, so that later tests start without
        // the marks.
        app.GetMainWnd()->Action(ID_VIEW_FORBIDDEN)->trigger();
    }

    void rememberedCoordinatesOpenWithRoomForThem() {
        CRecordingHooks hooks;
        CDuvoApp app;
        // The game's own store, named before InitInstance names the
        // application.
        QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"),
                           QStringLiteral("Duvo"));
        settings.setValue("View/Coordinates", true);
        // Writes the value out now, before the application reads its store.
        settings.sync();
        bool seen = false;
        OnSetupDialog(
            [](CGameSetupDlg* dlg) { QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton); },
            &seen);
        QVERIFY(app.InitInstance({}));
        // Removed as soon as the start has read it and before the checks, so that a failure below
        // can't leave the coordinates on for later tests.
        settings.remove("View/Coordinates");
        CMainFrame* frame = app.GetMainWnd();
        QVERIFY(frame->Action(ID_VIEW_COORDINATES)->isChecked());
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // The margin is added on both sides, hence twice, to the width as well as to the height.
        const int margins = 2 * CDuvoView::kCoordinateMargin;
        QTRY_COMPARE(frame->frameGeometry().size(), QSize(CMainFrame::kInitialWidth + margins,
                                                          CMainFrame::kInitialHeight + margins));
    }

    void coordinatesGrowTheWindowByTheirMargins() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QSize initial = frame.size();
        const int margins = 2 * CDuvoView::kCoordinateMargin;
        CDuvoView* view = frame.GetActiveView();
        QAction* coordinates = frame.Action(ID_VIEW_COORDINATES);
        coordinates->trigger();
        // The size is right at once, without waiting for an event.
        QCOMPARE(frame.size(), initial + QSize(margins, margins));
        // The row numbers right of column S are in sight, as the board's
        // right edge is without the coordinates.
        QTRY_VERIFY(view->BoardOrigin().x() + CellLeft(BOARD_SIZE) + CDuvoView::kCoordinateMargin <=
                    view->viewport()->width());
        coordinates->trigger();
        QCOMPARE(frame.size(), initial);

        // A maximized window fills the screen already, so switching the coordinates on or off must
        // leave its size alone.
        frame.showMaximized();
        QTRY_VERIFY(frame.isMaximized());
        const QSize maximized = frame.size();
        coordinates->trigger();
        QCOMPARE(frame.size(), maximized);
        // Switched off again, which also leaves the window as it was for a later test with this
        // store.
        coordinates->trigger();
        QCOMPARE(frame.size(), maximized);
    }

    // 보기 → 분석 shows its pane right of the board and grows the window by
    // it, so that the board keeps its room; the choice is remembered.
    void analysisPaneGrowsTheWindow() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        const QSize initial = frame.size();
        // The width of the board's view and not of the window: this is what must stay the same
        // while the window grows.
        const int board = view->width();
        QVERIFY(frame.AnalysisPane()->isHidden());
        QAction* analysis = frame.Action(ID_VIEW_ANALYSIS);
        QVERIFY(!analysis->isChecked());
        // The first pass switches the pane on, the second off, and on is the state expected after
        // the trigger.
        for (const bool on : {true, false}) {
            analysis->trigger();
            QCOMPARE(analysis->isChecked(), on);
            QCOMPARE(frame.AnalysisPane()->isVisible(), on);
            QCOMPARE(frame.dockWidgetArea(frame.AnalysisPane()), Qt::RightDockWidgetArea);
            // Written at each switch and not just when the window closes.
            QCOMPARE(QSettings().value("View/Analysis").toBool(), on);
            QCOMPARE(frame.size().height(), initial.height());
            QCOMPARE(frame.size().width() > initial.width(), on);
            // The layout gives the view its width a little later than the window, hence the
            // repeated check.
            QTRY_COMPARE(view->width(), board);
        }
        // The second pass must take back exactly what the first one added.
        QCOMPARE(frame.size(), initial);
    }

    // New, open, an A.I War and closing the window ask before a game with
    // unsaved moves goes; Save writes it first, and a save that does not
    // happen keeps the game as Cancel does.
    void unsavedGameAsksFirst_data() {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("named");  // the save dialog names a file
        QTest::addColumn<bool>("dropped");
        // Four ways to lose a game times four answers make 16 rows with the same expectations.
        for (const char* drop : {"new", "open", "A.I War", "close"}) {
            const QByteArray name(drop);
            QTest::newRow(name + ", save") << drop << SaveAnswer::Save << true << true;
            // Save was answered, but the file dialog then names nothing. The game is still
            // unsaved, so it must stay.
            QTest::newRow(name + ", save cancelled") << drop << SaveAnswer::Save << false << false;
            QTest::newRow(name + ", discard") << drop << SaveAnswer::Discard << false << true;
            QTest::newRow(name + ", cancel") << drop << SaveAnswer::Cancel << false << false;
        }
    }
    void unsavedGameAsksFirst() {
        QFETCH(QString, drop);
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, named);
        QFETCH(bool, dropped);
        CRecordingHooks hooks;
        CDuvoApp app;
        QVERIFY(Start(app));
        CMainFrame* frame = app.GetMainWnd();
        CDuvoView* view = frame->GetActiveView();
        view->GetGame().OnCellClicked(9, 9);
        // Two moves, the person's and the computer's, make the game one that has to ask.
        QCOMPARE(view->GetGame().m_nMoves, 2);

        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.sgf");
        const QString other = dir.filePath("other.sgf");
        // Makes an empty file: the temporary QFile creates it and closes it at the end of the
        // statement.
        QVERIFY(QFile(other).open(QIODevice::WriteOnly));
        hooks.askAnswers.push_back(answer);
        if (named) {
            // Only these rows queue a file name; in the others a save dialog would count as
            // cancelled.
            hooks.saveAnswers.push_back(saved.toStdString());
        }
        bool setup = false;
        if (drop == "new") {
            // Queued before the command, which blocks in the setup dialog when the answer lets it
            // come.
            OnSetupDialog([](CGameSetupDlg* dlg) { dlg->accept(); }, &setup);
            frame->Action(ID_FILE_NEW)->trigger();
            // The dialog's watch ends here when no dialog came.
            QCoreApplication::processEvents();
        } else if (drop == "open") {
            hooks.openAnswers.push_back(other.toStdString());
            frame->Action(ID_FILE_OPEN)->trigger();
        } else if (drop == "A.I War") {
            frame->Action(ID_AI_WAR)->trigger();
        } else {
            frame->close();
        }
        // One question and no second one, also when a save goes before the drop.
        QCOMPARE(hooks.questions,
                 std::vector<std::string>{"게임이 저장되지 않았습니다. 저장하시겠습니까?"});
        // Only the rows with a name leave a file; Discard and Cancel must write nothing.
        QCOMPARE(QFile::exists(saved), named);
        if (drop == "new") {
            // The setup dialog comes only when the old game may go.
            QCOMPARE(setup, dropped);
        } else if (drop == "open") {
            QCOMPARE(frame->windowTitle() == "other.sgf - Duvo", dropped);
            // The file dialog comes after the question, not before it.
            QCOMPARE(hooks.openAnswers.empty(), dropped);
        } else if (drop == "A.I War") {
            QCOMPARE(view->IsAiWarRunning(), dropped);
            // Ends a war that did start before the window is torn down. The rows without one call
            // it as well.
            view->StopAiWar();
        } else {
            // A refused close leaves the window on the screen.
            QCOMPARE(frame->isVisible(), !dropped);
        }
        if (!dropped) {
            QCOMPARE(view->GetGame().m_nMoves, 2);
            // Still marked as unsaved, so the next attempt will ask again.
            QVERIFY(view->IsModified());
        }
    }

    void onlyUnsavedMovesAsk() {
        CRecordingHooks hooks;
        CDuvoApp app;
        QVERIFY(Start(app));
        CMainFrame* frame = app.GetMainWnd();
        CDuvoView* view = frame->GetActiveView();
        // A new game without moves, a white game whose computer has only
        // opened, a saved game and an opened one go without a question.
        QVERIFY(!view->IsModified());
        // Changed in the document, from which NewGame reads the settings.
        app.GetDocument()->m_settings.m_bBlack = 0;
        view->NewGame();
        // The computer has placed its stone, but the person has done nothing worth saving yet.
        QCOMPARE(view->GetGame().GetOpeningStones().size(), size_t(1));
        QVERIFY(!view->IsModified());
        app.GetDocument()->m_settings.m_bBlack = 1;
        view->NewGame();
        QTemporaryDir dir;
        const QString path = dir.filePath("game.sgf");
        view->GetGame().OnCellClicked(9, 9);
        hooks.saveAnswers.push_back(path.toStdString());
        frame->Action(ID_FILE_SAVE)->trigger();
        QVERIFY(!view->IsModified());
        QVERIFY(app.OpenDocumentFile(path));
        QCOMPARE(view->GetGame().m_nMoves, 2);
        // Opening a record brings its moves, yet none of them is unsaved.
        QVERIFY(!view->IsModified());
        // A take-back is a change; putting the moves back undoes it.
        frame->Action(ID_GAME_UNDO)->trigger();
        QVERIFY(view->IsModified());
        frame->Action(ID_GAME_REDO)->trigger();
        QVERIFY(!view->IsModified());
        // A replay changes nothing, and stopping a war keeps its game.
        frame->Action(ID_GAME_REPLAY)->trigger();
        // The first trigger starts the replay and the second stops it.
        frame->Action(ID_GAME_REPLAY)->trigger();
        QVERIFY(!view->IsModified());
        // Queued here but not used by the war, since the saved game goes without a question. It
        // waits for the close at the end.
        hooks.askAnswers.push_back(SaveAnswer::Discard);
        frame->Action(ID_AI_WAR)->trigger();
        QCOMPARE(hooks.questions.size(), size_t(0));
        // The war needs moves of its own before it can count as unsaved.
        QTRY_VERIFY(view->GetGame().m_nMoves >= 2);
        frame->Action(ID_AI_WAR)->trigger();
        QVERIFY(!view->IsAiWarRunning());
        QCOMPARE(hooks.questions.size(), size_t(0));
        // The war's own game asks before it goes.
        QVERIFY(view->IsModified());
        // Takes the Discard answer from above, which lets the window close.
        QVERIFY(frame->close());
        QCOMPARE(hooks.questions.size(), size_t(1));
    }

    // The Qt question: its buttons in the window's language, Escape cancels.
    void questionButtons_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("press");
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<QStringList>("buttons");
        // The & marks the letter of the keyboard shortcut and is part of the button's text, so the
        // rows that press a button have to name it too.
        const QStringList korean = {"저장(&S)", "저장 안 함(&N)", "취소"};
        const QStringList english = {"&Save", "Do&n't Save", "Cancel"};
        QTest::newRow("저장") << "ko"
                              << "저장(&S)" << SaveAnswer::Save << korean;
        QTest::newRow("저장 안 함") << "ko"
                                    << "저장 안 함(&N)" << SaveAnswer::Discard << korean;
        QTest::newRow("취소") << "ko"
                              << "취소" << SaveAnswer::Cancel << korean;
        // No button has this text, so the test falls back to a key, here Escape.
        QTest::newRow("Escape") << "ko"
                                << "" << SaveAnswer::Cancel << korean;
        // Enter names no button either. It must reach the default, which is Save.
        QTest::newRow("Enter saves") << "ko"
                                     << "Enter" << SaveAnswer::Save << korean;
        QTest::newRow("Don't Save") << "en"
                                    << "Do&n't Save" << SaveAnswer::Discard << english;
    }
    void questionButtons() {
        QFETCH(QString, locale);
        QFETCH(QString, press);
        QFETCH(SaveAnswer, answer);
        QFETCH(QStringList, buttons);
        // Installed before the box is built, since its button texts are made then.
        InstallTranslations(QLocale(locale));
        // The real hooks and not the recording ones: this test is about the box itself.
        CQtPlatformHooks hooks;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QAbstractButton* pressed = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                // All texts are gathered, also those after the button to press, so the click waits
                // until the loop is over.
                shown << button->text();
                if (button->text() == press) {
                    pressed = button;
                }
            }
            if (pressed) {
                pressed->click();
            } else {
                QTest::keyClick(box, press == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        // Blocks until the timer above has closed the box, so shown is complete afterwards.
        const SaveAnswer got = hooks.AskToSave("?", {});
        // Back to Korean before the checks: a failed one returns early and would leave the later
        // tests with English texts.
        InstallTranslations(QLocale(QLocale::Korean));
        QCOMPARE(got, answer);
        // The order of the buttons depends on the platform's style, so both lists are sorted and
        // only the set of texts counts.
        std::sort(shown.begin(), shown.end());
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(shown, buttons);
    }

    // 파일 lists the last four files, newest first, as the next start finds
    // them; one that no longer opens leaves the list.
    void recentFiles() {
        CRecordingHooks hooks;
        QTemporaryDir dir;
        QStringList paths;
        // Five files for a list of four, one of them with an & that a menu would take for a
        // shortcut mark.
        for (const char* name : {"a.sgf", "b.sgf", "c.sgf", "d.sgf", "e&f.sgf"}) {
            paths << dir.filePath(name);
            QVERIFY(QFile(paths.back()).open(QIODevice::WriteOnly));
        }
        {
            CDuvoApp app;
            QVERIFY(Start(app));
            // Opened in this order, the list is e&f, d, c, b, and a.sgf has dropped out.
            for (const QString& path : paths) {
                QVERIFY(app.OpenDocumentFile(path));
            }
            // A file already in the list moves to the front and is not entered twice: c, e&f, d,
            // b.
            QVERIFY(app.OpenDocumentFile(paths[2]));
            QCOMPARE(RecentItems(app.GetMainWnd()),
                     QStringList({"&1 c.sgf", "&2 e&&f.sgf", "&3 d.sgf", "&4 b.sgf"}));
        }
        CDuvoApp app;
        QVERIFY(Start(app));
        CMainFrame* frame = app.GetMainWnd();
        // The second application has opened nothing yet, so the list comes from the store.
        QCOMPARE(RecentItems(frame),
                 QStringList({"&1 c.sgf", "&2 e&&f.sgf", "&3 d.sgf", "&4 b.sgf"}));
        QAction* second = nullptr;
        for (QAction* action : FileMenu(frame)->actions()) {
            // Found by its text: a single & before the number as shortcut, a doubled one for the &
            // in the name.
            if (action->text() == "&2 e&&f.sgf") {
                second = action;
            }
        }
        QVERIFY(second);
        // The menu shows just the name; the full path appears in the status bar.
        QCOMPARE(second->statusTip(), QDir::toNativeSeparators(paths[4]));
        // A recent file asks first too.
        frame->GetActiveView()->GetGame().OnCellClicked(9, 9);
        second->trigger();
        // No answer is queued for this first try, and the title shows that the game stayed as
        // after Cancel.
        QCOMPARE(hooks.questions.size(), size_t(1));
        QCOMPARE(frame->windowTitle(), QString("제목없음 - Duvo"));
        // The same entry again, now with leave to drop the game.
        hooks.askAnswers.push_back(SaveAnswer::Discard);
        second->trigger();
        QCOMPARE(frame->windowTitle(), QString("e&f.sgf - Duvo"));
        QCOMPARE(RecentItems(frame),
                 QStringList({"&1 e&&f.sgf", "&2 c.sgf", "&3 d.sgf", "&4 b.sgf"}));

        // The file goes away while the list still names it.
        QVERIFY(QFile::remove(paths[3]));
        for (QAction* action : FileMenu(frame)->actions()) {
            if (action->text() == "&3 d.sgf") {
                action->trigger();
                // Stops at once, because the click has changed the entries that the loop is
                // looking through.
                break;
            }
        }
        QCOMPARE(hooks.messages.size(), size_t(1));
        QCOMPARE(frame->windowTitle(), QString("e&f.sgf - Duvo"));
        // The remaining entries close up and are numbered anew: b.sgf moves from 4 to 3.
        QCOMPARE(RecentItems(frame), QStringList({"&1 e&&f.sgf", "&2 c.sgf", "&3 b.sgf"}));
        CDuvoDoc doc;
        CMainFrame fresh(&doc);
        // A new frame reads the store without an application around it, which shows that the
        // dropped file has left the store as well as the menu.
        fresh.readSettings();
        QCOMPARE(RecentItems(&fresh), QStringList({"&1 e&&f.sgf", "&2 c.sgf", "&3 b.sgf"}));
    }
};

// Supplies main with a QApplication and runs the slots in the order they are declared, which
// matters for the options they leave in the store.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
