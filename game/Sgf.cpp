#include "game/Sgf.h"

#include <iconv.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <optional>

#include "platform/DuvoVersion.h"
#include "rules/Board.h"

namespace {

// Root properties that the writer makes from the record's fields; a record
// that was read keeps its others.
constexpr const char* kWrittenRootProperties[] = {"FF", "GM", "SZ", "CA", "AP", "PB", "PW",
                                                  "DT", "RE", "C",  "PL", "DV", "AB", "AW"};

// Charsets that programs name by a narrower cousin of what they write.
constexpr struct {
    const char* name;
    const char* decoder;
} kCharsetDecoders[] = {
    {"EUC-KR", "CP949"},   {"EUCKR", "CP949"},     {"KS_C_5601-1987", "CP949"},
    {"KSC5601", "CP949"},  {"SHIFT_JIS", "CP932"}, {"SHIFT-JIS", "CP932"},
    {"SJIS", "CP932"},     {"GB2312", "GB18030"},  {"GBK", "GB18030"},
    {"EUC-CN", "GB18030"},
};

// Nested variations deeper than this are no record of one game, and would
// only cost stack to read and write.
constexpr size_t kMaxTreeDepth = 1000;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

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

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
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
            out += kReplacement;
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// text from charset to UTF-8. A byte that starts no character becomes U+FFFD,
// or fails the whole when strict. Nothing when iconv knows no such charset.
std::optional<std::string> Decoded(std::string_view text, const char* charset, bool strict) {
    const iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    bool ok = true;
    while (ok) {
        char* put = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(cd, inLeft > 0 ? &in : nullptr, &inLeft, &put, &room);
        const int failure = done == static_cast<size_t>(-1) ? errno : 0;
        out.append(buffer, put);
        if (failure == E2BIG) {
            continue;
        }
        if (failure == EILSEQ || failure == EINVAL) {
            if (strict) {
                ok = false;
                break;
            }
            out += kReplacement;
            ++in;
            --inLeft;
            continue;
        }
        if (failure != 0 || inLeft == 0) {
            ok = failure == 0;
            if (ok) {
                // Whatever a stateful charset still holds back.
                put = buffer;
                room = sizeof buffer;
                iconv(cd, nullptr, nullptr, &put, &room);
                out.append(buffer, put);
            }
            break;
        }
    }
    iconv_close(cd);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

// A record's structure is ASCII; a charset that spells it otherwise (UTF-16,
// say) cannot be what a record that names it in ASCII is written in.
bool KeepsAscii(const char* charset) {
    constexpr std::string_view probe = "(;)[]\\:AZaz09 \t\r\n";
    const std::optional<std::string> decoded = Decoded(probe, charset, true);
    return decoded && *decoded == probe;
}

// Reads the name of a charset at text[pos] up to its closing bracket: ASCII
// letters, digits and -_.: only.
std::string CharsetName(std::string_view text, size_t pos) {
    std::string name;
    while (pos < text.size() && text[pos] != ']') {
        const char c = text[pos++];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' &&
            c != ':') {
            return {};
        }
        name += c;
    }
    return pos < text.size() ? name : std::string();
}

// The start of the first game tree: a parenthesis, then a node. Whatever
// comes before (a mail header, a byte order mark) is not part of the record.
size_t GameTreeStart(std::string_view text) {
    for (size_t start = text.find('('); start != std::string_view::npos;
         start = text.find('(', start + 1)) {
        size_t pos = start + 1;
        while (pos < text.size() && IsSpace(text[pos])) {
            ++pos;
        }
        if (pos < text.size() && text[pos] == ';') {
            return start;
        }
    }
    return std::string_view::npos;
}

// CA of the first root node, read from the bytes before they are decoded.
// The bytes of a multi-byte charset can hold a ']' or '\' that a byte-wise
// reading takes for SGF's own, so where that reading finds no CA the first
// CA[...] that can be a charset's name counts.
std::string DeclaredCharset(std::string_view text) {
    const size_t start = GameTreeStart(text);
    if (start == std::string_view::npos) {
        return {};
    }
    size_t pos = text.find(';', start) + 1;
    std::string id;
    for (;;) {
        while (pos < text.size() && IsSpace(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        const char c = text[pos];
        if (c == ';' || c == '(' || c == ')') {
            break;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            if (std::isupper(static_cast<unsigned char>(c))) {
                id += c;
            }
            ++pos;
            continue;
        }
        if (c != '[') {
            break;
        }
        if (id == "CA") {
            return CharsetName(text, pos + 1);
        }
        while (pos < text.size() && text[pos] == '[') {
            ++pos;
            while (pos < text.size() && text[pos] != ']') {
                pos += text[pos] == '\\' ? 2 : 1;
            }
            ++pos;
            while (pos < text.size() && IsSpace(text[pos])) {
                ++pos;
            }
        }
        id.clear();
    }
    for (size_t at = text.find("CA[", start); at != std::string_view::npos;
         at = text.find("CA[", at + 1)) {
        if (!std::isalpha(static_cast<unsigned char>(text[at - 1]))) {
            if (std::string name = CharsetName(text, at + 3); !name.empty()) {
                return name;
            }
        }
    }
    return {};
}

// The text in UTF-8, decoded as its CA says.
bool DecodeRecord(std::string_view text, std::string& utf8, std::string& error) {
    const std::string charset = DeclaredCharset(text);
    // A byte order mark says UTF-8 louder than a CA that may have been
    // copied from another record.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        utf8 = ValidUtf8(text);
        return true;
    }
    if (charset.empty()) {
        if (IsUtf8(text)) {
            utf8 = text;
        } else if (std::optional<std::string> decoded = Decoded(text, "CP949", true)) {
            utf8 = std::move(*decoded);
        } else {
            utf8 = Decoded(text, "ISO-8859-1", false).value_or(ValidUtf8(text));
        }
        return true;
    }
    if (strcasecmp(charset.c_str(), "UTF-8") == 0 || strcasecmp(charset.c_str(), "UTF8") == 0) {
        utf8 = ValidUtf8(text);
        return true;
    }
    const char* decoder = charset.c_str();
    for (const auto& entry : kCharsetDecoders) {
        if (strcasecmp(entry.name, decoder) == 0) {
            decoder = entry.decoder;
            break;
        }
    }
    const bool known = KeepsAscii(decoder);
    std::optional<std::string> decoded = known ? Decoded(text, decoder, true) : std::nullopt;
    if (decoded) {
        utf8 = std::move(*decoded);
    } else if (IsUtf8(text)) {
        // Many programs name a charset and write UTF-8 all the same.
        utf8 = text;
    } else if (known) {
        utf8 = Decoded(text, decoder, false).value_or(ValidUtf8(text));
    } else {
        error = "기보의 문자 집합 CA[" + charset + "]를 읽을 수 없습니다";
        return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    void SkipSpace() {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) {
            ++m_pos;
        }
    }
    bool SkipToGameTree() {
        m_pos = GameTreeStart(m_text);
        return m_pos != std::string_view::npos;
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
    // The value as written, escapes kept.
    bool Value(std::string& value) {
        if (!Eat('[')) {
            return false;
        }
        value.clear();
        while (m_pos < m_text.size() && m_text[m_pos] != ']') {
            if (m_text[m_pos] == '\\' && m_pos + 1 < m_text.size()) {
                value += m_text[m_pos++];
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

bool ReadNode(Reader& in, SgfNode& node, std::string& error) {
    std::string id;
    while (in.Identifier(id)) {
        SgfProperty property{id, {}};
        std::string value;
        while (in.Peek('[')) {
            if (!in.Value(value)) {
                error = id + " 값이 닫히지 않았습니다";
                return false;
            }
            property.values.push_back(value);
        }
        if (property.values.empty()) {
            error = id + " 값이 없습니다";
            return false;
        }
        node.properties.push_back(std::move(property));
    }
    return true;
}

// The game trees of a collection; the reader stands at the first.
bool ReadCollection(Reader& in, std::vector<SgfTree>& trees, std::string& error) {
    std::vector<SgfTree> open;  // the trees being read, outermost first
    while (in.Eat('(')) {
        if (open.size() >= kMaxTreeDepth) {
            error = "변화도가 너무 깊이 겹쳐 있습니다";
            return false;
        }
        open.emplace_back();
        if (!in.Peek(';')) {
            error = "마디가 없는 게임 트리가 있습니다";
            return false;
        }
        while (in.Eat(';')) {
            open.back().nodes.emplace_back();
            if (!ReadNode(in, open.back().nodes.back(), error)) {
                return false;
            }
        }
        // After the nodes only variations, then the end of the tree.
        while (!in.Peek('(')) {
            if (!in.Eat(')')) {
                error = "게임 트리가 닫히지 않았습니다";
                return false;
            }
            SgfTree done = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                trees.push_back(std::move(done));
                break;
            }
            open.back().variations.push_back(std::move(done));
        }
    }
    if (!open.empty()) {
        error = "게임 트리가 닫히지 않았습니다";
        return false;
    }
    return true;
}

// A value as text: escapes resolved, a soft line break (a backslash before
// the break) dropped, and white space other than line breaks a space; in
// simple text line breaks too.
std::string TextOf(std::string_view raw, bool simple) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        const bool escaped = c == '\\' && i + 1 < raw.size();
        if (escaped) {
            c = raw[++i];
        }
        if (c == '\n' || c == '\r') {
            // "\r\n" and "\n\r" are one break.
            if (i + 1 < raw.size() && (raw[i + 1] == '\n' || raw[i + 1] == '\r') &&
                raw[i + 1] != c) {
                ++i;
                if (!escaped && !simple) {
                    out += c;
                    out += raw[i];
                    continue;
                }
            }
            if (!escaped) {
                out += simple ? ' ' : c;
            }
            continue;
        }
        out += IsSpace(c) ? ' ' : c;
    }
    return out;
}

std::string Quoted(const std::string& value) {
    return "[" + value + "]";
}

bool IsCoord(const std::string& value) {
    return value.size() == 2 && value[0] >= 'a' && value[0] < 'a' + BOARD_SIZE && value[1] >= 'a' &&
           value[1] < 'a' + BOARD_SIZE;
}

bool ParseCoord(const std::string& value, int nColour, SgfMove& move, std::string& error) {
    if (value.empty() || value == "tt") {
        error = "돌을 놓지 않고 넘긴 수가 있습니다";
        return false;
    }
    if (!IsCoord(value)) {
        error = "판 밖의 좌표 " + Quoted(value) + "가 있습니다";
        return false;
    }
    move = SgfMove{nColour, value[0] - 'a', value[1] - 'a'};
    return true;
}

// A value of a list of points: one point, or "aa:cc", the rectangle between
// two corners.
bool ParseStones(const std::string& value, int nColour, std::vector<SgfMove>& stones,
                 std::string& error) {
    const size_t colon = value.find(':');
    SgfMove first{};
    if (colon == std::string::npos) {
        if (!ParseCoord(value, nColour, first, error)) {
            return false;
        }
        stones.push_back(first);
        return true;
    }
    SgfMove last{};
    if (!ParseCoord(value.substr(0, colon), nColour, first, error) ||
        !ParseCoord(value.substr(colon + 1), nColour, last, error)) {
        return false;
    }
    for (int col = std::min(first.nCol, last.nCol); col <= std::max(first.nCol, last.nCol); ++col) {
        for (int row = std::min(first.nRow, last.nRow); row <= std::max(first.nRow, last.nRow);
             ++row) {
            stones.push_back(SgfMove{nColour, col, row});
        }
    }
    return true;
}

int ColourOfMove(const std::string& id) {
    return id == "B" ? CELL_BLACK : id == "W" ? CELL_WHITE : CELL_EMPTY;
}

bool HasMove(const SgfNode& node) {
    return std::any_of(node.properties.begin(), node.properties.end(),
                       [](const SgfProperty& p) { return ColourOfMove(p.id) != CELL_EMPTY; });
}

bool IsMove(const SgfNode& node, const SgfMove& move) {
    const std::string point = Coord(move.nCol, move.nRow);
    return std::any_of(node.properties.begin(), node.properties.end(), [&](const SgfProperty& p) {
        return ColourOfMove(p.id) == move.nColour && p.values.size() == 1 &&
               TextOf(p.values[0], true) == point;
    });
}

SgfNode MoveNode(const SgfMove& move) {
    return SgfNode{
        {SgfProperty{move.nColour == CELL_BLACK ? "B" : "W", {Coord(move.nCol, move.nRow)}}}};
}

std::string MoveName(size_t index, int nColour) {
    return std::to_string(index + 1) + "번째 수를 " + StoneColourName(nColour) + "이 두었습니다";
}

// Reads the main line of a tree into the record.
class CMainLine {
public:
    CMainLine(SgfRecord& record, std::string& error) : m_record(record), m_error(error) {}

    bool Read(const SgfTree& tree) {
        bool root = true;
        for (const SgfTree* t = &tree;; t = &t->variations.front()) {
            for (const SgfNode& node : t->nodes) {
                if (!TakeNode(node, root)) {
                    return false;
                }
                root = false;
            }
            if (t->variations.empty()) {
                break;
            }
        }
        return Finish();
    }

private:
    bool TakeNode(const SgfNode& node, bool root) {
        const size_t movesBefore = m_record.moves.size();
        for (const SgfProperty& property : node.properties) {
            if (!TakeProperty(property, root)) {
                return false;
            }
        }
        if (m_record.moves.size() > movesBefore + 1) {
            m_error = std::to_string(movesBefore + 1) + "번째 수의 마디에 수가 둘 있습니다";
            return false;
        }
        if (m_record.moves.size() > movesBefore) {
            const SgfMove& move = m_record.moves.back();
            // PL names the side that plays the next move.
            if (m_turn != 0 && m_turn != move.nColour) {
                if (!m_turnAtRoot) {
                    m_error = TurnText(m_turn) + MoveName(movesBefore, move.nColour);
                    return false;
                }
                m_rootTurnBroken = true;
            }
            m_turn = 0;
        }
        for (const SgfProperty& property : node.properties) {
            if (property.id == "PL") {
                const std::string value = TextOf(property.values[0], true);
                if (value != "B" && value != "W") {
                    m_error = "둘 차례 PL" + Quoted(value) + "를 알 수 없습니다";
                    return false;
                }
                m_turn = value == "B" ? CELL_BLACK : CELL_WHITE;
                m_turnAtRoot = root;
                if (root) {
                    m_rootTurn = m_turn;
                }
            }
        }
        return true;
    }

    bool TakeProperty(const SgfProperty& property, bool root) {
        const std::string& id = property.id;
        const std::string first = TextOf(property.values[0], true);
        const int moveColour = ColourOfMove(id);
        const bool setup = id == "AB" || id == "AW";
        if (setup || moveColour != CELL_EMPTY) {
            if (setup != root) {
                m_error =
                    id + (setup ? " 배치가 첫 마디 밖에 있습니다" : " 수가 첫 마디에 있습니다");
                return false;
            }
            for (const std::string& raw : property.values) {
                const std::string value = TextOf(raw, true);
                if (setup) {
                    if (!ParseStones(value, id == "AB" ? CELL_BLACK : CELL_WHITE, m_record.setup,
                                     m_error)) {
                        return false;
                    }
                    continue;
                }
                SgfMove move{};
                if (!ParseCoord(value, moveColour, move, m_error)) {
                    return false;
                }
                m_record.moves.push_back(move);
            }
            return true;
        }
        if (id == "AE" && !root) {
            m_error = "돌을 치우는 AE가 " + std::to_string(m_record.moves.size()) +
                      "번째 수 뒤에 있습니다";
            return false;
        }
        if (!root) {
            return true;
        }
        if (id == "RE") {
            m_record.result = first;
        } else if (id == "PB") {
            m_record.blackName = first;
        } else if (id == "PW") {
            m_record.whiteName = first;
        } else if (id == "DT") {
            m_record.date = first;
        } else if (id == "RU") {
            m_record.rule = RuleNamed(first);
        } else if (id == "C") {
            m_record.comment = TextOf(property.values[0], false);
        } else if (id == "DV") {
            for (const std::string& raw : property.values) {
                m_record.settings.push_back(TextOf(raw, true));
            }
        } else if (id == "SZ" && first != "19" && first != "19:19") {
            m_error = "판 크기가 19 × 19가 아닙니다 (SZ" + Quoted(first) + ")";
            return false;
        } else if (id == "GM" && first != "4") {
            m_error = "오목 기보가 아닙니다 (GM" + Quoted(first) + ")";
            return false;
        }
        return true;
    }

    // The moves decide whose turn it is. A PL at the root may name the side
    // that plays the first move, or the one after the last (what this
    // program wrote before it left PL out of records with moves).
    bool Finish() {
        const std::vector<SgfMove>& moves = m_record.moves;
        const int next = moves.empty() ? 0 : OppositeColour(moves.back().nColour);
        if (m_turn != 0 && next != 0 && m_turn != next && !m_turnAtRoot) {
            m_error =
                TurnText(m_turn) + "마지막 수 다음은 " + StoneColourName(next) + " 차례입니다";
            return false;
        }
        if (m_rootTurnBroken && m_rootTurn != next) {
            m_error = TurnText(m_rootTurn) + "첫 수를 " + StoneColourName(moves.front().nColour) +
                      "이 두었고 마지막 수 다음도 " + StoneColourName(next) + " 차례입니다";
            return false;
        }
        m_record.nSideToMove = next != 0 ? next : m_rootTurn != 0 ? m_rootTurn : m_turn;
        return true;
    }

    static std::string TurnText(int nColour) {
        return std::string("둘 차례 PL[") + (nColour == CELL_BLACK ? "B" : "W") +
               "]가 수순과 어긋납니다: ";
    }

    SgfRecord& m_record;
    std::string& m_error;
    int m_turn = 0;  // the side that PL names for the next move, or 0
    bool m_turnAtRoot = false;
    int m_rootTurn = 0;
    bool m_rootTurnBroken = false;
};

void WriteField(std::string& out, const char* id, std::string_view value) {
    out += id;
    out += '[';
    out += Escaped(ValidUtf8(value));
    out += ']';
}

void WriteProperty(std::string& out, const SgfProperty& property) {
    out += property.id;
    for (const std::string& value : property.values) {
        out += '[' + value + ']';
    }
}

void WriteNode(std::string& out, const SgfNode& node) {
    out += ';';
    for (const SgfProperty& property : node.properties) {
        WriteProperty(out, property);
    }
}

// The nodes of a tree from the first given, then its variations, and the
// closing parenthesis.
void WriteTreeFrom(std::string& out, const SgfTree& tree, size_t first) {
    for (size_t i = first; i < tree.nodes.size(); ++i) {
        WriteNode(out, tree.nodes[i]);
    }
    for (const SgfTree& variation : tree.variations) {
        out += '(';
        WriteTreeFrom(out, variation, 0);
    }
    out += ')';
}

// The record's own root properties, as this program writes them.
void WriteRoot(std::string& out, const SgfRecord& record) {
    out += std::string("FF[4]GM[4]SZ[19]CA[UTF-8]AP[Duvo:") + kDuvoVersion + "]";
    if (!record.blackName.empty()) {
        WriteField(out, "PB", record.blackName);
    }
    if (!record.whiteName.empty()) {
        WriteField(out, "PW", record.whiteName);
    }
    if (!record.date.empty()) {
        WriteField(out, "DT", record.date);
    }
    if (!record.result.empty()) {
        WriteField(out, "RE", record.result);
    }
    if (!record.comment.empty()) {
        WriteField(out, "C", record.comment);
    }
    if (record.rule) {
        WriteField(out, "RU", RuleWord(*record.rule));
    }
    if (record.nSideToMove != 0 && record.moves.empty()) {
        WriteField(out, "PL", record.nSideToMove == CELL_BLACK ? "B" : "W");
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
}

bool WrittenFromFields(const std::string& id) {
    return std::any_of(std::begin(kWrittenRootProperties), std::end(kWrittenRootProperties),
                       [&](const char* own) { return id == own; });
}

// A node that can stand on the main line as it is: nothing the reader
// refuses there (set-up stones, a PL, more than one move).
bool Plain(const SgfNode& node) {
    size_t moves = 0;
    for (const SgfProperty& p : node.properties) {
        if (p.id == "AB" || p.id == "AW" || p.id == "AE" || p.id == "PL") {
            return false;
        }
        if (ColourOfMove(p.id) != CELL_EMPTY) {
            moves += p.values.size();
        }
    }
    return moves <= 1;
}

// Makes the moves the main line of tree. Where they leave the line, the rest
// of it goes on as the second variation; where they take up a variation, it
// comes first. What the main line holds after the last move is cut off, so
// that the record reads back as the game.
void PlayInto(SgfTree& top, const std::vector<SgfMove>& moves) {
    SgfTree* t = &top;
    size_t i = 0;  // t->nodes[i]: the last node of the line so far
    // Ahead lies the main line as read, which the reader has checked; in a
    // variation that the game takes up only plain nodes are taken.
    bool checked = true;
    const auto usable = [&](const SgfNode& node) { return checked || Plain(node); };
    for (const SgfMove& move : moves) {
        for (;;) {
            if (i + 1 < t->nodes.size()) {
                const SgfNode& next = t->nodes[i + 1];
                if (usable(next) && (IsMove(next, move) || !HasMove(next))) {
                    ++i;
                    if (IsMove(next, move)) {
                        break;
                    }
                    continue;
                }
                SgfTree rest;
                rest.nodes.assign(std::make_move_iterator(t->nodes.begin() + i + 1),
                                  std::make_move_iterator(t->nodes.end()));
                rest.variations = std::move(t->variations);
                t->nodes.resize(i + 1);
                t->variations.clear();
                t->variations.push_back(std::move(rest));
            }
            std::vector<SgfTree>& variations = t->variations;
            if (variations.empty()) {
                t->nodes.push_back(MoveNode(move));
                ++i;
                break;
            }
            const SgfNode& main = variations.front().nodes.front();
            const bool mainUsable = usable(main);
            if (mainUsable && !IsMove(main, move) && !HasMove(main)) {
                t = &variations.front();
                i = 0;
                continue;
            }
            if (!mainUsable || !IsMove(main, move)) {
                const auto found =
                    std::find_if(variations.begin() + 1, variations.end(), [&](const SgfTree& v) {
                        return Plain(v.nodes.front()) && IsMove(v.nodes.front(), move);
                    });
                if (found != variations.end()) {
                    std::rotate(variations.begin(), found, found + 1);
                } else {
                    variations.insert(variations.begin(), SgfTree{{MoveNode(move)}, {}});
                }
                checked = false;
            }
            t = &variations.front();
            i = 0;
            break;
        }
    }
    for (;;) {
        if (i + 1 < t->nodes.size()) {
            if (HasMove(t->nodes[i + 1]) || !usable(t->nodes[i + 1])) {
                t->nodes.resize(i + 1);
                t->variations.clear();
                return;
            }
            ++i;
            continue;
        }
        if (t->variations.empty()) {
            return;
        }
        const SgfNode& first = t->variations.front().nodes.front();
        if (HasMove(first) || !usable(first)) {
            t->variations.clear();
            return;
        }
        t = &t->variations.front();
        i = 0;
    }
}

}  // namespace

const char* StoneColourName(int nColour) {
    return nColour == CELL_BLACK ? "검은돌" : "흰돌";
}

std::string WriteSgf(const SgfRecord& record) {
    SgfTree first = record.trees.empty() ? SgfTree{{SgfNode{}}, {}} : record.trees.front();
    PlayInto(first, record.moves);
    std::string out = "(;";
    WriteRoot(out, record);
    for (const SgfProperty& property : first.nodes.front().properties) {
        // An RU this program does not know stays, unless a rule replaces it.
        if (!WrittenFromFields(property.id) && !(property.id == "RU" && record.rule)) {
            WriteProperty(out, property);
        }
    }
    WriteTreeFrom(out, first, 1);
    // The other games of a collection, now written in UTF-8 too.
    for (size_t k = 1; k < record.trees.size(); ++k) {
        SgfTree game = record.trees[k];
        for (SgfProperty& property : game.nodes.front().properties) {
            if (property.id == "CA") {
                property.values = {"UTF-8"};
            }
        }
        out += '(';
        WriteTreeFrom(out, game, 0);
    }
    out += '\n';
    return out;
}

bool ParseSgf(std::string_view text, SgfRecord& record, std::string& error) {
    record = SgfRecord{};
    std::string utf8;
    if (!DecodeRecord(text, utf8, error)) {
        return false;
    }
    Reader in(utf8);
    if (!in.SkipToGameTree()) {
        error = "SGF 기보가 아닙니다";
        return false;
    }
    if (!ReadCollection(in, record.trees, error)) {
        return false;
    }
    if (!in.AtEnd()) {
        error = "기보 뒤에 다른 글이 있습니다";
        return false;
    }
    return CMainLine(record, error).Read(record.trees.front());
}
