// Draws the main window in the middle of a game against "A.I 1", with move
// numbers and coordinates on, into the PNG file named by the argument; with
// --analysis, 보기 → 분석 on too, once A.I 3 has looked at every position.
// Runs on any Qt platform; tools/screenshot.sh uses the offscreen one.
#include <CLI/CLI.hpp>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPixmap>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <string>

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "image/File.h"
#include "platform/Platform.h"

namespace {

// The person's stones, tried in this order; a cell the computer took is
// passed over.
constexpr int kPersonCells[][2] = {{9, 9}, {10, 10}, {8, 10}, {10, 9}};
// A few more for the analysis, so that its graph has a game to show.
constexpr int kAnalysisCells[][2] = {{11, 8}, {7, 11}};
// Node budgets, so that the picture is the same on any machine.
constexpr Ai3Limits kShownLimits{400000, 0, size_t{16} << 20, 0};
constexpr Ai3Limits kOtherLimits{30000, 0, size_t{16} << 20, 0};
constexpr int kAnalysisWaitMs = 120000;
constexpr int kWidth = 470;
constexpr int kHeight = 590;

// No box can be closed here: the game's messages go to standard error.
class CQuietHooks final : public CScopedPlatformHooks {
public:
    void MessageBox(std::string_view text, std::string_view) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
};

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Qt takes its own options (-platform, say) out of the arguments first.
    QApplication application(argc, argv);
    // The window writes the view options it is given into a throwaway place,
    // not the player's settings.
    QStandardPaths::setTestModeEnabled(true);
    CLI::App app{"Draws the window in the middle of a game into a PNG file."};
    std::string out;
    app.add_option("OUT", out, "the PNG file to write")->required();
    bool analysis = false;
    app.add_flag("--analysis", analysis, "with A.I 3's analysis of the game shown");
    CLI11_PARSE(app, argc, argv);
    CQuietHooks hooks;
    CDuvoDoc doc;
    CMainFrame frame(&doc);
    frame.show();
    // After the first show, which sizes the window to the game's own size.
    QApplication::processEvents();
    frame.resize(kWidth, kHeight);
    CDuvoView* view = frame.GetActiveView();
    view->SetShowMoveNumbers(true);
    view->SetShowCoordinates(true);
    view->OnInitialUpdate();
    const auto play = [view](const auto& cells) {
        for (const auto& cell : cells) {
            if (GetCell(cell[0], cell[1]) == CELL_EMPTY) {
                view->OnLButtonDown(Qt::NoModifier, view->CrossingPoint(cell[0], cell[1]));
            }
        }
    };
    play(kPersonCells);
    if (analysis) {
        play(kAnalysisCells);
        view->SetAnalysisLimits(kShownLimits, kOtherLimits);
        frame.Action(ID_VIEW_MOVE_LIST)->setChecked(true);
        frame.Action(ID_VIEW_ANALYSIS)->setChecked(true);
        QElapsedTimer waited;
        waited.start();
        do {
            QApplication::processEvents();
            QThread::msleep(10);
        } while (view->Analysis().IsSearching() && waited.elapsed() < kAnalysisWaitMs);
    }
    QApplication::processEvents();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !frame.grab().save(&buffer, "PNG")) {
        std::fprintf(stderr, "duvo-screenshot: cannot draw the picture\n");
        return 1;
    }
    // Through a temporary file, so that a failed write leaves the old picture.
    CSaveFile file;
    if (!file.Open(out.c_str())) {
        std::fprintf(stderr, "duvo-screenshot: cannot write %s: %s\n", out.c_str(),
                     file.GetOpenError().c_str());
        return 1;
    }
    try {
        file.Write(png.constData(), static_cast<unsigned>(png.size()));
    } catch (const CFileException&) {
        // Commit reports it.
    }
    if (!file.Commit()) {
        std::fprintf(stderr, "duvo-screenshot: %s\n", file.GetError().c_str());
        return 1;
    }
    return 0;
}
