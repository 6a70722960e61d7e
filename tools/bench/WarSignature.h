#pragma once

#include <cstdint>
#include <string>

// What `duvo-match --opening C,R` prints for the A.I War from one opening,
// computed in this process through the same game flow (CGame::OnAiWar,
// "A.I 2" black against "A.I 1" white): "opening C,R", "black C,R" or
// "white C,R" for every stone, "refused" after a stone refused for a double
// three, and "result black|white|draw", every line ending in a newline.
std::string AiWarTranscript(int nOpenCol, int nOpenRow);

// The transcripts of all 361 openings, column 0 to 18 and within a column
// row 0 to 18, one after the other.
std::string AllAiWarTranscripts();

// FNV-1a (64 bits) over AllAiWarTranscripts, as 16 lower-case hex digits:
// it changes when any stone of any A.I War does.
std::string AiWarSignature();
