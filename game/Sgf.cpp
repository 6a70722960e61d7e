#include "game/Sgf.h"

#include <cctype>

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
    // Whatever comes before the first game tree (a mail header, a byte order
    // mark) is not part of the record.
    bool SkipToGameTree() {
        const size_t start = m_text.find("(;");
        if (start == std::string_view::npos) {
            return false;
        }
        m_pos = start;
        return true;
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
    // Upper-case letters make the name; lower-case ones between them are the
    // old long form and are dropped.
    bool Identifier(std::string& id) {
        SkipSpace();
        id.clear();
        size_t end = m_pos;
        while (end < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[end]))) {
            if (std::isupper(static_cast<unsigned char>(m_text[end]))) {
                id += m_text[end];
            }
            ++end;
        }
        if (id.empty()) {
            return false;
        }
        m_pos = end;
        return true;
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
    // Skips a whole game tree, its variations and values included; the
    // opening parenthesis is already read.
    bool SkipTree() {
        int depth = 1;
        while (m_pos < m_text.size() && depth > 0) {
            const char c = m_text[m_pos];
            if (c == '[') {
                std::string ignored;
                if (!Value(ignored)) {
                    return false;
                }
                continue;
            }
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++m_pos;
        }
        return depth == 0;
    }
    bool AtEnd() {
        SkipSpace();
        return m_pos >= m_text.size();
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

std::string Quoted(const std::string& value) {
    return "[" + value + "]";
}

bool ParseCoord(const std::string& value, int nColour, SgfMove& move, std::string& error) {
    if (value.empty() || value == "tt") {
        error = "돌을 놓지 않고 넘긴 수가 있습니다";
        return false;
    }
    if (value.size() != 2 || value[0] < 'a' || value[0] >= 'a' + BOARD_SIZE || value[1] < 'a' ||
        value[1] >= 'a' + BOARD_SIZE) {
        error = "판 밖의 좌표 " + Quoted(value) + "가 있습니다";
        return false;
    }
    move = SgfMove{nColour, value[0] - 'a', value[1] - 'a'};
    return true;
}

// One property of a node into the record.
bool TakeProperty(const std::string& id, const std::vector<std::string>& values, bool root,
                  SgfRecord& record, std::string& error) {
    const bool setup = id == "AB" || id == "AW";
    const bool move = id == "B" || id == "W";
    if (setup || move) {
        if (setup != root) {
            error = id + (setup ? " 배치가 첫 마디 밖에 있습니다" : " 수가 첫 마디에 있습니다");
            return false;
        }
        const int colour = id.back() == 'B' ? CELL_BLACK : CELL_WHITE;
        for (const std::string& v : values) {
            SgfMove stone{};
            if (!ParseCoord(v, colour, stone, error)) {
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
    } else if (id == "PL" && root) {
        if (values[0] != "B" && values[0] != "W") {
            error = "둘 차례 PL" + Quoted(values[0]) + "를 알 수 없습니다";
            return false;
        }
        record.nSideToMove = values[0] == "B" ? CELL_BLACK : CELL_WHITE;
    } else if (id == "DV" && root) {
        record.settings = values;
    } else if (id == "SZ" && values[0] != "19" && values[0] != "19:19") {
        error = "판 크기가 19 × 19가 아닙니다 (SZ" + Quoted(values[0]) + ")";
        return false;
    } else if (id == "GM" && values[0] != "4") {
        error = "오목 기보가 아닙니다 (GM" + Quoted(values[0]) + ")";
        return false;
    }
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
    if (!record.result.empty()) {
        Property(out, "RE", record.result);
    }
    if (!record.comment.empty()) {
        Property(out, "C", record.comment);
    }
    if (record.nSideToMove != 0) {
        Property(out, "PL", record.nSideToMove == CELL_BLACK ? "B" : "W");
    }
    if (!record.settings.empty()) {
        out += "DV";
        for (const std::string& value : record.settings) {
            out += '[' + Escaped(ValidUtf8(value)) + ']';
        }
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
    if (!in.SkipToGameTree() || !in.Eat('(')) {
        error = "SGF 기보가 아닙니다";
        return false;
    }
    // The main line: each sequence goes on in the first variation below it.
    bool root = true;
    int depth = 1;
    for (;;) {
        if (!in.Peek(';')) {
            error = "마디가 없는 게임 트리가 있습니다";
            return false;
        }
        while (in.Eat(';')) {
            std::string id;
            while (in.Identifier(id)) {
                std::vector<std::string> values;
                std::string value;
                while (in.Peek('[')) {
                    if (!in.Value(value)) {
                        error = id + " 값이 닫히지 않았습니다";
                        return false;
                    }
                    values.push_back(value);
                }
                if (values.empty()) {
                    error = id + " 값이 없습니다";
                    return false;
                }
                if (!TakeProperty(id, values, root, record, error)) {
                    return false;
                }
            }
            root = false;
        }
        if (!in.Eat('(')) {
            break;
        }
        ++depth;
    }
    // Then the other variations, and the other games of a collection.
    while (depth > 0) {
        if (!in.Eat(')')) {
            error = "게임 트리가 닫히지 않았습니다";
            return false;
        }
        --depth;
        while (in.Eat('(')) {
            if (!in.SkipTree()) {
                error = "게임 트리가 닫히지 않았습니다";
                return false;
            }
        }
    }
    if (!in.AtEnd()) {
        error = "기보 뒤에 다른 글이 있습니다";
        return false;
    }
    return true;
}
