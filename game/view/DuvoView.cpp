/*
 * Shows the board of m_game and passes clicks, commands and replay ticks on to it. The game
 * answers through the observer callbacks, which draw stones into m_dibBoard; paintEvent copies
 * that picture to the screen and lays the frame and the hint over it. Searches for a reply or a
 * hint run in m_ai3 and come back through OnAi3Move. m_nPosition numbers the positions, so that a
 * hint found for an earlier one is dropped.
 */
#include "game/view/DuvoView.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>

#include "app/QtDrawContext.h"
#include "game/view/BoardGeometry.h"
#include "game/view/DuvoDoc.h"
#include "image/Resources.h"
#include "platform/Platform.h"

namespace {

constexpr int kReplayPeriodMs = 500;
constexpr const char* kReplayText = "다시보기";
constexpr const char* kStopReplayText = "그만두기";

constexpr const char* kThinkingText = "컴퓨터가 생각하는 중입니다...";
constexpr const char* kHintSearchText = "힌트를 찾는 중입니다...";
constexpr const char* kNoHintInReplay = "다시보기 중에는 힌트가 없습니다.";
constexpr const char* kNoHintAfterEnd = "끝난 게임에는 힌트가 없습니다.";
// How often a reply that came during a modal window tries again.
constexpr int kDeferredReplyRetryMs = 100;
constexpr int kHintRadius = 7;

}  // namespace

CDuvoView::CDuvoView(CDuvoDoc* pDoc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDoc(pDoc), m_game(this) {
    setObjectName(QStringLiteral("CDuvoView"));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
    connect(&m_ai3, &CAi3Worker::moveFound, this, &CDuvoView::OnAi3Move);
}

// The worker was given m_game for its searches, so it stops first. The game is a member and
// outlives this body, so it must lose its observer before the view is gone.
CDuvoView::~CDuvoView() {
    m_ai3.Stop();
    m_game.SetObserver(nullptr);
    if (m_nTimerID) {
        killTimer(m_nTimerID);
    }
}

QPoint CDuvoView::GetScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CDuvoView::SetScrollSizes(QSize total, QSize page, QSize line) {
    m_totalSize = total;
    m_pageSize = page;
    m_lineSize = line;
    UpdateScrollBars();
}

// The range is what does not fit: a 400 pixel picture in a 300 pixel viewport scrolls from 0 to
// 100, and in a 500 pixel one the negative difference becomes 0, which leaves nothing to scroll.
void CDuvoView::UpdateScrollBars() {
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_totalSize.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_totalSize.height() - client.height()));
    horizontalScrollBar()->setPageStep(m_pageSize.width());
    verticalScrollBar()->setPageStep(m_pageSize.height());
    horizontalScrollBar()->setSingleStep(m_lineSize.width());
    verticalScrollBar()->setSingleStep(m_lineSize.height());
}

void CDuvoView::OnInitialUpdate() {
    m_moveFrame = QRect();
    viewport()->update();
    SetScrollSizes(QSize(kBoardPictureSize, kBoardPictureSize), QSize(kScrollPage, kScrollPage),
                   QSize(kScrollLine, kScrollLine));
    NewGame();
}

GameSettings CDuvoView::CurrentSettings() const {
    return m_pDoc ? m_pDoc->GetSettings() : GameSettings{};
}

void CDuvoView::NewGame() {
    // The game works on a copy of the settings, taken here and in OnAiWar, so a change in the
    // document reaches it only at the next start.
    m_game.m_settings = CurrentSettings();
    m_game.NewGame();
}

void CDuvoView::OnDraw(CDrawContext* pDC) {
    m_dibBoard.Draw(pDC, 0, 0, 1);
}

void CDuvoView::DrawMoveFrame(int left, int top, int right, int bottom, CDrawContext* pDC) {
    const DrawPen previous = pDC->SelectPen(DrawPen{255, 0, 0, 1});
    pDC->MoveTo(left, top);
    pDC->LineTo(right, top);
    pDC->LineTo(right, bottom);
    pDC->LineTo(left, bottom);
    pDC->LineTo(left, top);
    pDC->SelectPen(previous);
}

void CDuvoView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const QPoint scroll = GetScrollPosition();
    // From here on everything is drawn in picture coordinates; OnLButtonDown adds the same offset
    // to turn a click back into them.
    painter.translate(-scroll.x(), -scroll.y());
    CQtDrawContext dc(painter);
    OnDraw(&dc);
    if (!m_moveFrame.isNull()) {
        // QRect gives back the very corners it was built from, so the frame's right and bottom
        // lines run through the pixels OnStonePlaced chose.
        DrawMoveFrame(m_moveFrame.left(), m_moveFrame.top(), m_moveFrame.right(),
                      m_moveFrame.bottom(), &dc);
    }
    DrawHint(painter);
}

void CDuvoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CDuvoView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

void CDuvoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(event->modifiers(), event->position().toPoint());
    }
}

void CDuvoView::OnLButtonDown(Qt::KeyboardModifiers /*flags*/, QPoint point) {
    const QPoint p = GetScrollPosition();
    // Truncating division: the two pixels left of column 0 and the pixel
    // above row 0 still belong to them. The game ignores the click during a
    // replay or after the end, and on a stone or off the board.
    const int nCol = (point.x() + p.x() - kGridLeft) / kCellPitch;
    const int nRow = (point.y() + p.y() - kGridTop) / kCellPitch;
    m_game.OnCellClicked(nCol, nRow);
}

int CDuvoView::PlaceStone(int nCol, int nRow, int nColour) {
    return m_game.PlaceStone(nCol, nRow, nColour);
}

void CDuvoView::OnTakeBack() {
    m_game.OnTakeBack();
}

void CDuvoView::OnReplay() {
    m_game.OnReplay();
}

void CDuvoView::OnTimer() {
    m_game.OnTimer();
}

void CDuvoView::OnUpdateReplay(QAction* pCmdUI) const {
    pCmdUI->setText(QString::fromUtf8(m_game.m_bReplay ? kStopReplayText : kReplayText));
}

void CDuvoView::OnAiWar() {
    m_game.m_settings = CurrentSettings();
    m_game.OnAiWar();
}

void CDuvoView::OnAiWar(int nOpenCol, int nOpenRow) {
    m_game.m_settings = CurrentSettings();
    m_game.OnAiWar(nOpenCol, nOpenRow);
}

// Rebuilds the picture from the cells. It has to start from the bare board, because DrawStone
// draws nothing for an empty cell and so cannot erase a stone that was taken back.
void CDuvoView::RedrawStones() {
    LoadBoardPicture();
    for (int r = 0; r < BOARD_SIZE; ++r) {
        for (int k = 0; k < BOARD_SIZE; ++k) {
            DrawStone(k, r, GetCell(k, r));
        }
    }
    m_moveFrame = QRect();
    viewport()->update();
}

void CDuvoView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nTimerID) {
        OnTimer();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void CDuvoView::LoadBoardPicture() {
    m_dibBoard.LoadBitResource(IDB_BOARD);
    m_dibBoard.SetPalette(g_boardPalette);
}

void CDuvoView::DrawStone(int nCol, int nRow, int nColour) {
    if (nColour == CELL_WHITE) {
        m_dibBoard.DrawSprite(kCellPitch * nCol + kWhiteStoneLeft, kCellPitch * nRow, kStoneSize,
                              kStoneSize, m_dibWhite.GetBits());
    } else if (nColour == CELL_BLACK) {
        m_dibBoard.DrawSprite(kCellPitch * nCol + kBlackStoneLeft, kCellPitch * nRow, kStoneSize,
                              kStoneSize, m_dibBlack.GetBits());
    }
}

// DrawStone takes its pixels from the two stone pictures loaded here, so a reset has to come
// before the first stone.
void CDuvoView::OnBoardReset() {
    ForgetHint();
    LoadBoardPicture();
    m_dibBlack.LoadBitResource(IDB_BLACK_STONE);
    m_dibWhite.LoadBitResource(IDB_WHITE_STONE);
    m_moveFrame = QRect();
}

// Goes into the picture only: no frame, and no repaint is asked for here.
void CDuvoView::OnOpeningStone(int nCol, int nRow) {
    DrawStone(nCol, nRow, CELL_BLACK);
}

void CDuvoView::OnStonePlaced(int nCol, int nRow, int nColour) {
    // The hint was for the position before this stone; it goes first so that the repaint below no
    // longer shows its ring.
    ForgetHint();
    DrawStone(nCol, nRow, nColour);
    // Around the stone's square: one pixel wider than a cell on each side.
    m_moveFrame = QRect(QPoint(CellLeft(nCol), CellTop(nRow) - 1),
                        QPoint(CellLeft(nCol) + kCellPitch, CellTop(nRow) + kCellPitch - 1));
    // Painted now, not when the event loop next runs: the stone must be on
    // the screen before the computer starts thinking about its reply.
    viewport()->repaint();
}

void CDuvoView::OnMessage(GameMessage /*message*/, const char* text) {
    PlatformHooks().MessageBox(text, kAppTitle);
}

void CDuvoView::OnRedrawStones() {
    ForgetHint();
    RedrawStones();
}

void CDuvoView::OnInvalidate() {
    m_moveFrame = QRect();
    viewport()->update();
}

void CDuvoView::OnReplayStarted() {
    ForgetHint();
    // The id is kept so that timerEvent can tell replay ticks from other timers. Each tick goes to
    // the game, whose stones come back through OnReplayStone.
    m_nTimerID = startTimer(kReplayPeriodMs, Qt::PreciseTimer);
    LoadBoardPicture();
    m_moveFrame = QRect();
    emit replayStateChanged();
}

void CDuvoView::OnReplayStone(int nCol, int nRow, int nColour) {
    DrawStone(nCol, nRow, nColour);
    m_moveFrame = QRect();
    viewport()->repaint();
}

void CDuvoView::OnReplayStopped() {
    if (m_nTimerID) {
        killTimer(m_nTimerID);
        // Zero means no replay timer, so neither a second stop nor the destructor kills an id that
        // is no longer ours.
        m_nTimerID = 0;
    }
    emit replayStateChanged();
}

// A.I 3: the pending reply and the hint.

QString CDuvoView::BusyText() const {
    // A pending reply takes precedence over a hint search. An empty text means idle, which OnHint
    // relies on to refuse a second search.
    if (m_game.IsReplyPending()) {
        return QString::fromUtf8(kThinkingText);
    }
    if (m_ai3.IsSearching() && m_ai3.CurrentPurpose() == CAi3Worker::Purpose::Hint) {
        return QString::fromUtf8(kHintSearchText);
    }
    return {};
}

void CDuvoView::OnReplyWanted(int nTicket, int nColour) {
    m_ai3.Start(CAi3Worker::Purpose::Reply, nTicket, m_game, nColour);
    emit busyChanged();
}

// A reply can be in the worker or already found and waiting for a dialog to close, so both are
// dropped. A retry still due then finds no reply and does nothing.
void CDuvoView::OnReplyCancelled() {
    m_ai3.Stop();
    m_deferredReply.reset();
    emit busyChanged();
}

void CDuvoView::OnHint() {
    if (m_game.m_bReplay) {
        emit notice(QString::fromUtf8(kNoHintInReplay));
        return;
    }
    if (!m_game.m_bPlaying) {
        emit notice(QString::fromUtf8(kNoHintAfterEnd));
        return;
    }
    if (m_game.IsReplyPending() || !BusyText().isEmpty()) {
        return;
    }
    // A hint's ticket is the position number, whereas a reply carries the ticket the game gave
    // out.
    m_ai3.Start(CAi3Worker::Purpose::Hint, m_nPosition, m_game, m_game.m_nTurn);
    emit busyChanged();
}

void CDuvoView::OnAi3Move(CAi3Worker::Purpose purpose, int nTicket, int nCol, int nRow) {
    if (purpose == CAi3Worker::Purpose::Hint) {
        // If a search starts at position 7 and a stone makes it 8, its answer still carries 7 and
        // is ignored. busyChanged goes out either way, since the search is over.
        if (nTicket == m_nPosition && GetCell(nCol, nRow) == CELL_EMPTY) {
            m_hint = QPoint(nCol, nRow);
            viewport()->update();
        }
        emit busyChanged();
        return;
    }
    // Every reply passes through this slot, even when no dialog is open, so there is one path to
    // the board.
    m_deferredReply = DeferredReply{nTicket, nCol, nRow};
    PlaceDeferredReply();
}

void CDuvoView::PlaceDeferredReply() {
    if (!m_deferredReply) {
        return;
    }
    // A stone and its message box behind a dialog would be a move the
    // player did not see; the reply waits until the dialog has closed.
    if (QApplication::activeModalWidget() != nullptr) {
        // Comes back every 100 ms while a dialog is open. The timer is bound to this view and does
        // not fire once it is destroyed.
        QTimer::singleShot(kDeferredReplyRetryMs, this, &CDuvoView::PlaceDeferredReply);
        return;
    }
    const DeferredReply reply = *m_deferredReply;
    // Emptied before the game is called: placing the stone can lead back into the view through the
    // observer, and clearing afterwards could place this reply twice or lose a newer one.
    m_deferredReply.reset();
    m_game.PlaceReply(reply.nTicket, reply.nCol, reply.nRow);
    emit busyChanged();
}

void CDuvoView::ForgetHint() {
    // Counts on even when no hint is shown or sought, so that any answer for the old position no
    // longer matches.
    ++m_nPosition;
    // Remembered before Stop, since the signal at the end depends on it. Only a hint search is
    // stopped; a search for a reply goes on.
    const bool searching =
        m_ai3.IsSearching() && m_ai3.CurrentPurpose() == CAi3Worker::Purpose::Hint;
    if (searching) {
        m_ai3.Stop();
    }
    if (m_hint.x() >= 0) {
        m_hint = QPoint(-1, -1);
        viewport()->update();
    }
    // Sent last, so that a listener asking BusyText finds the search stopped and the hint gone.
    if (searching) {
        emit busyChanged();
    }
}

// Drawn on the screen only, never into m_dibBoard, so a repaint is enough to remove it. A column
// below 0 stands for no hint. The painter must already be shifted by the scroll position, as
// paintEvent does.
void CDuvoView::DrawHint(QPainter& painter) const {
    if (m_hint.x() < 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kHintColour, 2));
    painter.setBrush(Qt::NoBrush);
    const QPoint middle(StoneMiddleX(m_hint.x()), StoneMiddleY(m_hint.y()));
    painter.drawEllipse(middle, kHintRadius, kHintRadius);
    painter.drawPoint(middle);
    painter.restore();
}
