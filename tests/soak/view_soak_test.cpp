// Seeded random play on the main window and its board view: clicks anywhere,
// take-backs and put-backs, replays started, stepped and stopped, new games with random
// settings and A.I War played a stone at a time, sometimes stopped part-way,
// with the game's invariants checked after every step.
// DUVO_SOAK_SEED and DUVO_SOAK_STEPS replay one seed or make the run longer.
#include <QAction>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "game/Game.h"
#include "platform/Random.h"
#include "rules/Board.h"
#include "support/RecordingHooks.h"

namespace {

// The opening stones of the game from the run's seed, so that a seed replays
// a whole run, opening stones included.
class CSeededRandom final : public CScopedRandomSource {
public:
    explicit CSeededRandom(unsigned seed) : m_random(seed) {}
    // Does nothing on purpose: a reseed by the game would break the tie between the run's seed and
    // its opening stones.
    void Seed() override {}
    // Gives 0 to n - 1. n must be positive, as a remainder by zero is undefined.
    int Below(int n) override { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

private:
    std::mt19937 m_random;
};

// Used when DUVO_SOAK_SEED is not set; each seed becomes a test row of its own, so a failure names
// the seed to replay.
constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kStepsPerSeed = 1000;

// The texts a finished war may end on, built at the first call and shared by later ones.
const std::set<std::string>& EndMessages() {
    static const std::set<std::string> texts = {
        MessageText(GameMessage::WhiteWins), MessageText(GameMessage::BlackWins),
        MessageText(GameMessage::BoardFull), MessageText(GameMessage::Repetition)};
    return texts;
}

// The players of an A.I War with every answer checked: on the board and on
// an empty cell.
class CCheckedSource final : public CMoveSource {
public:
    // Keeps a reference, so the wrapped player has to outlive this object.
    explicit CCheckedSource(CMoveSource& player) : m_player(player) {}
    // Hands the answer on unchanged and only takes note of a bad one, so the game goes on exactly
    // as it would without the check.
    PlayerAnswer NextMove(const CGame& game, int nColour) override {
        PlayerAnswer answer = m_player.NextMove(game, nColour);
        // The board still shows the position the player was asked about, as the stone is placed
        // only after this returns. A cell off the board reads as CELL_OFFBOARD, which is not
        // CELL_EMPTY either, so one comparison covers both errors.
        if (answer.kind == PlayerAnswer::Move && GetCell(answer.nCol, answer.nRow) != CELL_EMPTY) {
            m_bad = std::to_string(answer.nCol) + "," + std::to_string(answer.nRow);
        }
        return answer;
    }
    // Empty while every answer was good, otherwise the "col,row" of the latest bad one.
    std::string m_bad;

private:
    CMoveSource& m_player;
};

// The first broken invariant, or "".
std::string BrokenInvariant(const CGame& game) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        // Takes CELL_BLACK as the highest value a board cell may hold.
        if (g_board[i] > CELL_BLACK) {
            return "g_board[" + std::to_string(i) + "] holds " + std::to_string(g_board[i]);
        }
    }
    const std::vector<MoveRecord>& moves = game.GetMoves();
    // A move taken back therefore has to leave the list as well as the count.
    if (game.m_nMoves != static_cast<int>(moves.size())) {
        return "m_nMoves " + std::to_string(game.m_nMoves) + " but " +
               std::to_string(moves.size()) + " records";
    }
    // The distinct cells of the history, later joined by the opening stones, to be compared with
    // the stones on the board.
    std::set<int> cells;
    for (const MoveRecord& move : moves) {
        const std::string at = std::to_string(move.nCol) + "," + std::to_string(move.nRow);
        // Comes before CellIndex is used, since the index of a cell off the board could fall on
        // another cell.
        if (GetCell(move.nCol, move.nRow) == CELL_OFFBOARD) {
            return "history holds off-board cell " + at;
        }
        // insert reports false for a cell already in the set, so no cell may be played twice
        // within one history.
        if (!cells.insert(CellIndex(move.nCol, move.nRow)).second) {
            return "history holds cell " + at + " twice";
        }
        // nPrev is what the cell held before the stone was put down.
        if (move.nPrev != CELL_EMPTY) {
            return "stone placed on the occupied cell " + at;
        }
        // Checked during a replay as well: a replay must leave the stones of the whole game in
        // g_board, however few moves it has reached.
        if (GetCell(move.nCol, move.nRow) == CELL_EMPTY) {
            return "history cell " + at + " is empty on the board";
        }
    }
    // An A.I War started from a game against the computer with white adds
    // its opening stone to the one the new game put down, and the two may
    // share a cell.
    std::set<int> openings;
    for (const MoveRecord& opening : game.GetOpeningStones()) {
        const std::string at = std::to_string(opening.nCol) + "," + std::to_string(opening.nRow);
        if (GetCell(opening.nCol, opening.nRow) != CELL_BLACK) {
            return "opening stone " + at + " is not black on the board";
        }
        // Looks in the history alone. If opening stones were added to cells inside this loop, two
        // that share a cell would be reported as a clash with the history.
        if (cells.count(CellIndex(opening.nCol, opening.nRow))) {
            return "opening stone " + at + " is also in the history";
        }
        openings.insert(CellIndex(opening.nCol, opening.nRow));
    }
    cells.insert(openings.begin(), openings.end());
    const auto stones = std::count_if(std::begin(g_board), std::end(g_board),
                                      [](unsigned char cell) { return cell != CELL_EMPTY; });
    // The recorded cells are known to be occupied by now, so equal numbers mean that no stone
    // lacks a record. Ten moves and two opening stones on one shared cell make 11 cells and must
    // show 11 stones.
    if (stones != static_cast<long>(cells.size())) {
        return std::to_string(stones) + " stones on the board, but " +
               std::to_string(cells.size()) + " in the history and the opening";
    }
    // A replay stands on a move from 0 to m_nMoves - 1, so one without any moves is broken at
    // every position.
    if (game.m_bReplay && (game.m_nReplayPos < 0 || game.m_nReplayPos >= game.m_nMoves)) {
        return "replay position " + std::to_string(game.m_nReplayPos) + " of " +
               std::to_string(game.m_nMoves) + " moves";
    }
    if (!game.m_bReplay && game.m_nReplayPos != 0) {
        return "replay position " + std::to_string(game.m_nReplayPos) + " without a replay";
    }
    return {};
}

}  // namespace

// Qt Test runs the private slots: initTestCase once at the start, then randomPlay once for each
// row that randomPlay_data adds.
class ViewSoakTest : public QObject {
    Q_OBJECT
private slots:
    // Points the standard paths at test locations, so a run does not touch the user's own
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void randomPlay_data();
    void randomPlay();
};

// A seed from the environment gives a single row; without it the built-in seeds are used. The step
// count applies either way, so DUVO_SOAK_STEPS alone lengthens every seed's run.
void ViewSoakTest::randomPlay_data() {
    // The column types must match those fetched in randomPlay, which is why the seed is cast to
    // unsigned before it goes into a row.
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    const char* seedText = std::getenv("DUVO_SOAK_SEED");
    const char* stepsText = std::getenv("DUVO_SOAK_STEPS");
    const int steps = stepsText ? std::atoi(stepsText) : kStepsPerSeed;
    if (seedText) {
        const auto seed = static_cast<unsigned>(std::strtoul(seedText, nullptr, 10));
        QTest::addRow("seed %u", seed) << seed << steps;
        return;
    }
    for (unsigned seed : kSeeds) {
        QTest::addRow("seed %u", seed) << seed << steps;
    }
}

void ViewSoakTest::randomPlay() {
    QFETCH(unsigned, seed);
    QFETCH(int, steps);
    std::mt19937 random(seed);
    // A generator apart from the one for the actions, so the number of opening stones drawn does
    // not shift the actions that follow. It is declared before the window, so it is in place while
    // the window is built and outlives it.
    CSeededRandom openings(seed ^ 0x9e3779b9u);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    CRecordingHooks hooks;
    CDuvoDoc doc;
    CMainFrame frame(&doc);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    CDuvoView* view = frame.GetActiveView();
    // A reference to the view's own game, so the counts read after a step are current.
    CGame& game = view->GetGame();
    view->OnInitialUpdate();

    int nWars = 0;
    int nComputerStones = 0;
    for (int step = 0; step < steps; ++step) {
        // One draw picks the action by weight out of 1000: 450 clicks, 150 far points, 100
        // take-backs or put-backs, 80 replay commands, 120 replay steps, 40 scrolls, 55 new games
        // and 5 wars. A run of 1000 steps thus meets about five wars.
        const int action = below(1000);
        std::string what;
        std::string broken;
        const int movesBefore = game.m_nMoves;
        // Lets a war be held to a message of its own, and not one left from an earlier step.
        const size_t messagesBefore = hooks.messages.size();
        if (action < 450) {
            // A real click somewhere in the view's window, scroll bars too.
            const QPoint point(below(460) - 30, below(460) - 30);
            what = "click at " + std::to_string(point.x()) + "," + std::to_string(point.y());
            QTest::mouseClick(view->viewport(), below(8) ? Qt::LeftButton : Qt::RightButton, {},
                              point);
        } else if (action < 600) {
            // A point far off the board, straight into the handler.
            const QPoint point(below(2001) - 1000, below(2001) - 1000);
            what = "button down at " + std::to_string(point.x()) + "," + std::to_string(point.y());
            // Skips Qt's event delivery, so the handler itself has to cope with coordinates from
            // -1000 to 1000.
            view->OnLButtonDown(Qt::NoModifier, point);
        } else if (action < 700) {
            const bool back = below(3) != 0;
            what = back ? "take back" : "put back";
            frame.Action(back ? ID_GAME_UNDO : ID_GAME_REDO)->trigger();
        } else if (action < 780) {
            what = "replay command";
            frame.Action(ID_GAME_REPLAY)->trigger();
        } else if (action < 900) {
            what = "replay step";
            // Called whether or not a replay is running, so a stray tick must do no harm.
            view->OnTimer();
        } else if (action < 940) {
            what = "scroll";
            view->horizontalScrollBar()->setValue(below(60));
            view->verticalScrollBar()->setValue(below(60));
        } else if (action < 995) {
            doc.m_settings.m_bSolo = below(2);
            doc.m_settings.m_bBlack = below(2);
            doc.m_settings.m_nAi = below(2);
            what = "new game solo " + std::to_string(doc.m_settings.m_bSolo) + " black " +
                   std::to_string(doc.m_settings.m_bBlack) + " ai " +
                   std::to_string(doc.m_settings.m_nAi);
            if (below(2)) {
                view->OnInitialUpdate();
            } else {
                view->NewGame();
            }
        } else {
            ++nWars;
            // A war that was stopped has no result to tell, so it is excused from the message
            // check below.
            bool stopped = false;
            if (below(2)) {
                // The war goes a stone a time; now and then a click stops it
                // part-way.
                what = "A.I War command";
                // The game before goes unsaved.
                hooks.askAnswers.assign(1, CPlatformHooks::SaveAnswer::Discard);
                frame.Action(ID_AI_WAR)->trigger();
                // Three times in four -1, which n never equals, so the war runs to its end;
                // otherwise a click comes after 0 to 39 steps. A war that ends sooner counts as
                // finished and owes its result.
                const int stopAfter = below(4) ? -1 : below(40);
                for (int n = 0; view->IsAiWarRunning(); ++n) {
                    if (n == stopAfter) {
                        what += ", stopped by a click after " + std::to_string(n) + " steps";
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
                        stopped = true;
                        break;
                    }
                    // Stands in for the timer, so the war runs as fast as the loop goes.
                    view->OnAiWarStep();
                }
                // False after a normal end too, so this fires only when the click failed to stop
                // the war.
                if (view->IsAiWarRunning()) {
                    broken = "A.I War still runs after a click";
                }
            } else {
                const int col = below(BOARD_SIZE);
                const int row = below(BOARD_SIZE);
                what = "A.I War from " + std::to_string(col) + "," + std::to_string(row);
                CAi2Source ai2;
                CAi1Source ai1;
                CCheckedSource black(ai2);
                CCheckedSource white(ai1);
                // Plays the whole war within this one call, straight on the game and without the
                // command or its steps.
                const GameResult result = game.PlayComputerGame(col, row, black, white);
                // Tested before the fault, because the cell of a bad answer tells more than the
                // fault that may follow from it.
                if (!black.m_bad.empty() || !white.m_bad.empty()) {
                    broken = "computer answered the occupied cell " + black.m_bad + white.m_bad;
                } else if (result.nFaultColour != CELL_EMPTY) {
                    broken = "computer fault: " + result.faultReason;
                }
            }
            // A finished war has told its result.
            if (broken.empty() && !stopped &&
                (hooks.messages.size() == messagesBefore ||
                 !EndMessages().count(hooks.messages.back()))) {
                // Both ways of running a war must add a message, and the last one must be an end
                // message.
                broken = "A.I War ended without a result message";
            }
            // Holds for a stopped war as well as a finished one.
            if (broken.empty() && game.m_bPlaying) {
                broken = "A.I War left the game open";
            }
        }
        // Allows one stone for the player and counts the rest: from 4 moves to 6 adds one. The
        // tally goes only into the closing log line and decides nothing.
        if (game.m_nMoves > movesBefore + 1) {
            nComputerStones += game.m_nMoves - movesBefore - 1;
        }
        if (broken.empty()) {
            // Runs only while nothing is broken, so the report keeps the first cause.
            broken = BrokenInvariant(game);
        }
        if (broken.empty()) {
            const QString replayText = frame.Action(ID_GAME_REPLAY)->text();
            // The label must follow the state after every step: "stop" during a replay, "watch
            // again" otherwise.
            if (replayText != QString::fromUtf8(game.m_bReplay ? "그만두기" : "다시보기")) {
                broken = "replay command reads " + replayText.toStdString();
            }
            const QString warText = frame.Action(ID_AI_WAR)->text();
            if (warText != QString::fromUtf8(view->IsAiWarRunning() ? "그만두기" : "A.I War")) {
                broken = "A.I War command reads " + warText.toStdString();
            }
        }
        if (!broken.empty()) {
            // Seed and step are what a rerun with DUVO_SOAK_SEED needs to reach the same point.
            const std::string failure = "seed " + std::to_string(seed) + ", step " +
                                        std::to_string(step) + " (" + what + "): " + broken;
            // Leaves the function at once, so the remaining steps do not run on a broken game.
            QFAIL(failure.c_str());
        }
    }
    qInfo("seed %u: %d steps, %d A.I Wars, %d computer stones, %zu messages", seed, steps, nWars,
          nComputerStones, hooks.messages.size());
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(ViewSoakTest)
#include "view_soak_test.moc"
