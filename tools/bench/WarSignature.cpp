/*
 * Plays A.I Wars through CGame, turns its observer calls into text and hashes the text of all
 * openings into one signature. Each war gets its own CGame and transcript, and the fault and
 * result lines follow once the game has returned.
 */
#include "WarSignature.h"

#include "game/Game.h"
#include "rules/Board.h"
#include "rules/CellText.h"
#include "tools/common/Text.h"

namespace {

class CTranscript final : public CGameObserver {
public:
    void OnOpeningStone(int nCol, int nRow) override {
        text += "opening " + CellText(nCol, nRow) + "\n";
    }
    void OnStonePlaced(int nCol, int nRow, int nColour) override {
        text += ColourWord(nColour) + " " + CellText(nCol, nRow) + "\n";
    }
    void OnMessage(GameMessage message, const char* /*text*/) override {
        // Other messages are dropped; a win or a draw shows in the result line instead.
        if (message == GameMessage::DoubleThree) {
            text += "refused\n";
        }
    }

    std::string text;
};

}  // namespace

std::string AiWarTranscript(int nOpenCol, int nOpenRow) {
    CTranscript transcript;
    CGame game(&transcript);
    const GameResult result = game.OnAiWar(nOpenCol, nOpenRow);
    if (result.nFaultColour != CELL_EMPTY) {
        transcript.text += std::string("fault ") + ColourWord(result.nFaultColour) + " " +
                           result.faultReason + "\n";
    }
    transcript.text += std::string("result ") +
                       (result.nWinner == CELL_EMPTY ? "draw" : ColourWord(result.nWinner)) + "\n";
    return transcript.text;
}

std::string AllAiWarTranscripts() {
    std::string all;
    // The hash depends on this order as well as on the games: 0,0 then 0,1, up to 18,18.
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            all += AiWarTranscript(c, r);
        }
    }
    return all;
}

std::string AiWarSignature() {
    return Fnv1aHex(AllAiWarTranscripts());
}
