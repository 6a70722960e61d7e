/*
 * Reads opening positions from text and turns the course of a finished game into printed lines and
 * a record. ReadOpenings passes each useful line of a file to ParseOpeningLine, which checks the
 * whole position and gives a reason when it refuses one. During a game the printer's callbacks
 * write events to its streams and gather notes, starting afresh with the opening. RecordOf then
 * joins the game, its result and such notes; it takes stone colours from GetCell, so the board
 * must still hold that game's stones.
 */
#include "MatchRunner.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "tools/common/Text.h"

#include "rules/CellText.h"
#include "tools/common/Text.h"

std::optional<BoardCell> ParseCell(std::string_view text) {
    BoardCell cell{};
    if (!ParseCellText(text, cell.nCol, cell.nRow)) {
        return std::nullopt;
    }
    return cell;
}

// Colours follow from order alone, black first: "9,9 10,9 9,10" gives black, white, black. After a
// failure stones may still hold what was read before it, so only a true return makes it usable.
bool ParseOpeningLine(std::string_view line, std::vector<SgfMove>& stones, std::string& reason) {
    stones.clear();
    unsigned char board[BOARD_CELLS] = {};
    int colour = CELL_BLACK;
    for (size_t at = 0; at < line.size();) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
        const std::string_view word = line.substr(at, end - at);
        at = end;
        const std::optional<BoardCell> cell = ParseCell(word);
        if (!cell) {
            reason = "'" + Printable(word, 20) + "' is no cell C,R with both from 0 to 18";
            return false;
        }
        // A reference, so the test for a repeated cell and the later store act on the same entry.
        unsigned char& code = board[CellIndex(cell->nCol, cell->nRow)];
        if (code != CELL_EMPTY) {
            reason = "cell " + std::string(word) + " is given twice";
            return false;
        }
        code = static_cast<unsigned char>(colour);
        stones.push_back(SgfMove{colour, cell->nCol, cell->nRow});
        colour = OppositeColour(colour);
    }
    if (stones.empty()) {
        reason = "no stone";
        return false;
    }
    // The bounds check keeps the walks below inside the array, and the off-board code ends a run
    // at the edge.
    const auto at = [&](int x, int y) {
        return IsOnBoard(x, y) ? int{board[CellIndex(x, y)]} : int{CELL_OFFBOARD};
    };
    constexpr int kLines[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    // Runs only once every stone is placed, so a line counts whatever order its stones came in.
    // The reason names the first stone, in the order given, that lies on one.
    for (const SgfMove& stone : stones) {
        for (const auto& d : kLines) {
            // Counts the stone itself, then its neighbours both ways. With black on 3,3 to 7,3,
            // the stone 5,3 gives 1 + 2 + 2 = 5 and is refused; longer runs are refused too.
            int n = 1;
            for (int k = 1; at(stone.nCol + k * d[0], stone.nRow + k * d[1]) == stone.nColour;
                 ++k) {
                ++n;
            }
            for (int k = 1; at(stone.nCol - k * d[0], stone.nRow - k * d[1]) == stone.nColour;
                 ++k) {
                ++n;
            }
            if (n >= 5) {
                reason = std::string(stone.nColour == CELL_BLACK ? "black" : "white") +
                         " has five in a row through " + std::to_string(stone.nCol) + ',' +
                         std::to_string(stone.nRow);
                return false;
            }
        }
    }
    return true;
}

bool ReadOpenings(const std::string& path, std::vector<std::vector<SgfMove>>& openings,
                  std::string& error) {
    openings.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    // Counts skipped blank and # lines as well, so the number in an error is the line's real place
    // in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        std::vector<SgfMove> stones;
        std::string reason;
        if (!ParseOpeningLine(text, stones, reason)) {
            error = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        openings.push_back(std::move(stones));
    }
    // getline stops in the same way at the end of the file and on a read error; without this test
    // a list cut short would pass as complete.
    if (in.bad()) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // A true return therefore promises the caller at least one opening.
    if (openings.empty()) {
        error = path + ": no opening in it";
        return false;
    }
    return true;
}

void CMatchPrinter::OnOpeningStone(int nCol, int nRow) {
    // Notes belong to one game, so those of the game before are dropped here.
    m_notes.clear();
    m_out << "opening " << CellText(nCol, nRow) << '\n';
}

void CMatchPrinter::OnSetupStones(const std::vector<SgfMove>& stones) {
    m_notes.clear();
    m_out << "opening";
    for (const SgfMove& stone : stones) {
        m_out << ' ' << stone.nCol << ',' << stone.nRow;
    }
    m_out << '\n';
}

void CMatchPrinter::OnStonePlaced(int nCol, int nRow, int nColour) {
    // Kept as well as printed, because a refusal arrives later as a message that does not carry
    // the stone.
    m_lastStone = ColourWord(nColour) + " " + CellText(nCol, nRow);
    m_out << m_lastStone << '\n';
}

// Each text goes to m_err, but only a double three also reaches m_out and the notes. The note
// names the stone last given to OnStonePlaced, so that call has to come first.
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
    // Tested before the kind of end, so a draw never gets a letter. If black runs out of time and
    // white wins, the value is "W+T".
    if (result.nWinner == CELL_EMPTY) {
        return "0";
    }
    std::string value = result.nWinner == CELL_BLACK ? "B+" : "W+";
    if (result.end == GameEnd::Timeout) {
        value += 'T';
    } else if (result.end == GameEnd::Fault || result.end == GameEnd::Forbidden) {
        value += 'F';
    }
    return value;
}

// Empty for a five or a full board, which makes RecordOf add no closing line.
std::string EndComment(const GameResult& result) {
    switch (result.end) {
        case GameEnd::Fault:
        case GameEnd::Timeout:
        case GameEnd::Forbidden:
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

SgfRecord RecordOf(const CGame& game, const GameResult& result,
                   const std::vector<std::string>& notes, std::string blackName,
                   std::string whiteName) {
    SgfRecord record;
    for (const MoveRecord& stone : game.GetOpeningStones()) {
        record.setup.push_back(SgfMove{GetCell(stone.nCol, stone.nRow), stone.nCol, stone.nRow});
    }
    for (const MoveRecord& move : game.GetMoves()) {
        record.moves.push_back(SgfMove{GetCell(move.nCol, move.nRow), move.nCol, move.nRow});
    }
    record.result = ResultValue(result);
    for (const std::string& note : notes) {
        // The line break goes only between entries, so the comment neither starts nor ends with an
        // empty line added here.
        record.comment += (record.comment.empty() ? "" : "\n") + note;
    }
    if (const std::string end = EndComment(result); !end.empty()) {
        record.comment += (record.comment.empty() ? "" : "\n") + end;
    }
    record.rule = game.GetRule();
    record.blackName = std::move(blackName);
    record.whiteName = std::move(whiteName);
    record.date = Today();
    return record;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, whose shared static result another call
    // could overwrite. The day is that of the local time zone.
    localtime_r(&now, &local);
    // A date with a four-digit year takes ten characters and the terminator.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
