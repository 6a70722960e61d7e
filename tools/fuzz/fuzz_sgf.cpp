// SGF records: whatever the reader accepts, the writer writes in a form the
// reader takes back unchanged.
#include <string>
#include <string_view>

#include "game/Board.h"
#include "game/Sgf.h"
#include "tools/fuzz/FuzzSupport.h"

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
    return 0;
}
