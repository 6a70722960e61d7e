#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "game/view/BoardGeometry.h"
#include "game/view/DuvoDoc.h"
#include "game/view/DuvoView.h"
#include "image/Resources.h"
#include "support/RecordingHooks.h"

namespace {

// The board picture's pixel at the middle of a stone of that cell.
int StonePixel(const CDIB& picture, int nCol, int nRow) {
    return *picture.GetPixelAddress(StoneMiddleX(nCol), StoneMiddleY(nRow));
}

bool StoneDrawn(const CDIB& picture, int nCol, int nRow) {
    CDIB fresh;
    fresh.LoadBitResource(IDB_BOARD);
    return StonePixel(picture, nCol, nRow) != StonePixel(fresh, nCol, nRow);
}

// The window point of a cell's middle with the view scrolled to the top.
QPoint PointOf(int nCol, int nRow) {
    return QPoint(StoneMiddleX(nCol), StoneMiddleY(nRow));
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT

private:
    // A shown view large enough for the whole board, a game of the settings.
    void StartView(GameSettings settings, QSize size = QSize(420, 420)) {
        m_doc = std::make_unique<CDuvoDoc>();
        m_doc->m_settings = settings;
        m_view = std::make_unique<CDuvoView>(m_doc.get());
        m_view->resize(size);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->OnInitialUpdate();
    }
    // A press and a release of the left button on the viewport. Sent by
    // hand because QTest takes the point (0, 0) for the widget's centre.
    void Click(QPoint point) {
        QWidget* viewport = m_view->viewport();
        const QPointF global = viewport->mapToGlobal(QPointF(point));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    void ClickCell(int nCol, int nRow) { Click(PointOf(nCol, nRow)); }
    CGame& Game() { return m_view->GetGame(); }

    std::unique_ptr<CRecordingHooks> m_hooks;
    std::unique_ptr<CDuvoDoc> m_doc;
    std::unique_ptr<CDuvoView> m_view;

private slots:
    void init() { m_hooks = std::make_unique<CRecordingHooks>(); }
    void cleanup() {
        m_view.reset();
        m_doc.reset();
        m_hooks.reset();
    }

    void clickSelectsCell_data() {
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("placed");
        QTest::newRow("(0,0)") << QPoint(0, 0) << QPoint(0, 0) << QPoint(0, 0) << true;
        QTest::newRow("(20,19)") << QPoint(0, 0) << QPoint(20, 19) << QPoint(0, 0) << true;
        QTest::newRow("(11,10)") << QPoint(0, 0) << QPoint(11, 10) << QPoint(0, 0) << true;
        QTest::newRow("(21,20)") << QPoint(0, 0) << QPoint(21, 20) << QPoint(1, 1) << true;
        QTest::newRow("(362,361)") << QPoint(0, 0) << QPoint(362, 361) << QPoint(18, 18) << true;
        QTest::newRow("(363,100) off")
            << QPoint(0, 0) << QPoint(363, 100) << QPoint(19, 5) << false;
        QTest::newRow("(100,362) off")
            << QPoint(0, 0) << QPoint(100, 362) << QPoint(5, 19) << false;
        QTest::newRow("scrolled (10,5)") << QPoint(10, 5) << QPoint(11, 15) << QPoint(1, 1) << true;
    }
    void clickSelectsCell() {
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, point);
        QFETCH(QPoint, cell);
        QFETCH(bool, placed);
        StartView({0, 1, 0}, scroll.isNull() ? QSize(420, 420) : QSize(200, 200));
        m_view->horizontalScrollBar()->setValue(scroll.x());
        m_view->verticalScrollBar()->setValue(scroll.y());
        QCOMPARE(m_view->GetScrollPosition(), scroll);

        Click(point);
        QCOMPARE(QPoint(Game().m_nCol, Game().m_nRow), cell);
        QCOMPARE(Game().m_nMoves, placed ? 1 : 0);
        if (placed) {
            QCOMPARE(GetCell(cell.x(), cell.y()), int(CELL_BLACK));
            QVERIFY(StoneDrawn(m_view->GetBoardPicture(), cell.x(), cell.y()));
        }
    }

    void clickIgnored_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QPoint>("cellAfter");
        // On a stone the current cell moves; otherwise nothing changes.
        QTest::newRow("on a stone") << "stone" << QPoint(0, 0);
        QTest::newRow("after a win") << "won" << QPoint(4, 0);
        QTest::newRow("during a replay") << "replay" << QPoint(1, 1);
    }
    void clickIgnored() {
        QFETCH(QString, state);
        QFETCH(QPoint, cellAfter);
        StartView({0, 1, 0});
        QPoint target(10, 10);
        if (state == "stone") {
            ClickCell(0, 0);
            ClickCell(1, 1);
            target = QPoint(0, 0);
        } else if (state == "won") {
            for (int i = 0; i < 5; ++i) {
                ClickCell(i, 0);
                if (i < 4) {
                    ClickCell(i, 2);
                }
            }
            QCOMPARE(m_hooks->messages, std::vector<std::string>{"검은돌이 이겼습니다.."});
            QCOMPARE(m_hooks->captions, std::vector<std::string>{"Duvo"});
            QCOMPARE(Game().m_bPlaying, 0);
        } else {
            ClickCell(0, 0);
            ClickCell(1, 1);
            m_view->OnReplay();
            QCOMPARE(Game().m_bReplay, 1);
        }
        const int moves = Game().m_nMoves;
        const int turn = Game().m_nTurn;
        ClickCell(target.x(), target.y());
        QCOMPARE(QPoint(Game().m_nCol, Game().m_nRow), cellAfter);
        QCOMPARE(Game().m_nMoves, moves);
        QCOMPARE(Game().m_nTurn, turn);
        QCOMPARE(GetCell(10, 10), int(CELL_EMPTY));
    }

    void turnFollowsKindOfGame_data() {
        QTest::addColumn<int>("solo");
        QTest::addColumn<int>("black");
        QTest::addColumn<QList<int>>("turns");  // m_nTurn after each click
        QTest::addColumn<int>("movesPerClick");
        QTest::newRow("two players, black first") << 0 << 1 << QList<int>{1, 2, 1} << 1;
        QTest::newRow("two players, white first") << 0 << 0 << QList<int>{2, 1, 2} << 1;
        QTest::newRow("against A.I 1, person black") << 1 << 1 << QList<int>{2, 2, 2} << 2;
        QTest::newRow("against A.I 1, person white") << 1 << 0 << QList<int>{1, 1, 1} << 2;
    }
    void turnFollowsKindOfGame() {
        QFETCH(int, solo);
        QFETCH(int, black);
        QFETCH(QList<int>, turns);
        QFETCH(int, movesPerClick);
        StartView({solo, black, 0});
        const int firstColour = black ? CELL_BLACK : CELL_WHITE;
        QCOMPARE(Game().m_nTurn, firstColour);
        const QPoint cells[] = {{1, 1}, {17, 17}, {1, 17}};
        for (int i = 0; i < 3; ++i) {
            const int colour = Game().m_nTurn;
            ClickCell(cells[i].x(), cells[i].y());
            QCOMPARE(GetCell(cells[i].x(), cells[i].y()), colour);
            QCOMPARE(Game().m_nTurn, turns[i]);
            QCOMPARE(Game().m_nMoves, (i + 1) * movesPerClick);
        }
        if (solo) {
            // Every second stone is the computer's, of the other colour.
            for (size_t i = 1; i < Game().m_moves.size(); i += 2) {
                const MoveRecord& reply = Game().m_moves[i];
                QCOMPARE(GetCell(reply.nCol, reply.nRow), OppositeColour(firstColour));
            }
        }
    }

    void doubleThreeRefusedAgainstComputer() {
        StartView({1, 1, 0});
        ClickCell(0, 18);
        QCOMPARE(Game().m_nMoves, 2);
        // Two open twos that the next stone turns into two open threes.
        for (const QPoint cell : {QPoint(9, 7), QPoint(9, 8), QPoint(7, 9), QPoint(8, 9)}) {
            SetCell(cell.x(), cell.y(), CELL_BLACK);
        }
        ClickCell(9, 9);
        QCOMPARE(m_hooks->messages, std::vector<std::string>{"쌍삼이 있습니다.. 다시!!"});
        QCOMPARE(m_hooks->captions, std::vector<std::string>{"Duvo"});
        // The refused stone and the computer's last reply are gone; the
        // computer has replied again.
        QCOMPARE(Game().m_nMoves, 2);
        QCOMPARE(Game().m_moves[0].nCol, 0);
        QCOMPARE(Game().m_moves[0].nRow, 18);
        QVERIFY(GetCell(9, 9) != CELL_BLACK);
        QCOMPARE(GetCell(Game().m_moves[1].nCol, Game().m_moves[1].nRow), int(CELL_WHITE));
    }

    void takeBackCounts_data() {
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("left");
        QTest::newRow("4 -> 2") << 4 << 2;
        QTest::newRow("1 -> 0") << 1 << 0;
        QTest::newRow("0 -> 0") << 0 << 0;
    }
    void takeBackCounts() {
        QFETCH(int, moves);
        QFETCH(int, left);
        StartView({0, 1, 0});
        for (int i = 0; i < moves; ++i) {
            ClickCell(2 * i, 3);
        }
        m_view->OnTakeBack();
        QCOMPARE(Game().m_nMoves, left);
        for (int i = 0; i < moves; ++i) {
            const bool kept = i < left;
            QCOMPARE(GetCell(2 * i, 3) != CELL_EMPTY, kept);
            QCOMPARE(StoneDrawn(m_view->GetBoardPicture(), 2 * i, 3), kept);
        }
        QCOMPARE(Game().m_bPlaying, 1);
    }

    void moveFrameMarksLastStone() {
        StartView({0, 1, 0});
        ClickCell(3, 4);
        const QImage shown = m_view->viewport()->grab().toImage();
        // Corners (19c + 2, 19r) and (19c + 21, 19r + 19).
        for (const QPoint corner :
             {QPoint(59, 76), QPoint(78, 76), QPoint(59, 95), QPoint(78, 95)}) {
            QCOMPARE(shown.pixelColor(corner), QColor(255, 0, 0));
        }
        m_view->OnTakeBack();
        QVERIFY(m_view->viewport()->grab().toImage().pixelColor(59, 76) != QColor(255, 0, 0));
    }

    void replayShowsStonesInOrder() {
        CDuvoDoc doc;
        doc.m_settings.m_bSolo = 0;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        CGame& game = view->GetGame();
        QAction* replay = frame.Action(ID_GAME_REPLAY);
        QCOMPARE(replay->text(), QString("다시보기"));

        view->OnReplay();  // empty history: nothing starts
        QCOMPARE(game.m_bReplay, 0);
        const QPoint cells[] = {{2, 2}, {3, 3}, {4, 2}};
        for (const QPoint cell : cells) {
            game.OnCellClicked(cell.x(), cell.y());
        }
        view->OnReplay();
        QCOMPARE(game.m_bReplay, 1);
        QCOMPARE(replay->text(), QString("그만두기"));
        for (const QPoint cell : cells) {
            QVERIFY(!StoneDrawn(view->GetBoardPicture(), cell.x(), cell.y()));
        }
        for (int step = 0; step < 3; ++step) {
            view->OnTimer();
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(StoneDrawn(view->GetBoardPicture(), cells[i].x(), cells[i].y()),
                         i <= step);
            }
        }
        QCOMPARE(game.m_bReplay, 0);
        QCOMPARE(replay->text(), QString("다시보기"));

        // "그만두기" stops at once and shows the whole position again.
        replay->trigger();
        view->OnTimer();
        QCOMPARE(replay->text(), QString("그만두기"));
        replay->trigger();
        QCOMPARE(game.m_bReplay, 0);
        QCOMPARE(replay->text(), QString("다시보기"));
        for (const QPoint cell : cells) {
            QVERIFY(StoneDrawn(view->GetBoardPicture(), cell.x(), cell.y()));
        }
    }

    void replayRunsOnItsTimer() {
        StartView({0, 1, 0});
        ClickCell(5, 5);
        ClickCell(6, 6);
        QSignalSpy changes(m_view.get(), &CDuvoView::replayStateChanged);
        m_view->OnReplay();
        QCOMPARE(Game().m_bReplay, 1);
        QCOMPARE(Game().m_nReplayPos, 0);
        QTRY_COMPARE_WITH_TIMEOUT(Game().m_nReplayPos, 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(Game().m_bReplay, 0, 5000);
        QCOMPARE(changes.count(), 2);
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), 5, 5));
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), 6, 6));
    }

    void aiWarMatchesCoreGame() {
        StartView({1, 1, 0});
        m_view->OnAiWar(7, 8);
        const std::vector<MoveRecord> shown = Game().m_moves;
        const std::vector<std::string> shownMessages = m_hooks->messages;
        QVERIFY(!shown.empty());
        QCOMPARE(Game().m_bPlaying, 0);
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), 7, 8));
        ClickCell(0, 0);
        QCOMPARE(Game().m_nMoves, int(shown.size()));

        m_hooks->messages.clear();
        CGame core;
        core.OnAiWar(7, 8);
        QCOMPARE(core.m_moves.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            QCOMPARE(core.m_moves[i].nCol, shown[i].nCol);
            QCOMPARE(core.m_moves[i].nRow, shown[i].nRow);
        }
        QVERIFY(!shownMessages.empty());
        const std::string& last = shownMessages.back();
        QVERIFY(last == "검은돌이 이겼습니다.." || last == "흰돌이 이겼습니다.." ||
                last == MessageText(GameMessage::BoardFull) ||
                last == MessageText(GameMessage::Repetition));
    }
};

QTEST_MAIN(ViewTest)
#include "view_test.moc"
