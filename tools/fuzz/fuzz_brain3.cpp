// The protocol of the A.I 3 brain: the input is a whole session as a manager
// sends it, answered line by line by A.I 3 with every search stopped after a
// few hundred nodes, so that a session of many move requests stays quick.
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Board.h"
#include "tools/brain/BrainPlayer.h"
#include "tools/brain/BrainProtocol.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

// The search looks at its limits every 256 nodes, so a smaller budget would
// cost the same.
constexpr int64_t kNodes = 256;
// The table of a search with no memory limit, or a larger one, would be most
// of the run: a manager's max_memory is kept up to this.
constexpr int64_t kMaxMemory = int64_t{64} << 10;

// A.I 3 as the brain plays it, with the search kept small.
class CSmallAi3Player final : public CBrainPlayer {
public:
    CSmallAi3Player() : m_player(kNodes) { m_player.Info("max_memory", kMaxMemory); }

    AiPlayerKind Kind() const override { return m_player.Kind(); }
    std::string Info(std::string_view key, int64_t value) override {
        if (key == "max_memory" && (value <= 0 || value > kMaxMemory)) {
            value = kMaxMemory;
        }
        return m_player.Info(key, value);
    }
    void NewGame() override { m_player.NewGame(); }
    void TakeBack() override { m_player.TakeBack(); }
    AiMove Move(int nCol, int nRow, int nColour, const std::atomic<bool>* stop,
                std::vector<std::string>& out) override {
        return m_player.Move(nCol, nRow, nColour, stop, out);
    }

private:
    CAi3BrainPlayer m_player;
};

// The cell of an answer "X,Y", or false for any other answer.
bool ParseMove(std::string_view answer, int& nCol, int& nRow) {
    const std::size_t comma = answer.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == answer.size()) {
        return false;
    }
    const char* end = answer.data() + answer.size();
    const auto col = std::from_chars(answer.data(), answer.data() + comma, nCol);
    const auto row = std::from_chars(answer.data() + comma + 1, end, nRow);
    return col.ec == std::errc() && col.ptr == answer.data() + comma && row.ec == std::errc() &&
           row.ptr == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSilentHooks hooks;
    std::vector<BrainLine> lines;
    CBrainLineReader reader;
    reader.Feed(std::string_view(reinterpret_cast<const char*>(data), size), lines);
    reader.Finish(lines);

    CBrainProtocol protocol(std::make_unique<CSmallAi3Player>());
    FUZZ_CHECK(protocol.Player().Kind() == AiPlayerKind::Ai3);
    std::vector<std::string> answers;
    for (const BrainLine& line : lines) {
        answers.clear();
        protocol.HandleLine(line, answers);
        for (const std::string& answer : answers) {
            // Every answer is one line for the manager.
            FUZZ_CHECK(!answer.empty());
            FUZZ_CHECK(answer.find_first_of("\r\n") == std::string::npos);
            // A move is a cell of the board that was empty in the position
            // the search was given.
            int nCol = 0;
            int nRow = 0;
            if (ParseMove(answer, nCol, nRow)) {
                FUZZ_CHECK(nCol >= 0 && nCol < BOARD_SIZE && nRow >= 0 && nRow < BOARD_SIZE);
                FUZZ_CHECK(g_board[CellIndex(nCol, nRow)] == CELL_EMPTY);
            }
        }
        for (unsigned char cell : g_board) {
            FUZZ_CHECK(cell <= CELL_BLACK);
        }
        if (protocol.Finished()) {
            break;
        }
    }
    return 0;
}
