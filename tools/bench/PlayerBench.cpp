// Timings of the two computer players on positions from real A.I Wars, and
// of whole A.I War games; the straight reference players side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <vector>

#include "ai/AiPlayer.h"
#include "ai/reference/RefAiPlayer.h"
#include "game/Game.h"
#include "rules/Board.h"
#include "tools/bench/RefAiWar.h"

namespace {

struct Position {
    std::array<unsigned char, BOARD_CELLS> board;
    int nCol;
    int nRow;
    int nColour;  // the side to move
};

// The board after the first `stones` moves of the A.I War from (8, 8).
Position PositionAfter(size_t stones) {
    CGame game;
    game.OnAiWar(8, 8);
    const std::vector<MoveRecord>& moves = game.GetMoves();
    stones = std::min(stones, moves.size() - 1);
    Position position{};
    position.board.fill(CELL_EMPTY);
    position.board[CellIndex(8, 8)] = CELL_BLACK;
    for (size_t i = 0; i < stones; ++i) {
        position.board[CellIndex(moves[i].nCol, moves[i].nRow)] =
            i % 2 == 0 ? CELL_BLACK : CELL_WHITE;
    }
    position.nCol = stones ? moves[stones - 1].nCol : 9;
    position.nRow = stones ? moves[stones - 1].nRow : 9;
    position.nColour = stones % 2 == 0 ? CELL_BLACK : CELL_WHITE;
    return position;
}

// Every position at which a player of an A.I War was asked for a move, as it
// was asked, refusals included.
class CRecordingSource final : public CMoveSource {
public:
    CRecordingSource(CMoveSource& player, std::vector<Position>& positions)
        : m_player(player), m_positions(positions) {}

    PlayerAnswer NextMove(const CGame& game, int nColour) override {
        Position position{};
        std::copy(g_board, g_board + BOARD_CELLS, position.board.begin());
        position.nCol = game.m_nCol;
        position.nRow = game.m_nRow;
        position.nColour = nColour;
        m_positions.push_back(position);
        return m_player.NextMove(game, nColour);
    }

private:
    CMoveSource& m_player;
    std::vector<Position>& m_positions;
};

// Three games from fixed openings: a short win (74 stones), a long one (104
// stones) and one that fills the board (360 stones): openings, middle games
// and crowded boards, about 540 positions.
constexpr int kCorpusOpenings[][2] = {{8, 8}, {9, 11}, {9, 3}};

const std::vector<Position>& Corpus() {
    static const std::vector<Position> corpus = [] {
        std::vector<Position> positions;
        CAi2Source ai2;
        CAi1Source ai1;
        CRecordingSource black(ai2, positions);
        CRecordingSource white(ai1, positions);
        CGame game;
        for (const auto& opening : kCorpusOpenings) {
            game.PlayComputerGame(opening[0], opening[1], black, white);
        }
        return positions;
    }();
    return corpus;
}

template <class Player>
void BM_ChooseMove(benchmark::State& state) {
    const Position position = PositionAfter(static_cast<size_t>(state.range(0)));
    std::copy(position.board.begin(), position.board.end(), g_board);
    for (auto _ : state) {
        Player player(position.nCol, position.nRow, position.nColour);
        player.ChooseMove();
        benchmark::DoNotOptimize(player.m_nMoveCol);
    }
    state.SetLabel(std::to_string(state.range(0)) + " stones");
}

// One reply to every position of the corpus per iteration. Each position's
// time is the fastest of the iterations, which keeps scheduler noise out of
// the worst reply; the counters give the median and the worst over the
// corpus in microseconds.
template <class Player>
void BM_ReplyCorpus(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Position>& corpus = Corpus();
    std::vector<double> fastest(corpus.size(), std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        for (size_t i = 0; i < corpus.size(); ++i) {
            const Position& position = corpus[i];
            std::copy(position.board.begin(), position.board.end(), g_board);
            const Clock::time_point start = Clock::now();
            Player player(position.nCol, position.nRow, position.nColour);
            player.ChooseMove();
            benchmark::DoNotOptimize(player.m_nMoveCol);
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            fastest[i] = std::min(fastest[i], us);
        }
    }
    std::vector<double> sorted = fastest;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["worst_us"] = sorted.back();
    state.counters["positions"] = static_cast<double>(sorted.size());
}

void BM_AiWar(benchmark::State& state) {
    CGame game;
    for (auto _ : state) {
        const GameResult result =
            game.OnAiWar(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(result.nWinner);
    }
    state.counters["stones"] = static_cast<double>(game.GetMoveCount());
}

void BM_RefAiWar(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> game =
            RefAiWar(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        lines = game.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// Every A.I War from all 361 openings per iteration; the counters give the
// median and the worst game in milliseconds, each game's time the fastest
// of the iterations.
void BM_AiWarAllOpenings(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> fastest(BOARD_CELLS, std::numeric_limits<double>::infinity());
    CGame game;
    for (auto _ : state) {
        for (int cell = 0; cell < BOARD_CELLS; ++cell) {
            const Clock::time_point start = Clock::now();
            const GameResult result = game.OnAiWar(cell / BOARD_SIZE, cell % BOARD_SIZE);
            benchmark::DoNotOptimize(result.nWinner);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            fastest[static_cast<size_t>(cell)] = std::min(fastest[static_cast<size_t>(cell)], ms);
        }
    }
    std::sort(fastest.begin(), fastest.end());
    state.counters["median_ms"] = fastest[fastest.size() / 2];
    state.counters["worst_ms"] = fastest.back();
}

}  // namespace

// Opening, middle game, crowded board.
BENCHMARK_TEMPLATE(BM_ChooseMove, CAiPlayer2)
    ->Arg(1)
    ->Arg(20)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChooseMove, CAiPlayer1)
    ->Arg(1)
    ->Arg(20)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChooseMove, CRefAiPlayer2)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChooseMove, CRefAiPlayer1)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_TEMPLATE(BM_ReplyCorpus, CAiPlayer2)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReplyCorpus, CAiPlayer1)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReplyCorpus, CRefAiPlayer2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReplyCorpus, CRefAiPlayer1)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_AiWar)->Args({8, 8})->Args({9, 11})->Args({9, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefAiWar)->Args({8, 8})->Args({9, 11})->Args({9, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiWarAllOpenings)->Iterations(3)->Unit(benchmark::kMillisecond);
