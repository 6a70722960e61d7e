// duvo-openings: makes the balanced openings that strength is measured from.
// From one seed it draws positions of 3 to 6 stones near the centre (black
// first, the colours alternating), keeps those with no four and no stone
// that any rule refuses, one of each shape up to the board's symmetries, and
// plays A.I 3 against itself from each at several node budgets. An opening
// is kept when A.I 3's search scores it near even and each colour wins it at
// a quarter of the budgets at least; one that leans to black is kept only
// while the set does not. The kept lines go to standard output, the first --held-out
// of them (in the order drawn) to the file named there, for the acceptance
// match alone.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ai/Ai3Engine.h"
#include "game/Ai3MoveSource.h"
#include "image/File.h"
#include "rules/CellText.h"
#include "rules/Rules.h"

namespace {

constexpr int kCentre = BOARD_SIZE / 2;

struct Settings {
    uint64_t seed = 1;
    int candidates = 400;
    int radius = 3;  // stones within this many cells of the centre
    std::vector<int64_t> budgets = {8000, 24000, 72000};
    int64_t scoreNodes = 100000;
    int maxScore = 120;  // |score| of the side to move at scoreNodes
    int heldOut = 0;
    std::string heldOutPath;
    int jobs = 0;
    bool verbose = false;
    Ai3Rules rules;
};

using Stones = std::vector<Ai3Stone>;

// The stones as duvo-match reads an opening: C,R pairs, black first.
std::string Line(const Stones& stones) {
    std::string line;
    for (const Ai3Stone& s : stones) {
        if (!line.empty()) {
            line += ' ';
        }
        line += CellText(s.col, s.row);
    }
    return line;
}

// The smallest of the eight turns and mirrors about the centre, so that one
// shape is kept once.
std::string Shape(const Stones& stones) {
    std::string best;
    for (int t = 0; t < 8; ++t) {
        std::vector<int> cells;
        for (const Ai3Stone& s : stones) {
            int x = s.col - kCentre, y = s.row - kCentre;
            if (t & 1) {
                x = -x;
            }
            if (t & 2) {
                y = -y;
            }
            if (t & 4) {
                std::swap(x, y);
            }
            cells.push_back(((x + kCentre) * BOARD_SIZE + y + kCentre) * 3 + s.colour);
        }
        std::sort(cells.begin(), cells.end());
        std::string key;
        for (int c : cells) {
            key += std::to_string(c) + ' ';
        }
        if (best.empty() || key < best) {
            best = key;
        }
    }
    return best;
}

// No five to make for either colour (so no four), and no stone refused
// under this game's rule as it was placed; free-style and the standard rule
// refuse nothing, and renju nothing of three black stones.
bool Quiet(const Stones& stones) {
    Ai3Position pos;
    for (const Ai3Stone& s : stones) {
        const int cell = s.col * BOARD_SIZE + s.row;
        if (pos.At(cell) != CELL_EMPTY || pos.IsRefused(cell, s.colour) ||
            pos.Make(cell, s.colour)) {
            return false;
        }
    }
    int five[1];
    return pos.FiveCells(CELL_BLACK, five, 1) == 0 && pos.FiveCells(CELL_WHITE, five, 1) == 0;
}

Stones Draw(std::mt19937_64& rng, int radius) {
    std::uniform_int_distribution<int> count(3, 6);
    std::uniform_int_distribution<int> offset(-radius, radius);
    const int n = count(rng);
    Stones stones;
    while (static_cast<int>(stones.size()) < n) {
        const int col = kCentre + offset(rng);
        const int row = kCentre + offset(rng);
        const bool taken = std::any_of(stones.begin(), stones.end(), [&](const Ai3Stone& s) {
            return s.col == col && s.row == row;
        });
        // Each stone near one before it, as stones are played.
        const bool near =
            stones.empty() || std::any_of(stones.begin(), stones.end(), [&](const Ai3Stone& s) {
                return std::abs(s.col - col) <= 2 && std::abs(s.row - row) <= 2;
            });
        if (!taken && near) {
            const int colour = stones.size() % 2 == 0 ? CELL_BLACK : CELL_WHITE;
            stones.push_back({col, row, colour});
        }
    }
    return stones;
}

int ToMove(const Stones& stones) {
    return stones.size() % 2 == 0 ? CELL_BLACK : CELL_WHITE;
}

// A.I 3 against itself from the opening at a node budget: the winner's
// colour, or CELL_EMPTY for a draw.
int SelfPlay(const Stones& opening, int64_t nodes, Ai3Rules rules) {
    Ai3Position pos = Ai3Position::FromStones(opening, rules);
    Ai3Limits limits;
    limits.nodes = nodes;
    limits.timeMs = 0;
    limits.hashBytes = size_t{8} << 20;
    CAi3Engine engine;
    engine.SetLimits(limits);
    for (int colour = ToMove(opening); !pos.Full(); colour = 3 - colour) {
        engine.SetPosition(pos, colour);
        const AiMove move = engine.Think();
        if (move.nCol < 0) {
            break;
        }
        if (pos.Make(move.nCol * BOARD_SIZE + move.nRow, colour)) {
            return colour;
        }
    }
    return CELL_EMPTY;
}

struct Verdict {
    bool kept = false;
    int score = 0;
    double blackScore = 0;  // over the budgets
    std::vector<int> winners;
};

Verdict Judge(const Settings& s, const Stones& opening) {
    Verdict v;
    Ai3Limits limits;
    limits.nodes = s.scoreNodes;
    limits.timeMs = 0;
    limits.hashBytes = size_t{8} << 20;
    CAi3Engine engine;
    engine.SetRules(s.rules);
    engine.SetLimits(limits);
    engine.SetPosition(opening, ToMove(opening));
    engine.Think();
    v.score = engine.Info().score;
    if (std::abs(v.score) > s.maxScore) {
        return v;
    }
    for (int64_t nodes : s.budgets) {
        v.winners.push_back(SelfPlay(opening, nodes, s.rules));
    }
    v.blackScore = 0;
    for (int w : v.winners) {
        v.blackScore += w == CELL_BLACK ? 1.0 : w == CELL_EMPTY ? 0.5 : 0.0;
    }
    v.blackScore /= static_cast<double>(v.winners.size());
    // Each colour wins at one budget at least, or draws.
    v.kept = v.blackScore >= 0.25 && v.blackScore <= 0.75;
    return v;
}

// One of each shape, drawn from the seed, that no rule refuses.
std::vector<Stones> DrawCandidates(const Settings& s) {
    std::mt19937_64 rng(s.seed);
    std::vector<Stones> drawn;
    std::set<std::string> shapes;
    for (int tries = 0; static_cast<int>(drawn.size()) < s.candidates && tries < 100 * s.candidates;
         ++tries) {
        Stones stones = Draw(rng, s.radius);
        if (Quiet(stones) && shapes.insert(Shape(stones)).second) {
            drawn.push_back(std::move(stones));
        }
    }
    return drawn;
}

std::vector<Verdict> JudgeAll(const Settings& s, const std::vector<Stones>& drawn) {
    std::vector<Verdict> verdicts(drawn.size());
    std::atomic<std::size_t> next{0};
    const int jobs = s.jobs > 0 ? s.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) {
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < drawn.size();) {
                verdicts[i] = Judge(s, drawn[i]);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // Black's extra stone or tempo tilts most positions its way: an opening
    // that leans to black is taken only while the openings kept so far lean
    // to white or not at all, so that the set is even.
    double leaning = 0;
    for (Verdict& v : verdicts) {
        if (v.kept && v.blackScore > 0.5 && leaning + (v.blackScore - 0.5) > 0.25) {
            v.kept = false;
        } else if (v.kept) {
            leaning += v.blackScore - 0.5;
        }
    }
    return verdicts;
}

void Describe(const Stones& stones, const Verdict& v) {
    std::string winners;
    for (int w : v.winners) {
        winners += w == CELL_BLACK ? " B" : w == CELL_WHITE ? " W" : " D";
    }
    std::fprintf(stderr, "%s: score %d%s%s\n", Line(stones).c_str(), v.score, winners.c_str(),
                 v.kept ? " kept" : "");
}

// The kept openings: the first s.heldOut to the held-out file, the rest to
// standard output; 0, or 1 when the file could not be written.
int WriteKept(const Settings& s, const std::vector<Stones>& drawn,
              const std::vector<Verdict>& verdicts) {
    std::string heldOut;
    int kept = 0, blackWins = 0, whiteWins = 0, draws = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (s.verbose) {
            Describe(drawn[i], verdicts[i]);
        }
        if (!verdicts[i].kept) {
            continue;
        }
        const bool held = kept++ < s.heldOut;
        if (held) {
            heldOut += Line(drawn[i]) + '\n';
            continue;
        }
        std::cout << Line(drawn[i]) << '\n';
        for (int w : verdicts[i].winners) {
            blackWins += w == CELL_BLACK;
            whiteWins += w == CELL_WHITE;
            draws += w == CELL_EMPTY;
        }
    }
    std::fprintf(
        stderr,
        "duvo-openings: %zu drawn, %d kept (%d held out); self-play of the rest: black %d, "
        "white %d, drawn %d\n",
        drawn.size(), kept, std::min(kept, s.heldOut), blackWins, whiteWins, draws);
    if (s.heldOut == 0) {
        return 0;
    }
    CSaveFile file;
    bool ok = file.Open(s.heldOutPath.c_str());
    try {
        ok = ok && (file.Write(heldOut.data(), static_cast<unsigned>(heldOut.size())), true);
    } catch (const CFileException&) {
        ok = false;
    }
    if (!ok || !file.Commit()) {
        const std::string why = file.GetError().empty() ? file.GetOpenError() : file.GetError();
        std::fprintf(stderr, "duvo-openings: %s: %s\n", s.heldOutPath.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes balanced openings for strength matches, from a seed."};
    Settings s;
    app.add_option("--seed", s.seed, "the seed of the positions drawn")->capture_default_str();
    app.add_option("--candidates", s.candidates, "positions drawn")->capture_default_str();
    app.add_option("--radius", s.radius, "stones within this many cells of the centre")
        ->check(CLI::Range(1, 9))
        ->capture_default_str();
    app.add_option("--budgets", s.budgets, "node budgets of the self-play games")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--score-nodes", s.scoreNodes, "nodes of the search that scores a position")
        ->capture_default_str();
    app.add_option("--max-score", s.maxScore, "the largest score kept, either side")
        ->capture_default_str();
    app.add_option("--held-out", s.heldOut, "kept openings written to --held-out-file instead");
    app.add_option("--held-out-file", s.heldOutPath, "where the held-out openings go");
    app.add_option("--jobs", s.jobs, "threads (default: every core)");
    std::string rule = RuleWord(GameRule::Duvo);
    app.add_option("--rule", rule, "the rule of the self-play games: " + RuleWords())
        ->capture_default_str();
    app.add_flag("--verbose", s.verbose,
                 "every position drawn on standard error, with its score and winners");
    CLI11_PARSE(app, argc, argv);
    const std::optional<GameRule> named = RuleNamed(rule);
    if (!named) {
        std::fprintf(stderr, "duvo-openings: --rule wants one of %s\n", RuleWords().c_str());
        return 2;
    }
    s.rules = *Ai3RulesFor(*named);
    if (s.heldOut > 0 && s.heldOutPath.empty()) {
        std::fprintf(stderr, "duvo-openings: --held-out needs --held-out-file\n");
        return 2;
    }
    IgnoreFileSizeSignal();
    const std::vector<Stones> drawn = DrawCandidates(s);
    return WriteKept(s, drawn, JudgeAll(s, drawn));
}
