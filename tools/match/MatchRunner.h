#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/Sgf.h"

struct BoardCell {
    int nCol;
    int nRow;
};

// "C,R": two decimal numbers from 0 to 18 with a comma between them.
std::optional<BoardCell> ParseCell(std::string_view text);

// One line of an openings file: C,R of each stone, black first and the
// colours alternating, between blanks. False with the reason when it is no
// opening: a cell that is not C,R on the board, a cell given twice, no
// stone, or five or more in a row of one colour.
bool ParseOpeningLine(std::string_view line, std::vector<SgfMove>& stones, std::string& reason);

// The openings of a file, one a line; blank lines and lines that begin with
// '#' are skipped. False with a message that names the file (and the line)
// when it cannot be read, a line is no opening or none is there.
bool ReadOpenings(const std::string& path, std::vector<std::vector<SgfMove>>& openings,
                  std::string& error);

// Writes what happens in a game as the match runner's lines: the opening
// stone or the set-up stones, every stone placed, "refused" after a stone refused for a double
// three. The messages the game would show go to the error stream. Keeps the
// notes of the game since its opening for its record: its
// refusals and what the brains said besides their answers, in order.
class CMatchPrinter final : public CGameObserver {
public:
    CMatchPrinter(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    void OnOpeningStone(int nCol, int nRow) override;
    void OnSetupStones(const std::vector<SgfMove>& stones) override;
    void OnStonePlaced(int nCol, int nRow, int nColour) override;
    void OnMessage(GameMessage message, const char* text) override;

    // "black 3,4 refused for a double three" for each refusal, and the notes
    // added.
    const std::vector<std::string>& Notes() const { return m_notes; }
    void AddNote(std::string note) { m_notes.push_back(std::move(note)); }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_lastStone;
    std::vector<std::string> m_notes;
};

const char* ResultWord(const GameResult& result);

// The final game as an SGF record: the stones outside the history as set-up,
// then the history as it stands at the end; a comment tells the notes and how
// the game ended when that was not a five or a full board.
SgfRecord RecordOf(const CGame& game, const GameResult& result,
                   const std::vector<std::string>& notes, std::string blackName,
                   std::string whiteName);

std::string Today();
