#pragma once

#include <string>
#include <vector>

// A whole A.I War as lines of text, one per event, in the words of the match
// runner: "opening C,R", "black C,R" / "white C,R" for every stone placed,
// the message text of every message box (double-three refusal, win, draw),
// "fault COLOUR REASON" and finally "result black|white|draw".

// The A.I War of CGame, played by CGame::OnAiWar with the players in ai/.
std::vector<std::string> FastAiWar(int nOpenCol, int nOpenRow);

// The same game flow rebuilt step by step on the straight reference players
// and their double-three test; CGame's rules, none of its players.
std::vector<std::string> RefAiWar(int nOpenCol, int nOpenRow);
