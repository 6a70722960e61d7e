// duvo-ai3-fit: fits A.I 3's pattern weights to the results of recorded games
// (duvo-ai3-match --record), by logistic regression of each position's result
// for the side to move on the pattern counts of both sides.
//
// The model is the evaluation's: a side's worth is the sum over its empty
// cells and lines of the pattern's weight, plus a weight for each
// double-threat cell, and the score is the mover's worth times a factor less
// the other side's. The chance that the mover wins is 1 / (1 + e^(-score/K)),
// where K is the scale that fits the hand-set weights best, so that the
// fitted weights come out in the same units as the search's other constants.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ai/Ai3Evaluation.h"
#include "ai/Ai3Position.h"
#include "tools/common/Text.h"

namespace {

// The counted patterns, PAT_ONE to PAT_FOUR: a position with a five to make
// or block is left out. A lone stone's lines (PAT_ONE) count in the scale's
// fit of the hand-set weights, but the fitted weights give them nothing:
// their number grows with the stones of both sides, and fitted for each side
// apart it came out about -2 for the mover and +2 for the other, a count of
// stones rather than a side's chances.
constexpr int kFirst = PAT_ONE;
constexpr int kLast = PAT_FOUR;
constexpr int kPatterns = kLast - kFirst + 1;

struct Sample {
    std::array<float, kPatterns + 1> mover{};  // pattern counts, then double threats
    std::array<float, kPatterns + 1> other{};
    float result = 0;  // 1 the mover won, 0 lost, 0.5 drawn
    bool test = false;
};

struct Model {
    std::array<double, kPatterns + 1> w{};  // pattern weights, then the double threat's
    double own = ai3::kMoverPercent / 100.0;

    double Worth(const std::array<float, kPatterns + 1>& counts) const {
        double worth = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            worth += w[i] * counts[i];
        }
        return worth;
    }
    double Score(double moverWorth, double otherWorth) const {
        return Ai3Score(moverWorth, otherWorth, 100 * own);
    }
    double Score(const Sample& s) const { return Score(Worth(s.mover), Worth(s.other)); }
};

double Chance(double score, double scale) {
    return 1 / (1 + std::exp(-score / scale));
}

double LogLoss(const std::vector<Sample>& data, const Model& m, double scale, bool test) {
    double loss = 0;
    size_t n = 0;
    for (const Sample& s : data) {
        if (s.test != test) {
            continue;
        }
        const double p = std::clamp(Chance(m.Score(s), scale), 1e-9, 1 - 1e-9);
        loss -= s.result * std::log(p) + (1 - s.result) * std::log(1 - p);
        ++n;
    }
    return n ? loss / static_cast<double>(n) : 0;
}

void Count(const Ai3Position& position, int colour, std::array<float, kPatterns + 1>& out) {
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        if (position.At(cell) != CELL_EMPTY) {
            continue;
        }
        for (int d = 0; d < 4; ++d) {
            const int p = position.PatternAt(cell, d, colour);
            if (p >= kFirst && p <= kLast) {
                out[static_cast<size_t>(p - kFirst)] += 1;
            }
        }
    }
    out[kPatterns] = static_cast<float>(position.DoubleThreats(colour));
}

// A line of --record: B, W or D, then col,row,colour for each stone. False
// on anything else.
bool ParseGame(const std::string& line, int& winner, std::vector<Ai3Stone>& stones) {
    std::istringstream in(line);
    std::string result;
    if (!(in >> result) || (result != "B" && result != "W" && result != "D")) {
        return false;
    }
    winner = result == "B" ? CELL_BLACK : result == "W" ? CELL_WHITE : CELL_EMPTY;
    stones.clear();
    std::string token;
    while (in >> token) {
        int fields[3] = {};
        if (!ParseFields(token, 3, fields) || !IsOnBoard(fields[0], fields[1]) ||
            (fields[2] != CELL_BLACK && fields[2] != CELL_WHITE)) {
            return false;
        }
        stones.push_back({fields[0], fields[1], fields[2]});
    }
    return true;
}

// Every position of the game after its third stone, with no five to make or
// block, as the evaluation meets them at the search's leaves.
void AddPositions(int winner, const std::vector<Ai3Stone>& stones, bool test,
                  std::vector<Sample>& data) {
    Ai3Position position;
    for (size_t k = 0; k < stones.size(); ++k) {
        const int cell = CellIndex(stones[k].col, stones[k].row);
        if (position.At(cell) != CELL_EMPTY) {
            return;
        }
        position.Make(cell, stones[k].colour);
        const int other = stones[k].colour;
        const int mover = OppositeColour(other);
        if (k < 2 || k + 1 == stones.size() || position.PatternCount(mover, PAT_FIVE) > 0 ||
            position.PatternCount(other, PAT_FIVE) > 0) {
            continue;
        }
        Sample s;
        Count(position, mover, s.mover);
        Count(position, other, s.other);
        s.result = winner == CELL_EMPTY ? 0.5f : winner == mover ? 1.f : 0.f;
        s.test = test;
        data.push_back(s);
    }
}

// Every game of the files, or false with the line that is none. Every fifth
// game is held out, to show that the fit is no closer to the games it saw
// than to others.
bool ReadGames(const std::vector<std::string>& files, std::vector<Sample>& data, int& games) {
    for (const std::string& name : files) {
        std::ifstream in(name);
        std::string line;
        int lineNo = 0;
        std::vector<Ai3Stone> stones;
        while (std::getline(in, line)) {
            ++lineNo;
            int winner = CELL_EMPTY;
            if (!ParseGame(line, winner, stones)) {
                std::fprintf(stderr, "duvo-ai3-fit: %s:%d: not a recorded game\n", name.c_str(),
                             lineNo);
                return false;
            }
            AddPositions(winner, stones, ++games % 5 == 0, data);
        }
    }
    return true;
}

// The weights A.I 3 plays with.
Model HandSet() {
    Model handSet;
    for (int p = kFirst; p <= kLast; ++p) {
        handSet.w[static_cast<size_t>(p - kFirst)] = Ai3Position::PatternWeight(p, 0);
    }
    handSet.w[kPatterns] = ai3::kDoubleThreat[ai3::kHandSetWeights];
    return handSet;
}

// The scale of scores to chances that fits the hand-set weights best.
double BestScale(const std::vector<Sample>& data, const Model& handSet) {
    double scale = 25;
    double best = std::numeric_limits<double>::infinity();
    for (double k = 25; k < 5000; k *= 1.15) {
        const double loss = LogLoss(data, handSet, k, false);
        if (loss < best) {
            best = loss;
            scale = k;
        }
    }
    return scale;
}

// Adam from the hand-set weights, each parameter in its own units, over the
// positions that are not held out.
Model Fit(const std::vector<Sample>& data, const Model& handSet, double scale, int iterations) {
    Model m = handSet;
    m.w[0] = 0;
    constexpr size_t kParams = kPatterns + 2;
    std::array<double, kParams> mean{};
    std::array<double, kParams> square{};
    for (int it = 1; it <= iterations; ++it) {
        std::array<double, kParams> grad{};
        size_t n = 0;
        for (const Sample& s : data) {
            if (s.test) {
                continue;
            }
            const double moverWorth = m.Worth(s.mover);
            const double e =
                (Chance(m.Score(moverWorth, m.Worth(s.other)), scale) - s.result) / scale;
            for (size_t i = 0; i <= kPatterns; ++i) {
                grad[i] += e * (m.own * s.mover[i] - s.other[i]);
            }
            grad[kParams - 1] += e * moverWorth;
            ++n;
        }
        if (n == 0) {
            break;  // every position is held out
        }
        for (size_t i = 1; i < kParams; ++i) {
            const double g = grad[i] / static_cast<double>(n);
            mean[i] = 0.9 * mean[i] + 0.1 * g;
            square[i] = 0.999 * square[i] + 0.001 * g * g;
            const double step = (mean[i] / (1 - std::pow(0.9, it))) /
                                (std::sqrt(square[i] / (1 - std::pow(0.999, it))) + 1e-12);
            if (i + 1 < kParams) {
                m.w[i] -= 0.5 * step;
            } else {
                m.own -= 0.002 * step;
            }
        }
    }
    return m;
}

void PrintFit(const std::vector<Sample>& data, int games, double scale, const Model& handSet,
              const Model& m) {
    std::printf("%zu positions of %d games; scale %.0f\n", data.size(), games, scale);
    const bool heldOut =
        std::any_of(data.begin(), data.end(), [](const Sample& s) { return s.test; });
    const auto report = [&](const char* name, const Model& model) {
        std::printf("log loss, %-9s %.4f", name, LogLoss(data, model, scale, false));
        if (heldOut) {
            std::printf(" (held out %.4f)", LogLoss(data, model, scale, true));
        }
        std::printf("\n");
    };
    report("hand-set:", handSet);
    report("fitted:", m);
    std::printf("weights of PAT_ONE to PAT_FOUR:");
    for (int i = 0; i < kPatterns; ++i) {
        std::printf(" %.0f", m.w[static_cast<size_t>(i)]);
    }
    std::printf("\ndouble threat: %.0f; the mover's worth counted %.3f times\n", m.w[kPatterns],
                m.own);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Fits A.I 3's pattern weights to recorded games (duvo-ai3-match --record)."};
    std::vector<std::string> files;
    int iterations = 3000;
    app.add_option("files", files, "files of recorded games")->required()->check(CLI::ExistingFile);
    app.add_option("--iterations", iterations, "steps of the gradient descent")
        ->check(CLI::Range(1, 1000000));
    CLI11_PARSE(app, argc, argv);

    std::vector<Sample> data;
    int games = 0;
    if (!ReadGames(files, data, games)) {
        return 1;
    }
    if (data.empty()) {
        std::fprintf(stderr, "duvo-ai3-fit: no positions\n");
        return 1;
    }
    const Model handSet = HandSet();
    const double scale = BestScale(data, handSet);
    PrintFit(data, games, scale, handSet, Fit(data, handSet, scale, iterations));
    return 0;
}
