#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/Ai3Engine.h"
#include "ai/AiPlayer.h"
#include "game/Ai3MoveSource.h"

// The player behind a brain's protocol engine. The engine keeps the position
// and the colours, loads the position into g_board before each request and
// turns the core's message boxes into MESSAGE lines; the player chooses.
class CBrainPlayer {
public:
    virtual ~CBrainPlayer() = default;

    // Which computer player this is, for the ABOUT line.
    virtual AiPlayerKind Kind() const = 0;
    // A numeric INFO value that the engine has checked, the key in lower case;
    // what the player cannot take, for an ERROR line, or nothing.
    virtual std::string Info(std::string_view /*key*/, int64_t /*value*/) { return {}; }
    // START, RECTSTART or RESTART.
    virtual void NewGame() {}
    // TAKEBACK: the manager or a person undoes a stone on purpose.
    virtual void TakeBack() {}
    // The move of nColour in the position of g_board, with (nCol, nRow) the
    // opponent's last cell; lines to write before the answer go to out. A
    // player that thinks long answers its best move so far once stop is set.
    virtual AiMove Move(int nCol, int nRow, int nColour, const std::atomic<bool>* stop,
                        std::vector<std::string>& out) = 0;
};

// "A.I 1" or "A.I 2": a fresh player of its kind for every request.
class CBuiltinBrainPlayer final : public CBrainPlayer {
public:
    explicit CBuiltinBrainPlayer(AiPlayerKind kind) : m_kind(kind) {}
    AiPlayerKind Kind() const override { return m_kind; }
    AiMove Move(int nCol, int nRow, int nColour, const std::atomic<bool>* stop,
                std::vector<std::string>& out) override;

private:
    AiPlayerKind m_kind;
};

// "A.I 3" under a manager's clock, memory limit and rule set.
//
// Rules: unless told otherwise this game's (exactly five, double threes
// refused). INFO rule chooses renju (bit 4, whatever else is set, and
// INFO doublethree not read), else exactly five (bit 1) or five or more,
// with refusals only after INFO doublethree 1. Caro (bit 8) is not played:
// the value is answered with an ERROR and the rule before it kept. INFO
// doublethree alone keeps exactly five. The last value of each key counts,
// whatever their order.
//
// Time: Ai3MoveTimeMs of timeout_turn (1 s until told) and time_left (or
// timeout_match before any time_left), counted from the request's arrival.
// Memory: Ai3TableBytes of max_memory. The table is made when max_memory is
// told, and remade at once when it changes, so that neither a START nor a
// timed move pays for it; only a brain never told makes it at its first move.
// It is kept from move to move, and cleared at a new game and a take-back.
// Threads: one, or thread_num (1 to kAi3MaxThreads; another value is refused
// with an ERROR and the count before it kept), all sharing the table.
class CAi3BrainPlayer final : public CBrainPlayer {
public:
    // nNodes > 0 also stops every search at that many nodes.
    explicit CAi3BrainPlayer(int64_t nNodes = 0);

    AiPlayerKind Kind() const override { return AiPlayerKind::Ai3; }
    std::string Info(std::string_view key, int64_t value) override;
    void NewGame() override;
    void TakeBack() override;
    AiMove Move(int nCol, int nRow, int nColour, const std::atomic<bool>* stop,
                std::vector<std::string>& out) override;

    Ai3Rules Rules() const;
    // The limits of the next search, before the time its set-up takes.
    Ai3Limits Limits() const;
    // The size the table was made with; 0 before it is made.
    size_t TableBytes() const { return m_engine.TableBytes(); }
    // A step of ai/Ai3Levels.h and the seed of its picks; full strength
    // unless set.
    void SetLevel(int level, uint64_t seed) { m_engine.SetLevel(level, seed); }

private:
    int64_t m_nNodes;
    int64_t m_turnMs = 1000;
    int64_t m_matchMs = 0;
    int64_t m_timeLeftMs = kNoTimeLimit;
    bool m_bTimeLeftTold = false;
    int64_t m_maxMemory = 0;
    int64_t m_rule = -1;  // -1: not told
    int64_t m_doubleThree = -1;
    int m_threads = 1;
    CAi3Engine m_engine;
    // The answers given in each position (board and colour) of this game.
    // Without a take-back a position comes again only when the manager
    // refused the opponent's answer to one of them, which it may repeat and
    // draw.
    std::map<std::vector<unsigned char>, std::vector<int>> m_answered;
};

// The transposition table's size for a manager's max_memory (bytes, 0: no
// limit): 64 MB without a limit, else half the limit, the rest left to the
// process, and never more than 1 GB.
size_t Ai3TableBytes(int64_t maxMemory);

// The line the brain prints before each answer: "MESSAGE depth D eval E
// nodes N speed S pv C,R ...", speed in nodes a second.
std::string Ai3MessageLine(const Ai3Info& info);

std::unique_ptr<CBrainPlayer> MakeBrainPlayer(AiPlayerKind kind);
