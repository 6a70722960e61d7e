/*
 * Turns a manager's text into moves of one computer player. Bytes are cut into lines by the
 * reader, each line goes through HandleLine to its command's handler, and a move request ends in
 * AnswerMove, which copies the kept position into g_board, asks the player and records the answer.
 * Errors in INFO wait until a later line may be answered, and errors in a BOARD wait for its DONE.
 * With two threads, CBrainInbox carries the lines across and raises the stop flag that cuts a
 * search short; RunBrainSession does the same work on one thread without that flag.
 */
#include "tools/brain/BrainProtocol.h"

#include <algorithm>
#include <cstdint>

#include "ai/AiPlayer.h"
#include "game/Game.h"
#include "platform/DuvoVersion.h"
#include "platform/Platform.h"
#include "rules/Board.h"
#include "rules/CellText.h"
#include "tools/common/Text.h"

namespace {

// The middle of indices 0 to 18. It stands in for the opponent's last cell when there is none: at
// BEGIN, and for a BOARD without a field-2 stone.
constexpr int kCentre = 9;
// A line may be as long as the reader's cap, so the echo of an unknown word is bounded.
constexpr std::size_t kMaxEchoLength = 32;

// The first word and the rest, both trimmed.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    // Both results are views into the caller's text and live no longer than it does. "  TURN 9,9 "
    // gives "TURN" and "9,9"; a blank text gives two empty views.
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    return {text.substr(0, end), Trim(text.substr(end))};
}

// While a player thinks, the core's message boxes become MESSAGE lines, so
// that nothing reaches standard error.
class CMessageLines final : public CScopedPlatformHooks {
public:
    explicit CMessageLines(std::vector<std::string>& out) : m_out(out) {}

    void MessageBox(std::string_view text, std::string_view) override {
        std::string line = "MESSAGE ";
        for (char c : text) {
            // A line break inside the text would look to the manager like the start of another
            // answer, so it becomes a space.
            line += (c == '\n' || c == '\r') ? ' ' : c;
        }
        m_out.push_back(std::move(line));
    }

private:
    std::vector<std::string>& m_out;
};

// INFO keys whose value must be an integer, and the least value allowed.
struct NumericKey {
    const char* name;
    int64_t nMin;
    int64_t nMax;
};
// The range is checked before the player hears of the value, so thread_num 0 is reported as bad
// and the player's setting stays as it was. time_left alone may be negative.
constexpr NumericKey kNumericKeys[] = {
    {"timeout_turn", 0, INT64_MAX}, {"timeout_match", 0, INT64_MAX},
    {"max_memory", 0, INT64_MAX},   {"time_left", INT64_MIN, INT64_MAX},
    {"game_type", 0, INT64_MAX},    {"rule", 0, INT64_MAX},
    {"doublethree", 0, 1},          {"thread_num", 1, kAi3MaxThreads},
};

}  // namespace

CBrainLineReader::CBrainLineReader(std::size_t nMaxLength) : m_nMaxLength(nMaxLength) {}

void CBrainLineReader::Feed(std::string_view bytes, std::vector<BrainLine>& lines) {
    for (char c : bytes) {
        if (c == '\n' || c == '\r') {
            EndLine(lines);
        } else if (m_bOverlong) {
            // Bytes past the cap are skipped until a terminator, which lets EndLine deliver the
            // marker once.
            continue;
        } else if (m_partial.size() == m_nMaxLength) {
            // Reached only when one more byte follows a full buffer, so a line of exactly the
            // cap's length is still delivered whole.
            m_bOverlong = true;
            m_partial.clear();
        } else {
            m_partial += c;
        }
    }
}

void CBrainLineReader::Finish(std::vector<BrainLine>& lines) {
    EndLine(lines);
}

void CBrainLineReader::EndLine(std::vector<BrainLine>& lines) {
    // CR LF ends a line and then an empty one, which is dropped like any other.
    if (m_bOverlong) {
        lines.push_back(BrainLine{{}, true});
    } else if (!Trim(m_partial).empty()) {
        lines.push_back(BrainLine{m_partial, false});
    }
    // The reset runs for dropped lines too, so blanks or an overlong mark never carry into the
    // next line.
    m_partial.clear();
    m_bOverlong = false;
}

CBrainProtocol::CBrainProtocol(AiPlayerKind player) : CBrainProtocol(MakeBrainPlayer(player)) {}

CBrainProtocol::CBrainProtocol(std::unique_ptr<CBrainPlayer> player)
    : m_player(std::move(player)) {}

std::string CBrainProtocol::AboutLine() const {
    const char* name = "";
    for (const ComputerPlayer& player : kComputerPlayers) {
        if (player.kind == m_player->Kind()) {
            name = player.name;
        }
    }
    return std::string("name=\"Duvo ") + name + "\", version=\"" + kDuvoVersion +
           "\", author=\"Duvo team\", country=\"KR\"";
}

bool CBrainProtocol::Interrupts(const BrainLine& line) {
    // Comparing handlers instead of words covers STOP and YXSTOP with one test and inherits the
    // case-blind lookup. It reads no protocol state, so the inbox can call it from the reading
    // thread.
    const Command* command = line.bOverlong ? nullptr : FindCommand(SplitWord(line.text).first);
    return command && (command->handler == &CBrainProtocol::HandleEnd ||
                       command->handler == &CBrainProtocol::HandleStop);
}

void CBrainProtocol::HandleLine(std::string_view line, std::vector<std::string>& out) {
    HandleLine(BrainLine{std::string(line), false}, out);
}

void CBrainProtocol::HandleLine(const BrainLine& line, std::vector<std::string>& out) {
    if (m_bFinished) {
        return;
    }
    // Inside a BOARD, INFO may come between the stones, and any other
    // command abandons the position.
    const Command* command = line.bOverlong ? nullptr : FindCommand(SplitWord(line.text).first);
    // A stone such as "9,9,1" is no command word, and neither is DONE, so both land here, as does
    // an overlong line.
    if (m_bInBoard && !command) {
        HandleBoardLine(line, out);
        return;
    }
    // INFO leaves before the steps below: it neither closes an open BOARD nor sends the waiting
    // error, so bad values from several INFO lines can gather into one answer.
    if (command && command->handler == &CBrainProtocol::HandleInfo) {
        HandleCommand(line.text, out);
        return;
    }
    // Must come before the handler runs, because a BOARD inside a BOARD opens a fresh one by
    // setting the flag again.
    m_bInBoard = false;
    ReportInfoError(out);
    if (line.bOverlong) {
        out.push_back("ERROR line too long");
    } else {
        HandleCommand(line.text, out);
    }
}

void CBrainProtocol::ReportInfoError(std::vector<std::string>& out) {
    if (!m_pendingError.empty()) {
        out.push_back(std::move(m_pendingError));
        // A moved-from string has no promised content, and leftover text would be reported a
        // second time.
        m_pendingError.clear();
    }
}

void CBrainProtocol::NewGame() {
    m_bStarted = true;
    m_position.fill(kEmpty);
    // Zero makes the next move request choose the colour again from the stone counts.
    m_nOwnColour = 0;
    m_player->NewGame();
}

const CBrainProtocol::Command* CBrainProtocol::FindCommand(std::string_view word) {
    static constexpr Command kCommands[] = {
        {"END", &CBrainProtocol::HandleEnd, false},
        {"ABOUT", &CBrainProtocol::HandleAbout, false},
        {"INFO", &CBrainProtocol::HandleInfo, false},
        {"STOP", &CBrainProtocol::HandleStop, false},
        {"YXSTOP", &CBrainProtocol::HandleStop, false},
        {"BOARD", &CBrainProtocol::HandleBoard, false},
        {"START", &CBrainProtocol::HandleStart, false},
        {"RECTSTART", &CBrainProtocol::HandleRectStart, false},
        {"RESTART", &CBrainProtocol::HandleRestart, true},
        {"BEGIN", &CBrainProtocol::HandleBegin, true},
        {"TURN", &CBrainProtocol::HandleTurn, true},
        {"TAKEBACK", &CBrainProtocol::HandleTakeBack, true},
    };
    // Command words match in any case, so "turn 9,9" works like "TURN 9,9". The pointer returned
    // refers to a static table and stays valid.
    const std::string upper = ToUpper(word);
    for (const Command& command : kCommands) {
        if (upper == command.word) {
            return &command;
        }
    }
    return nullptr;
}

void CBrainProtocol::HandleCommand(std::string_view line, std::vector<std::string>& out) {
    const auto [word, args] = SplitWord(line);
    const Command* command = FindCommand(word);
    if (!command) {
        out.push_back("UNKNOWN command " + Printable(word, kMaxEchoLength));
        return;
    }
    // BOARD is not marked as needing a game: refusing it here would leave its stones to be
    // answered one by one as unknown commands. FinishBoard makes the check instead.
    if (command->bNeedsGame && !m_bStarted) {
        out.push_back("ERROR no game started, send START 19 first");
        return;
    }
    (this->*command->handler)(args, out);
}

void CBrainProtocol::HandleEnd(std::string_view, std::vector<std::string>&) {
    m_bFinished = true;
}

void CBrainProtocol::HandleAbout(std::string_view, std::vector<std::string>& out) {
    out.push_back(AboutLine());
}

// The stopping itself is done by CBrainInbox when the line arrives. The entry keeps the word from
// being answered as unknown, and like other commands it abandons an open BOARD.
void CBrainProtocol::HandleStop(std::string_view, std::vector<std::string>&) {}

void CBrainProtocol::HandleBoard(std::string_view args, std::vector<std::string>&) {
    m_bInBoard = true;
    m_bBoardBad = false;
    m_boardError.clear();
    m_boardLines.clear();
    m_boardCells.fill(false);
    if (!args.empty()) {
        // The error is held until DONE, so the stones that follow are still swallowed as part of
        // this BOARD.
        m_bBoardBad = true;
        m_boardError = "ERROR BOARD takes no argument";
    }
}

void CBrainProtocol::HandleStart(std::string_view args, std::vector<std::string>& out) {
    int64_t size = 0;
    // The full 64-bit range is accepted so that a well-formed but wrong size, such as 15, gets the
    // "unsupported" answer rather than the "malformed" one. Either error leaves a running game
    // untouched.
    if (ParseNumber(Trim(args), INT64_MIN, INT64_MAX, size) != Number::Fits) {
        out.push_back("ERROR malformed board size, expected START 19");
    } else if (size != BOARD_SIZE) {
        out.push_back("ERROR unsupported board size " + std::to_string(size) +
                      ", only 19 is supported");
    } else {
        NewGame();
        out.push_back("OK");
    }
}

void CBrainProtocol::HandleRectStart(std::string_view args, std::vector<std::string>& out) {
    int size[2] = {};
    if (!ParseFields(args, 2, size)) {
        out.push_back("ERROR malformed board size, expected RECTSTART 19,19");
    } else if (size[0] != BOARD_SIZE || size[1] != BOARD_SIZE) {
        out.push_back("ERROR unsupported board size " + CellText(size[0], size[1]) +
                      ", only 19,19 is supported");
    } else {
        NewGame();
        out.push_back("OK");
    }
}

void CBrainProtocol::HandleRestart(std::string_view, std::vector<std::string>& out) {
    NewGame();
    out.push_back("OK");
}

void CBrainProtocol::HandleBegin(std::string_view, std::vector<std::string>& out) {
    if (std::any_of(m_position.begin(), m_position.end(),
                    [](uint8_t cell) { return cell != kEmpty; })) {
        out.push_back("ERROR BEGIN needs an empty board");
        return;
    }
    AnswerMove(kCentre, kCentre, out);
}

bool CBrainProtocol::ParseCellArgs(const char* command, std::string_view args, int& nCol, int& nRow,
                                   std::vector<std::string>& out) {
    int cell[2] = {};
    if (!ParseFields(args, 2, cell)) {
        out.push_back(std::string("ERROR malformed coordinates, expected ") + command + " X,Y");
        return false;
    }
    // Both are written before the board check, so callers may use them only after a true result;
    // that result also makes them fit for CellIndex.
    nCol = cell[0];
    nRow = cell[1];
    if (!IsOnBoard(nCol, nRow)) {
        out.push_back("ERROR " + CellText(nCol, nRow) + " is off the board");
        return false;
    }
    return true;
}

void CBrainProtocol::HandleTurn(std::string_view args, std::vector<std::string>& out) {
    int nCol = 0;
    int nRow = 0;
    if (!ParseCellArgs("TURN", args, nCol, nRow, out)) {
        return;
    }
    uint8_t& target = m_position[CellIndex(nCol, nRow)];
    if (target != kEmpty) {
        out.push_back("ERROR " + CellText(nCol, nRow) + " is occupied");
        return;
    }
    // The stone is placed before the request because AnswerMove counts stones and fills g_board
    // from m_position.
    target = kOpponent;
    AnswerMove(nCol, nRow, out);
}

void CBrainProtocol::HandleTakeBack(std::string_view args, std::vector<std::string>& out) {
    int nCol = 0;
    int nRow = 0;
    if (!ParseCellArgs("TAKEBACK", args, nCol, nRow, out)) {
        return;
    }
    uint8_t& target = m_position[CellIndex(nCol, nRow)];
    if (target == kEmpty) {
        out.push_back("ERROR no stone at " + CellText(nCol, nRow));
        return;
    }
    // Either side's stone may be removed, in any order, since the position keeps no move history.
    // The colour of the game stays fixed even if the board becomes empty.
    target = kEmpty;
    m_player->TakeBack();
    out.push_back("OK");
}

void CBrainProtocol::HandleBoardLine(const BrainLine& line, std::vector<std::string>& out) {
    if (!line.bOverlong && ToUpper(Trim(line.text)) == "DONE") {
        ReportInfoError(out);
        FinishBoard(out);
        return;
    }
    // Only the first error is kept; later stones are read and ignored until DONE reports it.
    if (m_bBoardBad) {
        return;
    }
    BoardLine stone{};
    int fields[3] = {};
    if (line.bOverlong) {
        m_boardError = "ERROR BOARD line too long";
    } else if (!ParseFields(line.text, 3, fields)) {
        m_boardError = "ERROR malformed BOARD line, expected X,Y,F";
    } else {
        stone = {fields[0], fields[1], fields[2]};
        // The order of these tests matters: CellIndex in the last one is reached only for a cell
        // on the board.
        if (!IsOnBoard(stone.nCol, stone.nRow)) {
            m_boardError =
                "ERROR BOARD stone " + CellText(stone.nCol, stone.nRow) + " is off the board";
        } else if (stone.nField < 1 || stone.nField > 3) {
            m_boardError = "ERROR BOARD field " + std::to_string(stone.nField) + " at " +
                           CellText(stone.nCol, stone.nRow) + ", expected 1, 2 or 3";
        } else if (m_boardCells[CellIndex(stone.nCol, stone.nRow)]) {
            m_boardError = "ERROR BOARD cell " + CellText(stone.nCol, stone.nRow) + " given twice";
        }
    }
    // m_boardError was empty on entry, as a bad BOARD returns above, so text here comes from this
    // line.
    if (!m_boardError.empty()) {
        m_bBoardBad = true;
        m_boardLines.clear();
        return;
    }
    m_boardCells[CellIndex(stone.nCol, stone.nRow)] = true;
    m_boardLines.push_back(stone);
}

void CBrainProtocol::FinishBoard(std::vector<std::string>& out) {
    m_bInBoard = false;
    if (!m_bStarted) {
        out.push_back("ERROR no game started, send START 19 first");
        return;
    }
    if (m_bBoardBad) {
        out.push_back(m_boardError);
        return;
    }
    // Built apart and assigned only after the checks have passed, so a refused BOARD leaves the
    // kept position alone. An accepted one replaces it entirely.
    Position position{};
    int nCol = kCentre;
    int nRow = kCentre;
    for (const BoardLine& stone : m_boardLines) {
        position[CellIndex(stone.nCol, stone.nRow)] = stone.nField == 1 ? kOwn : kOpponent;
        // The last field-2 stone in the order sent counts as the opponent's last move. Field 3
        // also becomes an opponent's stone but never moves this cell.
        if (stone.nField == 2) {
            nCol = stone.nCol;
            nRow = stone.nRow;
        }
    }
    m_boardLines.clear();
    m_position = position;
    AnswerMove(nCol, nRow, out);
}

void CBrainProtocol::HandleInfo(std::string_view args, std::vector<std::string>&) {
    const auto [keyWord, value] = SplitWord(args);
    const std::string key = ToLower(keyWord);
    bool bBad = false;
    if (key.empty()) {
        bBad = true;
    } else if (key == "evaluate") {
        int cell[2] = {};
        // Only the form of the two numbers is checked; the cell is not used.
        bBad = !ParseFields(value, 2, cell);
    } else {
        // A key that matches no entry leaves bBad false and is passed over without an answer.
        for (const NumericKey& numeric : kNumericKeys) {
            int64_t number = 0;
            if (key == numeric.name) {
                bBad = ParseNumber(Trim(value), numeric.nMin, numeric.nMax, number) != Number::Fits;
                if (!bBad) {
                    AddInfoError(m_player->Info(key, number));
                }
            }
        }
    }
    if (!bBad) {
        return;
    }
    // Several bad values before one move are reported on one line.
    const std::string name = key.empty() ? std::string("(no key)") : key;
    // For example, "rule x" and then "doublethree 2" give "ERROR bad INFO value for rule,
    // doublethree". The length is tested before appending, so the line stops growing soon after
    // 200 characters.
    if (m_pendingError.empty()) {
        m_pendingError = "ERROR bad INFO value for " + name;
    } else if (m_pendingError.size() < 200) {
        m_pendingError += ", " + name;
    }
}

void CBrainProtocol::AddInfoError(const std::string& complaint) {
    if (complaint.empty()) {
        return;
    }
    // The value was in range but the player refused it. The complaint shares the pending line, so
    // it too waits for the next line that is not INFO.
    if (m_pendingError.empty()) {
        m_pendingError = "ERROR " + complaint;
    } else if (m_pendingError.size() < 200) {
        m_pendingError += "; " + complaint;
    }
}

void CBrainProtocol::AnswerMove(int nCol, int nRow, std::vector<std::string>& out) {
    // BEGIN counts 0 against 0 and gives black; a first TURN counts 0 against 1 and gives white.
    // Later requests skip this, so the brain keeps its colour even if a BOARD changes the balance.
    if (m_nOwnColour == 0) {
        const auto nOwn = std::count(m_position.begin(), m_position.end(), kOwn);
        const auto nOpponent = std::count(m_position.begin(), m_position.end(), kOpponent);
        m_nOwnColour = nOwn < nOpponent ? CELL_WHITE : CELL_BLACK;
    }
    if (std::find(m_position.begin(), m_position.end(), kEmpty) == m_position.end()) {
        out.push_back("ERROR no empty cell left");
        return;
    }

    const int nOpponentColour = OppositeColour(m_nOwnColour);
    // One index serves both arrays, so CellIndex must follow the cell order of g_board. Every cell
    // is written, which leaves nothing from an earlier request.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const uint8_t owner = m_position[i];
        g_board[i] = static_cast<unsigned char>(owner == kOwn        ? m_nOwnColour
                                                : owner == kOpponent ? nOpponentColour
                                                                     : CELL_EMPTY);
    }

    int nMoveCol = -1;
    int nMoveRow = -1;
    {
        // The block limits the hook to the player's call. Message lines go to out during the call
        // and therefore stand before the move.
        CMessageLines messages(out);
        const AiMove move = m_player->Move(nCol, nRow, m_nOwnColour, m_stop, out);
        nMoveCol = move.nCol;
        nMoveRow = move.nRow;
    }

    // The player's cell is checked for being on the board first, since the lookup needs a valid
    // index. A refused move is not placed.
    if (!IsOnBoard(nMoveCol, nMoveRow) || m_position[CellIndex(nMoveCol, nMoveRow)] != kEmpty) {
        out.push_back("ERROR the player found no move");
        return;
    }
    m_position[CellIndex(nMoveCol, nMoveRow)] = kOwn;
    out.push_back(CellText(nMoveCol, nMoveRow));
}

bool CBrainInbox::Push(std::vector<BrainLine>& lines) {
    for (BrainLine& line : lines) {
        const bool bInterrupts = CBrainProtocol::Interrupts(line);
        // The lock is taken anew for each line, so the handler can take lines between two of a
        // long batch.
        std::unique_lock lock(m_mutex);
        // This comes before the wait for room. With a full queue, the handler may be deep in a
        // search, and only the flag gets it back to Pop soon. Count and flag change under the
        // mutex, so a Pop cannot lower the flag for a line just announced.
        if (bInterrupts) {
            ++m_nInterrupts;
            m_stop.store(true);
        }
        // The test looks at the bytes already queued, not at the new line, so a line of any size
        // gets in once there is room and the limit can be passed by one line.
        m_changed.wait(lock, [this] { return m_bShut || m_nBytes < kMaxQueuedBytes; });
        if (m_bShut) {
            return false;
        }
        // Counted before the move below empties the text. The size of the struct is included so
        // that many short lines fill the queue too.
        m_nBytes += sizeof line + line.text.size();
        m_lines.push_back(std::move(line));
        m_changed.notify_all();
    }
    lines.clear();
    return true;
}

void CBrainInbox::Close() {
    std::lock_guard lock(m_mutex);
    m_bClosed = true;
    // Reader and handler wait on the same condition variable for different things, so all are
    // woken and each tests its own condition.
    m_changed.notify_all();
}

bool CBrainInbox::Pop(BrainLine& line) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bShut || m_bClosed || !m_lines.empty(); });
    // After Close the queued lines are still handed out, and false comes only once the queue is
    // empty. After Shut, lines still queued are dropped.
    if (m_bShut || m_lines.empty()) {
        return false;
    }
    line = std::move(m_lines.front());
    m_lines.pop_front();
    // The text now sits in line, so this takes off exactly what Push added for it.
    m_nBytes -= sizeof line + line.text.size();
    // With two interrupting lines queued, the count goes from 2 to 1 and the flag stays up, so
    // moves requested between them are also answered at once.
    if (CBrainProtocol::Interrupts(line) && --m_nInterrupts == 0) {
        m_stop.store(false);
    }
    // Wakes a Push that is waiting for room.
    m_changed.notify_all();
    return true;
}

void CBrainInbox::Shut() {
    std::lock_guard lock(m_mutex);
    m_bShut = true;
    m_changed.notify_all();
}

std::string RunBrainSession(AiPlayerKind player, std::string_view input) {
    CBrainLineReader reader;
    std::vector<BrainLine> lines;
    reader.Feed(input, lines);
    reader.Finish(lines);

    // No stop flag is set here, so STOP cannot shorten a search; it is handled in its turn like
    // any other line.
    CBrainProtocol protocol(player);
    std::vector<std::string> answers;
    for (const BrainLine& line : lines) {
        protocol.HandleLine(line, answers);
        // Checked after each line so that nothing behind END is handled.
        if (protocol.Finished()) {
            break;
        }
    }
    std::string output;
    for (const std::string& answer : answers) {
        output += answer;
        output += '\n';
    }
    return output;
}
