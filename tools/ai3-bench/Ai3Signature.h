#pragma once

#include <string>

// A.I 3's answers to a fixed set of positions at fixed node budgets and
// depths, each searched alone with fresh tables of a fixed size: one line a
// search, "name move C,R score S depth D nodes N threat-nodes T" and a
// newline. Nothing but the positions and the search decides them.
std::string Ai3SignatureTranscript();

// FNV-1a (64 bits) over Ai3SignatureTranscript, as 16 lower-case hex digits:
// it changes when any move, score, depth or node count of those searches
// does, which any change to what A.I 3 plays comes to.
std::string Ai3Signature();
