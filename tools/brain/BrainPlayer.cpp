/*
 * Answers requests for moves, either straight from ChooseAiMove or with an A.I 3 engine kept from
 * move to move. For A.I 3, Info stores the settings told, and each Move turns them into rules and
 * limits, so a new rule or time counts from the next move. m_answered gathers the cells answered
 * in each position until NewGame or TakeBack clears it.
 */
#include "tools/brain/BrainPlayer.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

#include "rules/Board.h"

namespace {

constexpr size_t kLargestTableBytes = size_t{1} << 30;
constexpr int64_t kNoLimitTold = 2147483647;  // time_left without a limit
constexpr int64_t kRenjuBit = 4;
constexpr int64_t kCaroBit = 8;

}  // namespace

AiMove CBuiltinBrainPlayer::Move(int nCol, int nRow, int nColour, const std::atomic<bool>*,
                                 std::vector<std::string>&) {
    return ChooseAiMove(m_kind, nCol, nRow, nColour);
}

CAi3BrainPlayer::CAi3BrainPlayer(int64_t nNodes) : m_nNodes(nNodes) {}

std::string CAi3BrainPlayer::Info(std::string_view key, int64_t value) {
    if (key == "timeout_turn") {
        m_turnMs = value;
    } else if (key == "timeout_match") {
        m_matchMs = value;
    } else if (key == "time_left") {
        m_timeLeftMs = value == kNoLimitTold ? kNoTimeLimit : value;
        m_bTimeLeftTold = true;
    } else if (key == "max_memory") {
        m_maxMemory = value;
        m_engine.SetTableBytes(Ai3TableBytes(value));
    } else if (key == "rule") {
        // Refused before m_rule is set, so the rule told earlier stays in force.
        if ((value & kCaroBit) != 0) {
            return "rule " + std::to_string(value) + " (caro) is not played";
        }
        m_rule = value;
    } else if (key == "doublethree") {
        m_doubleThree = value;
    } else if (key == "thread_num") {
        m_threads = static_cast<int>(value);
    }
    return {};
}

Ai3Rules CAi3BrainPlayer::Rules() const {
    Ai3Rules rules;
    if (m_rule >= 0 && (m_rule & kRenjuBit) != 0) {
        // The renju bit goes before the rest: a doublethree told is not looked at.
        return Ai3Rules{false, false, true};
    }
    rules.exactFive = m_rule < 0 || (m_rule & 1) != 0;
    // A negative value counts as not told. With neither told both rules hold; rule 1 alone gives
    // the exact five without the double-three refusal, and doublethree 1 adds it.
    rules.refuseDoubleThree = m_doubleThree >= 0 ? m_doubleThree == 1 : m_rule < 0;
    return rules;
}

Ai3Limits CAi3BrainPlayer::Limits() const {
    Ai3Limits limits;
    limits.nodes = m_nNodes;
    // A time_left told outranks timeout_match, which stands in until then; a match time of 0 or
    // less is no limit.
    const int64_t timeLeft = m_bTimeLeftTold ? m_timeLeftMs
                             : m_matchMs > 0 ? m_matchMs
                                             : kNoTimeLimit;
    limits.timeMs = Ai3MoveTimeMs(m_turnMs, timeLeft);
    limits.hashBytes = Ai3TableBytes(m_maxMemory);
    limits.threads = m_threads;
    return limits;
}

// The table forgets the last game.
void CAi3BrainPlayer::NewGame() {
    // Without this, a position met again in the next game would still carry the answers given
    // there before.
    m_answered.clear();
    m_engine.ClearTable();
}

// A stone taken back on purpose starts the game over from there: the
// answers are again those of a fresh look.
void CAi3BrainPlayer::TakeBack() {
    m_answered.clear();
    m_engine.ClearTable();
}

AiMove CAi3BrainPlayer::Move(int, int, int nColour, const std::atomic<bool>* stop,
                             std::vector<std::string>& out) {
    const auto start = std::chrono::steady_clock::now();
    Ai3Limits limits = Limits();
    if (m_engine.TableBytes() == 0) {
        m_engine.SetTableBytes(limits.hashBytes);
    }
    std::vector<unsigned char> key(std::begin(g_board), std::end(g_board));
    key.push_back(static_cast<unsigned char>(nColour));
    // Cells already answered for this board and side go to the engine with the board; through the
    // reference this move's cell joins them below.
    std::vector<int>& answered = m_answered[key];
    m_engine.SetRules(Rules());
    m_engine.SetBoard(g_board, nColour, answered);
    const auto setUpMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    // Set-up comes off the move's time: 1000 ms less 30 leaves 970, and 20 less 25 still gives 1.
    limits.timeMs = static_cast<int>(std::max<int64_t>(1, limits.timeMs - setUpMs));
    m_engine.SetLimits(limits);
    m_engine.WatchStop(stop);
    const AiMove move = m_engine.Think();
    if (move.nCol >= 0) {
        out.push_back(Ai3MessageLine(m_engine.Info()));
    }
    if (move.nCol >= 0) {
        answered.push_back(CellIndex(move.nCol, move.nRow));
    }
    return move;
}

// A win found shows as the stones to the five: "+win3" is a five at the
// third own stone, "-win2" one at the opponent's second; "+win" a win by
// fours and threes, whose length the search does not count.
std::string Ai3MessageLine(const Ai3Info& info) {
    std::string eval;
    if (info.score >= kAi3WinBound) {
        // The distance from kAi3Win counts the stones of both sides: a score 5 short of it gives
        // (5 + 1) / 2 = 3 own stones. A winStones above 0 goes before that, and a win by threats
        // without one gives 0, printed as a plain +win.
        const int stones = info.winStones > 0 ? info.winStones
                           : info.threatWin   ? 0
                                              : (kAi3Win - info.score + 1) / 2;
        eval = stones > 0 ? "+win" + std::to_string(stones) : "+win";
    } else if (info.score <= -kAi3WinBound) {
        eval = "-win" + std::to_string((kAi3Win + info.score) / 2);
    } else {
        eval = std::to_string(info.score);
    }
    // At least 1 ms, so a search timed at 0 does not divide by zero.
    const int64_t speed = info.nodes * 1000 / std::max(1, info.elapsedMs);
    std::string line = "MESSAGE depth " + std::to_string(info.depth) + " eval " + eval + " nodes " +
                       std::to_string(info.nodes) + " speed " + std::to_string(speed) + " pv";
    for (const int cell : info.pv) {
        line += " " + std::to_string(cell / BOARD_SIZE) + "," + std::to_string(cell % BOARD_SIZE);
    }
    return line;
}

size_t Ai3TableBytes(int64_t maxMemory) {
    if (maxMemory <= 0) {
        return ai3::kDefaultHashBytes;
    }
    // Half of what is told, at most 1 GiB: 256 MiB gives 128 MiB, and from 2 GiB on the cap holds.
    return std::min(static_cast<size_t>(maxMemory / 2), kLargestTableBytes);
}

std::unique_ptr<CBrainPlayer> MakeBrainPlayer(AiPlayerKind kind) {
    if (kind == AiPlayerKind::Ai3) {
        return std::make_unique<CAi3BrainPlayer>();
    }
    return std::make_unique<CBuiltinBrainPlayer>(kind);
}
