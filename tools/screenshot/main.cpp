// Draws the main window in the middle of a game against "A.I 1", with move
// numbers and coordinates on, into the PNG file named by the argument. Runs
// on any Qt platform; tools/screenshot.sh uses the offscreen one.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "app/MainFrame.h"
#include "game/view/BoardGeometry.h"
#include "game/view/DuvoDoc.h"
#include "game/view/DuvoView.h"
#include "platform/Platform.h"

namespace {

// The person's stones, tried in this order; a cell the computer took is
// passed over.
constexpr int kPersonCells[][2] = {{9, 9}, {10, 10}, {8, 10}, {10, 9}};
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
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: duvo-screenshot OUT.png\n");
        return 2;
    }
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
    for (const auto& cell : kPersonCells) {
        if (GetCell(cell[0], cell[1]) == CELL_EMPTY) {
            view->OnLButtonDown(
                Qt::NoModifier,
                view->BoardOrigin() + QPoint(StoneMiddleX(cell[0]), StoneMiddleY(cell[1])));
        }
    }
    QApplication::processEvents();
    if (!frame.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "duvo-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
