#include "MatchRunner.h"

#include <ctime>

bool ParseDecimal(std::string_view text, size_t nMaxDigits, int& value) {
    if (text.empty() || text.size() > nMaxDigits) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

namespace {

bool ParseCoordinate(std::string_view text, int& value) {
    return ParseDecimal(text, 2, value) && value < BOARD_SIZE;
}

}  // namespace

std::optional<BoardCell> ParseCell(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    BoardCell cell{};
    if (!ParseCoordinate(text.substr(0, comma), cell.nCol) ||
        !ParseCoordinate(text.substr(comma + 1), cell.nRow)) {
        return std::nullopt;
    }
    return cell;
}

void CMatchPrinter::OnOpeningStone(int nCol, int nRow) {
    m_out << "opening " << nCol << ',' << nRow << '\n';
}

void CMatchPrinter::OnStonePlaced(int nCol, int nRow, int nColour) {
    m_out << (nColour == CELL_BLACK ? "black " : "white ") << nCol << ',' << nRow << '\n';
}

void CMatchPrinter::OnMessage(GameMessage message, const char* text) {
    m_err << text << '\n';
    if (message == GameMessage::DoubleThree) {
        m_out << "refused\n";
    }
}

const char* ResultWord(const GameResult& result) {
    switch (result.nWinner) {
        case CELL_BLACK:
            return "black";
        case CELL_WHITE:
            return "white";
        default:
            return "draw";
    }
}

SgfRecord RecordOf(const CGame& game, BoardCell opening, const GameResult& result,
                   std::string blackName, std::string whiteName) {
    SgfRecord record;
    record.setup.push_back(SgfMove{CELL_BLACK, opening.nCol, opening.nRow});
    for (const MoveRecord& move : game.GetMoves()) {
        record.moves.push_back(SgfMove{GetCell(move.nCol, move.nRow), move.nCol, move.nRow});
    }
    record.result = result.nWinner == CELL_BLACK ? "B+" : result.nWinner == CELL_WHITE ? "W+" : "0";
    record.blackName = std::move(blackName);
    record.whiteName = std::move(whiteName);
    record.date = Today();
    return record;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
