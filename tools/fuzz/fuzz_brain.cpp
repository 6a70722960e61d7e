// The brain protocol's command reader: bytes split into lines, lines handled
// by the protocol engine of either player. The first byte picks the player
// and how the bytes are cut into reads.
#include <string>
#include <string_view>
#include <vector>

#include "rules/Board.h"
#include "tools/brain/BrainProtocol.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

bool SameLines(const std::vector<BrainLine>& a, const std::vector<BrainLine>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].bOverlong != b[i].bOverlong) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSilentHooks hooks;
    if (size == 0) {
        return 0;
    }
    const unsigned control = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A small cap, so that overlong lines are reached with short inputs.
    const std::size_t cap = (control & 2) ? 40 : CBrainLineReader::kMaxLineLength;

    std::vector<BrainLine> whole;
    CBrainLineReader wholeReader(cap);
    wholeReader.Feed(input, whole);
    wholeReader.Finish(whole);

    // The same bytes in reads of 1 to 16 bytes give the same lines.
    std::vector<BrainLine> pieces;
    CBrainLineReader pieceReader(cap);
    std::size_t step = 1 + ((control >> 2) & 15);
    for (std::size_t at = 0; at < input.size(); at += step) {
        pieceReader.Feed(input.substr(at, step), pieces);
    }
    pieceReader.Finish(pieces);
    FUZZ_CHECK(SameLines(whole, pieces));

    CBrainProtocol protocol((control & 1) ? AiPlayerKind::Ai2 : AiPlayerKind::Ai1);
    std::vector<std::string> answers;
    for (const BrainLine& line : whole) {
        FUZZ_CHECK(line.bOverlong ? line.text.empty() : line.text.size() <= cap);
        FUZZ_CHECK(line.text.find_first_of("\r\n") == std::string::npos);
        protocol.HandleLine(line, answers);
        for (unsigned char cell : g_board) {
            FUZZ_CHECK(cell <= CELL_BLACK);
        }
        if (protocol.Finished()) {
            break;
        }
    }
    // Every answer is one line for the manager.
    for (const std::string& answer : answers) {
        FUZZ_CHECK(!answer.empty());
        FUZZ_CHECK(answer.find_first_of("\r\n") == std::string::npos);
    }
    return 0;
}
