#pragma once

#include <algorithm>

#include "ai/Ai3Parameters.h"

// The evaluation's formula, one for the search and for the fitter of its
// weights: the side to move's worth counts moverPercent of itself, each
// side's worth first taken at its share in percent (A.I 3 counts its own at
// ai3::kOwnPercent of the opponent's), and the score stays within the clamp.
// In integers every step truncates as the search has always counted.
template <class T>
constexpr T Ai3Score(T moverWorth, T otherWorth, T moverPercent = ai3::kMoverPercent,
                     int moverShare = 100, int otherShare = 100) {
    const T score =
        moverWorth * moverShare / 100 * moverPercent / 100 - otherWorth * otherShare / 100;
    return std::clamp<T>(score, -ai3::kEvalClamp, ai3::kEvalClamp);
}
