/*
 * Checks the strength statistics against values worked out by hand: score and Elo convert back and
 * forth, counts of game pairs give a score with an interval, and the same counts feed a sequential
 * test that accepts one of two hypotheses or goes on. Counts fills the five classes, from a pair
 * worth nothing to one worth full points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/strength/MatchStats.h"

namespace {

PairCounts Counts(int64_t p0, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    PairCounts c;
    c.pairs = {p0, p1, p2, p3, p4};
    return c;
}

TEST(MatchStats, EloAndScoreAreInverse) {
    EXPECT_DOUBLE_EQ(EloOfScore(0.5), 0);
    EXPECT_NEAR(EloOfScore(0.75), 400 * std::log10(3.0), 1e-9);
    for (double elo : {-300.0, -20.0, 0.0, 7.5, 150.0}) {
        EXPECT_NEAR(EloOfScore(ScoreOfElo(elo)), elo, 1e-9);
    }
    EXPECT_TRUE(std::isinf(EloOfScore(1.0)));
}

TEST(MatchStats, IntervalIsThePairsSpreadAndNarrowsWithTheirNumber) {
    EXPECT_FALSE(Estimate(PairCounts{}));

    // The classes weigh 0, 0.25, 0.5, 0.75 and 1, so these 30 pairs give 17.25 / 30 = 0.575.
    const auto few = *Estimate(Counts(2, 5, 10, 8, 5));
    const double mean = (5 * 0.25 + 10 * 0.5 + 8 * 0.75 + 5 * 1.0) / 30;
    EXPECT_NEAR(few.score, mean, 1e-12);
    EXPECT_LT(few.low, few.score);
    EXPECT_GT(few.high, few.score);
    EXPECT_LT(few.eloLow, few.elo);

    // Four times the pairs, the same shares: half the width.
    const auto many = *Estimate(Counts(8, 20, 40, 32, 20));
    EXPECT_NEAR(many.score, few.score, 1e-12);
    EXPECT_NEAR(many.high - many.low, (few.high - few.low) / 2, 1e-9);

    // Every pair split the points: the colour decided each game, and the
    // score is known exactly.
    const auto split = *Estimate(Counts(0, 0, 50, 0, 0));
    EXPECT_DOUBLE_EQ(split.low, 0.5);
    EXPECT_DOUBLE_EQ(split.high, 0.5);
}

TEST(MatchStats, SequentialTestDecidesOnlyOnEnoughEvidence) {
    const SprtTest test{0, 10, 0.05, 0.05};
    // With both error rates at 0.05 the bounds are log(0.95 / 0.05) = log 19, about 2.94, and its
    // negative.
    EXPECT_NEAR(test.UpperBound(), std::log(19.0), 1e-12);
    EXPECT_NEAR(test.LowerBound(), -std::log(19.0), 1e-12);
    struct Case {
        PairCounts counts;
        SprtVerdict verdict;
    } cases[] = {
        {Counts(0, 1, 2, 3, 1), SprtVerdict::goOn},
        {Counts(5, 40, 150, 80, 25), SprtVerdict::acceptH1},
        {Counts(75, 240, 900, 240, 75), SprtVerdict::acceptH0},
        {Counts(25, 80, 150, 40, 5), SprtVerdict::acceptH0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Judge(test, c.counts), c.verdict) << test.Llr(c.counts);
    }
}

}  // namespace
