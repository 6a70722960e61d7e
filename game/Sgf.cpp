#include "game/Sgf.h"

#include "game/Board.h"
#include "platform/DuvoVersion.h"

namespace {

std::string Coord(int nCol, int nRow) {
    return {static_cast<char>('a' + nCol), static_cast<char>('a' + nRow)};
}

std::string Escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == ']' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// The length of the UTF-8 sequence at the start of text, 0 when there is
// none.
size_t SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range depends on the lead byte (no overlong forms,
    // no surrogates, nothing above U+10FFFF); the others are 80..BF.
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out;
}

void Property(std::string& out, const char* id, std::string_view value) {
    out += id;
    out += '[';
    out += Escaped(ValidUtf8(value));
    out += ']';
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    void SkipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
    }
    bool Eat(char c) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        SkipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }
    bool Identifier(std::string& id) {
        SkipSpace();
        id.clear();
        while (m_pos < m_text.size() && m_text[m_pos] >= 'A' && m_text[m_pos] <= 'Z') {
            id += m_text[m_pos++];
        }
        return !id.empty();
    }
    bool Value(std::string& value) {
        if (!Eat('[')) {
            return false;
        }
        value.clear();
        while (m_pos < m_text.size() && m_text[m_pos] != ']') {
            if (m_text[m_pos] == '\\' && m_pos + 1 < m_text.size()) {
                ++m_pos;
            }
            value += m_text[m_pos++];
        }
        if (m_pos >= m_text.size()) {
            return false;
        }
        ++m_pos;
        return true;
    }
    bool AtEnd() {
        SkipSpace();
        return m_pos >= m_text.size();
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

bool ParseCoord(const std::string& value, int nColour, SgfMove& move) {
    if (value.size() != 2 || value[0] < 'a' || value[0] >= 'a' + BOARD_SIZE || value[1] < 'a' ||
        value[1] >= 'a' + BOARD_SIZE) {
        return false;
    }
    move = SgfMove{nColour, value[0] - 'a', value[1] - 'a'};
    return true;
}

}  // namespace

std::string WriteSgf(const SgfRecord& record) {
    std::string out = std::string("(;FF[4]GM[4]SZ[19]CA[UTF-8]AP[Duvo:") + kDuvoVersion + "]";
    if (!record.blackName.empty()) {
        Property(out, "PB", record.blackName);
    }
    if (!record.whiteName.empty()) {
        Property(out, "PW", record.whiteName);
    }
    if (!record.date.empty()) {
        Property(out, "DT", record.date);
    }
    Property(out, "RE", record.result);
    if (!record.comment.empty()) {
        Property(out, "C", record.comment);
    }
    for (const char* id : {"AB", "AW"}) {
        const int colour = id[1] == 'B' ? CELL_BLACK : CELL_WHITE;
        bool first = true;
        for (const SgfMove& stone : record.setup) {
            if (stone.nColour != colour) {
                continue;
            }
            if (first) {
                out += id;
                first = false;
            }
            out += '[' + Coord(stone.nCol, stone.nRow) + ']';
        }
    }
    for (const SgfMove& move : record.moves) {
        out += move.nColour == CELL_BLACK ? ";B[" : ";W[";
        out += Coord(move.nCol, move.nRow) + ']';
    }
    out += ")\n";
    return out;
}

bool ParseSgf(std::string_view text, SgfRecord& record, std::string& error) {
    record = SgfRecord{};
    Reader in(text);
    if (!in.Eat('(')) {
        error = "no game tree";
        return false;
    }
    bool root = true;
    while (in.Eat(';')) {
        std::string id;
        while (in.Identifier(id)) {
            std::vector<std::string> values;
            std::string value;
            while (in.Peek('[')) {
                if (!in.Value(value)) {
                    error = "unterminated value of " + id;
                    return false;
                }
                values.push_back(value);
            }
            if (values.empty()) {
                error = "property " + id + " without a value";
                return false;
            }
            const bool setup = id == "AB" || id == "AW";
            const bool move = id == "B" || id == "W";
            if (setup || move) {
                if (setup != root) {
                    error = id + " in the wrong node";
                    return false;
                }
                const int colour = id.back() == 'B' ? CELL_BLACK : CELL_WHITE;
                for (const std::string& v : values) {
                    SgfMove stone{};
                    if (!ParseCoord(v, colour, stone)) {
                        error = "bad coordinate [" + v + "]";
                        return false;
                    }
                    (setup ? record.setup : record.moves).push_back(stone);
                }
            } else if (id == "RE") {
                record.result = values[0];
            } else if (id == "PB") {
                record.blackName = values[0];
            } else if (id == "PW") {
                record.whiteName = values[0];
            } else if (id == "DT") {
                record.date = values[0];
            } else if (id == "C" && root) {
                record.comment = values[0];
            } else if (id == "SZ" && values[0] != "19") {
                error = "board size " + values[0];
                return false;
            } else if (id == "GM" && values[0] != "4") {
                error = "not a five-in-a-row record";
                return false;
            }
        }
        root = false;
    }
    if (root) {
        error = "no node";
        return false;
    }
    if (!in.Eat(')') || !in.AtEnd()) {
        error = "text after the game tree";
        return false;
    }
    return true;
}
