// SGF records: whatever the reader accepts, the writer writes in a form the
// reader takes back unchanged.
#include <algorithm>
#include <string>
#include <string_view>

#include "game/Sgf.h"
#include "rules/Board.h"
#include "tools/fuzz/FuzzSupport.h"

// Parses the input as SGF and takes an accepted record through two round trips. The first expects
// the same text and list sizes back. The second uses a shortened copy, usually with one new move,
// and compares it move by move.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SgfRecord record;
    std::string error;
    if (!ParseSgf(text, record, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto* list : {&record.setup, &record.moves}) {
        for (const SgfMove& move : *list) {
            FUZZ_CHECK(move.nCol >= 0 && move.nCol < BOARD_SIZE && move.nRow >= 0 &&
                       move.nRow < BOARD_SIZE);
            FUZZ_CHECK(move.nColour == CELL_BLACK || move.nColour == CELL_WHITE);
        }
    }
    const std::string written = WriteSgf(record);
    SgfRecord again;
    FUZZ_CHECK(ParseSgf(written, again, error));
    FUZZ_CHECK(WriteSgf(again) == written);
    FUZZ_CHECK(again.moves.size() == record.moves.size() &&
               again.setup.size() == record.setup.size());

    // A game that took back half its moves and played another: what is
    // written reads back as that game, the record's line kept beside it.
    SgfRecord other = record;
    // Five moves keep the first two; one move or none leaves the list empty.
    other.moves.resize(record.moves.size() / 2);
    bool alternate = true;
    for (size_t i = 1; i < record.moves.size(); ++i) {
        // One repeated colour makes this false for good; with fewer than two moves it stays true.
        alternate = alternate && record.moves[i].nColour != record.moves[i - 1].nColour;
    }
    for (int cell = 0; cell < BOARD_CELLS && alternate; ++cell) {
        const SgfMove move{
            other.moves.empty() ? CELL_BLACK : OppositeColour(other.moves.back().nColour),
            cell / BOARD_SIZE, cell % BOARD_SIZE};
        // Searches the full record, not the shortened list, so the new move also differs from the
        // moves taken back.
        if (std::none_of(record.moves.begin(), record.moves.end(), [&](const SgfMove& m) {
                return m.nCol == move.nCol && m.nRow == move.nRow;
            })) {
            other.moves.push_back(move);
            break;
        }
    }
    SgfRecord back;
    const bool read = ParseSgf(WriteSgf(other), back, error);
    // Only a record whose colours do not alternate may fail to read back.
    FUZZ_CHECK(read || !alternate);
    if (read) {
        FUZZ_CHECK(back.moves.size() == other.moves.size());
        // The size check above keeps this index within both lists.
        for (size_t i = 0; i < back.moves.size(); ++i) {
            FUZZ_CHECK(back.moves[i].nColour == other.moves[i].nColour &&
                       back.moves[i].nCol == other.moves[i].nCol &&
                       back.moves[i].nRow == other.moves[i].nRow);
        }
    }
    return 0;
}
