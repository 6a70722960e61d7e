/*
 * Turns the five pair counts into a mean score with its 95 % interval, the matching Elo figures
 * and a sequential-test verdict. The interval and the log-likelihood ratio both rest on the mean
 * and variance that PairMoments takes per pair, so a pair, not a game, is the sample. Elo limits
 * are the score limits put through the logistic curve. No state is kept: every result is computed
 * afresh from the counts passed in.
 */
#include "tools/strength/MatchStats.h"

#include <cmath>
#include <limits>

namespace {

// Two-sided 95 % of the normal distribution.
constexpr double kZ95 = 1.959963984540054;

struct Moments {
    double mean = 0;      // of a pair's score per game, 0 to 1
    double variance = 0;  // of that, per pair
};

// Divides by the number of pairs, so a caller rules out zero first. Counts 0, 1, 2, 1, 0 give mean
// 0.5 and variance 0.125 / 4 = 0.03125.
Moments PairMoments(const PairCounts& counts) {
    const double n = static_cast<double>(counts.Pairs());
    Moments m;
    for (int k = 0; k < 5; ++k) {
        m.mean += counts.pairs[k] * (k / 4.0);
    }
    m.mean /= n;
    for (int k = 0; k < 5; ++k) {
        const double d = k / 4.0 - m.mean;
        m.variance += counts.pairs[k] * d * d;
    }
    m.variance /= n;
    return m;
}

}  // namespace

int64_t PairCounts::Pairs() const {
    int64_t n = 0;
    for (int64_t k : pairs) {
        n += k;
    }
    return n;
}

void PairCounts::Add(int halfPoints) {
    ++pairs[static_cast<std::size_t>(halfPoints)];
}

double EloOfScore(double score) {
    if (score <= 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (score >= 1) {
        return std::numeric_limits<double>::infinity();
    }
    return -400.0 * std::log10(1.0 / score - 1.0);
}

double ScoreOfElo(double elo) {
    return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

std::optional<ScoreEstimate> Estimate(const PairCounts& counts) {
    const int64_t n = counts.Pairs();
    if (n == 0) {
        return std::nullopt;
    }
    const Moments m = PairMoments(counts);
    const double half = kZ95 * std::sqrt(m.variance / static_cast<double>(n));
    ScoreEstimate e;
    e.score = m.mean;
    // A limit cut to 0 or 1 here comes out of EloOfScore as an infinite Elo.
    e.low = std::max(0.0, m.mean - half);
    e.high = std::min(1.0, m.mean + half);
    e.elo = EloOfScore(e.score);
    e.eloLow = EloOfScore(e.low);
    e.eloHigh = EloOfScore(e.high);
    return e;
}

double SprtTest::LowerBound() const {
    return std::log(beta / (1.0 - alpha));
}

double SprtTest::UpperBound() const {
    return std::log((1.0 - beta) / alpha);
}

double SprtTest::Llr(const PairCounts& counts) const {
    const int64_t n = counts.Pairs();
    if (n == 0) {
        return 0;
    }
    const Moments m = PairMoments(counts);
    if (m.variance <= 0) {
        // Every pair alike: no spread to weigh the difference against yet.
        return 0;
    }
    const double s0 = ScoreOfElo(elo0);
    const double s1 = ScoreOfElo(elo1);
    // Zero when the mean lies halfway between s0 and s1, positive nearer s1, and growing in
    // proportion to n.
    return static_cast<double>(n) * (s1 - s0) * (2 * m.mean - s0 - s1) / (2 * m.variance);
}

SprtVerdict Judge(const SprtTest& test, const PairCounts& counts) {
    const double llr = test.Llr(counts);
    if (llr >= test.UpperBound()) {
        return SprtVerdict::acceptH1;
    }
    if (llr <= test.LowerBound()) {
        return SprtVerdict::acceptH0;
    }
    return SprtVerdict::goOn;
}
