// Speed of "A.I 3": nodes per second in middle-game positions from A.I
// Wars and balanced openings (the latter under renju too), the time to a
// fixed depth, continuous-four wins, and defences against long lines of
// threes.
//
// --signature prints the signature of A.I 3's answers to fixed positions at
// fixed budgets that tests/data/ai3.signature keeps; --signature-lines
// prints those answers one a line, to see which of them changed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/Ai3Engine.h"
#include "ai/AiPlayer.h"
#include "game/Game.h"
#include "tools/ai3-bench/Ai3Signature.h"
#include "tools/ai3-bench/FourLadder.h"

namespace {

// The board after the first `stones` moves of the A.I War from an opening.
Ai3Position PositionAfter(int col, int row, size_t stones, int& toMove) {
    CGame game;
    game.OnAiWar(col, row);
    const std::vector<MoveRecord>& moves = game.GetMoves();
    stones = std::min(stones, moves.size() - 1);
    std::vector<Ai3Stone> list = {{col, row, CELL_BLACK}};
    for (size_t i = 0; i < stones; ++i) {
        list.push_back({moves[i].nCol, moves[i].nRow, i % 2 == 0 ? CELL_BLACK : CELL_WHITE});
    }
    toMove = stones % 2 == 0 ? CELL_BLACK : CELL_WHITE;
    ClearBoard();
    return Ai3Position::FromStones(list);
}

Ai3Limits NodeLimits(int64_t nodes, int depth = 0) {
    Ai3Limits limits;
    limits.nodes = nodes;
    limits.timeMs = 0;
    limits.depth = depth;
    limits.hashBytes = size_t{16} << 20;
    return limits;
}

const int kOpenings[][2] = {{8, 8}, {6, 10}, {11, 5}};

// Nodes a second of a search from the position, the share of its threat
// searches beside.
void CountNodes(benchmark::State& state, const Ai3Position& position, int toMove) {
    CAi3Engine engine;
    engine.SetLimits(NodeLimits(500000));
    engine.SetPosition(position, toMove);
    int64_t nodes = 0;
    int64_t threatNodes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Think());
        nodes += engine.Info().nodes;
        threatNodes += engine.Info().threatNodes;
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    // The share of the budget that the tree itself does not get.
    state.counters["threat%"] =
        nodes > 0 ? 100.0 * static_cast<double>(threatNodes) / static_cast<double>(nodes) : 0.0;
}

void BM_MiddleGameNodes(benchmark::State& state) {
    int toMove = CELL_BLACK;
    const auto& opening = kOpenings[state.range(0)];
    CountNodes(state, PositionAfter(opening[0], opening[1], 12, toMove), toMove);
}
BENCHMARK(BM_MiddleGameNodes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Three balanced openings of tools/strength/openings/duvo.txt, black to
// move.
const std::vector<Ai3Stone> kBalanced[] = {
    {{7, 11, CELL_BLACK}, {9, 11, CELL_WHITE}, {11, 12, CELL_BLACK}, {10, 11, CELL_WHITE}},
    {{6, 10, CELL_BLACK}, {6, 12, CELL_WHITE}, {6, 8, CELL_BLACK}, {7, 9, CELL_WHITE}},
    {{9, 9, CELL_BLACK},
     {9, 11, CELL_WHITE},
     {9, 8, CELL_BLACK},
     {10, 11, CELL_WHITE},
     {8, 8, CELL_BLACK},
     {9, 7, CELL_WHITE}},
};

// The balanced openings under this game's rule (0) and renju (1), where
// every black stone is tested for a forbidden one: the A.I War positions
// above are lost or won within a few plies under renju.
void BM_BalancedOpeningNodes(benchmark::State& state) {
    const Ai3Rules rules = state.range(1) == 0 ? Ai3Rules{} : Ai3Rules{false, false, true};
    CountNodes(state, Ai3Position::FromStones(kBalanced[state.range(0)], rules), CELL_BLACK);
}
BENCHMARK(BM_BalancedOpeningNodes)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// A search of 200 ms on 1, 2 and 4 threads from a fresh table, in the
// balanced openings (0 to 2) and a middle game (3): the nodes a second of
// all the threads, and the deepest iteration any thread completed.
void BM_Threads(benchmark::State& state) {
    int toMove = CELL_BLACK;
    const Ai3Position position = state.range(0) < 3
                                     ? Ai3Position::FromStones(kBalanced[state.range(0)])
                                     : PositionAfter(kOpenings[0][0], kOpenings[0][1], 12, toMove);
    Ai3Limits limits = NodeLimits(0);
    limits.timeMs = 200;
    limits.threads = static_cast<int>(state.range(1));
    CAi3Engine engine;
    engine.SetLimits(limits);
    int64_t nodes = 0;
    int64_t depths = 0;
    int64_t searches = 0;
    for (auto _ : state) {
        engine.ClearTable();
        engine.SetPosition(position, toMove);
        benchmark::DoNotOptimize(engine.Think());
        nodes += engine.Info().nodes;
        depths += engine.Info().depth;
        ++searches;
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["depth"] = static_cast<double>(depths) / static_cast<double>(searches);
}
BENCHMARK(BM_Threads)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 4}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FixedDepth(benchmark::State& state) {
    int toMove = CELL_BLACK;
    const auto& opening = kOpenings[state.range(0)];
    const Ai3Position position = PositionAfter(opening[0], opening[1], 10, toMove);
    Ai3Options options;
    options.vct = false;
    CAi3Engine engine(options);
    engine.SetLimits(NodeLimits(0, static_cast<int>(state.range(1))));
    engine.SetPosition(position, toMove);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Think());
    }
    state.counters["nodes"] = static_cast<double>(engine.Info().nodes);
}
BENCHMARK(BM_FixedDepth)->ArgsProduct({{0, 1, 2}, {4, 6}})->Unit(benchmark::kMillisecond);

void BM_ContinuousFours(benchmark::State& state) {
    const Ai3Position position =
        Ai3Position::FromStones(FourLadder(static_cast<int>(state.range(0))));
    Ai3Limits limits;
    limits.timeMs = 100;
    limits.hashBytes = size_t{16} << 20;
    CAi3Engine engine;
    engine.SetLimits(limits);
    engine.SetPosition(position, CELL_BLACK);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Think());
    }
    state.counters["win"] = engine.Info().score >= kAi3WinBound;
}
BENCHMARK(BM_ContinuousFours)
    ->Arg(3)
    ->Arg(6)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The spiral won by twelve continuous fours (and by nothing shorter), as
// the first move of a game: a fresh engine makes its table of the brain's
// size within the move, as the brain does when no max_memory came, and
// searches at a budget of 10 ms, 100 ms or 1 s.
void BM_FirstMoveFourSpiral(benchmark::State& state) {
    const Ai3Position position = Ai3Position::FromStones(FourSpiral());
    Ai3Limits limits;
    limits.timeMs = static_cast<int>(state.range(0));
    limits.hashBytes = ai3::kDefaultHashBytes;
    double win = 1;
    for (auto _ : state) {
        CAi3Engine engine;
        engine.SetLimits(limits);
        engine.SetPosition(position, CELL_BLACK);
        benchmark::DoNotOptimize(engine.Think());
        win = std::min(win, engine.Info().score >= kAi3WinBound ? 1.0 : 0.0);
        state.counters["nodes"] = static_cast<double>(engine.Info().nodes);
    }
    state.counters["win"] = win;
}
BENCHMARK(BM_FirstMoveFourSpiral)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// Positions of the standard rule, black to move, that A.I 3 lost to a line
// of fours and threes 21 to 27 plies long, with the answer that holds
// (docs/strength.md, 2027-01-03): "right" is 1 when a search of a second
// by the clock plays it.
struct LineOfThrees {
    const char* black;
    const char* white;
    int answer[2];
};
const LineOfThrees kLinesOfThrees[] = {
    {"10,9 10,7 9,8 8,9 11,7 8,10 9,11 10,10 12,10 8,11 10,11 11,12 9,14 10,14 8,14",
     "11,8 10,8 8,7 11,6 9,9 7,10 10,12 11,9 11,10 8,12 11,11 9,10 10,13 12,7 7,14",
     {10, 5}},
    {"6,6 7,6 5,6 5,4 5,5 4,4 4,3 6,4 2,4 3,2 2,5 8,5 9,3",
     "7,5 6,7 4,6 6,5 5,3 3,3 4,2 7,4 3,4 9,6 9,5 9,4 7,7",
     {5, 7}},
    {"10,6 11,6 9,6 10,8 7,6 8,5 6,5 9,5 8,4 7,2 6,4",
     "10,5 11,7 12,6 9,8 8,6 7,4 10,4 9,4 7,3 5,4 13,7",
     {9, 3}},
};

void AddStones(const char* text, int colour, std::vector<Ai3Stone>& stones) {
    int col = 0;
    int row = 0;
    int used = 0;
    while (std::sscanf(text, " %d,%d%n", &col, &row, &used) == 2) {
        stones.push_back({col, row, colour});
        text += used;
    }
}

void BM_LinesOfThrees(benchmark::State& state) {
    const LineOfThrees& line = kLinesOfThrees[state.range(0)];
    std::vector<Ai3Stone> stones;
    AddStones(line.black, CELL_BLACK, stones);
    AddStones(line.white, CELL_WHITE, stones);
    Ai3Rules rules;
    rules.exactFive = true;
    rules.refuseDoubleThree = false;
    CAi3Engine engine;
    Ai3Limits limits;
    limits.timeMs = 1000;
    engine.SetLimits(limits);
    engine.SetPosition(Ai3Position::FromStones(stones, rules), CELL_BLACK);
    AiMove move{-1, -1};
    for (auto _ : state) {
        move = engine.Think();
    }
    state.counters["right"] = move.nCol == line.answer[0] && move.nRow == line.answer[1];
    state.counters["depth"] = engine.Info().depth;
}
BENCHMARK(BM_LinesOfThrees)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--signature") == 0) {
        std::printf("%s\n", Ai3Signature().c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--signature-lines") == 0) {
        std::fputs(Ai3SignatureTranscript().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "duvo-ai3-bench --signature        the signature of A.I 3's answers to fixed\n"
            "                                  positions at fixed node budgets\n"
            "duvo-ai3-bench --signature-lines  those answers, one a line\n"
            "A change that alters A.I 3's moves renews the kept signature and says so in\n"
            "its message:\n"
            "  build/bin/duvo-ai3-bench --signature > tests/data/ai3.signature\n"
            "Any other arguments go to Google Benchmark:\n");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
