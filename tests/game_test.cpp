#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "game/Game.h"
#include "platform/Random.h"
#include "rules/Board.h"

namespace {

struct Cell {
    int c;
    int r;
};

// Records what the game asks the window to do, as one line per event.
class CEventLog final : public CGameObserver {
public:
    void OnBoardReset() override { events.push_back("reset"); }
    void OnOpeningStone(int c, int r) override { events.push_back("opening " + Pos(c, r)); }
    void OnStonePlaced(int c, int r, int colour) override {
        events.push_back((colour == CELL_BLACK ? "black " : "white ") + Pos(c, r));
    }
    void OnMessage(GameMessage message, const char* text) override {
        messages.push_back(message);
        events.push_back(std::string("message ") + text);
    }
    void OnRedrawStones() override { events.push_back("redraw"); }
    void OnReplayStarted() override { events.push_back("replay start"); }
    void OnReplayStone(int c, int r, int colour) override {
        events.push_back((colour == CELL_BLACK ? "replay black " : "replay white ") + Pos(c, r));
    }
    void OnReplayStopped() override { events.push_back("replay stop"); }
    void OnReplyWanted(int ticket, int colour) override {
        lastTicket = ticket;
        events.push_back((colour == CELL_BLACK ? "black wanted " : "white wanted ") +
                         std::to_string(ticket));
    }
    void OnReplyCancelled() override { events.push_back("reply cancelled"); }

    static std::string Pos(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

    std::vector<std::string> events;
    std::vector<GameMessage> messages;
    int lastTicket = 0;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBoard(); }

    void StartTwoPlayer(int black = 1) {
        game.NewGame(GameSettings{0, black, 0});
        log.events.clear();
    }

    // Every cell in the history is on the board and distinct, and the history
    // lists exactly the board's stones (the opening stone aside).
    void ExpectHistoryMatchesBoard(int openingStones = 0) {
        int stones = 0;
        for (unsigned char cell : g_board) {
            ASSERT_LE(cell, CELL_BLACK);
            stones += cell != CELL_EMPTY;
        }
        ASSERT_EQ(game.m_nMoves, static_cast<int>(game.m_moves.size()));
        EXPECT_EQ(stones, game.m_nMoves + openingStones);
        for (size_t i = 0; i < game.m_moves.size(); ++i) {
            EXPECT_NE(GetCell(game.m_moves[i].nCol, game.m_moves[i].nRow), CELL_EMPTY);
            for (size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(game.m_moves[i].nCol == game.m_moves[j].nCol &&
                             game.m_moves[i].nRow == game.m_moves[j].nRow);
            }
        }
    }

    CEventLog log;
    CGame game{&log};
};

TEST_F(GameTest, GetCellAnswersOffBoardOutsideTheBoard) {
    for (Cell cell : {Cell{-1, 0}, Cell{19, 0}, Cell{0, -1}, Cell{0, 19}}) {
        EXPECT_EQ(GetCell(cell.c, cell.r), CELL_OFFBOARD) << cell.c << "," << cell.r;
    }
    g_board[360] = CELL_WHITE;
    g_board[43] = CELL_BLACK;
    EXPECT_EQ(GetCell(18, 18), CELL_WHITE);
    EXPECT_EQ(GetCell(2, 5), CELL_BLACK);
}

TEST_F(GameTest, NewGameSetsTurnAndOpeningFromTheSettings) {
    struct Case {
        int solo, black, turn, openingStones;
    } cases[] = {
        {0, 1, CELL_BLACK, 0},
        {0, 0, CELL_WHITE, 0},
        {1, 1, CELL_BLACK, 0},
        {1, 0, CELL_WHITE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "solo " << c.solo << " black " << c.black);
        g_board[0] = CELL_WHITE;  // left over from an earlier game
        game.m_nCol = 3;
        game.NewGame(GameSettings{c.solo, c.black, 0});
        EXPECT_EQ(game.m_nTurn, c.turn);
        EXPECT_EQ(game.m_nMoves, 0);
        EXPECT_TRUE(game.m_bPlaying);
        EXPECT_EQ(game.m_nCol, 9);
        EXPECT_EQ(game.m_nRow, 9);
        int black = 0;
        for (int x = 0; x < 19; ++x) {
            for (int y = 0; y < 19; ++y) {
                if (GetCell(x, y) == CELL_BLACK) {
                    ++black;
                    EXPECT_TRUE(x >= 4 && x <= 12 && y >= 4 && y <= 12);
                } else {
                    EXPECT_EQ(GetCell(x, y), CELL_EMPTY);
                }
            }
        }
        EXPECT_EQ(black, c.openingStones);
        game.OnTakeBack();  // the opening stone is never in the history
        EXPECT_EQ(std::count(std::begin(g_board), std::end(g_board), CELL_BLACK), c.openingStones);
    }
}

TEST_F(GameTest, ExactFiveWinsAndSixDoesNot) {
    struct Case {
        const char* name;
        std::vector<Cell> black;
        std::vector<Cell> white;
        bool blackWins;
    } cases[] = {
        {"row", {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}, {}, true},
        {"column at the top edge", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, {}, true},
        {"diagonal", {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, {}, true},
        {"anti-diagonal", {{10, 2}, {9, 3}, {8, 4}, {7, 5}, {6, 6}}, {}, true},
        {"both ends white", {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}, {{2, 4}, {8, 4}}, true},
        {"six", {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}, {}, false},
        {"four", {{3, 4}, {4, 4}, {5, 4}, {6, 4}}, {}, false},
        {"broken five", {{3, 4}, {4, 4}, {5, 4}, {7, 4}, {8, 4}}, {}, false},
        {"six on the edge",
         {{13, 18}, {14, 18}, {15, 18}, {16, 18}, {17, 18}, {18, 18}},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoard();
        for (Cell s : c.black) {
            SetCell(s.c, s.r, CELL_BLACK);
        }
        for (Cell s : c.white) {
            SetCell(s.c, s.r, CELL_WHITE);
        }
        EXPECT_EQ(CGame::HasFive(CELL_BLACK), c.blackWins ? 1 : 0);
        EXPECT_EQ(CGame::HasFive(CELL_WHITE), 0);
    }
}

// PlaceStone asks only the lines through the new stone, and must still see
// what the whole-board test sees: a five missed from both its ends (each end
// starts, in an earlier direction, five of a six) does not win.
TEST_F(GameTest, AStoneWinsExactlyWhenTheWholeBoardTestSeesAFive) {
    // Sixes down columns 5 and 9 (rows 5 to 10), or down column 5 only, and
    // black's row 9 between them.
    std::vector<Cell> bothEndsMasked = {{6, 9}, {8, 9}};
    std::vector<Cell> oneEndMasked = {{6, 9}, {8, 9}, {9, 9}};
    for (int r = 5; r <= 10; ++r) {
        bothEndsMasked.push_back({5, r});
        bothEndsMasked.push_back({9, r});
        oneEndMasked.push_back({5, r});
    }
    struct Case {
        const char* name;
        std::vector<Cell> black;
        std::vector<Cell> white;
        Cell stone;
        bool wins;
    } cases[] = {
        {"the middle stone of a row", {{3, 4}, {4, 4}, {6, 4}, {7, 4}}, {}, {5, 4}, true},
        {"into the corner", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {}, {0, 0}, true},
        {"along the right edge", {{18, 14}, {18, 15}, {18, 16}, {18, 17}}, {}, {18, 18}, true},
        {"its other lines crowded",
         {{3, 9}, {4, 9}, {6, 9}, {7, 9}, {5, 6}, {5, 7}, {5, 8}, {6, 8}, {7, 7}},
         {{4, 8}, {4, 10}, {6, 10}, {5, 10}, {5, 5}},
         {5, 9},
         true},
        {"a six", {{3, 4}, {4, 4}, {5, 4}, {7, 4}, {8, 4}}, {}, {6, 4}, false},
        {"a five seen from neither end", bothEndsMasked, {}, {7, 9}, false},
        {"a five seen from one end", oneEndMasked, {}, {7, 9}, true},
        {"a five of white elsewhere, four of black",
         {{3, 4}, {4, 4}, {6, 4}},
         {{0, 18}, {1, 18}, {2, 18}, {3, 18}, {4, 18}},
         {5, 4},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTwoPlayer();
        for (Cell s : c.black) {
            SetCell(s.c, s.r, CELL_BLACK);
        }
        for (Cell s : c.white) {
            SetCell(s.c, s.r, CELL_WHITE);
        }
        ASSERT_EQ(CGame::HasFive(CELL_BLACK), 0);
        game.m_nCol = c.stone.c;
        game.m_nRow = c.stone.r;
        const int result = game.PlaceStone(c.stone.c, c.stone.r, CELL_BLACK);
        EXPECT_EQ(result, c.wins ? 2 : 0);
        if (GetCell(c.stone.c, c.stone.r) == CELL_BLACK) {
            EXPECT_EQ(CGame::HasFive(CELL_BLACK), c.wins ? 1 : 0);
        }
    }
}

TEST_F(GameTest, TwoPeopleAlternateAndIgnoredClicksChangeNothing) {
    StartTwoPlayer();
    EXPECT_TRUE(game.OnCellClicked(9, 9));
    EXPECT_EQ(game.m_nTurn, CELL_WHITE);
    EXPECT_TRUE(game.OnCellClicked(10, 9));
    EXPECT_EQ(game.m_nTurn, CELL_BLACK);
    EXPECT_EQ(GetCell(9, 9), CELL_BLACK);
    EXPECT_EQ(GetCell(10, 9), CELL_WHITE);

    // On a stone: the current cell moves, nothing is placed, the turn stays.
    EXPECT_FALSE(game.OnCellClicked(9, 9));
    EXPECT_EQ(game.m_nCol, 9);
    EXPECT_EQ(game.m_nMoves, 2);
    EXPECT_EQ(game.m_nTurn, CELL_BLACK);
    // Off the board.
    EXPECT_FALSE(game.OnCellClicked(19, 3));
    EXPECT_EQ(game.m_nMoves, 2);
    EXPECT_EQ((std::vector<std::string>{"black 9,9", "white 10,9"}), log.events);
}

TEST_F(GameTest, FifthStoneWinsAndEndsTheGame) {
    StartTwoPlayer();
    const Cell moves[] = {{3, 3}, {3, 5}, {4, 3}, {4, 5}, {5, 3}, {5, 5}, {6, 3}, {6, 5}, {7, 3}};
    for (Cell m : moves) {
        game.OnCellClicked(m.c, m.r);
    }
    ASSERT_EQ(log.messages, std::vector<GameMessage>{GameMessage::BlackWins});
    EXPECT_EQ(log.events.back(), "message 검은돌이 이겼습니다..");
    EXPECT_FALSE(game.m_bPlaying);

    // Clicks are ignored after a win, even the current cell stays.
    EXPECT_FALSE(game.OnCellClicked(12, 12));
    EXPECT_EQ(game.m_nCol, 7);
    EXPECT_EQ(GetCell(12, 12), CELL_EMPTY);

    // A take-back removes the winning stone and the move before it and opens
    // the board again.
    game.OnTakeBack();
    EXPECT_TRUE(game.m_bPlaying);
    EXPECT_EQ(GetCell(7, 3), CELL_EMPTY);
    EXPECT_EQ(GetCell(6, 5), CELL_EMPTY);
    EXPECT_EQ(game.m_nMoves, 7);
    ExpectHistoryMatchesBoard();
}

TEST_F(GameTest, SixStonesFillingAGapDoNotWin) {
    StartTwoPlayer();
    // Black 0..2 and 4..5 of row 0, white far away; black then fills (3, 0).
    const Cell moves[] = {{0, 0}, {0, 10}, {1, 0}, {2, 10}, {2, 0}, {4, 10},
                          {4, 0}, {6, 10}, {5, 0}, {8, 10}, {3, 0}};
    for (Cell m : moves) {
        game.OnCellClicked(m.c, m.r);
    }
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(game.m_bPlaying);
    EXPECT_EQ(game.m_nMoves, 11);
}

TEST_F(GameTest, DoubleThreeIsRefusedWithTheMoveBefore) {
    StartTwoPlayer();
    // Black builds (8,9) (10,9) and (9,8) (9,10); (9,9) then makes two open
    // threes at once.
    const Cell moves[] = {{8, 9}, {0, 0}, {10, 9}, {0, 2}, {9, 8}, {0, 4}, {9, 10}, {0, 6}};
    for (Cell m : moves) {
        game.OnCellClicked(m.c, m.r);
    }
    ASSERT_TRUE(log.messages.empty());
    game.OnCellClicked(9, 9);
    EXPECT_EQ(log.messages, std::vector<GameMessage>{GameMessage::DoubleThree});
    EXPECT_EQ(GetCell(9, 9), CELL_EMPTY);
    EXPECT_EQ(GetCell(0, 6), CELL_EMPTY);  // white's last stone went with it
    EXPECT_EQ(game.m_nMoves, 7);
    // White, whose stone was removed, moves again.
    EXPECT_EQ(game.m_nTurn, CELL_WHITE);
    EXPECT_EQ(game.m_nCol, 9);  // the current cell is the refused cell
    ExpectHistoryMatchesBoard();
}

// The same stone of a person under renju is refused before it is placed:
// the game tells the kind and stays as it was, black to move.
TEST_F(GameTest, RenjuRefusesAPersonsForbiddenStoneByItsKind) {
    game.SetRule(GameRule::Renju);
    StartTwoPlayer();
    const Cell moves[] = {{8, 9}, {0, 0}, {10, 9}, {0, 2}, {9, 8}, {0, 4}, {9, 10}, {0, 6}};
    for (Cell m : moves) {
        game.OnCellClicked(m.c, m.r);
    }
    log.events.clear();
    EXPECT_TRUE(game.OnCellClicked(9, 9));
    EXPECT_EQ(log.messages, std::vector<GameMessage>{GameMessage::ForbiddenDoubleThree});
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(GetCell(9, 9), CELL_EMPTY);
    EXPECT_EQ(game.m_nMoves, 8);
    EXPECT_EQ(game.m_nTurn, CELL_BLACK);
    EXPECT_EQ(game.m_nCol, 0);
    EXPECT_EQ(game.m_nRow, 6);
    EXPECT_EQ(game.m_bPlaying, 1);
    ExpectHistoryMatchesBoard();
    game.OnCellClicked(18, 18);
    EXPECT_EQ(GetCell(18, 18), CELL_BLACK);
}

TEST_F(GameTest, FiveThatAlsoMakesADoubleThreeWins) {
    StartTwoPlayer(0);  // white first
    // White: (5..8, 9) and open-three material around (9, 9).
    const Cell moves[] = {{5, 9},   {0, 0},  {6, 9},   {0, 2},  {7, 9}, {0, 4},
                          {8, 9},   {0, 6},  {9, 7},   {18, 0}, {9, 8}, {18, 2},
                          {10, 10}, {18, 4}, {11, 11}, {18, 6}, {9, 9}};
    for (Cell m : moves) {
        game.OnCellClicked(m.c, m.r);
    }
    EXPECT_EQ(log.messages, std::vector<GameMessage>{GameMessage::WhiteWins});
    EXPECT_EQ(GetCell(9, 9), CELL_WHITE);
}

TEST_F(GameTest, TakeBackRemovesTwoMovesAtMost) {
    struct Case {
        int moves, left;
    } cases[] = {{4, 2}, {3, 1}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        StartTwoPlayer();
        for (int i = 0; i < c.moves; ++i) {
            game.OnCellClicked(2 * i, 0);
        }
        const int turn = game.m_nTurn;
        game.OnTakeBack();
        EXPECT_EQ(game.m_nMoves, c.left);
        EXPECT_EQ(game.m_nTurn, turn);
        ExpectHistoryMatchesBoard();
    }
}

// From an earlier position: the later moves go for good, the side that
// moved next there is to move, and a game that had ended goes on.
TEST_F(GameTest, ContinueFromAnEarlierPositionDropsTheLaterMoves) {
    const Cell moves[] = {{3, 3}, {3, 5}, {4, 3}, {4, 5}, {5, 3}, {5, 5}, {6, 3}, {6, 5}, {7, 3}};
    struct Case {
        int kept, turn;
    } cases[] = {{0, CELL_BLACK}, {3, CELL_WHITE}, {8, CELL_BLACK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        StartTwoPlayer();
        for (Cell m : moves) {
            game.OnCellClicked(m.c, m.r);
        }
        ASSERT_FALSE(game.m_bPlaying);
        game.OnTakeBack();
        game.OnRedo();  // a take-back's moves are on the redo list until now
        game.ContinueFrom(c.kept);
        EXPECT_EQ(game.m_nMoves, c.kept);
        EXPECT_EQ(game.m_nTurn, c.turn);
        EXPECT_TRUE(game.m_bPlaying);
        EXPECT_EQ(GetCell(moves[c.kept].c, moves[c.kept].r), CELL_EMPTY);
        ExpectHistoryMatchesBoard();
        EXPECT_EQ(log.events.back(), "redraw");
        game.OnRedo();
        EXPECT_EQ(game.m_nMoves, c.kept);
        EXPECT_TRUE(game.OnCellClicked(12, 12));
        EXPECT_EQ(GetCell(12, 12), c.turn);
    }
    // The last position, or none, is no earlier position.
    for (const int kept : {9, 10, -1}) {
        game.ContinueFrom(kept);
    }
    EXPECT_EQ(game.m_nMoves, 9);
}

TEST_F(GameTest, AComputerLeftToMoveByContinueFromPlays) {
    for (const int ai : {0, 2}) {
        SCOPED_TRACE(ai);
        game.NewGame(GameSettings{1, 1, ai});
        game.OnCellClicked(9, 9);
        if (ai == 2) {
            ASSERT_TRUE(game.PlaceReply(log.lastTicket, 10, 10));
        }
        game.OnCellClicked(8, 8);
        if (ai == 2) {
            ASSERT_TRUE(game.PlaceReply(log.lastTicket, 7, 7));
        }
        ASSERT_EQ(game.m_nMoves, 4);
        log.events.clear();
        // After the person's first stone the computer is to move.
        game.ContinueFrom(1);
        if (ai == 2) {
            EXPECT_EQ(log.events.back(), "white wanted " + std::to_string(log.lastTicket));
            EXPECT_TRUE(game.PlaceReply(log.lastTicket, 11, 11));
        }
        ASSERT_EQ(game.m_nMoves, 2);
        EXPECT_EQ(GetCell(game.m_moves[1].nCol, game.m_moves[1].nRow), CELL_WHITE);
        EXPECT_EQ(GetCell(8, 8), CELL_EMPTY);
        EXPECT_EQ(game.SideToMove(), CELL_BLACK);
        ExpectHistoryMatchesBoard();
    }
}

TEST_F(GameTest, AgainstTheComputerEveryClickGetsAReply) {
    for (int ai : {0, 1}) {
        SCOPED_TRACE(ai);
        game.NewGame(GameSettings{1, 1, ai});
        game.OnCellClicked(9, 9);
        EXPECT_EQ(game.m_nMoves, 2);
        EXPECT_EQ(game.m_nTurn, CELL_BLACK);
        const MoveRecord reply = game.m_moves[1];
        EXPECT_EQ(GetCell(reply.nCol, reply.nRow), CELL_WHITE);
        EXPECT_EQ(game.m_nCol, reply.nCol);
        EXPECT_EQ(game.m_nRow, reply.nRow);
        // The reply is what the chosen player answers on the position.
        SetCell(reply.nCol, reply.nRow, CELL_EMPTY);
        if (ai) {
            CAiPlayer2 player(9, 9, CELL_WHITE);
            player.ChooseMove();
            EXPECT_EQ(player.m_nMoveCol * 19 + player.m_nMoveRow, reply.nCol * 19 + reply.nRow);
        } else {
            CAiPlayer1 player(9, 9, CELL_WHITE);
            player.ChooseMove();
            EXPECT_EQ(player.m_nMoveCol * 19 + player.m_nMoveRow, reply.nCol * 19 + reply.nRow);
        }
    }
}

TEST_F(GameTest, RefusedStoneAgainstTheComputerIsReplayedByTheComputer) {
    game.NewGame(GameSettings{0, 1, 0});
    // Build the double-three position by hand as two players, then switch to
    // a game against the computer with the same history.
    const Cell moves[] = {{8, 9}, {0, 0}, {10, 9}, {0, 2}, {9, 8}, {0, 4}, {9, 10}, {0, 6}};
    for (Cell m : moves) {
        game.OnCellClicked(m.c, m.r);
    }
    game.m_settings.m_bSolo = 1;
    log.messages.clear();
    game.OnCellClicked(9, 9);
    ASSERT_EQ(log.messages.front(), GameMessage::DoubleThree);
    // Two records removed, one added: the computer replied again.
    EXPECT_EQ(game.m_nMoves, 8);
    EXPECT_EQ(GetCell(9, 9), CELL_EMPTY);
    EXPECT_EQ(game.m_nTurn, CELL_BLACK);
    ExpectHistoryMatchesBoard();
}

TEST_F(GameTest, ReplayShowsEveryRecordedStoneThenThePosition) {
    game.NewGame(GameSettings{1, 0, 0});  // white against the computer: opening stone
    game.OnCellClicked(0, 0);
    game.OnCellClicked(18, 18);
    ASSERT_EQ(game.m_nMoves, 4);
    log.events.clear();

    game.OnReplay();
    EXPECT_TRUE(game.m_bReplay);
    EXPECT_FALSE(game.OnCellClicked(5, 5));  // clicks are ignored meanwhile
    for (int i = 0; i < 4; ++i) {
        game.OnTimer();
    }
    EXPECT_FALSE(game.m_bReplay);
    game.OnTimer();  // a late timer tick after the end does nothing
    ASSERT_EQ(log.events.size(), 7u);
    EXPECT_EQ(log.events[0], "replay start");
    EXPECT_EQ(log.events[1], "replay white 0,0");
    EXPECT_EQ(log.events[5], "replay stop");
    EXPECT_EQ(log.events[6], "redraw");
}

TEST_F(GameTest, ReplayStopsBeforeTheHistoryChanges) {
    StartTwoPlayer();
    for (int i = 0; i < 4; ++i) {
        game.OnCellClicked(2 * i, 0);
    }
    game.OnReplay();
    game.OnTimer();
    game.OnTimer();
    game.OnTakeBack();  // stops the replay first
    EXPECT_FALSE(game.m_bReplay);
    EXPECT_EQ(game.m_nMoves, 2);
    game.OnTimer();

    game.OnReplay();
    game.OnReplay();  // the same command stops it
    EXPECT_FALSE(game.m_bReplay);

    game.OnReplay();
    game.NewGame();
    EXPECT_FALSE(game.m_bReplay);
    game.OnReplay();  // empty history: nothing starts
    EXPECT_FALSE(game.m_bReplay);
}

// Black on the cells where (column / 2 + row) is even, white elsewhere: every
// line reads xxoo or xo, so no five and no three can ever stand on it.
int FillColour(int c, int r) {
    return (c / 2 + r) % 2 == 0 ? CELL_BLACK : CELL_WHITE;
}

class CPatternFiller final : public CMoveSource {
public:
    PlayerAnswer NextMove(const CGame&, int nColour) override {
        EXPECT_TRUE(BoardHasEmptyCell());
        PlayerAnswer answer;
        for (int c = 0; c < 19; ++c) {
            for (int r = 0; r < 19; ++r) {
                if (GetCell(c, r) == CELL_EMPTY && FillColour(c, r) == nColour) {
                    answer.nCol = c;
                    answer.nRow = r;
                    return answer;
                }
            }
        }
        ADD_FAILURE() << "no cell left for colour " << nColour;
        return answer;
    }
};

TEST_F(GameTest, AFullBoardIsADrawAndNoPlayerIsAsked) {
    CPatternFiller black;
    CPatternFiller white;
    const GameResult result = game.PlayComputerGame(0, 0, black, white);
    EXPECT_EQ(result.nWinner, CELL_EMPTY);
    EXPECT_EQ(log.messages, std::vector<GameMessage>{GameMessage::BoardFull});
    EXPECT_EQ(game.m_nMoves, 360);
    EXPECT_FALSE(BoardHasEmptyCell());

    // Two people filling the board the same way end with the same message.
    StartTwoPlayer();
    log.messages.clear();
    while (BoardHasEmptyCell()) {
        const PlayerAnswer next = black.NextMove(game, game.m_nTurn);
        ASSERT_TRUE(game.OnCellClicked(next.nCol, next.nRow));
    }
    EXPECT_EQ(log.messages, std::vector<GameMessage>{GameMessage::BoardFull});
    EXPECT_FALSE(game.m_bPlaying);
}

class CBadSource final : public CMoveSource {
public:
    explicit CBadSource(PlayerAnswer answer) : m_answer(std::move(answer)) {}
    PlayerAnswer NextMove(const CGame&, int) override { return m_answer; }

private:
    PlayerAnswer m_answer;
};

TEST_F(GameTest, AFaultyPlayerLosesWithoutItsStone) {
    CAi2Source ai;
    CBadSource occupied(PlayerAnswer{PlayerAnswer::Move, 9, 9, {}});
    GameResult result = game.PlayComputerGame(9, 9, ai, occupied);
    EXPECT_EQ(result.nWinner, CELL_BLACK);
    EXPECT_EQ(result.nFaultColour, CELL_WHITE);
    EXPECT_EQ(result.faultReason, "occupied cell 9,9");
    EXPECT_EQ(game.m_nMoves, 1);

    CBadSource offBoard(PlayerAnswer{PlayerAnswer::Move, 19, 0, {}});
    result = game.PlayComputerGame(9, 9, offBoard, ai);
    EXPECT_EQ(result.nWinner, CELL_WHITE);
    EXPECT_EQ(result.faultReason, "off-board move 19,0");
    EXPECT_EQ(game.m_nMoves, 0);
}

std::vector<std::string> AiWar(CGame& game, CEventLog& log, int c, int r) {
    log.events.clear();
    game.OnAiWar(c, r);
    return log.events;
}

TEST_F(GameTest, AiWarIsTheSameGameEveryTime) {
    const std::vector<std::string> first = AiWar(game, log, 8, 8);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "reset");
    EXPECT_EQ(first[1], "opening 8,8");
    EXPECT_EQ(AiWar(game, log, 8, 8), first);
    EXPECT_FALSE(game.m_bPlaying);
    EXPECT_EQ(game.m_nTurn, CELL_WHITE);
    ExpectHistoryMatchesBoard(1);

    // A take-back afterwards opens the board for clicks.
    game.OnTakeBack();
    EXPECT_TRUE(game.m_bPlaying);
}

TEST_F(GameTest, EveryAiWarEndsAndKeepsTheHistoryTrue) {
    int wins = 0;
    for (int c = 0; c < 19; c += 6) {
        for (int r = 0; r < 19; r += 6) {
            SCOPED_TRACE(CEventLog::Pos(c, r));
            const GameResult result = game.OnAiWar(c, r);
            EXPECT_EQ(result.nFaultColour, CELL_EMPTY);
            wins += result.nWinner != CELL_EMPTY;
            ExpectHistoryMatchesBoard(1);
        }
    }
    EXPECT_GT(wins, 0);
}

// Answers the same number every time: every opening stone falls on one cell.
class CFixedRandom final : public CScopedRandomSource {
public:
    explicit CFixedRandom(int n) : m_n(n) {}
    void Seed() override {}
    int Below(int n) override { return m_n % n; }

private:
    int m_n;
};

TEST_F(GameTest, AiWarOpeningStoneOnTheResetsOpeningStoneIsOneStone) {
    // A person playing white gets an opening stone from the reset, on
    // (4 + 3, 4 + 3); an A.I War on the same cell adds none.
    const CFixedRandom random(3);
    struct Case {
        Cell war;
        size_t stones;
    };
    for (const Case& c : {Case{{7, 7}, 1}, Case{{8, 7}, 2}}) {
        SCOPED_TRACE(CEventLog::Pos(c.war.c, c.war.r));
        game.NewGame(GameSettings{1, 0, 0});
        game.OnAiWar(c.war.c, c.war.r);
        const std::vector<MoveRecord>& stones = game.GetOpeningStones();
        ASSERT_EQ(stones.size(), c.stones);
        EXPECT_EQ(stones[0].nCol, 7);
        EXPECT_EQ(stones[0].nRow, 7);
        EXPECT_EQ(stones.back().nCol, c.war.c);
        ExpectHistoryMatchesBoard(static_cast<int>(c.stones));
    }
}

TEST_F(GameTest, AiWarThatCyclesEndsInADraw) {
    // From (2, 17) white's stone is refused, black plays its taken-back stone
    // again, and white, asked again in that position, answers the refused
    // stone again: the players would go round for ever.
    const std::vector<std::string> events = AiWar(game, log, 2, 17);
    ASSERT_GE(events.size(), 4u);
    const size_t n = events.size();
    EXPECT_EQ(events[n - 4], "message 쌍삼이 있습니다.. 다시!!");
    EXPECT_EQ(events[n - 2].rfind("black ", 0), 0u);
    EXPECT_EQ(events[n - 1], "message 같은 수가 되풀이됩니다.. 비겼습니다!!");
    EXPECT_EQ(log.messages.back(), GameMessage::Repetition);
    // The repeated black stone is the one the take-back removed.
    const std::string repeated = events[n - 2];
    EXPECT_EQ(std::count(events.begin(), events.end(), repeated), 2);
}

// "A.I 3" replies from outside the game flow: the game asks its observer and
// waits, and places an answer only while the request it was given for is
// still open.
TEST_F(GameTest, AnOutsideReplyIsPlacedOnlyWhileItsRequestIsOpen) {
    struct Case {
        const char* name;
        void (*meanwhile)(CGame&);
        bool placed;
    };
    const Case cases[] = {
        {"nothing", [](CGame&) {}, true},
        {"a click", [](CGame& g) { EXPECT_FALSE(g.OnCellClicked(0, 0)); }, true},
        {"a replay", [](CGame& g) { g.OnReplay(); }, true},
        {"a take-back", [](CGame& g) { g.OnTakeBack(); }, false},
        {"a new game", [](CGame& g) { g.NewGame(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.NewGame(GameSettings{1, 1, 2});
        log.events.clear();
        EXPECT_TRUE(game.OnCellClicked(9, 9));
        EXPECT_EQ(log.events, (std::vector<std::string>{
                                  "black 9,9", "white wanted " + std::to_string(log.lastTicket)}));
        EXPECT_TRUE(game.IsReplyPending());
        EXPECT_EQ(game.m_nMoves, 1);
        c.meanwhile(game);
        EXPECT_FALSE(game.m_bReplay);
        EXPECT_EQ(game.IsReplyPending(), c.placed);
        EXPECT_EQ(game.PlaceReply(log.lastTicket, 10, 10), c.placed);
        EXPECT_FALSE(game.IsReplyPending());
        EXPECT_EQ(GetCell(10, 10), c.placed ? CELL_WHITE : CELL_EMPTY);
        EXPECT_EQ(GetCell(0, 0), CELL_EMPTY);
        EXPECT_EQ(game.m_nMoves, c.placed ? 2 : 0);
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "reply cancelled"),
                  c.placed ? 0 : 1);
        ExpectHistoryMatchesBoard();
    }
}

TEST_F(GameTest, AnOutsideReplyForAnEarlierRequestOrAnOccupiedCellIsDropped) {
    game.NewGame(GameSettings{1, 1, 2});
    game.OnCellClicked(9, 9);
    const int first = log.lastTicket;
    game.OnTakeBack();
    game.OnCellClicked(8, 8);
    EXPECT_NE(log.lastTicket, first);
    EXPECT_FALSE(game.PlaceReply(first, 10, 10));
    EXPECT_FALSE(game.PlaceReply(log.lastTicket, 8, 8));
    EXPECT_TRUE(game.IsReplyPending());
    EXPECT_EQ(GetCell(10, 10), CELL_EMPTY);
    EXPECT_TRUE(game.PlaceReply(log.lastTicket, 7, 7));
    EXPECT_EQ(GetCell(7, 7), CELL_WHITE);
    EXPECT_EQ(game.m_nCol * 19 + game.m_nRow, 7 * 19 + 7);
    // The game goes on from the reply: the next click asks again.
    game.OnCellClicked(6, 6);
    EXPECT_TRUE(game.IsReplyPending());
    ExpectHistoryMatchesBoard();
}

TEST_F(GameTest, TakeBackWhileTheComputerThinksTakesOnlyTheWaitingStone) {
    game.NewGame(GameSettings{1, 1, 2});
    game.OnCellClicked(9, 9);
    ASSERT_TRUE(game.PlaceReply(log.lastTicket, 10, 10));
    game.OnCellClicked(8, 8);
    ASSERT_TRUE(game.IsReplyPending());
    game.OnTakeBack();
    // The position before the person's stone, the person to move.
    EXPECT_FALSE(game.IsReplyPending());
    EXPECT_EQ(game.m_nMoves, 2);
    EXPECT_EQ(GetCell(8, 8), CELL_EMPTY);
    EXPECT_EQ(GetCell(10, 10), CELL_WHITE);
    EXPECT_EQ(game.SideToMove(), CELL_BLACK);
    ExpectHistoryMatchesBoard();
    // Put back, the stone waits for its reply again.
    log.events.clear();
    game.OnRedo();
    EXPECT_EQ(game.m_nMoves, 3);
    EXPECT_EQ(GetCell(8, 8), CELL_BLACK);
    EXPECT_TRUE(game.IsReplyPending());
    EXPECT_EQ(game.SideToMove(), CELL_WHITE);
    EXPECT_EQ(log.events.back(), "white wanted " + std::to_string(log.lastTicket));
    EXPECT_TRUE(game.PlaceReply(log.lastTicket, 7, 7));
    EXPECT_EQ(game.m_nMoves, 4);
}

TEST_F(GameTest, AComputerLeftToMoveByATakeBackPlays) {
    // Black, the person, has just made five; the take-back leaves white, the
    // computer, to move.
    const std::vector<SgfMove> moves = {
        {CELL_BLACK, 0, 0},   {CELL_WHITE, 18, 18}, {CELL_BLACK, 1, 0},
        {CELL_WHITE, 16, 18}, {CELL_BLACK, 2, 0},   {CELL_WHITE, 14, 18},
        {CELL_BLACK, 3, 0},   {CELL_WHITE, 12, 18}, {CELL_BLACK, 4, 0},
    };
    for (const int ai : {0, 1, 2}) {
        SCOPED_TRACE(ai);
        game.m_settings = GameSettings{1, 1, ai};
        game.LoadGame({}, moves, CELL_BLACK, false, CELL_WHITE);
        log.events.clear();
        game.OnTakeBack();
        EXPECT_TRUE(game.m_bPlaying);
        if (ai == 2) {
            EXPECT_TRUE(game.IsReplyPending());
            EXPECT_EQ(log.events.back(), "white wanted " + std::to_string(log.lastTicket));
            EXPECT_TRUE(game.PlaceReply(log.lastTicket, 9, 9));
        }
        ASSERT_EQ(game.m_nMoves, 8);
        const MoveRecord reply = game.m_moves.back();
        EXPECT_EQ(GetCell(reply.nCol, reply.nRow), CELL_WHITE);
        EXPECT_EQ(game.SideToMove(), CELL_BLACK);
        ExpectHistoryMatchesBoard();
    }
}

}  // namespace

namespace {

// "A.I 1", except that when it would answer again a stone of its own that was
// refused, it answers the first empty cell instead.
class CSecondThoughts final : public CMoveSource {
public:
    PlayerAnswer NextMove(const CGame& game, int nColour) override {
        if (m_bAnswered && GetCell(m_last.nCol, m_last.nRow) == CELL_EMPTY) {
            m_refused = m_last;
        }
        PlayerAnswer answer = m_ai.NextMove(game, nColour);
        if (answer.nCol == m_refused.nCol && answer.nRow == m_refused.nRow) {
            ++m_nSecondThoughts;
            for (int i = 0; i < BOARD_CELLS; ++i) {
                if (g_board[i] == CELL_EMPTY && i != CellIndex(answer.nCol, answer.nRow)) {
                    answer.nCol = i / BOARD_SIZE;
                    answer.nRow = i % BOARD_SIZE;
                    break;
                }
            }
        }
        m_bAnswered = true;
        m_last = answer;
        return answer;
    }

    int m_nSecondThoughts = 0;

private:
    CAi1Source m_ai;
    bool m_bAnswered = false;
    PlayerAnswer m_last;
    PlayerAnswer m_refused;
};

// "A.I 2", checking at every request that the game names as vetoed exactly
// the moves it answered before in the same state (the only way back to a
// state is the opponent's refused answer).
class CVetoWatcher final : public CMoveSource {
public:
    PlayerAnswer NextMove(const CGame& game, int nColour) override {
        std::vector<int> state;
        for (const MoveRecord& move : game.GetMoves()) {
            state.push_back(CellIndex(move.nCol, move.nRow));
        }
        std::vector<int>& before = m_answered[state];
        std::vector<int> vetoed = game.VetoedCells(nColour);
        std::sort(vetoed.begin(), vetoed.end());
        std::sort(before.begin(), before.end());
        EXPECT_EQ(vetoed, before);
        m_nVetoes += static_cast<int>(vetoed.size());
        const PlayerAnswer answer = m_ai.NextMove(game, nColour);
        before.push_back(CellIndex(answer.nCol, answer.nRow));
        return answer;
    }

    int m_nVetoes = 0;

private:
    CAi2Source m_ai;
    std::map<std::vector<int>, std::vector<int>> m_answered;
};

// Stones down column 0 and column 18 in turn: no five for a long time.
class CColumnPlayer final : public CMoveSource {
public:
    explicit CColumnPlayer(int nCol) : m_nCol(nCol) {}
    PlayerAnswer NextMove(const CGame&, int) override {
        return PlayerAnswer{PlayerAnswer::Move, m_nCol, m_nRow++ * 2, {}};
    }

private:
    int m_nCol;
    int m_nRow = 0;
};

// The cells given, in turn, noting each colour it is asked for.
class CScriptedPlayer final : public CMoveSource {
public:
    CScriptedPlayer(std::vector<Cell> cells, std::vector<int>& asked)
        : m_cells(std::move(cells)), m_asked(asked) {}
    PlayerAnswer NextMove(const CGame&, int nColour) override {
        m_asked.push_back(nColour);
        const Cell cell = m_cells[std::min(m_next++, m_cells.size() - 1)];
        return PlayerAnswer{PlayerAnswer::Move, cell.c, cell.r, {}};
    }

private:
    std::vector<Cell> m_cells;
    size_t m_next = 0;
    std::vector<int>& m_asked;
};

}  // namespace

TEST_F(GameTest, ARefusedSideIsAskedAgain) {
    // From (2, 17) white's stone is refused; white, asked again after black
    // has played its stone again, is free to answer another one.
    CAi2Source black;
    CSecondThoughts white;
    const GameResult result = game.PlayComputerGame(2, 17, black, white);
    EXPECT_GT(white.m_nSecondThoughts, 0);
    EXPECT_NE(result.end, GameEnd::Repetition);
    EXPECT_EQ(std::count(log.messages.begin(), log.messages.end(), GameMessage::DoubleThree), 1);
}

TEST_F(GameTest, ASideAskedAgainIsToldWhichMoveWasAnsweredWithARefusedStone) {
    CVetoWatcher black;
    CSecondThoughts white;
    game.PlayComputerGame(2, 17, black, white);
    EXPECT_EQ(black.m_nVetoes, 1);
}

TEST_F(GameTest, AGameEndsAfterItsRequests) {
    CColumnPlayer black(0);
    CColumnPlayer white(18);
    const GameResult result = game.PlayComputerGame(9, 9, black, white, 6);
    EXPECT_EQ(result.end, GameEnd::RequestLimit);
    EXPECT_EQ(result.nWinner, CELL_EMPTY);
    EXPECT_EQ(game.GetMoveCount(), 6);
    EXPECT_EQ(log.messages, std::vector<GameMessage>{GameMessage::Repetition});
}

// Set-up stones of both colours stay outside the history; the side to move
// follows from their count. A refused first stone goes back alone, and the
// same side moves again.
TEST_F(GameTest, AComputerGameFromSetUpStones) {
    const std::vector<SgfMove> setup = {
        {CELL_BLACK, 9, 8}, {CELL_WHITE, 0, 0}, {CELL_BLACK, 9, 10}, {CELL_WHITE, 0, 2},
        {CELL_BLACK, 8, 9}, {CELL_WHITE, 0, 4}, {CELL_BLACK, 10, 9}, {CELL_WHITE, 0, 6},
    };
    std::vector<int> asked;
    CScriptedPlayer black({{9, 9}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}, asked);
    CScriptedPlayer white({{18, 0}, {18, 2}, {18, 4}, {18, 6}}, asked);
    const GameResult result = game.PlayComputerGame(setup, black, white);
    EXPECT_EQ(result.nWinner, CELL_BLACK);
    EXPECT_EQ(asked,
              (std::vector<int>{CELL_BLACK, CELL_BLACK, CELL_WHITE, CELL_BLACK, CELL_WHITE,
                                CELL_BLACK, CELL_WHITE, CELL_BLACK, CELL_WHITE, CELL_BLACK}));
    ASSERT_EQ(game.GetOpeningStones().size(), setup.size());
    EXPECT_EQ(GetCell(0, 6), CELL_WHITE);
    EXPECT_EQ(GetCell(9, 9), CELL_EMPTY);
    ASSERT_EQ(game.GetMoveCount(), 9);
    EXPECT_EQ(game.GetMoves().front().nCol, 3);

    // An odd count: white moves first.
    asked.clear();
    CScriptedPlayer black2({{3, 3}}, asked);
    CScriptedPlayer white2({{18, 0}}, asked);
    game.PlayComputerGame({setup.begin(), setup.begin() + 3}, black2, white2, 2);
    EXPECT_EQ(asked, (std::vector<int>{CELL_WHITE, CELL_BLACK}));
}

// What a stone that makes five or six does under each rule, in a computer
// game from set-up stones: a win, a forbidden stone that loses, or no win
// and play goes on.
TEST_F(GameTest, EachRuleJudgesFivesAndOverlines) {
    // Black's 2,9 3,9 4,9 6,9 7,9 and white down column 0: black's 5,9
    // makes six; with 2,12 for 2,9 it makes exactly five.
    const std::vector<SgfMove> blackLine = {
        {CELL_BLACK, 2, 9}, {CELL_WHITE, 0, 0}, {CELL_BLACK, 3, 9}, {CELL_WHITE, 0, 2},
        {CELL_BLACK, 4, 9}, {CELL_WHITE, 0, 4}, {CELL_BLACK, 6, 9}, {CELL_WHITE, 0, 6},
        {CELL_BLACK, 7, 9}, {CELL_WHITE, 0, 8},
    };
    std::vector<SgfMove> blackFive = blackLine;
    blackFive.front().nRow = 12;
    // 5,5 to 5,8 besides: 5,9 makes six along the row and exactly five down
    // the column.
    std::vector<SgfMove> sixAndFive = blackLine;
    for (int row = 5; row < 9; ++row) {
        sixAndFive.push_back({CELL_BLACK, 5, row});
        sixAndFive.push_back({CELL_WHITE, 0, 2 * row});
    }
    // The same line white's, with white to move.
    std::vector<SgfMove> whiteLine = {{CELL_BLACK, 18, 18}};
    for (const SgfMove& stone : blackLine) {
        whiteLine.push_back({OppositeColour(stone.nColour), stone.nCol, stone.nRow});
    }
    struct Case {
        GameRule rule;
        const std::vector<SgfMove>& setup;
        std::vector<Cell> moves;  // of the side to move
        int winner;
        GameEnd end;
        const char* reason;
    } cases[] = {
        {GameRule::Duvo, blackLine, {{5, 9}, {14, 4}}, CELL_EMPTY, GameEnd::RequestLimit, ""},
        {GameRule::Standard, blackLine, {{5, 9}, {14, 4}}, CELL_EMPTY, GameEnd::RequestLimit, ""},
        {GameRule::Freestyle, blackLine, {{5, 9}}, CELL_BLACK, GameEnd::Five, ""},
        {GameRule::Renju,
         blackLine,
         {{5, 9}},
         CELL_WHITE,
         GameEnd::Forbidden,
         "forbidden stone 5,9: overline"},
        {GameRule::Renju, blackFive, {{5, 9}}, CELL_BLACK, GameEnd::Five, ""},
        {GameRule::Renju, sixAndFive, {{5, 9}}, CELL_BLACK, GameEnd::Five, ""},
        {GameRule::Standard, sixAndFive, {{5, 9}}, CELL_BLACK, GameEnd::Five, ""},
        {GameRule::Renju, whiteLine, {{5, 9}}, CELL_WHITE, GameEnd::Five, ""},
        {GameRule::Standard, whiteLine, {{5, 9}, {14, 4}}, CELL_EMPTY, GameEnd::RequestLimit, ""},
        {GameRule::Freestyle, whiteLine, {{5, 9}}, CELL_WHITE, GameEnd::Five, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RuleWord(c.rule)) + " " + std::to_string(&c - cases));
        game.SetRule(c.rule);
        std::vector<int> asked;
        CScriptedPlayer mover(c.moves, asked);
        CScriptedPlayer other({{16, 0}, {16, 2}}, asked);
        const bool blackMoves = c.setup.size() % 2 == 0;
        const GameResult result = game.PlayComputerGame(c.setup, blackMoves ? mover : other,
                                                        blackMoves ? other : mover, 3);
        EXPECT_EQ(result.nWinner, c.winner);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.faultReason, c.reason);
        // The stone stands in the history, also a forbidden one.
        ASSERT_FALSE(game.GetMoves().empty());
        EXPECT_EQ(game.GetMoves().front().nCol, c.moves.front().c);
        EXPECT_EQ(game.GetMoveCount(), c.end == GameEnd::RequestLimit ? 3 : 1);
        // The board tells the same win as the stone did, through the line
        // the window rings.
        const int side = blackMoves ? CELL_BLACK : CELL_WHITE;
        const bool won = c.end == GameEnd::Five;
        EXPECT_EQ(HasWin(c.rule, side), won);
        const std::vector<std::pair<int, int>> line = WinningLine(c.rule, side);
        EXPECT_EQ(std::count(line.begin(), line.end(), std::make_pair(5, 9)), won ? 1 : 0);
    }
}
