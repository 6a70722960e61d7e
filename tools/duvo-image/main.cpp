// Shares a position as a picture and converts old picture files.
//
//   duvo-image board OUT.bmp [b:C,R | w:C,R]...
//   duvo-image convert IN OUT.bmp
//
// Exit 0 on success, 1 when a file is refused or cannot be read or written,
// 2 for bad arguments; every failure is one line on standard error.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "image/DIB.h"
#include "image/File.h"
#include "image/Resources.h"
#include "platform/Platform.h"
#include "tools/common/Text.h"

namespace {

// The core's message boxes become the text of the tool's one error line.
class CToolHooks final : public CScopedPlatformHooks {
public:
    void MessageBox(std::string_view text, std::string_view) override { last = text; }

    std::string last;
};

struct Stone {
    bool black = false;
    int col = 0;
    int row = 0;
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "duvo-image: %s\n", what.c_str());
    return 1;
}

// "b:C,R" or "w:C,R" with C and R from 0 to 18.
bool ParseStone(const std::string& text, Stone& stone) {
    if (text.size() < 5 || (text[0] != 'b' && text[0] != 'w') || text[1] != ':') {
        return false;
    }
    int col = -1, row = -1;
    if (!ParseCellText(std::string_view(text).substr(2), col, row)) {
        return false;
    }
    stone = {text[0] == 'b', col, row};
    return true;
}

// Through a temporary file and a rename when the output is a regular file,
// so that a failed write leaves the file as it was (the input too, when it
// is the same file); a device is written directly.
int WritePicture(CDIB& picture, const std::string& path) {
    CSaveFile file;
    if (!file.Open(path.c_str())) {
        return Fail("'" + path + "': cannot create the file: " + file.GetOpenError());
    }
    if (!picture.WriteBMP(file) || !file.Commit()) {
        return Fail(file.GetError().empty() ? path + ": writing failed" : file.GetError());
    }
    return 0;
}

int DrawBoard(const std::string& out, const std::vector<Stone>& stones) {
    CDIB board, white, black;
    if (!board.LoadBitResource(IDB_BOARD) || !white.LoadBitResource(IDB_WHITE_STONE) ||
        !black.LoadBitResource(IDB_BLACK_STONE)) {
        return Fail("the built-in pictures are missing");
    }
    board.SetPalette(g_boardPalette);
    // Where and how the game draws its stones.
    for (const Stone& s : stones) {
        const CDIB& sprite = s.black ? black : white;
        board.DrawSprite(19 * s.col + (s.black ? 2 : 3), 19 * s.row, 20, 20, sprite.GetBits());
    }
    return WritePicture(board, out);
}

int Convert(const std::string& in, const std::string& out) {
    CToolHooks hooks;
    CDIB picture;
    {
        CFile probe;
        if (!probe.Open(in.c_str(), CFile::modeRead)) {
            return Fail("'" + in + "': cannot open the file: " + probe.GetOpenError());
        }
    }
    try {
        if (!picture.LoadImageFile(in.c_str())) {
            return Fail(in + ": " +
                        (hooks.last.empty() ? "not a picture this tool can read" : hooks.last));
        }
    } catch (const CFileException& e) {
        return Fail(e.what());
    }
    return WritePicture(picture, out);
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    CLI::App app{
        "Draws a position on the built-in board, or converts a PCX or BMP picture to BMP."};
    app.require_subcommand(1);

    std::string boardOut;
    std::vector<std::string> stoneArgs;
    CLI::App* board =
        app.add_subcommand("board", "Write the board with the listed stones as a BMP");
    board->add_option("out", boardOut, "the BMP file to write")->required();
    board->add_option("stones", stoneArgs, "b:C,R for a black stone, w:C,R for a white one (0-18)");

    std::string convertIn, convertOut;
    CLI::App* convert =
        app.add_subcommand("convert", "Read a PCX or BMP picture and write it as BMP");
    convert->add_option("in", convertIn, "a .pcx or .PCX path is read as PCX, any other as BMP")
        ->required();
    convert->add_option("out", convertOut, "the BMP file to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "duvo-image: %s\n", e.what());
        return 2;
    }

    try {
        if (board->parsed()) {
            std::vector<Stone> stones;
            for (const std::string& text : stoneArgs) {
                Stone s;
                if (!ParseStone(text, s)) {
                    std::fprintf(
                        stderr,
                        "duvo-image: %s: a stone is b:C,R or w:C,R with C and R from 0 to 18\n",
                        text.c_str());
                    return 2;
                }
                stones.push_back(s);
            }
            return DrawBoard(boardOut, stones);
        }
        return Convert(convertIn, convertOut);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
