/*
 * Drives a board game's Qt view, alone or inside its main frame, and checks the game state, the
 * board picture and the pixels on the screen against each other. Most cases build a view through
 * StartView, or a frame of their own, send clicks or commands, then read the game's counters, the
 * cells and grabs of the viewport. GetCell and SetCell take no game, so the cells are state shared
 * by everything in the process, and SetCell changes them without touching the move history. Points
 * are mostly given in pixels of the board picture and go through PictureTransform, which follows
 * scroll, scale and coordinate band. Timer-driven features are tested twice: by calling their step
 * directly, which is exact, and by running the event loop, which proves that the timer is wired.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "StatusBarFit.h"
#include "app/MainFrame.h"
#include "app/QtDrawContext.h"
#include "app/Resource.h"
#include "app/view/BoardGeometry.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "image/BoardArt.h"
#include "image/Resources.h"
#include "support/Process.h"
#include "support/RecordingHooks.h"

namespace {

// The board picture's pixel at the middle of a stone of that cell.
int StonePixel(const CDIB& picture, int nCol, int nRow) {
    return *picture.GetPixelAddress(StoneMiddleX(nCol), StoneMiddleY(nRow));
}

// Compares the cell's middle pixel with that of a newly loaded empty board, so any change there
// counts as a stone. It says nothing of the colour; callers that care also ask GetCell.
bool StoneDrawn(const CDIB& picture, int nCol, int nRow) {
    CDIB fresh;
    fresh.LoadBitResource(IDB_BOARD);
    return StonePixel(picture, nCol, nRow) != StonePixel(fresh, nCol, nRow);
}

// The window point of a cell's middle with the view scrolled to the top.
QPoint PointOf(int nCol, int nRow) {
    return QPoint(StoneMiddleX(nCol), StoneMiddleY(nRow));
}

// What the panes said while each message box was open.
class CPaneWitness final : public CScopedPlatformHooks {
public:
    // The frame is held by reference, so a witness must be declared after its frame and go before
    // it.
    explicit CPaneWitness(const CMainFrame& frame) : m_frame(frame) {}
    // The pane is read inside the call, the only moment that shows its text while the box is up; a
    // look after the click would see the final text only. Each entry holds the box's text at index
    // 0 and the pane's at index 1. The view of the text carries no terminating null, hence the
    // explicit size.
    void MessageBox(std::string_view text, std::string_view /*caption*/) override {
        seen.push_back(
            {QString::fromUtf8(text.data(), static_cast<int>(text.size())), m_frame.GetGameText()});
    }
    std::vector<QStringList> seen;

private:
    const CMainFrame& m_frame;
};

// The pixels of two pictures of the same size that differ.
std::vector<QPoint> Changed(const QImage& a, const QImage& b) {
    // The loops follow the size of the first picture, so the second must be at least as large. The
    // comparison includes alpha; callers convert both pictures to RGB32, where alpha is constant,
    // so that a mere difference of format does not show.
    std::vector<QPoint> changed;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                changed.emplace_back(x, y);
            }
        }
    }
    return changed;
}

// The runs of dark pixels along a row (or a column) of a picture, between
// two of its pixels: the grid lines the wood shows them across.
struct Run {
    int first;
    int width;
};
// Scans the half-open range from..to and takes a lightness under 100 as dark. Dark pixels at 5, 6
// and 9 give the runs {5, 2} and {9, 1}. The caller keeps the range inside the image, as
// pixelColor has no valid answer outside it.
std::vector<Run> DarkRuns(const QImage& image, bool alongRow, int at, int from, int to) {
    std::vector<Run> runs;
    for (int i = from; i < to; ++i) {
        const QColor c = alongRow ? image.pixelColor(i, at) : image.pixelColor(at, i);
        if (c.lightness() >= 100) {
            continue;
        }
        // first + width is the pixel just after the last run; if that is this one, the run goes
        // on, otherwise a light gap has ended it.
        if (!runs.empty() && runs.back().first + runs.back().width == i) {
            ++runs.back().width;
        } else {
            runs.push_back({i, 1});
        }
    }
    return runs;
}

// How far each run is from the next.
std::vector<int> Spacings(const std::vector<Run>& runs) {
    // Measured from start to start, so the width of a line does not enter. There is one spacing
    // fewer than there are runs; no run or a single run gives an empty list, since the loop starts
    // at 1.
    std::vector<int> spacings;
    for (size_t i = 1; i < runs.size(); ++i) {
        spacings.push_back(runs[i].first - runs[i - 1].first);
    }
    return spacings;
}

}  // namespace

// Lets addColumn and QFETCH carry the settings through a QVariant. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(GameSettings)

class ViewTest : public QObject {
    Q_OBJECT

private:
    // A shown view large enough for the whole board, a game of the settings.
    void StartView(GameSettings settings, QSize size = QSize(420, 420)) {
        m_doc = std::make_unique<CDuvoDoc>();
        // The settings go into the document before OnInitialUpdate, which begins the game from
        // them; set later, they would not affect the first turn or the rule. The initialisers used
        // throughout give solo, black, level and, where needed, the rule: {1, 1, 2} is a person
        // with black against A.I 3.
        m_doc->m_settings = settings;
        m_view = std::make_unique<CDuvoView>(m_doc.get());
        m_view->resize(size);
        m_view->show();
        // Size, scroll ranges and grabs mean something only once the window system has shown the
        // view, so the game starts after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->OnInitialUpdate();
    }
    // A press and a release of the left button on the viewport. Sent by
    // hand because QTest takes the point (0, 0) for the widget's centre.
    void Click(QPointF point) {
        QWidget* viewport = m_view->viewport();
        const QPointF global = viewport->mapToGlobal(point);
        // On a press the button is among the buttons held; on the release below it no longer is,
        // which is Qt's own convention. sendEvent delivers at once, so a caller can check the game
        // on its next line without running the event loop.
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    // A click on the middle of a pixel of the board picture, wherever and
    // however large the view shows it.
    void ClickPicture(QPoint point) {
        // Half a pixel is added before mapping so that the click hits the pixel's middle. At a
        // scale of 2, pixel 20 covers 40 to 42 and the click falls on 41, well clear of its
        // neighbours; this matters for points on the last pixel of a cell.
        Click(m_view->PictureTransform().map(QPointF(point) + QPointF(0.5, 0.5)));
    }
    void ClickCell(int nCol, int nRow) { ClickPicture(PointOf(nCol, nRow)); }
    CGame& Game() { return m_view->GetGame(); }
    // The grid lines the view shows, in device pixels of its grab: the
    // columns' lines along a row between the first two rows of crossings,
    // the rows' lines along a column likewise.
    std::pair<std::vector<Run>, std::vector<Run>> ShownGrid(const QImage& shot) const {
        // A grab is in device pixels while PictureTransform yields the viewport's logical ones, so
        // the ratio is applied as a second step. QTransform products apply the left factor first.
        const qreal ratio = m_view->viewport()->devicePixelRatioF();
        const QTransform toShot = m_view->PictureTransform() * QTransform::fromScale(ratio, ratio);
        // The distance from the first grid line to the last: 18 pitches of 19 pixels, or 342. The
        // scan begins 4 pixels before the first line and ends 5 past the last, so both outer lines
        // are seen whole. The complete grid must be inside the grab for this.
        const int last = kCellPitch * (BOARD_SIZE - 1);
        const QPoint from = toShot.map(QPointF(kGridLineX0 - 4, kGridLineY0 - 4)).toPoint();
        const QPoint to =
            toShot.map(QPointF(kGridLineX0 + last + 5, kGridLineY0 + last + 5)).toPoint();
        // About half a pitch past the first lines. A scan there crosses the perpendicular lines
        // one by one and does not run along a line of its own direction, which would come out as
        // one long dark run.
        const QPoint between = toShot.map(QPointF(kGridLineX0 + 10, kGridLineY0 + 10)).toPoint();
        return {DarkRuns(shot, true, between.y(), from.x(), to.x()),
                DarkRuns(shot, false, between.x(), from.y(), to.y())};
    }
    // Views from one with no room to grow to a large one, tall or wide.
    static void AddViewSizes() {
        // Shared by two data functions, so the look of the grid and the clicks on it are tested at
        // the same sizes. The row's name is the size, such as 700x640, and tells which one failed.
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(420, 420), QSize(460, 470), QSize(700, 640),
                                 QSize(1100, 900), QSize(640, 1000)}) {
            QTest::newRow(qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())))
                << size;
        }
    }

    // Declared before the document and the view, so that it also outlives them if the members are
    // destroyed without cleanup.
    std::unique_ptr<CRecordingHooks> m_hooks;
    std::unique_ptr<CDuvoDoc> m_doc;
    std::unique_ptr<CDuvoView> m_view;

private slots:
    // Qt Test calls this before each row of data as well, so the lists of messages start empty and
    // tests can compare them whole.
    void init() { m_hooks = std::make_unique<CRecordingHooks>(); }
    void cleanup() {
        // The view was given a plain pointer to the document and has to go first. The hooks go
        // last, so they are still in place while the other two are torn down.
        m_view.reset();
        m_doc.reset();
        m_hooks.reset();
    }

    // Points are in the board picture; the view centres it in a larger
    // window, scrolls it in a smaller one, and moves it by the coordinate
    // band. CTest runs this case again at QT_SCALE_FACTOR 1.5 and 2.
    void clickSelectsCell_data() {
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<bool>("coordinates");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("placed");
        // A null scroll also selects the larger window in the test below; only the last row asks
        // for a small one.
        const QPoint none(0, 0);
        QTest::newRow("(0,0)") << none << false << QPoint(0, 0) << QPoint(0, 0) << true;
        // This row and the next three pin the edges of the cells. Column c ends at 19c + 20 and
        // row r at 19r + 19: x = 20 is still column 0 and 21 is column 1, and the last column ends
        // at 18 * 19 + 20 = 362. Rows change one pixel earlier than columns, hence 19 beside 20
        // and 361 beside 362.
        QTest::newRow("(20,19)") << none << false << QPoint(20, 19) << QPoint(0, 0) << true;
        QTest::newRow("(21,20)") << none << false << QPoint(21, 20) << QPoint(1, 1) << true;
        QTest::newRow("(362,361)") << none << false << QPoint(362, 361) << QPoint(18, 18) << true;
        // For the rows marked off, the cell is where the point would fall on a larger board; the
        // test does not read it, and checks that no move was made.
        QTest::newRow("(363,100) off")
            << none << false << QPoint(363, 100) << QPoint(19, 5) << false;
        QTest::newRow("(100,362) off")
            << none << false << QPoint(100, 362) << QPoint(5, 19) << false;
        QTest::newRow("left of the picture, off")
            << none << false << QPoint(-3, 50) << QPoint(-1, 2) << false;
        QTest::newRow("corner (18,0)") << none << false << PointOf(18, 0) << QPoint(18, 0) << true;
        QTest::newRow("edge (0,9)") << none << false << PointOf(0, 9) << QPoint(0, 9) << true;
        QTest::newRow("edge (9,18)") << none << false << PointOf(9, 18) << QPoint(9, 18) << true;
        QTest::newRow("centre (9,9)") << none << false << PointOf(9, 9) << QPoint(9, 9) << true;
        QTest::newRow("centre with coordinates")
            << none << true << PointOf(9, 9) << QPoint(9, 9) << true;
        QTest::newRow("corner with coordinates")
            << none << true << QPoint(0, 0) << QPoint(0, 0) << true;
        // With the band shown there is something to click left of the picture, at a negative x; it
        // must not be taken for column 0.
        QTest::newRow("in the coordinate band, off")
            << none << true << QPoint(-8, 30) << QPoint(-1, 1) << false;
        // The same picture point as in the unscrolled row gives the same cell, since ClickPicture
        // takes the scroll into account.
        QTest::newRow("scrolled (10,5)")
            << QPoint(10, 5) << false << QPoint(21, 20) << QPoint(1, 1) << true;
    }
    void clickSelectsCell() {
        QFETCH(QPoint, scroll);
        QFETCH(bool, coordinates);
        QFETCH(QPoint, point);
        QFETCH(QPoint, cell);
        QFETCH(bool, placed);
        // At 460 by 460 the whole board fits and is centred; at 200 by 200 it does not, which
        // gives the scroll bars a range to move in.
        StartView({0, 1, 0}, scroll.isNull() ? QSize(460, 460) : QSize(200, 200));
        m_view->SetShowCoordinates(coordinates);
        m_view->horizontalScrollBar()->setValue(scroll.x());
        m_view->verticalScrollBar()->setValue(scroll.y());
        // A scroll bar clamps its value to its range, so a window without room to scroll would
        // silently leave this at 0 and the scrolled row would test nothing.
        QCOMPARE(m_view->GetScrollPosition(), scroll);
        if (scroll.isNull()) {
            const QRectF board = m_view->BoardRect();
            const qreal right = m_view->viewport()->width() - board.right();
            // Centred: as much room on the right as on the left, but for the
            // device pixel the origin is put on.
            QVERIFY(std::abs(right - board.left()) < 2);
        }

        ClickPicture(point);
        if (placed) {
            // Only checked for a stone that was placed: after a click off the board the current
            // cell means nothing for the row.
            QCOMPARE(QPoint(Game().m_nCol, Game().m_nRow), cell);
        }
        QCOMPARE(Game().m_nMoves, placed ? 1 : 0);
        if (placed) {
            // The cast is there because QCOMPARE wants both sides of one type, and the cell's
            // value is compared as an int.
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
            // Black fills row 0 and white row 2 in turn. Black's fifth stone, at (4, 0), ends the
            // game, so white gets no fifth click; that click would already be one after the end.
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
            // Two stones are in the history by now; with an empty one OnReplay starts nothing.
            m_view->OnReplay();
            QCOMPARE(Game().m_bReplay, 1);
        }
        const int moves = Game().m_nMoves;
        const int turn = Game().m_nTurn;
        // Made after the setup, so that it counts the notices of the click under test alone.
        QSignalSpy notices(m_view.get(), &CDuvoView::notice);
        ClickCell(target.x(), target.y());
        // Only a click after the end says why nothing happened.
        QCOMPARE(notices.count(), state == "won" ? 1 : 0);
        QCOMPARE(QPoint(Game().m_nCol, Game().m_nRow), cellAfter);
        QCOMPARE(Game().m_nMoves, moves);
        QCOMPARE(Game().m_nTurn, turn);
        // In the won and replay states this is the clicked cell, so it shows that no stone slipped
        // in. In the stone state the click was on (0, 0).
        QCOMPARE(GetCell(10, 10), int(CELL_EMPTY));
    }

    void turnFollowsKindOfGame_data() {
        QTest::addColumn<int>("solo");
        QTest::addColumn<int>("black");
        // In these lists 1 is white and 2 is black.
        QTest::addColumn<QList<int>>("turns");  // m_nTurn after each click
        QTest::addColumn<int>("movesPerClick");
        QTest::newRow("two players, black first") << 0 << 1 << QList<int>{1, 2, 1} << 1;
        QTest::newRow("two players, white first") << 0 << 0 << QList<int>{2, 1, 2} << 1;
        // The computer answers within the click, so each click adds two moves and the turn is back
        // with the person when it returns.
        QTest::newRow("against A.I 1, person black") << 1 << 1 << QList<int>{2, 2, 2} << 2;
        // Here the computer, as black, opens the game. Its opening stone is kept apart in
        // GetOpeningStones and is not counted in m_nMoves, so the first click still leads to 2 and
        // not 3.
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
        // Each of these must still be free when it is clicked: a reply of the computer on one of
        // them would leave the move count short. They are also too far apart to form a line.
        const QPoint cells[] = {{1, 1}, {17, 17}, {1, 17}};
        for (int i = 0; i < 3; ++i) {
            // Read before the click, because the click passes the turn on; the stone must have the
            // colour that was to move.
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
            // Puts the stones on the board behind the game's back: neither the history nor the
            // turn changes, so the count of 2 still stands for the first click and its reply.
            SetCell(cell.x(), cell.y(), CELL_BLACK);
        }
        // Completes 7, 8, 9 both along row 9 and down column 9.
        ClickCell(9, 9);
        QCOMPARE(m_hooks->messages, std::vector<std::string>{"쌍삼이 있습니다.. 다시!!"});
        QCOMPARE(m_hooks->captions, std::vector<std::string>{"Duvo"});
        // The refused stone and the computer's last reply are gone; the
        // computer has replied again.
        QCOMPARE(Game().m_nMoves, 2);
        QCOMPARE(Game().m_moves[0].nCol, 0);
        QCOMPARE(Game().m_moves[0].nRow, 18);
        // Not compared with an empty cell, because the computer is free to put its new reply on
        // this very crossing.
        QVERIFY(GetCell(9, 9) != CELL_BLACK);
        QCOMPARE(GetCell(Game().m_moves[1].nCol, Game().m_moves[1].nRow), int(CELL_WHITE));
    }

    // Black's stones around the clicked crossing, and what renju says of a
    // black stone there. Between people and against A.I 3 the stone is
    // refused with its kind, nothing is placed and black moves again.
    void renjuRefusalNamesTheKind_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<QList<QPoint>>("blacks");
        QTest::addColumn<QString>("message");
        // With a stone on (9, 9) these give three in a row and three in a column, the next list
        // gives four each way, and the last one a single row of six, from 5 to 10.
        const QList<QPoint> threes = {{9, 7}, {9, 8}, {7, 9}, {8, 9}};
        const QList<QPoint> fours = {{6, 9}, {7, 9}, {8, 9}, {9, 6}, {9, 7}, {9, 8}};
        const QList<QPoint> six = {{5, 9}, {6, 9}, {7, 9}, {8, 9}, {10, 9}};
        const GameSettings two{0, 1, 0, GameRule::Renju};
        QTest::newRow("double three")
            << two << threes << "삼삼 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
        QTest::newRow("double four")
            << two << fours << "사사 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
        QTest::newRow("overline") << two << six
                                  << "장목 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
        QTest::newRow("against A.I 3") << GameSettings{1, 1, 2, GameRule::Renju} << threes
                                       << "삼삼 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
    }
    void renjuRefusalNamesTheKind() {
        QFETCH(GameSettings, settings);
        QFETCH(QList<QPoint>, blacks);
        QFETCH(QString, message);
        CDuvoDoc doc;
        doc.m_settings = settings;
        // A whole frame instead of StartView, because the text of the pane is part of what is
        // checked.
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        QCOMPARE(view->GetGame().GetRule(), GameRule::Renju);
        for (const QPoint& cell : blacks) {
            SetCell(cell.x(), cell.y(), CELL_BLACK);
        }
        CPaneWitness witness(frame);
        // BoardOrigin plus a picture point is right while the board is at scale 1, as it is at the
        // frame's first size. On a grown board the point has to come from CrossingPoint or
        // PictureTransform.
        view->OnLButtonDown(Qt::NoModifier, view->BoardOrigin() + PointOf(9, 9));
        QCOMPARE(witness.seen.size(), size_t(1));
        QCOMPARE(witness.seen[0][0], message);
        // Unlike the refusal in doubleThreeRefusedAgainstComputer, which undoes a stone and the
        // reply before it, this one comes before any stone is placed. So the pane still speaks of
        // move 1 while the box is open.
        QCOMPARE(witness.seen[0][1], QString("렌주룰 · 검은돌 차례 · 1번째 수"));
        QCOMPARE(GetCell(9, 9), int(CELL_EMPTY));
        QCOMPARE(view->GetGame().m_nMoves, 0);
        // Matters for the A.I 3 row, where the reply is searched for after the click: a refused
        // stone must not set that search off.
        QVERIFY(!view->GetGame().IsReplyPending());
        QCOMPARE(frame.GetGameText(), QString("렌주룰 · 검은돌 차례 · 1번째 수"));
        // CutStatusTexts lists the status bar's texts that do not fit; an empty list means that
        // the longer text with the rule's name is shown in full.
        QCOMPARE(CutStatusTexts(frame), QStringList());
        // Elsewhere black plays on.
        view->OnLButtonDown(Qt::NoModifier, view->BoardOrigin() + PointOf(0, 18));
        // Only the person's own stone is checked; against A.I 3 the reply may still be pending
        // here.
        QCOMPARE(GetCell(0, 18), int(CELL_BLACK));
    }

    // Renju forbids black's stones only: white's double three, and black's
    // under the other rules, stand.
    void otherStonesAreNotRefusedAsRenju_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<int>("colour");
        // Black is 0 in these settings, so white has the first move and the click below places a
        // white stone.
        QTest::newRow("white in renju")
            << GameSettings{0, 0, 0, GameRule::Renju} << int(CELL_WHITE);
        // The rule is spelled out in each row because settings without one do refuse a double
        // three, as paneTellsWhatTheMessageBoxTells shows.
        QTest::newRow("black in standard")
            << GameSettings{0, 1, 0, GameRule::Standard} << int(CELL_BLACK);
        QTest::newRow("black in freestyle")
            << GameSettings{0, 1, 0, GameRule::Freestyle} << int(CELL_BLACK);
    }
    void otherStonesAreNotRefusedAsRenju() {
        QFETCH(GameSettings, settings);
        QFETCH(int, colour);
        StartView(settings);
        for (const QPoint cell : {QPoint(9, 7), QPoint(9, 8), QPoint(7, 9), QPoint(8, 9)}) {
            SetCell(cell.x(), cell.y(), colour);
        }
        ClickCell(9, 9);
        QCOMPARE(Game().m_nMoves, 1);
        QCOMPARE(GetCell(9, 9), colour);
        QVERIFY(m_hooks->messages.empty());
    }

    void forbiddenCrossingsMarkedOnlyInRenju() {
        const auto redAt = [this](QPoint cell) {
            // A point on an arm of the cross, off the grid lines.
            const QPoint p = m_view->BoardOrigin() + PointOf(cell.x(), cell.y()) + QPoint(2, 2);
            const QColor colour = m_view->viewport()->grab().toImage().pixelColor(p);
            return colour.red() > 150 && colour.green() < 80;
        };
        const QPoint forbidden(9, 9);
        for (const GameRule rule : {GameRule::Renju, GameRule::Duvo, GameRule::Standard}) {
            StartView({0, 1, 0, rule});
            for (const QPoint cell : {QPoint(9, 7), QPoint(9, 8), QPoint(7, 9), QPoint(8, 9)}) {
                SetCell(cell.x(), cell.y(), CELL_BLACK);
            }
            // Before the option is switched on nothing is red, even in renju, so the red found
            // later comes from the option.
            QVERIFY(!redAt(forbidden));
            m_view->SetShowForbidden(true);
            const bool renju = rule == GameRule::Renju;
            QCOMPARE(m_view->ForbiddenMarks(),
                     renju ? std::vector<QPoint>{forbidden} : std::vector<QPoint>{});
            QCOMPARE(redAt(forbidden), renju);
            // An empty crossing without black's stones around it stays unmarked: the marks are
            // worked out per crossing and not spread over the board.
            QVERIFY(!redAt(QPoint(0, 0)));
            // Not while a replay shows fewer stones than the board holds.
            ClickCell(0, 0);
            m_view->OnReplay();
            QVERIFY(m_view->ForbiddenMarks().empty());
        }
    }

    void takeBackCounts_data() {
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("left");
        // One command takes back two moves, or as many as there are: 4 leaves 2, while 1 and 0
        // both leave 0.
        QTest::newRow("4 -> 2") << 4 << 2;
        QTest::newRow("1 -> 0") << 1 << 0;
        QTest::newRow("0 -> 0") << 0 << 0;
    }
    void takeBackCounts() {
        QFETCH(int, moves);
        QFETCH(int, left);
        StartView({0, 1, 0});
        for (int i = 0; i < moves; ++i) {
            // Every second column of row 3, so the alternating stones have gaps between them and
            // no win interferes.
            ClickCell(2 * i, 3);
        }
        m_view->OnTakeBack();
        QCOMPARE(Game().m_nMoves, left);
        for (int i = 0; i < moves; ++i) {
            const bool kept = i < left;
            // The cells and the picture are asked separately: a stone could be gone from the board
            // yet still be drawn. With 4 moves and 2 left, columns 0 and 2 are kept, 4 and 6
            // cleared.
            QCOMPARE(GetCell(2 * i, 3) != CELL_EMPTY, kept);
            QCOMPARE(StoneDrawn(m_view->GetBoardPicture(), 2 * i, 3), kept);
        }
        QCOMPARE(Game().m_bPlaying, 1);
    }

    void moveFrameMarksLastStone() {
        StartView({0, 1, 0});
        ClickCell(3, 4);
        const QImage shown = m_view->viewport()->grab().toImage();
        const QPoint origin = m_view->BoardOrigin();
        // Corners (19c + 2, 19r) and (19c + 21, 19r + 19).
        for (const QPoint corner :
             {QPoint(59, 76), QPoint(78, 76), QPoint(59, 95), QPoint(78, 95)}) {
            QCOMPARE(shown.pixelColor(origin + corner), QColor(255, 0, 0));
        }
        m_view->OnTakeBack();
        // That was the only stone, so no frame may be left; one corner is enough to see it.
        QVERIFY(m_view->viewport()->grab().toImage().pixelColor(origin + QPoint(59, 76)) !=
                QColor(255, 0, 0));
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
            // Goes to the game directly, past the view's mouse handling; with solo off each call
            // adds exactly one stone.
            game.OnCellClicked(cell.x(), cell.y());
        }
        view->OnReplay();
        QCOMPARE(game.m_bReplay, 1);
        QCOMPARE(replay->text(), QString("그만두기"));
        // Starting a replay clears the drawn stones at once, before its first step.
        for (const QPoint cell : cells) {
            QVERIFY(!StoneDrawn(view->GetBoardPicture(), cell.x(), cell.y()));
        }
        for (int step = 0; step < 3; ++step) {
            // The step the timer would take. Nothing here runs the event loop, so the real timer
            // cannot add steps of its own in between.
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
        // Set up before the start so that it hears both changes, the start and the end, which make
        // the 2 below.
        QSignalSpy changes(m_view.get(), &CDuvoView::replayStateChanged);
        m_view->OnReplay();
        QCOMPARE(Game().m_bReplay, 1);
        QCOMPARE(Game().m_nReplayPos, 0);
        // QTRY_COMPARE keeps the event loop running while it waits, which lets the view's own
        // timer fire; nothing in this test calls OnTimer.
        QTRY_COMPARE_WITH_TIMEOUT(Game().m_nReplayPos, 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(Game().m_bReplay, 0, 5000);
        QCOMPARE(changes.count(), 2);
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), 5, 5));
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), 6, 6));
    }

    void pacedAiWarPlaysLikeMatch_data() {
        QTest::addColumn<QPoint>("opening");
        QTest::newRow("7,8") << QPoint(7, 8);
        QTest::newRow("2,17, a refusal, then a cycle") << QPoint(2, 17);
        QTest::newRow("9,3, a full board") << QPoint(9, 3);
        QTest::newRow("0,0") << QPoint(0, 0);
    }
    void pacedAiWarPlaysLikeMatch() {
        QFETCH(QPoint, opening);
        const std::string at = std::to_string(opening.x()) + "," + std::to_string(opening.y());
        // duvo-match plays the same game in a process of its own; its printed moves are the
        // reference for the view's stepwise play.
        const ProcessResult run =
            RunProcess(std::string(DUVO_BIN_DIR) + "/duvo-match", {"--opening", at});
        QCOMPARE(run.exitCode, 0);
        // The history duvo-match's lines leave: a refusal takes two back.
        std::vector<QPoint> expected;
        std::string result;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            int c = 0;
            int r = 0;
            if (std::sscanf(line.c_str(), "black %d,%d", &c, &r) == 2 ||
                std::sscanf(line.c_str(), "white %d,%d", &c, &r) == 2) {
                expected.emplace_back(c, r);
            } else if (line == "refused") {
                // A refusal drops the refused stone and the one before it, so five moves become
                // three. With fewer than two the list is emptied, since the size is unsigned and
                // the subtraction would wrap.
                expected.resize(expected.size() >= 2 ? expected.size() - 2 : 0);
            } else if (line.rfind("result ", 0) == 0) {
                // Skips the seven characters of "result " with its space, so "result black" leaves
                // "black".
                result = line.substr(7);
            }
        }

        StartView({1, 1, 0});
        m_view->OnAiWar(opening.x(), opening.y());
        QVERIFY(m_view->IsAiWarRunning());
        // The opening stone is on the board but is not a move, like the computer's opening stone
        // in a game against a person.
        QCOMPARE(Game().m_nMoves, 0);
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), opening.x(), opening.y()));
        int steps = 0;
        // Refusals take stones back, so the number of steps is not bounded by the number of cells.
        // The limit turns a war that does not end into a failed check below instead of a hang.
        while (m_view->IsAiWarRunning() && steps < 2 * BOARD_CELLS) {
            m_view->OnAiWarStep();
            ++steps;
        }
        QVERIFY(!m_view->IsAiWarRunning());
        std::vector<QPoint> shown;
        for (const MoveRecord& move : Game().GetMoves()) {
            shown.emplace_back(move.nCol, move.nRow);
        }
        QCOMPARE(shown, expected);
        const char* const ends[] = {"검은돌 승리", "흰돌 승리", "비겼습니다"};
        // Anything other than black or white counts as a draw. The index picks both the status
        // text and the record's result, which is in SGF notation: B+, W+ or 0.
        const int end = result == "black" ? 0 : result == "white" ? 1 : 2;
        QVERIFY(m_view->GetStatusText().startsWith(QString::fromUtf8(ends[end])));
        QCOMPARE(m_view->GetRecord().result, std::string(end == 0 ? "B+" : end == 1 ? "W+" : "0"));
    }

    void aiWarRunsOnItsTimerAndStops_data() {
        QTest::addColumn<QString>("stopWith");
        QTest::newRow("그만두기") << "menu";
        QTest::newRow("a click") << "click";
        QTest::newRow("take-back") << "take back";
        QTest::newRow("new game") << "new game";
    }
    void aiWarRunsOnItsTimerAndStops() {
        QFETCH(QString, stopWith);
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        QAction* war = frame.Action(ID_AI_WAR);
        war->trigger();
        QCOMPARE(war->text(), QString("그만두기"));
        QVERIFY(frame.GetGameText().startsWith(QString("A.I War")));
        // Runs the event loop until the war's own timer has played two moves, so the stop below
        // interrupts a war that is really under way.
        QTRY_VERIFY_WITH_TIMEOUT(view->GetGame().m_nMoves >= 2, 5000);
        QCOMPARE(CutStatusTexts(frame), QStringList());
        if (stopWith == "menu") {
            war->trigger();
        } else if (stopWith == "click") {
            view->OnLButtonDown(Qt::NoModifier, view->BoardOrigin());
        } else if (stopWith == "take back") {
            frame.Action(ID_GAME_UNDO)->trigger();
        } else {
            view->NewGame();
        }
        QVERIFY(!view->IsAiWarRunning());
        QCOMPARE(war->text(), QString("A.I War"));
        // Read after the stop, as a take-back or a new game changes the count itself. Three more
        // timer periods must then leave it alone; a timer still running would add moves.
        const int moves = view->GetGame().m_nMoves;
        QTest::qWait(3 * CDuvoView::kAiWarPeriodMs);
        QCOMPARE(view->GetGame().m_nMoves, moves);
        // Only these two ways leave the text that the war was stopped; after the others the pane
        // is not checked.
        if (stopWith == "menu" || stopWith == "click") {
            QVERIFY(frame.GetGameText().startsWith(QString("A.I War 그만둠")));
            QCOMPARE(CutStatusTexts(frame), QStringList());
        }
    }

    void statusTells_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<QString>("text");
        QTest::newRow("new game, black")
            << GameSettings{1, 1, 0} << QList<QPoint>{} << "검은돌 차례 · 1번째 수";
        // The number is that of the move to come, one more than the moves made: the stone and its
        // reply make 2, so the text says 3.
        QTest::newRow("against the computer, after a reply")
            << GameSettings{1, 1, 0} << QList<QPoint>{{9, 9}} << "검은돌 차례 · 3번째 수";
        // A.I 3 does not answer within the click. No event loop runs before the comparison, so the
        // text is caught with white still to move.
        QTest::newRow("A.I 3 searching its reply")
            << GameSettings{1, 1, 2} << QList<QPoint>{{9, 9}} << "흰돌 차례 · 2번째 수";
        QTest::newRow("two players, white to move")
            << GameSettings{0, 1, 0} << QList<QPoint>{{9, 9}} << "흰돌 차례 · 2번째 수";
        QTest::newRow("black has won")
            << GameSettings{0, 1, 0}
            << QList<QPoint>{{0, 0}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 2}, {4, 0}}
            << "검은돌 승리 · 9수";
    }
    void statusTells() {
        QFETCH(GameSettings, settings);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(QString, text);
        StartView(settings);
        // Made after StartView so that the signals of starting the game are not counted.
        QSignalSpy changes(m_view.get(), &CDuvoView::statusChanged);
        for (const QPoint& cell : clicks) {
            ClickCell(cell.x(), cell.y());
        }
        QCOMPARE(m_view->GetStatusText(), text);
        // Both are true without clicks and both false with them: no signal without a change, at
        // least one with it.
        QCOMPARE(changes.isEmpty(), clicks.isEmpty());
    }

    void statusInTheMainWindow() {
        CDuvoDoc doc;
        doc.m_settings.m_bSolo = 0;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        QCOMPARE(frame.GetGameText(), QString("검은돌 차례 · 1번째 수"));
        // One stone goes through the game and one through the mouse handler; the pane must count
        // both, whichever way they came, and so announces move 3.
        view->GetGame().OnCellClicked(3, 3);
        view->OnLButtonDown(Qt::NoModifier, view->CrossingPoint(4, 4));
        QCOMPARE(frame.GetGameText(), QString("검은돌 차례 · 3번째 수"));
        view->OnReplay();
        QCOMPARE(frame.GetGameText(), QString("다시보기 · 0 / 2수"));
        view->OnTimer();
        QCOMPARE(frame.GetGameText(), QString("다시보기 · 1 / 2수"));
        QCOMPARE(CutStatusTexts(frame), QStringList());
        // The pane sits left of the key indicators; the message pane keeps
        // its idle text.
        auto* pane = frame.findChild<QWidget*>("ID_INDICATOR_GAME");
        auto* caps = frame.findChild<QWidget*>("ID_INDICATOR_CAPS");
        QVERIFY(pane->geometry().right() < caps->geometry().left());
        QCOMPARE(frame.GetMessageText(), QString("준비완료"));
    }

    void paneTellsWhatTheMessageBoxTells_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<QString>("during");
        QTest::addColumn<QString>("after");
        const QList<QPoint> five = {{0, 0}, {0, 2}, {1, 0}, {1, 2}, {2, 0},
                                    {2, 2}, {3, 0}, {3, 2}, {4, 0}};
        QTest::newRow("a win") << GameSettings{0, 1, 0} << five << "검은돌 승리 · 9수"
                               << "검은돌 승리 · 9수";
        // Black's (9, 9) makes two open threes: it goes with white's stone
        // before it, and white moves again.
        const QList<QPoint> threes = {{8, 9}, {0, 0},  {10, 9}, {0, 2}, {9, 8},
                                      {0, 4}, {9, 10}, {0, 6},  {9, 9}};
        QTest::newRow("a refusal between two people")
            << GameSettings{0, 1, 0} << threes << "흰돌 차례 · 8번째 수"
            << "흰돌 차례 · 8번째 수";
    }
    void paneTellsWhatTheMessageBoxTells() {
        QFETCH(GameSettings, settings);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(QString, during);
        QFETCH(QString, after);
        CDuvoDoc doc;
        doc.m_settings = settings;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        CPaneWitness witness(frame);
        for (const QPoint& cell : clicks) {
            // CrossingPoint gives the view's point for a cell whatever the scale, so no origin is
            // added here.
            view->OnLButtonDown(Qt::NoModifier, view->CrossingPoint(cell.x(), cell.y()));
        }
        QCOMPARE(witness.seen.size(), size_t(1));
        // The game has to be settled and the pane updated before the box opens; the text of the
        // moment before, with the ninth stone still counted, would fail here.
        QCOMPARE(witness.seen[0][1], during);
        QCOMPARE(frame.GetGameText(), after);
    }

    void noticeGoesWhenTheGameChanges_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("new game") << ID_FILE_NEW;
        QTest::newRow("take-back") << ID_GAME_UNDO;
        QTest::newRow("replay") << ID_GAME_REPLAY;
    }
    void noticeGoesWhenTheGameChanges() {
        QFETCH(int, command);
        CDuvoDoc doc;
        doc.m_settings.m_bSolo = 0;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        // The application's new game, without its setup dialog.
        connect(frame.Action(ID_FILE_NEW), &QAction::triggered, view, &CDuvoView::OnInitialUpdate);
        for (int i = 0; i < 5; ++i) {
            view->GetGame().OnCellClicked(i, 0);
            if (i < 4) {
                view->GetGame().OnCellClicked(i, 2);
            }
        }
        // A click after the end, which makes the view send its notice to the message pane.
        view->OnLButtonDown(Qt::NoModifier, view->CrossingPoint(9, 9));
        QCOMPARE(frame.GetMessageText(), QString("끝난 게임입니다"));
        frame.Action(command)->trigger();
        QCOMPARE(frame.GetMessageText(), QString("준비완료"));
        // A prompt is no notice: the game leaves it alone.
        frame.SetMessageText(QString("새 문서 작성"));
        // The same change of game that cleared the notice above; the frame has to tell a notice
        // from a text set through SetMessageText.
        view->NewGame();
        QCOMPARE(frame.GetMessageText(), QString("새 문서 작성"));
    }

    void longPromptLeavesTheGamePaneItsWidth() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.GetActiveView()->OnInitialUpdate();
        auto* pane = frame.findChild<QLabel*>("ID_INDICATOR_GAME");
        QCOMPARE(CutStatusTexts(frame), QStringList());
        const int width = pane->width();
        const QString prompt("응용프로그램 종료; 문서 저장을 요구하는 프롬프트");
        frame.SetMessageText(prompt);
        // The long prompt is the one that gets cut, and the game pane keeps its text and width.
        QCOMPARE(CutStatusTexts(frame), QStringList{prompt});
        QCOMPARE(pane->width(), width);
        // Nor does a move number of three digits need more (the count alone
        // is set, for the pane to read).
        CGame& game = frame.GetActiveView()->GetGame();
        // The text is made from this count, so 360 gives move 361 without 360 stones. The turn is
        // untouched and stays black's. The signal is sent by hand because assigning the field does
        // not send it.
        game.m_nMoves = 360;
        emit frame.GetActiveView()->statusChanged();
        QCOMPARE(frame.GetGameText(), QString("검은돌 차례 · 361번째 수"));
        QCOMPARE(CutStatusTexts(frame), QStringList{prompt});
        QCOMPARE(pane->width(), width);
        // Puts the count back in line with the empty history before the view is destroyed.
        game.m_nMoves = 0;
    }

    void fiveMarkedAndRefusalFlashed() {
        StartView({0, 1, 0});
        for (int i = 0; i < 5; ++i) {
            ClickCell(i, 0);
            if (i < 4) {
                ClickCell(i, 2);
            }
        }
        const QPoint origin = m_view->BoardOrigin();
        // The mark rings the stone: the stone's edge turns red.
        QImage won = m_view->viewport()->grab().toImage();
        for (int i = 0; i < 5; ++i) {
            // One pixel below the top of the cell, where the unmarked stone would show its own
            // edge. QVERIFY2 names the column that failed.
            const QPoint edge = origin + QPoint(StoneMiddleX(i), CellTop(0) + 1);
            QVERIFY2(won.pixelColor(edge).red() > 150 && won.pixelColor(edge).green() < 100,
                     qPrintable(QString::number(i)));
        }
        // The matching place on a white stone, which is not part of the five: enough green means
        // that it is not ringed.
        const QPoint white = origin + QPoint(StoneMiddleX(0) + 1, CellTop(2) + 1);
        QVERIFY(won.pixelColor(white).green() > 100);

        // A refusal against the computer: both cells crossed for a while.
        StartView({1, 1, 0});
        ClickCell(0, 18);
        for (const QPoint cell : {QPoint(9, 7), QPoint(9, 8), QPoint(7, 9), QPoint(8, 9)}) {
            SetCell(cell.x(), cell.y(), CELL_BLACK);
        }
        // A copy, not a reference: the refusal removes this record from the list and the
        // computer's new reply takes its place.
        const MoveRecord reply = Game().m_moves[1];
        ClickCell(9, 9);
        const std::vector<QPoint> flashed = m_view->FlashedCells();
        QCOMPARE(flashed.size(), size_t(2));
        // The reply that was taken back comes first, then the refused stone.
        QCOMPARE(flashed[0], QPoint(reply.nCol, reply.nRow));
        QCOMPARE(flashed[1], QPoint(9, 9));
        // The view's timer ends the flash; the wait runs the event loop and allows three times its
        // length.
        QTRY_VERIFY_WITH_TIMEOUT(m_view->FlashedCells().empty(), 3 * CDuvoView::kFlashMs);
    }

    // The board at its own size, and grown in a window with room for more:
    // the numbers and labels with it.
    void moveNumbersAndCoordinatesDrawn_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("grown");
        QTest::newRow("own size") << QSize(420, 420) << false;
        QTest::newRow("grown") << QSize(480, 480) << true;
    }
    void moveNumbersAndCoordinatesDrawn() {
        QFETCH(QSize, size);
        QFETCH(bool, grown);
        StartView({0, 1, 0}, size);
        // Confirms that the window size really gives the case the row stands for.
        QCOMPARE(m_view->BoardScale() > 1, grown);
        ClickCell(3, 3);
        ClickCell(4, 4);
        auto count = [](const QImage& image, QRect area, auto test) {
            int n = 0;
            // The bounds are included because bottom() and right() of a QRect are its last pixels.
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    n += test(image.pixelColor(x, y)) ? 1 : 0;
                }
            }
            return n;
        };
        // A rect of the board picture on the viewport's grab.
        auto shown = [&](QRect picture) {
            const qreal ratio = m_view->viewport()->devicePixelRatioF();
            const QTransform toGrab =
                m_view->PictureTransform() * QTransform::fromScale(ratio, ratio);
            return toGrab.mapRect(QRectF(picture)).toAlignedRect();
        };
        auto light = [](QColor c) { return c.lightness() > 200; };
        auto dark = [](QColor c) { return c.lightness() < 60; };
        // Inside the black stone, away from its highlight.
        const QRect black = shown(QRect(StoneMiddleX(3) - 4, StoneMiddleY(3) - 3, 9, 9));
        const QRect whiteStone = shown(QRect(StoneMiddleX(4) - 3, StoneMiddleY(4) - 3, 9, 9));
        const QImage plain = m_view->viewport()->grab().toImage();
        m_view->SetShowMoveNumbers(true);
        const QImage numbered = m_view->viewport()->grab().toImage();
        // Numbers are light on black stones and dark on white ones. Comparing with the grab
        // without numbers discounts what the stones themselves contribute, and the 3 asks for more
        // than a stray pixel.
        QVERIFY(count(numbered, black, light) > count(plain, black, light) + 3);
        QVERIFY(count(numbered, whiteStone, dark) > count(plain, whiteStone, dark) + 3);

        // Letters above column A and numbers left of row 1, in the band.
        const int m = CDuvoView::kCoordinateMargin;
        // Negative coordinates lie outside the picture, in the band above it and to its left.
        const QRect abovePicture(CellLeft(0), -m, kCellPitch, m);
        const QRect leftPicture(-m, CellTop(0), m, kCellPitch);
        // Has to be counted before the band is switched on, while the transform still belongs to
        // the plain grab. The check at the end, that there was nothing dark there, shows that the
        // later dark pixels are the labels.
        const int darkAbove = count(plain, shown(abovePicture), dark);
        m_view->SetShowCoordinates(true);
        if (grown) {
            // Still centred.
            const QRectF board = m_view->BoardRect();
            QVERIFY(std::abs(m_view->viewport()->width() - board.right() - board.left()) < 2);
        }
        const QImage labelled = m_view->viewport()->grab().toImage();
        QVERIFY(count(labelled, shown(abovePicture), dark) > 3);
        QVERIFY(count(labelled, shown(leftPicture), dark) > 3);
        QCOMPARE(darkAbove, 0);
    }

    void replayStepShowsTheStoneWithItsNumber() {
        StartView({0, 1, 0});
        ClickCell(3, 3);
        ClickCell(4, 4);
        m_view->SetShowMoveNumbers(true);
        m_view->OnReplay();
        m_view->OnTimer();
        // What the step put on the screen, before any later paint.
        const QPoint at = m_view->viewport()->mapTo(m_view.get(), m_view->BoardOrigin());
        // Reads what is on the screen without asking for a paint, whereas grab() below paints
        // afresh. The order matters, and equal pictures mean that the step itself left nothing
        // stale.
        const QImage screen =
            m_view->screen()
                ->grabWindow(m_view->winId(), at.x(), at.y(), m_view->GetBoardPicture().GetWidth(),
                             m_view->GetBoardPicture().GetHeight())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage now =
            m_view->viewport()
                ->grab(QRect(m_view->BoardOrigin(), QSize(m_view->GetBoardPicture().GetWidth(),
                                                          m_view->GetBoardPicture().GetHeight())))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // Checked first because Changed walks the size of one picture only.
        QCOMPARE(screen.size(), now.size());
        QCOMPARE(Changed(screen, now), std::vector<QPoint>{});
    }

    void moveNumbersStayOnTheirStones() {
        StartView({0, 1, 0}, QSize(480, 480));
        const QRect board = m_view->BoardRect().toAlignedRect();
        auto shot = [&] {
            // Cropped to the board and in one format, so the three pictures can be compared pixel
            // by pixel.
            return m_view->viewport()->grab(board).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage empty = shot();
        // 120 stones in rows 0, 3, .. 15 and 18, the colours in turn.
        std::vector<SgfMove> moves;
        for (int i = 0; i < 120; ++i) {
            // 19 stones fill a row, so 114 go to rows 0 to 15 and the last six, i = 114 to 119, to
            // row 18. Those six carry numbers of three digits, the widest, on the board's last
            // row.
            const int row = i / BOARD_SIZE == 6 ? 18 : 3 * (i / BOARD_SIZE);
            moves.push_back(SgfMove{i % 2 ? CELL_WHITE : CELL_BLACK, i % BOARD_SIZE, row});
        }
        Game().LoadGame({}, moves, CELL_BLACK, true, CELL_BLACK);
        const QImage plain = shot();
        m_view->SetShowMoveNumbers(true);
        const QImage numbered = shot();
        // No number draws on the board around its stone.
        auto inside = [&](QPoint p) { return plain.pixel(p) != empty.pixel(p); };
        const std::vector<QPoint> changed = Changed(plain, numbered);
        // At least five changed pixels per stone on average, so the loop below cannot pass for
        // want of numbers.
        QVERIFY(changed.size() > 120 * 5);
        int hundreds = 0;
        for (const QPoint p : changed) {
            QVERIFY2(inside(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
            hundreds += p.y() > CellTop(18);
        }
        QVERIFY(hundreds > 6 * 5);  // the numbers of row 18 are drawn
    }

    void replayShowsTheOpeningStoneFromTheFirstStep() {
        StartView({1, 0, 0});
        QCOMPARE(Game().GetOpeningStones().size(), size_t(1));
        // The computer has black here and opened when the game started, before any click.
        const MoveRecord opening = Game().GetOpeningStones()[0];
        ClickCell(0, 0);
        m_view->OnReplay();
        m_view->OnTimer();
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), opening.nCol, opening.nRow));
        // The first step shows the person's stone, the first in the history, with the opening
        // stone already there. The computer's reply, at index 1, waits for the second step.
        QVERIFY(StoneDrawn(m_view->GetBoardPicture(), 0, 0));
        QVERIFY(
            !StoneDrawn(m_view->GetBoardPicture(), Game().m_moves[1].nCol, Game().m_moves[1].nRow));
    }

    // CTest runs these at QT_SCALE_FACTOR 1.25, 1.5, 2 and 3 as well.
    void gridLinesEvenAtEverySize_data() { AddViewSizes(); }
    void gridLinesEvenAtEverySize() {
        QFETCH(QSize, size);
        StartView({0, 1, 0}, size);
        const auto [columns, rows] = ShownGrid(m_view->viewport()->grab().toImage());
        QCOMPARE(int(columns.size()), BOARD_SIZE);
        QCOMPARE(int(rows.size()), BOARD_SIZE);
        // One width for every line, that of a picture pixel, rounded.
        const qreal scale = m_view->BoardScale() * m_view->viewport()->devicePixelRatioF();
        for (const std::vector<Run>* lines : {&columns, &rows}) {
            for (const Run& line : *lines) {
                // A scale of 1.25 gives lines of 1 pixel, 1.5 gives 2 and 3 gives 3; never less
                // than 1, or a line would vanish.
                QCOMPARE(line.width, std::max(1, qRound(scale)));
            }
            const std::vector<int> spacings = Spacings(*lines);
            const auto [fewest, most] = std::minmax_element(spacings.begin(), spacings.end());
            // Grown, the scale makes the spacing whole.
            QVERIFY(*most - *fewest <= (m_view->BoardScale() > 1 ? 0 : 1));
            QVERIFY(std::abs(*fewest - kCellPitch * scale) < 1);
        }
    }

    // The crossings are found where the grid's lines are drawn; a click near
    // one, up to half a cell up and left of it or 0.4 of one down and right,
    // puts a stone there.
    void clicksLandOnCrossingsAtEverySize_data() { AddViewSizes(); }
    void clicksLandOnCrossingsAtEverySize() {
        QFETCH(QSize, size);
        StartView({0, 1, 0}, size);
        const auto [columns, rows] = ShownGrid(m_view->viewport()->grab().toImage());
        QCOMPARE(int(columns.size()), BOARD_SIZE);
        QCOMPARE(int(rows.size()), BOARD_SIZE);
        const qreal ratio = m_view->viewport()->devicePixelRatioF();
        // 19 lines have 18 spacings between them. Divided by the ratio, the cell is in the logical
        // pixels that Click takes.
        const qreal cell = (columns.back().first - columns.front().first) / 18.0 / ratio;
        const QPoint cells[] = {{0, 0}, {18, 18}, {9, 9}, {17, 2}, {2, 16}, {0, 18}};
        // One offset per cell above, used both across and down. At a pitch of 19 they are 9.5
        // pixels up and left and 7.6 down and right, so the cell's far corners are tried and not
        // only its middle.
        const qreal offsets[] = {0, -0.5, 0.4, 0.4, -0.5, 0};
        int moves = 0;
        for (size_t i = 0; i < std::size(cells); ++i) {
            const QPoint c = cells[i];
            // The middle of the drawn line: one starting at 10 and 2 wide at a ratio of 2 gives
            // (10 + 1) / 2 = 5.5. It is measured from the grab and not asked of the view, so an
            // error shared by drawing and hit test would show.
            const QPointF crossing((columns[c.x()].first + columns[c.x()].width / 2.0) / ratio,
                                   (rows[c.y()].first + rows[c.y()].width / 2.0) / ratio);
            Click(crossing + QPointF(offsets[i], offsets[i]) * cell);
            QCOMPARE(Game().m_nMoves, ++moves);
            QCOMPARE(QPoint(Game().m_nCol, Game().m_nRow), c);
        }
    }

    // The window with room for a larger board: it fills the view, square,
    // and goes back to the picture's own size, scrolled, when the window
    // does.
    void boardGrowsWithTheWindow() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        frame.resize(1600, 1180);
        // The window system may apply the new size later, so it is waited for; the events still
        // queued are then handled before the view is measured.
        QTRY_COMPARE(frame.size(), QSize(1600, 1180));
        QApplication::processEvents();
        // The wood's extent across the middle of the view, in its pixels.
        const QImage shot = view->viewport()->grab().toImage();
        // The corner lies outside the centred board and gives the background colour, from which
        // the scan tells the wood.
        const QColor base = shot.pixelColor(0, 0);
        auto across = [&](bool alongRow) {
            const int length = alongRow ? shot.width() : shot.height();
            const int at = (alongRow ? shot.height() : shot.width()) / 2;
            int first = -1;
            int last = -1;
            for (int i = 0; i < length; ++i) {
                const QColor c = alongRow ? shot.pixelColor(i, at) : shot.pixelColor(at, i);
                if (c != base) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            }
            // From the first to the last pixel that differs, both included, in logical pixels.
            // Background-coloured pixels inside the board do no harm, as only the two ends count.
            return (last - first + 1) / view->viewport()->devicePixelRatioF();
        };
        const qreal wide = across(true);
        const qreal high = across(false);
        QVERIFY2(wide >= 1000, qPrintable(QString::number(wide)));
        // Lets the sides differ by one picture pixel at this scale, and one more for rounding.
        QVERIFY(std::abs(wide - high) <= view->BoardScale() + 1);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);

        frame.resize(CMainFrame::kInitialWidth, CMainFrame::kInitialHeight);
        QTRY_COMPARE(view->BoardScale(), 1.0);
        // The first size is too narrow for the whole picture, so going back brings the scroll
        // range back.
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
    }

    // At the window's first size the view shows the board picture pixel for
    // pixel, as it holds it.
    void initialSizeShowsThePictureAsItIs() {
        if (!qFuzzyCompare(qApp->devicePixelRatio(), 1.0)) {
            QSKIP("the picture's pixels are the screen's at a device pixel ratio of 1 only");
        }
        CDuvoDoc doc;
        doc.m_settings.m_bSolo = 0;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        view->OnInitialUpdate();
        // One stone in the corner, one inside and two side by side, so that neighbours are covered
        // too.
        for (const QPoint cell : {QPoint(0, 0), QPoint(3, 3), QPoint(9, 9), QPoint(10, 9)}) {
            view->OnLButtonDown(Qt::NoModifier, view->CrossingPoint(cell.x(), cell.y()));
        }
        QCOMPARE(view->GetGame().m_nMoves, 4);
        // The frame is drawn on the view and not held in the picture, so it would count as a
        // difference.
        view->RedrawStones();  // without the last stone's frame
        QCOMPARE(view->BoardScale(), 1.0);
        const CDIB& dib = view->GetBoardPicture();
        const QImage picture =
            ImageOfPicture(dib.GetBits(), dib.GetHeader()).convertToFormat(QImage::Format_RGB32);
        const QImage shot =
            view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The picture is larger than the view, so only the visible part is compared; the check
        // below keeps an empty overlap from passing.
        const QRect shown = QRect(view->BoardOrigin(), picture.size()) & shot.rect();
        QVERIFY(shown.width() > 300 && shown.height() > 300);
        // The same area in both: moved back by the board's origin, the visible rect is in the
        // picture's own coordinates.
        QCOMPARE(Changed(shot.copy(shown), picture.copy(shown.translated(-view->BoardOrigin()))),
                 std::vector<QPoint>{});
    }

    void ctrlZTakesBackCtrlYPutsBack() {
        CDuvoDoc doc;
        doc.m_settings.m_bSolo = 0;
        CMainFrame frame(&doc);
        frame.show();
        // Waits for an active window, not merely an exposed one, because shortcuts are only
        // delivered to the active window.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        CGame& game = frame.GetActiveView()->GetGame();
        frame.GetActiveView()->OnInitialUpdate();
        for (const QPoint cell : {QPoint(1, 1), QPoint(2, 2), QPoint(3, 3), QPoint(4, 4)}) {
            game.OnCellClicked(cell.x(), cell.y());
        }
        // Real key events, so the shortcuts of the frame's actions are tested along with what they
        // do.
        auto keys = [&](QKeyCombination key) { QTest::keySequence(&frame, QKeySequence(key)); };
        keys(Qt::CTRL | Qt::Key_Z);
        keys(Qt::CTRL | Qt::Key_Z);
        // Each key press takes back two moves, so two presses undo all four, and each Ctrl+Y below
        // puts two back.
        QCOMPARE(game.m_nMoves, 0);
        keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(game.m_nMoves, 2);
        QCOMPARE(GetCell(2, 2), int(CELL_WHITE));
        QVERIFY(StoneDrawn(frame.GetActiveView()->GetBoardPicture(), 2, 2));
        keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(game.m_nMoves, 4);
        QCOMPARE(GetCell(4, 4), int(CELL_WHITE));
        keys(Qt::CTRL | Qt::Key_Y);  // nothing left to put back
        QCOMPARE(game.m_nMoves, 4);

        // A new stone ends what can be put back.
        keys(Qt::CTRL | Qt::Key_Z);
        game.OnCellClicked(10, 10);
        keys(Qt::CTRL | Qt::Key_Y);
        // Two moves were left and the new stone makes three. Had Ctrl+Y still put something back,
        // there would be five and (3, 3) would be taken.
        QCOMPARE(game.m_nMoves, 3);
        QCOMPARE(GetCell(3, 3), int(CELL_EMPTY));
    }
};

// Makes a main with a QApplication that runs the private slots, each fed by the slot of the same
// name ending in _data where there is one. The moc output is included after it because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(ViewTest)
#include "view_test.moc"
