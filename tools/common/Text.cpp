/*
 * Small stateless helpers that match, parse and format the tools' text. The parsers return false
 * on malformed text and rest on ParseNumber, which refuses blanks, so a field may have blanks
 * around it only where the caller trims first.
 */
#include "tools/common/Text.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "rules/Board.h"

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWithWord(std::string_view line, std::string_view upperWord) {
    // Only the line is raised to upper case, so a word passed with lower-case letters never
    // matches.
    if (line.size() < upperWord.size() || ToUpper(line.substr(0, upperWord.size())) != upperWord) {
        return false;
    }
    return line.size() == upperWord.size() || IsBlank(line[upperWord.size()]);
}

std::string ColourWord(int nColour) {
    return nColour == CELL_BLACK ? "black" : "white";
}

bool ParseFields(std::string_view text, int nCount, int* fields) {
    for (int i = 0; i < nCount; ++i) {
        const std::size_t comma = text.find(',');
        const bool bLast = i == nCount - 1;
        // Each field but the last needs a comma after it and the last must have none: with nCount
        // 2, "1,2,3" fails at the second field. Fields parsed before a failure stay written.
        if (bLast != (comma == std::string_view::npos) ||
            ParseNumber(Trim(text.substr(0, comma)), INT_MIN, INT_MAX, fields[i]) != Number::Fits) {
            return false;
        }
        if (!bLast) {
            text.remove_prefix(comma + 1);
        }
    }
    return true;
}

bool ParseCellText(std::string_view text, int& nCol, int& nRow) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    // Unsigned, so that "-0" is no number.
    unsigned cell[2] = {};
    const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        // The length limit refuses "007", which ParseNumber alone would take as 7; "07" still
        // passes.
        if (parts[i].size() > 2 ||
            ParseNumber(parts[i], 0u, unsigned{BOARD_SIZE - 1}, cell[i]) != Number::Fits) {
            return false;
        }
    }
    // Set only once both parts have passed, so a refused text leaves the caller's values alone.
    nCol = static_cast<int>(cell[0]);
    nRow = static_cast<int>(cell[1]);
    return true;
}

std::string Printable(std::string_view text, std::size_t nMax) {
    std::string shown;
    for (char c : text.substr(0, nMax)) {
        // Bytes from 0x80 up become '?' whether char is signed (below 0x20) or unsigned (above
        // 0x7e).
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    if (text.size() > nMax) {
        shown += "...";
    }
    return shown;
}

std::string Fnv1aHex(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte from 0x80 up could be sign-extended and flip the hash's upper
        // bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}
