#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The score of a match played in pairs: each opening once with each colour,
// so that the colour's lead cancels within a pair. A pair scores 0, 1/2, 1,
// 3/2 or 2 points for the player under test; the five counts are the
// pentanomial that chess engines' test servers keep, whose variance is
// smaller than the games' own when the pairs' two games are alike, so the
// interval is honest for paired games.
struct PairCounts {
    std::array<int64_t, 5> pairs{};  // by the points of the pair: 0, 1/2, 1, 3/2, 2

    int64_t Pairs() const;
    void Add(int halfPoints);  // 0 to 4
};

struct ScoreEstimate {
    double score = 0;  // the mean score of a game, 0 to 1
    double low = 0;    // its 95 % interval
    double high = 0;
    double elo = 0;  // the logistic Elo difference, and its interval
    double eloLow = 0;
    double eloHigh = 0;
};

// Nullopt before the first pair.
std::optional<ScoreEstimate> Estimate(const PairCounts& counts);

double EloOfScore(double score);  // ±inf at 0 and 1
double ScoreOfElo(double elo);

// A sequential probability ratio test of H0: the difference is elo0 against
// H1: it is elo1, with the error rates alpha (accepting H1 when H0 holds)
// and beta. The log-likelihood ratio is the generalised one of the
// pentanomial's mean and variance, as the test servers approximate it.
struct SprtTest {
    double elo0 = 0;
    double elo1 = 5;
    double alpha = 0.05;
    double beta = 0.05;

    double LowerBound() const;  // accept H0 at or below
    double UpperBound() const;  // accept H1 at or above
    double Llr(const PairCounts& counts) const;
};

enum class SprtVerdict { goOn, acceptH0, acceptH1 };

SprtVerdict Judge(const SprtTest& test, const PairCounts& counts);
