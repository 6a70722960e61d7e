#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "StatusBarFit.h"
#include "ai/Ai3Engine.h"
#include "app/AnalysisPane.h"
#include "app/EvalGraph.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/view/Ai3Analysis.h"
#include "app/view/Ai3Worker.h"
#include "app/view/BoardGeometry.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "game/Ai3MoveSource.h"
#include "platform/Random.h"
#include "rules/CellText.h"
#include "support/RecordingHooks.h"

namespace {

constexpr int kAi3 = 2;  // m_nAi of "A.I 3"
// A node budget, so that every search gives the same move on any machine.
constexpr Ai3Limits kTestLimits{20000, 0, size_t{1} << 20, 0};
// No budget at all: the search runs until it is stopped.
constexpr Ai3Limits kEndlessLimits{0, 0, size_t{1} << 20, 0};

const QString kThinking = QStringLiteral("컴퓨터 생각 중...");
// The analysis: the shown position at the game's budget, the others at a
// smaller one.
constexpr Ai3Limits kOtherLimits{3000, 0, size_t{1} << 20, 0};

// Black's open four on row 5; white's stones are apart, on row 18.
const std::vector<SgfMove> kBlackFour = {
    {CELL_BLACK, 5, 5}, {CELL_WHITE, 0, 18}, {CELL_BLACK, 6, 5}, {CELL_WHITE, 3, 18},
    {CELL_BLACK, 7, 5}, {CELL_WHITE, 6, 18}, {CELL_BLACK, 8, 5}, {CELL_WHITE, 9, 18},
};

// Every opening stone on (7, 7).
class CFixedOpening final : public CScopedRandomSource {
public:
    void Seed() override {}
    int Below(int /*n*/) override { return 3; }
};

QPoint PointOf(int nCol, int nRow) {
    return QPoint(StoneMiddleX(nCol), StoneMiddleY(nRow));
}

std::vector<unsigned char> BoardNow() {
    return std::vector<unsigned char>(std::begin(g_board), std::end(g_board));
}

// Whether the hint's colour is in the square of the crossing on the screen.
bool HintShownAt(CDuvoView& view, int nCol, int nRow) {
    const QImage shown = view.viewport()->grab().toImage();
    for (int x = CellLeft(nCol); x < CellLeft(nCol) + kCellPitch; ++x) {
        for (int y = CellTop(nRow); y < CellTop(nRow) + kCellPitch; ++y) {
            if (shown.pixelColor(x, y) == CDuvoView::kHintColour) {
                return true;
            }
        }
    }
    return false;
}

bool SameMoves(const std::vector<MoveRecord>& a, const std::vector<MoveRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MoveRecord& x, const MoveRecord& y) {
                          return x.nCol == y.nCol && x.nRow == y.nRow && x.nPrev == y.nPrev;
                      });
}

// The colour on the screen inside the stone of the crossing, clear of its
// number.
QColor ShownNear(CDuvoView& view, int nCol, int nRow) {
    const QImage shown = view.viewport()->grab().toImage();
    return shown.pixelColor(view.BoardOrigin() +
                            QPoint(StoneMiddleX(nCol) + 5, StoneMiddleY(nRow) + 5));
}

// What the panes said while each message box was open.
class CPaneWitness final : public CScopedPlatformHooks {
public:
    explicit CPaneWitness(const CMainFrame& frame) : m_frame(frame) {}
    void MessageBox(std::string_view text, std::string_view /*caption*/) override {
        seen.push_back({QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                        m_frame.GetGameText(), m_frame.GetMessageText()});
    }
    std::vector<QStringList> seen;

private:
    const CMainFrame& m_frame;
};

}  // namespace

// A.I 3 in the window: its reply and the hint are searched off the UI thread
// and arrive through the event loop.
class Ai3ViewTest : public QObject {
    Q_OBJECT

private:
    void StartFrame(GameSettings settings, const Ai3Limits& limits = kTestLimits) {
        m_doc = std::make_unique<CDuvoDoc>();
        m_doc->m_settings = settings;
        m_frame = std::make_unique<CMainFrame>(m_doc.get());
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        View().SetAi3Limits(limits);
        View().OnInitialUpdate();
    }
    CDuvoView& View() { return *m_frame->GetActiveView(); }
    CGame& Game() { return View().GetGame(); }
    void ClickCell(int nCol, int nRow) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, PointOf(nCol, nRow));
    }
    // A few passes of the event loop, long enough for a late answer to come.
    static void LetLateAnswersArrive() {
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(20);
        }
    }

    std::unique_ptr<CRecordingHooks> m_hooks;
    CFixedOpening m_opening;
    std::unique_ptr<CDuvoDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;

    CAi3Analysis& Analysis() { return View().Analysis(); }
    void TurnAnalysis(bool on, const Ai3Limits& shown = kTestLimits) {
        View().SetAnalysisLimits(shown, kOtherLimits);
        QAction* action = m_frame->Action(ID_VIEW_ANALYSIS);
        QVERIFY(action->isCheckable());
        QCOMPARE(action->isChecked(), !on);
        action->trigger();
        QCOMPARE(m_frame->AnalysisPane()->isVisible(), on);
    }
    // Every position of the game looked at.
    void WaitForTheAnalysis() {
        QTRY_VERIFY_WITH_TIMEOUT(!Analysis().IsSearching() && !Game().IsReplyPending(), 60000);
    }

    // A game against A.I 3 with its first reply down and the person's second
    // stone waiting for a search that does not end by itself.
    void ThinkAboutTheSecondStone() {
        StartFrame({1, 1, kAi3});
        ClickCell(9, 9);
        QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        // As the window searches: on several threads where the machine has them.
        Ai3Limits endless = kEndlessLimits;
        endless.threads = CAi3Worker::WindowThreads();
        View().SetAi3Limits(endless);
        ClickCell(5, 5);
        QVERIFY(Game().IsReplyPending());
    }

private slots:
    // Closing the window writes its settings: keep them out of the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_hooks = std::make_unique<CRecordingHooks>(); }
    void cleanup() {
        m_frame.reset();
        m_doc.reset();
        m_hooks.reset();
    }

    // The window searches on up to four threads, and leaves the machine one
    // of its cores; a count asked for beyond that is cut to it.
    void threadsAreTheCoresLessOneUpToFour() {
        const std::pair<unsigned, int> cases[] = {{0, 1}, {1, 1}, {2, 1},  {3, 2},
                                                  {4, 3}, {5, 4}, {15, 4}, {1024, 4}};
        for (const auto& [nCores, nThreads] : cases) {
            QCOMPARE(CAi3Worker::ThreadsFor(nCores), nThreads);
        }
        const int nWindow = CAi3Worker::ThreadsFor(std::thread::hardware_concurrency());
        QCOMPARE(CAi3Worker::WindowThreads(), nWindow);
        CAi3Worker worker;
        QCOMPARE(worker.Limits().threads, nWindow);
        QCOMPARE(worker.Limits().nodes, int64_t{0});
        Ai3Limits many = kTestLimits;
        many.threads = kAi3MaxThreads;
        worker.SetLimits(many);
        QCOMPARE(worker.Limits().threads, nWindow);
        worker.SetLimits(kTestLimits);
        QCOMPARE(worker.Limits().threads, 1);
    }

    void replyComesThroughTheEventLoop_data() {
        QTest::addColumn<int>("black");
        QTest::newRow("person black") << 1;
        QTest::newRow("person white, after the opening stone") << 0;
    }
    void replyComesThroughTheEventLoop() {
        QFETCH(int, black);
        StartFrame({1, black, kAi3});
        const int person = black ? CELL_BLACK : CELL_WHITE;
        const int computer = OppositeColour(person);
        QCOMPARE(GetCell(7, 7), black ? int(CELL_EMPTY) : int(CELL_BLACK));
        const QPoint cells[] = {{9, 9}, {8, 10}};
        // The game's engine keeps its table from move to move, and so does
        // this one, which the replies are checked against.
        CAi3Engine own;
        own.SetLimits(kTestLimits);
        for (const QPoint cell : cells) {
            const std::vector<Ai3Stone> before = Ai3StonesOf(Game());
            ClickCell(cell.x(), cell.y());
            // The click has returned before the reply: the search runs
            // elsewhere and its answer waits for the event loop.
            QCOMPARE(GetCell(cell.x(), cell.y()), person);
            QVERIFY(Game().IsReplyPending());
            QCOMPARE(m_frame->GetMessageText(), kThinking);
            QCOMPARE(CutStatusTexts(*m_frame), QStringList());
            const int moves = Game().m_nMoves;
            ClickCell(0, 0);  // ignored while it thinks
            QCOMPARE(Game().m_nMoves, moves);
            QCOMPARE(GetCell(0, 0), int(CELL_EMPTY));

            QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
            QCOMPARE(Game().m_nMoves, moves + 1);
            const MoveRecord reply = Game().m_moves.back();
            QCOMPARE(reply.nPrev, int(CELL_EMPTY));
            QCOMPARE(GetCell(reply.nCol, reply.nRow), computer);
            // A.I 3's own answer on the same stones after the same searches,
            // and not a refused one.
            std::vector<Ai3Stone> stones = before;
            stones.push_back(Ai3Stone{cell.x(), cell.y(), person});
            own.SetPosition(stones, computer);
            const AiMove expected = own.Think();
            QCOMPARE(QPoint(reply.nCol, reply.nRow), QPoint(expected.nCol, expected.nRow));
            QCOMPARE(m_hooks->messages, std::vector<std::string>{});
            QCOMPARE(m_frame->GetMessageText(), QString("준비완료"));
        }
    }

    void stoppedWhileThinking_data() {
        QTest::addColumn<int>("command");  // a menu command, or 0: the window closes
        QTest::addColumn<int>("movesAfter");
        QTest::newRow("take-back") << ID_GAME_UNDO << 0;
        QTest::newRow("new game") << ID_FILE_NEW << 0;
        QTest::newRow("closing the window") << 0 << 1;
    }
    void stoppedWhileThinking() {
        QFETCH(int, command);
        QFETCH(int, movesAfter);
        StartFrame({1, 1, kAi3}, kEndlessLimits);
        if (command == ID_FILE_NEW) {
            // The application's new game, without its setup dialog.
            connect(m_frame->Action(ID_FILE_NEW), &QAction::triggered, &View(),
                    &CDuvoView::OnInitialUpdate);
        }
        ClickCell(9, 9);
        QVERIFY(Game().IsReplyPending());
        QTest::qWait(20);  // the search is under way
        if (command) {
            m_frame->Action(command)->trigger();
            QVERIFY(!Game().IsReplyPending());
            QCOMPARE(m_frame->GetMessageText(), QString("준비완료"));
        } else {
            m_frame->close();
        }
        LetLateAnswersArrive();
        QCOMPARE(Game().m_nMoves, movesAfter);
        const auto stones = std::count_if(std::begin(g_board), std::end(g_board),
                                          [](unsigned char cell) { return cell != CELL_EMPTY; });
        QCOMPARE(int(stones), movesAfter);
        if (command) {
            // The game goes on: the next click is answered.
            View().SetAi3Limits(kTestLimits);
            ClickCell(5, 5);
            QTRY_COMPARE_WITH_TIMEOUT(Game().m_nMoves, 2, 60000);
        }
    }

    void takeBackWhileThinkingTakesTheWaitingStone() {
        ThinkAboutTheSecondStone();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_frame->Action(ID_GAME_UNDO)->trigger();
        // The position before the person's stone, and the person's move.
        QVERIFY(!Game().IsReplyPending());
        QCOMPARE(Game().m_nMoves, 2);
        QCOMPARE(GetCell(5, 5), int(CELL_EMPTY));
        QCOMPARE(m_frame->GetGameText(), QString("검은돌 차례 · 3번째 수"));
        QCOMPARE(m_frame->GetMessageText(), QString("준비완료"));
        // Put back, the stone waits for the computer again.
        m_frame->Action(ID_GAME_REDO)->trigger();
        QCOMPARE(GetCell(5, 5), int(CELL_BLACK));
        QVERIFY(Game().IsReplyPending());
        QCOMPARE(m_frame->GetGameText(), QString("흰돌 차례 · 4번째 수"));
        QCOMPARE(m_frame->GetMessageText(), kThinking);
        View().SetAi3Limits(kTestLimits);
        m_frame->Action(ID_GAME_UNDO)->trigger();
        ClickCell(5, 5);
        QTRY_COMPARE_WITH_TIMEOUT(Game().m_nMoves, 4, 60000);
    }

    void savedWhileThinkingRepliesWhenOpened() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("thinking.sgf"));
        ThinkAboutTheSecondStone();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_hooks->saveAnswers.push_back(path.toStdString());
        m_frame->Action(ID_FILE_SAVE)->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // The moves say that white, the computer, is to move.
        QVERIFY2(saved.endsWith(";B[ff])\n"), saved.constData());
        // The save leaves the computer thinking.
        QVERIFY(Game().IsReplyPending());

        QVERIFY(m_doc->OnOpenDocument(path));
        View().SetAi3Limits(kTestLimits);
        View().OnInitialUpdate();
        QCOMPARE(Game().m_nMoves, 3);
        QVERIFY(Game().IsReplyPending());
        QCOMPARE(m_frame->GetMessageText(), kThinking);
        QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        QCOMPARE(Game().m_nMoves, 4);
        const MoveRecord reply = Game().m_moves.back();
        QCOMPARE(GetCell(reply.nCol, reply.nRow), int(CELL_WHITE));
        QCOMPARE(m_frame->GetGameText(), QString("검은돌 차례 · 5번째 수"));
    }

    void winningReplyShowsTheResultAtOnce() {
        StartFrame({1, 1, kAi3});
        // White, the computer, has an open four; black's stones are apart.
        const std::vector<SgfMove> moves = {
            {CELL_BLACK, 0, 18}, {CELL_WHITE, 5, 5}, {CELL_BLACK, 3, 18}, {CELL_WHITE, 6, 5},
            {CELL_BLACK, 6, 18}, {CELL_WHITE, 7, 5}, {CELL_BLACK, 9, 18}, {CELL_WHITE, 8, 5},
        };
        Game().LoadGame({}, moves, CELL_BLACK, true, CELL_BLACK);
        CPaneWitness witness(*m_frame);
        ClickCell(18, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        const QString won("흰돌 승리 · 10수");
        QCOMPARE(m_frame->GetGameText(), won);
        QCOMPARE(m_frame->GetMessageText(), QString("준비완료"));
        // And while its message box was open.
        QCOMPARE(witness.seen.size(), size_t(1));
        QCOMPARE(witness.seen[0], (QStringList{"흰돌이 이겼습니다..", won, "준비완료"}));
    }

    void replyDuringAMenuKeepsThePanesTrue() {
        StartFrame({1, 1, kAi3});
        ClickCell(9, 9);
        QVERIFY(Game().IsReplyPending());
        QCOMPARE(m_frame->GetMessageText(), kThinking);
        // Away from the pointer, so that no item is highlighted.
        QMenu* menu = m_frame->menuBar()->actions().first()->menu();
        menu->popup(m_frame->mapToGlobal(QPoint(m_frame->width() + 10, 0)));
        QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        QVERIFY(menu->isVisible());
        QCOMPARE(m_frame->GetMessageText(), QString("준비완료"));
        QCOMPARE(m_frame->GetGameText(), QString("검은돌 차례 · 3번째 수"));
        menu->hide();
    }

    void hintMarksACrossingAndPlaysNothing_data() {
        QTest::addColumn<int>("solo");
        QTest::addColumn<int>("ai");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("forgetWith");  // 0: a stone
        QTest::newRow("two players, the next stone") << 0 << 0 << 3 << 0;
        QTest::newRow("against A.I 1, take-back") << 1 << 0 << 1 << ID_GAME_UNDO;
        QTest::newRow("against A.I 3, new game") << 1 << kAi3 << 1 << ID_FILE_NEW;
    }
    void hintMarksACrossingAndPlaysNothing() {
        QFETCH(int, solo);
        QFETCH(int, ai);
        QFETCH(int, clicks);
        QFETCH(int, forgetWith);
        StartFrame({solo, 1, ai});
        connect(m_frame->Action(ID_FILE_NEW), &QAction::triggered, &View(),
                &CDuvoView::OnInitialUpdate);
        for (int i = 0; i < clicks; ++i) {
            ClickCell(9 + i, 9);
            QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
        }
        const std::vector<MoveRecord> history = Game().m_moves;
        const std::vector<unsigned char> board = BoardNow();
        const std::vector<Ai3Stone> stones = Ai3StonesOf(Game());

        QTest::keyClick(m_frame.get(), Qt::Key_H);
        QCOMPARE(View().HintCell(), QPoint(-1, -1));  // not found yet
        QTRY_VERIFY_WITH_TIMEOUT(View().HintCell() != QPoint(-1, -1), 60000);
        const QPoint hint = View().HintCell();
        const AiMove expected = Ai3ChooseMove(stones, Game().m_nTurn, kTestLimits);
        QCOMPARE(hint, QPoint(expected.nCol, expected.nRow));
        QCOMPARE(GetCell(hint.x(), hint.y()), int(CELL_EMPTY));
        QVERIFY(HintShownAt(View(), hint.x(), hint.y()));
        QCOMPARE(Game().m_nMoves, int(history.size()));
        QVERIFY(BoardNow() == board);
        QVERIFY(!Game().IsReplyPending());

        if (forgetWith) {
            m_frame->Action(forgetWith)->trigger();
        } else {
            ClickCell(hint.x() == 0 ? 1 : 0, 0);
        }
        QCOMPARE(View().HintCell(), QPoint(-1, -1));
        QVERIFY(!HintShownAt(View(), hint.x(), hint.y()));
    }

    void analysisShowsTheEvaluationOfTheBoard_data() {
        QTest::addColumn<int>("moves");  // of kBlackFour
        QTest::addColumn<QString>("evaluation");
        QTest::newRow("black to move, a five to make") << 8 << "검은돌 1수 만에 승리";
        QTest::newRow("white to move, black's four open") << 7 << "검은돌 1수 만에 승리";
        QTest::newRow("black to move, an open three") << 6 << "검은돌 2수 만에 승리";
    }
    void analysisShowsTheEvaluationOfTheBoard() {
        QFETCH(int, moves);
        QFETCH(QString, evaluation);
        StartFrame({0, 1, 0});
        const std::vector<SgfMove> played(kBlackFour.begin(), kBlackFour.begin() + moves);
        const int side = moves % 2 ? CELL_WHITE : CELL_BLACK;
        Game().LoadGame({}, played, side, true, side);
        const std::vector<MoveRecord> history = Game().m_moves;
        const std::vector<unsigned char> board = BoardNow();
        TurnAnalysis(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_frame->AnalysisPane()->EvaluationText(), evaluation, 60000);
        const AnalysisResult* shown = Analysis().ResultAt(moves);
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->colour, side);
        // The line starts with the side to move's stone, drawn faintly on
        // the board where no stone is.
        QVERIFY(!shown->pv.empty());
        const int first = shown->pv[0];
        QCOMPARE(GetCell(first / BOARD_SIZE, first % BOARD_SIZE), int(CELL_EMPTY));
        QVERIFY(m_frame->AnalysisPane()->LineText().startsWith(
            QStringLiteral("수순 ") +
            QString::fromStdString(CellName(first / BOARD_SIZE, first % BOARD_SIZE))));
        const QColor faint = ShownNear(View(), first / BOARD_SIZE, first % BOARD_SIZE);
        WaitForTheAnalysis();
        QCOMPARE(Game().m_nMoves, moves);
        QVERIFY(SameMoves(Game().m_moves, history));
        QVERIFY(BoardNow() == board);
        // Off, the line leaves the board and the pane its place.
        TurnAnalysis(false);
        QVERIFY(ShownNear(View(), first / BOARD_SIZE, first % BOARD_SIZE) != faint);
    }

    // The game's end needs no search: the five says who won, at the graph's
    // top, and the positions before it are looked at as ever.
    void analysisOfAWonGame() {
        StartFrame({0, 1, 0});
        std::vector<SgfMove> moves = kBlackFour;
        moves.push_back({CELL_BLACK, 9, 5});
        Game().LoadGame({}, moves, CELL_WHITE, false, CELL_WHITE);
        TurnAnalysis(true);
        QCOMPARE(m_frame->AnalysisPane()->EvaluationText(), QString("검은돌 승리"));
        QVERIFY(m_frame->AnalysisPane()->LineText().isEmpty());
        const CEvalGraph& graph = m_frame->AnalysisPane()->Graph();
        QCOMPARE(graph.Values().back(), std::optional<double>(1.0));
        WaitForTheAnalysis();
        QCOMPARE(graph.Points(), 10);
        QCOMPARE(graph.Marked(), 9);
        // With black's four open, white to move has lost already.
        QCOMPARE(graph.Values()[7], std::optional<double>(1.0));
    }

    // Against A.I 3 with the analysis on: the replies are A.I 3's own, the
    // analysis rests while they are searched, and take-back and redo find
    // the positions looked at before.
    void analysisLeavesTheGameAlone() {
        StartFrame({1, 1, kAi3});
        TurnAnalysis(true);
        const QPoint cells[] = {{9, 9}, {8, 10}};
        CAi3Engine own;  // with its table from move to move, as the game's
        own.SetLimits(kTestLimits);
        for (const QPoint cell : cells) {
            WaitForTheAnalysis();
            std::vector<Ai3Stone> stones = Ai3StonesOf(Game());
            ClickCell(cell.x(), cell.y());
            QVERIFY(Game().IsReplyPending());
            QVERIFY(Analysis().IsPaused());
            QVERIFY(!Analysis().IsSearching());
            QTRY_VERIFY_WITH_TIMEOUT(!Game().IsReplyPending(), 60000);
            const MoveRecord reply = Game().m_moves.back();
            stones.push_back(Ai3Stone{cell.x(), cell.y(), CELL_BLACK});
            own.SetPosition(stones, CELL_WHITE);
            const AiMove expected = own.Think();
            QCOMPARE(QPoint(reply.nCol, reply.nRow), QPoint(expected.nCol, expected.nRow));
            QTRY_VERIFY(!Analysis().IsPaused());
        }
        WaitForTheAnalysis();
        const std::vector<MoveRecord> history = Game().m_moves;
        const std::vector<unsigned char> board = BoardNow();
        for (int k = 0; k <= 4; ++k) {
            QVERIFY(Analysis().ResultAt(k) != nullptr);
        }
        const AnalysisResult last = *Analysis().ResultAt(4);

        m_frame->Action(ID_GAME_UNDO)->trigger();
        QCOMPARE(Game().m_nMoves, 2);
        WaitForTheAnalysis();
        m_frame->Action(ID_GAME_REDO)->trigger();
        QVERIFY(SameMoves(Game().m_moves, history));
        QVERIFY(BoardNow() == board);
        QCoreApplication::processEvents();
        // Found again before any search could end.
        QVERIFY(!Analysis().IsSearching());
        QCOMPARE(Analysis().ShownPosition(), 4);
        QVERIFY(Analysis().ResultAt(4) != nullptr);
        QCOMPARE(Analysis().ResultAt(4)->pv, last.pv);

        // Another stone after the take-back: what followed the old one goes.
        m_frame->Action(ID_GAME_UNDO)->trigger();
        WaitForTheAnalysis();
        ClickCell(3, 3);
        QCoreApplication::processEvents();
        QVERIFY(Analysis().ResultAt(3) == nullptr);
        QVERIFY(Analysis().ResultAt(4) == nullptr);
        QVERIFY(Analysis().ResultAt(2) != nullptr);
        WaitForTheAnalysis();
    }

    void graphHasAPointPerPositionOfAnOpenedRecord() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.sgf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("(;GM[4]SZ[19];B[jj];W[kk];B[ik];W[ki];B[hl];W[gm];B[ij];W[kj];B[kl])");
        file.close();
        StartFrame({0, 1, 0});
        QVERIFY(m_doc->OnOpenDocument(path));
        View().OnInitialUpdate();
        QCOMPARE(Game().m_nMoves, 9);
        TurnAnalysis(true);
        const CEvalGraph& graph = m_frame->AnalysisPane()->Graph();
        WaitForTheAnalysis();
        QCOMPARE(int(graph.Values().size()), 10);
        QCOMPARE(graph.Points(), 10);
        QCOMPARE(graph.Marked(), 9);
        QVERIFY(Analysis().ResultAt(9)->deep);
        QVERIFY(!Analysis().ResultAt(4)->deep);
        // A take-back marks the position before, and keeps the graph whole.
        m_frame->Action(ID_GAME_UNDO)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Game().m_nMoves, 7);
        QCOMPARE(graph.Marked(), 7);
        QCOMPARE(int(graph.Values().size()), 8);
        QCOMPARE(graph.Points(), 8);
    }

    void analysisStops_data() {
        QTest::addColumn<int>("command");  // a menu command, or 0: the window closes
        QTest::newRow("turned off") << ID_VIEW_ANALYSIS;
        QTest::newRow("closing the window") << 0;
    }
    void analysisStops() {
        QFETCH(int, command);
        StartFrame({0, 1, 0});
        ClickCell(9, 9);
        TurnAnalysis(true, kEndlessLimits);
        QTest::qWait(20);
        QVERIFY(Analysis().IsSearching());
        const std::vector<unsigned char> board = BoardNow();
        QSignalSpy changes(&Analysis(), &CAi3Analysis::changed);
        if (command) {
            m_frame->Action(command)->trigger();
        } else {
            m_hooks->askAnswers.push_back(CPlatformHooks::SaveAnswer::Discard);
            m_frame->close();
        }
        QVERIFY(!Analysis().IsSearching());
        const int after = changes.count();
        LetLateAnswersArrive();
        QVERIFY(!Analysis().IsSearching());
        QCOMPARE(changes.count(), after);
        QVERIFY(BoardNow() == board);
        QCOMPARE(Game().m_nMoves, 1);
    }

    // A new game drops the old game's search for the new position's.
    void newGameSearchesTheNewPosition() {
        StartFrame({0, 1, 0});
        connect(m_frame->Action(ID_FILE_NEW), &QAction::triggered, &View(),
                &CDuvoView::OnInitialUpdate);
        ClickCell(9, 9);
        ClickCell(10, 10);
        TurnAnalysis(true, kEndlessLimits);
        QCOMPARE(Analysis().SearchedPosition(), 2);
        m_frame->Action(ID_FILE_NEW)->trigger();
        QCOMPARE(Analysis().SearchedPosition(), -1);
        QCoreApplication::processEvents();
        QCOMPARE(Analysis().LastPosition(), 0);
        QCOMPARE(Analysis().ShownPosition(), 0);
        QCOMPARE(Analysis().SearchedPosition(), 0);
        QCOMPARE(m_frame->AnalysisPane()->Graph().Values().size(), size_t(1));
    }

    void noHintWhenThereIsNothingToPlay_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("notice");
        QTest::newRow("replay") << "replay"
                                << "힌트 없음";
        QTest::newRow("after a win") << "won"
                                     << "힌트 없음";
    }
    void noHintWhenThereIsNothingToPlay() {
        QFETCH(QString, state);
        QFETCH(QString, notice);
        StartFrame({0, 1, 0});
        for (int i = 0; i < 5; ++i) {
            ClickCell(i, 0);
            if (i < 4) {
                ClickCell(i, 2);
            }
        }
        if (state == "replay") {
            Game().OnTakeBack();
            View().OnReplay();
            QVERIFY(Game().m_bReplay);
        } else {
            QVERIFY(!Game().m_bPlaying);
        }
        const int moves = Game().m_nMoves;
        QSignalSpy busy(&View(), &CDuvoView::busyChanged);
        m_frame->Action(ID_VIEW_HINT)->trigger();
        QCOMPARE(m_frame->GetMessageText(), notice);
        QCOMPARE(CutStatusTexts(*m_frame), QStringList());
        LetLateAnswersArrive();
        QCOMPARE(busy.count(), 0);
        QCOMPARE(View().HintCell(), QPoint(-1, -1));
        QCOMPARE(Game().m_nMoves, moves);
    }
};

QTEST_MAIN(Ai3ViewTest)
#include "ai3_view_test.moc"
