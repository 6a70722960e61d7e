// The move list beside the board: the moves with their numbers and
// crossings, the positions the board shows on the way back through them, and
// play going on only from the last one, or from an earlier one after 여기서
// 계속.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "StatusBarFit.h"
#include "app/AnalysisPane.h"
#include "app/MainFrame.h"
#include "app/MoveListPane.h"
#include "app/Resource.h"
#include "app/view/BoardGeometry.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "image/Resources.h"
#include "support/RecordingHooks.h"

namespace {

bool StoneDrawn(const CDIB& picture, int nCol, int nRow) {
    CDIB fresh;
    fresh.LoadBitResource(IDB_BOARD);
    const auto pixel = [&](const CDIB& dib) {
        return *dib.GetPixelAddress(StoneMiddleX(nCol), StoneMiddleY(nRow));
    };
    return pixel(picture) != pixel(fresh);
}

// Answers the question box that comes next with the button of that text, or
// Escape for an empty one; keeps what the box said.
void AnswerQuestion(const QString& button, QString* text) {
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
}

const std::vector<QPoint> kCells = {{9, 9}, {0, 0}, {3, 4}, {8, 0}, {5, 7}};

}  // namespace

Q_DECLARE_METATYPE(GameSettings)

class MoveListTest : public QObject {
    Q_OBJECT

    // The pane is remembered: this program's settings live in a folder of
    // its own.
    QTemporaryDir m_settings;
    std::unique_ptr<CRecordingHooks> m_hooks;
    std::unique_ptr<CDuvoDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;

    // A shown window with room for the whole board and the list beside it.
    void Start(GameSettings settings = {0, 1, 0}) {
        m_doc = std::make_unique<CDuvoDoc>();
        m_doc->m_settings = settings;
        m_frame = std::make_unique<CMainFrame>(m_doc.get());
        m_frame->Action(ID_VIEW_MOVE_LIST)->setChecked(true);
        m_frame->resize(760, 560);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        View()->OnInitialUpdate();
    }
    CDuvoView* View() { return m_frame->GetActiveView(); }
    CGame& Game() { return View()->GetGame(); }
    QTableWidget* Table() { return m_frame->MoveListPane()->Table(); }
    void Click(QPoint cell) {
        View()->OnLButtonDown(
            Qt::NoModifier,
            View()->BoardOrigin() + QPoint(StoneMiddleX(cell.x()), StoneMiddleY(cell.y())));
    }
    void Play(const std::vector<QPoint>& cells) {
        for (const QPoint& cell : cells) {
            Click(cell);
        }
    }
    // Number and crossing of every row.
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < Table()->rowCount(); ++i) {
            rows << Table()->item(i, 0)->text() + " " + Table()->item(i, 1)->text();
        }
        return rows;
    }
    // The board shows the first `shown` moves, the first of which were
    // played on cells, and the list says so; an earlier position has the
    // last stone shown framed, and the game pane tells it.
    void ExpectShown(const std::vector<QPoint>& cells, int shown) {
        QCOMPARE(View()->ShownMoves(), shown);
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            QCOMPARE(StoneDrawn(View()->GetBoardPicture(), cells[i].x(), cells[i].y()), i < shown);
        }
        const QImage screen = View()->viewport()->grab().toImage();
        const QPoint origin = View()->BoardOrigin();
        const int total = Game().m_nMoves;
        for (int i = 0; shown < total && i < static_cast<int>(cells.size()); ++i) {
            const QPoint corner(kCellPitch * cells[i].x() + 2, kCellPitch * cells[i].y());
            QCOMPARE(screen.pixelColor(origin + corner) == QColor(255, 0, 0), i == shown - 1);
        }
        QCOMPARE(Table()->currentRow(), shown - 1);
        if (shown < total) {
            QCOMPARE(m_frame->GetGameText(), QString("살펴보기 · %1 / %2수").arg(shown).arg(total));
        }
        const std::vector<SgfMove> moves = View()->ShownPositionMoves();
        QCOMPARE(static_cast<int>(moves.size()), shown);
        for (int i = 0; i < shown; ++i) {
            QCOMPARE(QPoint(moves[i].nCol, moves[i].nRow), cells[i]);
            QCOMPARE(moves[i].nColour, i % 2 == 0 ? int(CELL_BLACK) : int(CELL_WHITE));
        }
        QCOMPARE(View()->ShownSideToMove(), shown % 2 == 0 ? int(CELL_BLACK) : int(CELL_WHITE));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init() { m_hooks = std::make_unique<CRecordingHooks>(); }
    void cleanup() {
        m_frame.reset();
        m_doc.reset();
        m_hooks.reset();
    }

    // Hidden until 보기 → 수순 목록, which the next window remembers; the
    // window grows by the pane and gives it back, the board keeping its room.
    void paneShowsBesideTheBoardAndIsRemembered() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.readSettings();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QAction* toggle = frame.Action(ID_VIEW_MOVE_LIST);
        QVERIFY(toggle->isCheckable());
        QVERIFY(!toggle->isChecked());
        QVERIFY(frame.MoveListPane()->isHidden());
        QCOMPARE(frame.MoveListPane()->windowTitle(), QString("수순 목록"));
        QVERIFY(frame.menuBar()->actions()[1]->menu()->actions().contains(toggle));
        const QSize size = frame.size();
        const QSize board = frame.GetActiveView()->size();
        // The keys reach the board from the start.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(QApplication::focusWidget(), frame.GetActiveView());

        toggle->trigger();
        QVERIFY(frame.MoveListPane()->isVisible());
        QCOMPARE(frame.dockWidgetArea(frame.MoveListPane()), Qt::RightDockWidgetArea);
        QVERIFY(frame.size().width() > size.width());
        QCOMPARE(frame.size().height(), size.height());
        QTRY_COMPARE(frame.GetActiveView()->size(), board);
        QCOMPARE(QApplication::focusWidget(), frame.GetActiveView());
        QVERIFY(QSettings().value("View/MoveList").toBool());
        {
            CDuvoDoc next;
            CMainFrame again(&next);
            again.readSettings();
            QVERIFY(again.Action(ID_VIEW_MOVE_LIST)->isChecked());
            QVERIFY(!again.MoveListPane()->isHidden());
        }

        // Its own close button is the menu item's.
        frame.MoveListPane()->close();
        QVERIFY(!toggle->isChecked());
        QCOMPARE(frame.size(), size);
        QVERIFY(!QSettings().value("View/MoveList").toBool());
        // Closing the window hides the pane with it, and keeps it chosen.
        toggle->trigger();
        QVERIFY(frame.close());
        QVERIFY(toggle->isChecked());
        QVERIFY(QSettings().value("View/MoveList").toBool());
        QSettings().remove("View/MoveList");
    }

    // The move list and the analysis stand one above the other: the window
    // grows once, by the wider, and never past the screen.
    void sidePanesShareOneGrowth() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QSize size = frame.size();
        QAction* list = frame.Action(ID_VIEW_MOVE_LIST);
        QAction* analysis = frame.Action(ID_VIEW_ANALYSIS);
        list->setChecked(true);
        const int withList = frame.width();
        analysis->setChecked(true);
        QCOMPARE(frame.dockWidgetArea(frame.AnalysisPane()), Qt::RightDockWidgetArea);
        const int wider =
            std::max(withList - size.width(), frame.AnalysisPane()->sizeHint().width() + 1);
        QVERIFY(frame.width() - size.width() <= wider + 8);
        analysis->setChecked(false);
        list->setChecked(false);
        QCOMPARE(frame.size(), size);

        const int room = frame.screen()->availableGeometry().width();
        frame.resize(room - (frame.frameGeometry().width() - frame.width()), size.height());
        const int full = frame.frameGeometry().width();
        list->setChecked(true);
        QVERIFY(frame.frameGeometry().width() <= std::max(full, room));
        list->setChecked(false);
        QCOMPARE(frame.frameGeometry().width(), full);
        QSettings().remove("View/MoveList");
        QSettings().remove("View/Analysis");
    }

    // The crossings as the coordinates around the board name them.
    void listShowsNumberAndCrossing() {
        Start();
        QCOMPARE(Table()->rowCount(), 0);
        // Made while hidden, the rows show their numbers once shown.
        m_frame->Action(ID_VIEW_MOVE_LIST)->setChecked(false);
        Play({{9, 9}, {0, 0}, {18, 18}, {8, 0}});
        m_frame->Action(ID_VIEW_MOVE_LIST)->setChecked(true);
        QCOMPARE(Rows(), QStringList({"1 J10", "2 A1", "3 S19", "4 I1"}));
        QCOMPARE(Table()->currentRow(), 3);
        QCOMPARE(Table()->horizontalScrollBar()->value(), 0);
        View()->OnTakeBack();
        QCOMPARE(Rows(), QStringList({"1 J10", "2 A1"}));
        View()->OnRedo();
        QCOMPARE(Rows(), QStringList({"1 J10", "2 A1", "3 S19", "4 I1"}));
        View()->NewGame();
        QCOMPARE(Table()->rowCount(), 0);
    }

    // ←, →, Home and End on the board and in the list, and a click on a
    // row: the board shows that position.
    void keysGoThroughThePositions_data() {
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("shown");
        const int left = Qt::Key_Left;
        const int right = Qt::Key_Right;
        const int home = Qt::Key_Home;
        const int end = Qt::Key_End;
        for (const bool inList : {false, true}) {
            const QByteArray where = inList ? "list: " : "board: ";
            QTest::newRow(where + "←") << inList << QList<int>{left} << 4;
            QTest::newRow(where + "← ←") << inList << QList<int>{left, left} << 3;
            QTest::newRow(where + "Home") << inList << QList<int>{home} << 0;
            QTest::newRow(where + "Home ←") << inList << QList<int>{home, left} << 0;
            QTest::newRow(where + "Home →") << inList << QList<int>{home, right} << 1;
            QTest::newRow(where + "Home End") << inList << QList<int>{home, end} << 5;
            QTest::newRow(where + "← → at the end")
                << inList << QList<int>{left, right, right} << 5;
        }
        QTest::newRow("list: ← ← ↑") << true << QList<int>{left, left, Qt::Key_Up} << 2;
    }
    void keysGoThroughThePositions() {
        QFETCH(bool, inList);
        QFETCH(QList<int>, keys);
        QFETCH(int, shown);
        Start();
        Play(kCells);
        QSignalSpy changes(View(), &CDuvoView::shownMovesChanged);
        QWidget* target = inList ? static_cast<QWidget*>(Table()) : View();
        target->setFocus();
        for (const int key : keys) {
            QTest::keyClick(target, Qt::Key(key));
        }
        ExpectShown(kCells, shown);
        QCOMPARE(View()->IsBrowsing(), shown < 5);
        if (shown != 5) {
            QCOMPARE(changes.last().at(0).toInt(), shown);
        }
        // A row is a position too.
        Table()->setCurrentCell(1, 1);
        ExpectShown(kCells, 2);
    }

    // While an earlier position is shown, the board is only looked at.
    void clickWhileBrowsingDoesNotPlay() {
        Start();
        Play(kCells);
        QTest::keyClick(View(), Qt::Key_Left);
        QSignalSpy notices(View(), &CDuvoView::notice);
        Click({12, 12});
        QCOMPARE(Game().m_nMoves, 5);
        QCOMPARE(GetCell(12, 12), int(CELL_EMPTY));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(m_frame->GetMessageText(), QString("지난 수를 보는 중입니다"));
        ExpectShown(kCells, 4);
        // The hint is of the last position only.
        View()->OnHint();
        QCOMPARE(View()->BusyText(), QString());
        QCOMPARE(notices.count(), 2);
        QCOMPARE(m_frame->GetMessageText(), QString("지난 수를 보는 중입니다"));
        // Back at the end, play goes on.
        QTest::keyClick(View(), Qt::Key_End);
        Click({12, 12});
        QCOMPARE(Game().m_nMoves, 6);
        QCOMPARE(GetCell(12, 12), int(CELL_WHITE));
    }

    // 여기서 계속 asks first; yes drops the later moves and the side to move
    // there plays, the computer at once when it is its turn.
    void continueHereAsksThenDropsTheLaterMoves_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("movesAfter");
        const GameSettings two{0, 1, 0};
        const GameSettings computer{1, 1, 0};
        QTest::newRow("two people, 여기서 계속") << two << "여기서 계속" << 1;
        QTest::newRow("two people, 취소") << two << "취소" << 4;
        QTest::newRow("two people, Escape") << two << "" << 4;
        QTest::newRow("against A.I 1, 여기서 계속") << computer << "여기서 계속" << 2;
    }
    void continueHereAsksThenDropsTheLaterMoves() {
        QFETCH(GameSettings, settings);
        QFETCH(QString, answer);
        QFETCH(int, movesAfter);
        Start(settings);
        Play(settings.m_bSolo ? std::vector<QPoint>{{9, 9}, {5, 5}}
                              : std::vector<QPoint>{{9, 9}, {0, 0}, {3, 4}, {8, 0}});
        QCOMPARE(Game().m_nMoves, 4);
        const std::vector<MoveRecord> before = Game().GetMoves();
        QAction* continueHere = m_frame->Action(ID_GAME_CONTINUE_HERE);
        QVERIFY(!continueHere->isEnabled());
        QVERIFY(Table()->actions().contains(continueHere));
        QVERIFY(m_frame->menuBar()->actions()[0]->menu()->actions().contains(continueHere));
        QTest::keyClick(View(), Qt::Key_Home);
        QTest::keyClick(View(), Qt::Key_Right);
        QVERIFY(continueHere->isEnabled());

        QString question;
        AnswerQuestion(answer, &question);
        continueHere->trigger();
        QCOMPARE(question, QString("지금 보는 수 뒤의 3수를 지우고 여기서 이어 둡니다.\n"
                                   "계속하시겠습니까?"));
        QCOMPARE(Game().m_nMoves, movesAfter);
        if (movesAfter == 4) {
            ExpectShown({{9, 9}, {0, 0}, {3, 4}, {8, 0}}, 1);
            return;
        }
        QVERIFY(!View()->IsBrowsing());
        QVERIFY(!continueHere->isEnabled());
        QCOMPARE(Table()->rowCount(), movesAfter);
        QVERIFY(View()->IsModified());
        for (size_t i = 1; i < before.size(); ++i) {
            const MoveRecord& dropped = before[i];
            const bool replied = i < Game().GetMoves().size() &&
                                 Game().GetMoves()[i].nCol == dropped.nCol &&
                                 Game().GetMoves()[i].nRow == dropped.nRow;
            QVERIFY(replied || GetCell(dropped.nCol, dropped.nRow) == CELL_EMPTY);
        }
        // White's turn between two people; black's, the person's, after the
        // computer's reply.
        const int side = settings.m_bSolo ? CELL_BLACK : CELL_WHITE;
        QCOMPARE(View()->ShownSideToMove(), side);
        Click({12, 12});
        QCOMPARE(GetCell(12, 12), side);
        QCOMPARE(Game().m_nMoves, movesAfter + (settings.m_bSolo ? 2 : 1));
    }

    // The game's commands act on the last position, which the board then
    // shows.
    void gameCommandsReturnToTheLastPosition_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("movesAfter");
        QTest::newRow("take back") << ID_GAME_UNDO << 3;
        QTest::newRow("redo") << ID_GAME_REDO << 5;
        QTest::newRow("replay") << ID_GAME_REPLAY << 5;
    }
    void gameCommandsReturnToTheLastPosition() {
        QFETCH(int, command);
        QFETCH(int, movesAfter);
        Start();
        Play(kCells);
        if (command == ID_GAME_REDO) {
            View()->OnTakeBack();
        }
        QTest::keyClick(View(), Qt::Key_Home);
        QVERIFY(View()->IsBrowsing());
        m_frame->Action(command)->trigger();
        QVERIFY(!View()->IsBrowsing());
        QCOMPARE(Game().m_nMoves, movesAfter);
        QCOMPARE(View()->ShownMoves(), movesAfter);
        if (command == ID_GAME_REPLAY) {
            // Browsing waits for the replay's end; the list follows it.
            QVERIFY(!Table()->isEnabled());
            QTest::keyClick(View(), Qt::Key_Home);
            QCOMPARE(View()->ShownMoves(), 5);
            QTRY_COMPARE(Table()->currentRow(), 0);
            m_frame->Action(command)->trigger();
            QVERIFY(Table()->isEnabled());
        }
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(StoneDrawn(View()->GetBoardPicture(), kCells[i].x(), kCells[i].y()),
                     i < movesAfter);
        }
        QCOMPARE(Table()->rowCount(), movesAfter);
    }

    // A running A.I War is only watched; once stopped, its game browses.
    void aiWarBrowsesOnceStopped() {
        Start();
        View()->OnAiWar(9, 9);
        QTRY_VERIFY(Game().m_nMoves >= 2);
        QVERIFY(!Table()->isEnabled());
        QTest::keyClick(View(), Qt::Key_Home);
        QVERIFY(!View()->IsBrowsing());
        View()->StopAiWar();
        QVERIFY(Table()->isEnabled());
        const int moves = Game().m_nMoves;
        QCOMPARE(Table()->rowCount(), moves);
        QTest::keyClick(View(), Qt::Key_Left);
        QCOMPARE(View()->ShownMoves(), moves - 1);
    }

    // The computer's reply, come while an earlier position was shown, shows
    // the last position again, the reply framed.
    void aReplyWhileBrowsingShowsTheLastPosition() {
        Start({1, 1, 2});
        View()->SetAi3Limits(Ai3Limits{20000, 0, size_t{1} << 20, 0});
        Click({9, 9});
        QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        Click({5, 5});
        QVERIFY(Game().IsReplyPending());
        QTest::keyClick(View(), Qt::Key_Home);
        QVERIFY(View()->IsBrowsing());
        QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        QVERIFY(!View()->IsBrowsing());
        std::vector<QPoint> cells;
        for (const MoveRecord& move : Game().GetMoves()) {
            cells.emplace_back(move.nCol, move.nRow);
        }
        ExpectShown(cells, 4);
        const QPoint corner(kCellPitch * cells[3].x() + 2, kCellPitch * cells[3].y());
        QCOMPARE(View()->viewport()->grab().toImage().pixelColor(View()->BoardOrigin() + corner),
                 QColor(255, 0, 0));
    }

    // An opened record lists and browses as a game played here; one of
    // other rules is only looked at, 여기서 계속 included.
    void openedRecordBrowses_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("lookOnly");
        QTest::newRow("record")
            << QByteArray("(;GM[4]SZ[19]DV[two][black][A.I 1];B[jj];W[aa];B[de];W[ia];B[fh])")
            << false;
        QTest::newRow("other rules: play after a five")
            << QByteArray(
                   "(;GM[4]SZ[19];B[jj];W[aa];B[de];W[ia];B[fh];W[sa];B[bs];W[sc];B[cs];W[se];"
                   "B[ds];W[sg];B[es];W[si];B[fs];W[sk])")
            << true;
    }
    void openedRecordBrowses() {
        QFETCH(QByteArray, content);
        QFETCH(bool, lookOnly);
        QTemporaryDir dir;
        const QString path = dir.filePath("game.sgf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        Start();
        QVERIFY(m_doc->OnOpenDocument(path));
        View()->OnInitialUpdate();
        QCOMPARE(m_hooks->messages.size(), size_t(lookOnly ? 1 : 0));
        const int total = Game().m_nMoves;
        QCOMPARE(Rows().mid(0, 5), QStringList({"1 J10", "2 A1", "3 D5", "4 I1", "5 F8"}));
        QCOMPARE(Table()->rowCount(), total);
        for (int i = 0; i < total - 5; ++i) {
            QTest::keyClick(View(), Qt::Key_Left);
        }
        ExpectShown(kCells, 5);
        QTest::keyClick(Table(), Qt::Key_Left);
        ExpectShown(kCells, 4);
        QCOMPARE(CutStatusTexts(*m_frame), QStringList());

        QAction* continueHere = m_frame->Action(ID_GAME_CONTINUE_HERE);
        QCOMPARE(continueHere->isEnabled(), !lookOnly);
        if (lookOnly) {
            QSignalSpy notices(View(), &CDuvoView::notice);
            View()->OnContinueHere();
            QCOMPARE(notices.count(), 1);
            QCOMPARE(Game().m_nMoves, total);
            return;
        }
        QString question;
        AnswerQuestion("여기서 계속", &question);
        continueHere->trigger();
        QCOMPARE(Game().m_nMoves, 4);
        Click({12, 12});
        QCOMPARE(GetCell(12, 12), int(CELL_BLACK));
    }
};

QTEST_MAIN(MoveListTest)
#include "movelist_test.moc"
