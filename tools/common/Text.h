#pragma once

#include <string>
#include <string_view>

// ASCII only: protocol words are matched without regard to case, and bytes
// outside A-Z and a-z are left as they are.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

bool IsBlank(char c);

// Without the spaces and tabs at either end.
std::string_view Trim(std::string_view text);

// True when the line begins with the word (compared without regard to case)
// followed by a blank or the end of the line.
bool StartsWithWord(std::string_view line, std::string_view upperWord);

// Outside text fit to be repeated in a message: printable ASCII, other bytes
// as '?', at most nMax of them and "..." when cut.
std::string Printable(std::string_view text, std::size_t nMax);

// FNV-1a (64 bits) of the text as 16 lower-case hex digits, for the
// signatures the tree keeps of what the players play.
std::string Fnv1aHex(std::string_view text);
