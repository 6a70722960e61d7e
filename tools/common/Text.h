#pragma once

#include <charconv>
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

// A stone's colour as the tools' lines write it: "black", else "white".
std::string ColourWord(int nColour);

// How a number in outside text reads.
enum class Number { Bad, Fits, OutOfRange };

// A decimal integer that is the whole text: digits, after a '-' for a
// negative one where T is signed; no '+', no blanks, nothing after it.
// OutOfRange for such a number outside nMin..nMax, which leaves value as it
// was; Bad for any other text.
template <typename T>
Number ParseNumber(std::string_view text, T nMin, T nMax, T& value) {
    const char* end = text.data() + text.size();
    T parsed{};
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return Number::Bad;
    }
    if (error != std::errc() || parsed < nMin || parsed > nMax) {
        return Number::OutOfRange;
    }
    value = parsed;
    return Number::Fits;
}

// Exactly nCount comma-separated integers that fit an int, each with blanks
// around it allowed.
bool ParseFields(std::string_view text, int nCount, int* fields);

// "C,R" as CellText writes a cell on the board: one or two digits each,
// from 0 to 18, and nothing else.
bool ParseCellText(std::string_view text, int& nCol, int& nRow);

// Outside text fit to be repeated in a message: printable ASCII, other bytes
// as '?', at most nMax of them and "..." when cut.
std::string Printable(std::string_view text, std::size_t nMax);

// FNV-1a (64 bits) of the text as 16 lower-case hex digits, for the
// signatures the tree keeps of what the players play.
std::string Fnv1aHex(std::string_view text);
