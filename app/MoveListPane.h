#pragma once

#include <QDockWidget>

class CDuvoView;
class QAction;
class QTableWidget;

// 보기 → 수순 목록: the moves of the game, each with its number and its
// crossing, beside the board. A row, or ←, →, Home and End, shows that
// position on the board; the context menu and the button below go on from
// it (여기서 계속). Its title is the menu item's, set by the window.
class CMoveListPane final : public QDockWidget {
    Q_OBJECT
public:
    CMoveListPane(CDuvoView* pView, QAction* continueHere, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_pTable; }
    // The pane's width, which the window grows by when it is shown beside
    // the board.
    static constexpr int kWidth = 120;

signals:
    // Closed by its own button; hiding it with the window is no closing.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The rows as the game's history is, the shown position's selected.
    void Refresh();
    void OnRowChosen(int row);

    CDuvoView* m_pView;
    QTableWidget* m_pTable;
};
