/*
 * Keeps a table of the game's moves in step with the board view, in both directions. A signal from
 * the view leads to Refresh, which rewrites the rows from the game's history and selects the
 * position on show. A row chosen by the player goes back to the view as a count of moves, and
 * plain key presses on the table are offered to the view first. Refresh silences the table while
 * it works, so that its own selection does not return to the view as a player's choice.
 */
#include "app/MoveListPane.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/DuvoView.h"
#include "rules/CellText.h"

namespace {

enum Column { kNumberColumn, kCellColumn, kColumns };

// A small stone of the colour for its row.
QIcon StoneIcon(int nColour) {
    // The outline is one pixel wide and centred on its path, so the circle runs from 0.5 to 9.5
    // and the stroke just fits the 10 pixels.
    constexpr int kSize = 10;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(nColour == CELL_WHITE ? Qt::white : Qt::black);
    painter.drawEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    return QIcon(pixmap);
}

void SetCellText(QTableWidget* table, int row, int column, const QString& text,
                 Qt::Alignment alignment) {
    // An item is made the first time its cell is filled and then reused; the table owns it. The
    // alignment therefore counts only on that first call.
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(alignment | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    if (item->text() != text) {
        item->setText(text);
    }
}

}  // namespace

// The action stays the caller's: neither the table nor the button takes ownership of it.
CMoveListPane::CMoveListPane(CDuvoView* pView, QAction* continueHere, QWidget* parent)
    : QDockWidget(parent), m_pView(pView), m_pTable(new QTableWidget(this)) {
    setObjectName(QStringLiteral("MoveListPane"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_pTable->setObjectName(QStringLiteral("MoveList"));
    m_pTable->setColumnCount(kColumns);
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    m_pTable->setShowGrid(false);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 4);
    // Room for three digits whenever the rows are made, shown or not.
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->setColumnWidth(kNumberColumn,
                             m_pTable->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // With this policy the table builds its context menu from its own actions, so the menu and the
    // button share one action and are enabled or greyed together.
    m_pTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pTable->addAction(continueHere);
    m_pTable->installEventFilter(this);

    auto* button = new QToolButton(this);
    button->setDefaultAction(continueHere);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pTable);
    layout->addWidget(button);
    // Equal minimum and maximum pin the body to kWidth, the figure the window grows by.
    body->setMinimumWidth(kWidth);
    body->setMaximumWidth(kWidth);
    setWidget(body);

    // The signal also carries the column and the previous cell; the lambda takes just the new row,
    // which is -1 when no cell is current.
    connect(m_pTable, &QTableWidget::currentCellChanged, this,
            [this](int row) { OnRowChosen(row); });
    connect(m_pView, &CDuvoView::shownMovesChanged, this, &CMoveListPane::Refresh);
    connect(m_pView, &CDuvoView::statusChanged, this, &CMoveListPane::Refresh);
    Refresh();
}

// Safe to repeat at each signal: existing items are updated in place, and surplus rows go with
// setRowCount.
void CMoveListPane::Refresh() {
    const CGame& game = m_pView->GetGame();
    const std::vector<MoveRecord>& moves = game.GetMoves();
    // Changing the row count or the current cell would otherwise emit currentCellChanged and call
    // ShowMoves from within an update. The table's model and selection are separate objects, so
    // the display still follows.
    const QSignalBlocker blocker(m_pTable);
    const int rows = static_cast<int>(moves.size());
    m_pTable->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const MoveRecord& move = moves[static_cast<size_t>(i)];
        SetCellText(m_pTable, i, kNumberColumn, QString::number(i + 1), Qt::AlignRight);
        SetCellText(m_pTable, i, kCellColumn,
                    QString::fromStdString(CellName(move.nCol, move.nRow)), Qt::AlignLeft);
        const int colour = GetCell(move.nCol, move.nRow);
        QTableWidgetItem* item = m_pTable->item(i, kCellColumn);
        // The item remembers the colour its icon was drawn for, so a new pixmap is made only on a
        // change. A new item has no data and reads as 0.
        if (item->data(Qt::UserRole).toInt() != colour) {
            item->setData(Qt::UserRole, colour);
            item->setIcon(StoneIcon(colour));
        }
    }
    // A replay's stones go by in the list too.
    const int shown = game.m_bReplay ? game.m_nReplayPos : m_pView->ShownMoves();
    // The value counts moves while rows start at 0: after 5 moves, row 4 is selected. With none
    // shown, no row is current.
    if (shown > 0) {
        // The number's cell: the table never scrolls it out of sight.
        m_pTable->setCurrentCell(shown - 1, kNumberColumn);
        m_pTable->scrollToItem(m_pTable->item(shown - 1, kNumberColumn));
    } else {
        m_pTable->setCurrentCell(-1, -1);
        m_pTable->scrollToTop();
    }
    m_pTable->setEnabled(m_pView->CanBrowse());
}

// Row 0 shows the position after the first move. The -1 of a cleared selection is ignored.
void CMoveListPane::OnRowChosen(int row) {
    if (row >= 0) {
        m_pView->ShowMoves(row + 1);
    }
}

// Returning true keeps the key from the table; false lets the table handle it as usual. Keys with
// a modifier go straight to the table.
bool CMoveListPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pTable || event->type() != QEvent::KeyPress) {
        return QDockWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier) {
        return false;
    }
    // ↑ and ↓ go from row to row as the table has them.
    return m_pView->OnBrowseKey(key->key());
}

void CMoveListPane::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    // The base class decides first, so a refused close is not announced.
    if (event->isAccepted()) {
        emit closed();
    }
}
