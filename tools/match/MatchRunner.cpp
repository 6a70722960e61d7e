#include "MatchRunner.h"

#include <ctime>

#include "rules/CellText.h"
#include "tools/common/Text.h"

std::optional<BoardCell> ParseCell(std::string_view text) {
    BoardCell cell{};
    if (!ParseCellText(text, cell.nCol, cell.nRow)) {
        return std::nullopt;
    }
    return cell;
}

void CMatchPrinter::OnOpeningStone(int nCol, int nRow) {
    m_notes.clear();
    m_out << "opening " << CellText(nCol, nRow) << '\n';
}

void CMatchPrinter::OnStonePlaced(int nCol, int nRow, int nColour) {
    m_lastStone = ColourWord(nColour) + " " + CellText(nCol, nRow);
    m_out << m_lastStone << '\n';
}

void CMatchPrinter::OnMessage(GameMessage message, const char* text) {
    m_err << text << '\n';
    if (message == GameMessage::DoubleThree) {
        m_out << "refused\n";
        m_notes.push_back(m_lastStone + " refused for a double three");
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

namespace {

// RE[] of the record: the winner, and T or F after a time-out or a fault.
std::string ResultValue(const GameResult& result) {
    if (result.nWinner == CELL_EMPTY) {
        return "0";
    }
    std::string value = result.nWinner == CELL_BLACK ? "B+" : "W+";
    if (result.end == GameEnd::Timeout) {
        value += 'T';
    } else if (result.end == GameEnd::Fault) {
        value += 'F';
    }
    return value;
}

std::string EndComment(const GameResult& result) {
    switch (result.end) {
        case GameEnd::Fault:
        case GameEnd::Timeout:
            return "fault " + ColourWord(result.nFaultColour) + ": " + result.faultReason;
        case GameEnd::Repetition:
            return "draw: a stone refused before was answered again in the same position";
        case GameEnd::RequestLimit:
            return "draw: " + std::to_string(CGame::kMaxRequests) +
                   " moves asked for without an end";
        case GameEnd::Five:
        case GameEnd::BoardFull:
            break;
    }
    return {};
}

}  // namespace

SgfRecord RecordOf(const CGame& game, BoardCell opening, const GameResult& result,
                   const std::vector<std::string>& notes, std::string blackName,
                   std::string whiteName) {
    SgfRecord record;
    record.setup.push_back(SgfMove{CELL_BLACK, opening.nCol, opening.nRow});
    for (const MoveRecord& move : game.GetMoves()) {
        record.moves.push_back(SgfMove{GetCell(move.nCol, move.nRow), move.nCol, move.nRow});
    }
    record.result = ResultValue(result);
    for (const std::string& note : notes) {
        record.comment += (record.comment.empty() ? "" : "\n") + note;
    }
    if (const std::string end = EndComment(result); !end.empty()) {
        record.comment += (record.comment.empty() ? "" : "\n") + end;
    }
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
