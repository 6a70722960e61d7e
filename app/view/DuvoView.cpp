/*
 * Shows the game on a scrollable board and passes clicks, keys, commands and timer ticks to
 * m_game. The game answers through the observer methods, which draw stones into m_dibBoard and
 * list them in m_drawnStones; paintEvent then shows that picture, or a sharper one built from the
 * list when the board is scaled. m_nShown is -1 while the view follows the game and otherwise
 * counts the moves of an earlier position being browsed. m_nPosition grows with each change of
 * position, so that a hint that arrives late can be told from a current one. A.I 3 replies, hints
 * and the analysis run as searches that are stopped or paused when another needs the machine.
 */
#include "app/view/DuvoView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/Language.h"
#include "app/QtDrawContext.h"
#include "app/view/BoardGeometry.h"
#include "app/view/DuvoDoc.h"
#include "app/view/RuleNames.h"
#include "app/view/SharpBoard.h"
#include "game/Ai3MoveSource.h"
#include "image/BoardArt.h"
#include "image/Palette.h"
#include "image/Resources.h"
#include "platform/Platform.h"
#include "rules/CellText.h"

namespace {

constexpr int kReplayPeriodMs = 500;
// The texts are translated where they are shown.
constexpr const char* kReplayText = QT_TRANSLATE_NOOP("CDuvoView", "다시보기");
constexpr const char* kStopReplayText = QT_TRANSLATE_NOOP("CDuvoView", "그만두기");
constexpr const char* kAiWarText = QT_TRANSLATE_NOOP("CDuvoView", "A.I War");
constexpr const char* kStopAiWarText = QT_TRANSLATE_NOOP("CDuvoView", "그만두기");
// The players of an A.I War: CAi2Source black, CAi1Source white.
constexpr const char* kWarBlackName = "A.I 2";
constexpr const char* kWarWhiteName = "A.I 1";
constexpr const char* kPersonName = "사람";
constexpr const char* kGameOverNotice = QT_TRANSLATE_NOOP("CDuvoView", "끝난 게임입니다");
// The game pane's texts.
constexpr const char* kReplayStatus = QT_TRANSLATE_NOOP("CDuvoView", "다시보기 · %1 / %2수");
constexpr const char* kLookStatus = QT_TRANSLATE_NOOP("CDuvoView", "살펴보기 · %1수");
constexpr const char* kWarStatus = QT_TRANSLATE_NOOP("CDuvoView", "A.I War · %1 · %2번째 수");
constexpr const char* kTurnStatus = QT_TRANSLATE_NOOP("CDuvoView", "%1 차례 · %2번째 수");
constexpr const char* kWonStatus = QT_TRANSLATE_NOOP("CDuvoView", "%1 승리 · %2수");
constexpr const char* kWarStoppedStatus = QT_TRANSLATE_NOOP("CDuvoView", "A.I War 그만둠 · %1수");
constexpr const char* kDrawStatus = QT_TRANSLATE_NOOP("CDuvoView", "비겼습니다 · %1수");
constexpr const char* kKeptResultStatus = QT_TRANSLATE_NOOP("CDuvoView", "%1 · %2수");
constexpr const char* kLookOnlyNotice = QT_TRANSLATE_NOOP("CDuvoView", "이어 둘 수 없는 기보");
constexpr const char* kBrowseStatus = QT_TRANSLATE_NOOP("CDuvoView", "살펴보기 · %1 / %2수");
constexpr const char* kBrowsingNotice = QT_TRANSLATE_NOOP("CDuvoView", "지난 수를 보는 중입니다");
// The rule's short name before the game pane's text.
constexpr const char* kRulePrefix = QT_TRANSLATE_NOOP("CDuvoView", "%1 · ");
const QColor kMarkColour(220, 0, 0);
// Half the width of the cross on a forbidden crossing.
constexpr qreal kForbiddenArm = 3.5;

QString ColourName(int nColour) {
    return CoreText(StoneColourName(nColour));
}

// The square a stone sprite covers in the board picture.
QRect StoneRect(int nCol, int nRow, int nColour) {
    const int left = nColour == CELL_WHITE ? kWhiteStoneLeft : kBlackStoneLeft;
    // The sprite's top row is not drawn, so the square starts one pixel lower and is one pixel
    // less high. A black stone on (3, 2) covers 20 x 19 pixels from (59, 39).
    return QRect(kCellPitch * nCol + left, kCellPitch * nRow + 1, kStoneSize, kStoneSize - 1);
}

// The last stone's frame: one pixel wider than a cell on each side.
QRect MoveFrameOf(int nCol, int nRow) {
    // A QRect made from two corners contains both, and right() and bottom() return them unchanged,
    // which paintEvent relies on. Crossing (0, 0) gives left 2, top 0, right 21 and bottom 19.
    return QRect(QPoint(CellLeft(nCol), CellTop(nRow) - 1),
                 QPoint(CellLeft(nCol) + kCellPitch, CellTop(nRow) + kCellPitch - 1));
}

constexpr const char* kThinkingText = QT_TRANSLATE_NOOP("CDuvoView", "컴퓨터 생각 중...");
constexpr const char* kHintSearchText = QT_TRANSLATE_NOOP("CDuvoView", "힌트 찾는 중...");
// The game pane beside it says why: a replay, or the game's end.
constexpr const char* kNoHint = QT_TRANSLATE_NOOP("CDuvoView", "힌트 없음");
// How often a reply that came during a modal window tries again.
constexpr int kDeferredReplyRetryMs = 100;
constexpr int kHintRadius = 7;
// The move numbers up to two digits, then of three: the font's pixel size,
// and the widest a number may be to stay inside its stone at that height
// (the lower three digits can be wider), narrowed to it where it is wider.
struct NumberFit {
    int nPixels;
    qreal width;
};
constexpr NumberFit kNumberFits[] = {{10, 13}, {9, 14}};

}  // namespace

// Sets up three timers, each of which fires once per start, and the signals that keep the analysis
// in step with the game. The game gets this view as its observer in the initialiser list, before
// the body has run.
CDuvoView::CDuvoView(CDuvoDoc* pDoc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDoc(pDoc), m_game(this) {
    setObjectName(QStringLiteral("CDuvoView"));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Single shot, so that OnAiWarStep decides whether there is a next step and when its wait
    // begins.
    m_warTimer.setSingleShot(true);
    m_warTimer.setInterval(kAiWarPeriodMs);
    connect(&m_warTimer, &QTimer::timeout, this, &CDuvoView::OnAiWarStep);
    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(kFlashMs);
    connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        m_flashed.clear();
        viewport()->update();
    });
    UpdateScrollBars();
    connect(&m_ai3, &CAi3Worker::moveFound, this, &CDuvoView::OnAi3Move);
    m_analysisTimer.setSingleShot(true);
    // With no delay it fires as soon as the event loop is reached. Several changes in a row
    // restart the same timer, so they end in one UpdateAnalysis on the settled game.
    m_analysisTimer.setInterval(0);
    connect(&m_analysisTimer, &QTimer::timeout, this, &CDuvoView::UpdateAnalysis);
    // The game's A.I 3 starting or ending its search pauses or resumes it.
    connect(this, &CDuvoView::busyChanged, &m_analysisTimer, qOverload<>(&QTimer::start));
    connect(this, &CDuvoView::shownMovesChanged, &m_analysisTimer, qOverload<>(&QTimer::start));
    connect(&m_analysis, &CAi3Analysis::changed, viewport(), qOverload<>(&QWidget::update));
}

// The searches stop and the game loses its observer while the members are still whole, so that a
// late move or a notification does not reach a view that is half destroyed.
CDuvoView::~CDuvoView() {
    m_analysis.Stop();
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

int CDuvoView::Margin() const {
    return m_bCoordinates ? kCoordinateMargin : 0;
}

// The scroll area before scaling, with the coordinate margin on both sides. It is counted in
// picture pixels, so users multiply it by BoardScale.
QSize CDuvoView::ContentSize() const {
    return m_totalSize + QSize(2 * Margin(), 2 * Margin());
}

QSize CDuvoView::PictureSize() const {
    return QSize(m_dibBoard.GetWidth(), m_dibBoard.GetHeight());
}

// The board grows in steps of one device pixel per cell and does not shrink below its own size; a
// smaller window scrolls instead. With a content of 400, a client of 600 x 700 and a ratio of 1,
// fit is 1.5, 19 * 1.5 = 28.5 is cut to 28, and the scale is 28 / 19, about 1.47.
qreal CDuvoView::BoardScale() const {
    const QSize content = ContentSize();
    const QSize client = viewport()->size();
    const qreal fit = std::min(qreal(client.width()) / content.width(),
                               qreal(client.height()) / content.height());
    // Whole device pixels from a line to the next: the lines evenly spaced.
    const qreal pitch = kCellPitch * viewport()->devicePixelRatioF();
    return std::max<qreal>(1, std::floor(pitch * fit) / pitch);
}

bool CDuvoView::IsPlain() const {
    // Chooses between the bitmap as it is and the sharp board. Painting and StoneSquare both ask
    // here, so that marks and numbers sit on the stones as they were really drawn.
    return BoardScale() == 1 && qFuzzyCompare(viewport()->devicePixelRatioF(), 1.0);
}

QPoint CDuvoView::DeviceOrigin() const {
    // Scrolled while the window is smaller than the scroll area; beyond it
    // the picture is centred, on a whole device pixel.
    const qreal scale = BoardScale();
    // Each axis is decided by itself: a wide, low window centres the board across and scrolls it
    // up and down. The result is the picture's own corner, inside the coordinate margin, in device
    // pixels.
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSizeF content = QSizeF(ContentSize()) * scale;
    const QSizeF shown = QSizeF(PictureSize() + QSize(2 * Margin(), 2 * Margin())) * scale;
    const QSize client = viewport()->size();
    const QPoint scroll = GetScrollPosition();
    const qreal x =
        client.width() > content.width() ? (client.width() - shown.width()) / 2 : -scroll.x();
    const qreal y =
        client.height() > content.height() ? (client.height() - shown.height()) / 2 : -scroll.y();
    const qreal margin = Margin() * scale;
    // A product that should be 57 may come out as 56.9999999, and the floor would then shift the
    // board by a whole pixel.
    constexpr qreal kRoundOff = 1e-6;
    return QPoint(qFloor((x + margin) * ratio + kRoundOff),
                  qFloor((y + margin) * ratio + kRoundOff));
}

QTransform CDuvoView::PictureTransform() const {
    const qreal scale = BoardScale();
    const qreal ratio = viewport()->devicePixelRatioF();
    const QPoint origin = DeviceOrigin();
    // Maps picture pixels to the viewport's logical pixels, so the device origin is divided by the
    // ratio. With scale 1.5, ratio 1.5 and origin (30, 45), the picture's point (100, 100) lands
    // on (170, 180). OnLButtonDown uses the inverse for clicks.
    return QTransform(scale, 0, 0, scale, origin.x() / ratio, origin.y() / ratio);
}

QPoint CDuvoView::BoardOrigin() const {
    return PictureTransform().map(QPointF(0, 0)).toPoint();
}

QRectF CDuvoView::BoardRect() const {
    return PictureTransform().mapRect(QRectF(QPointF(0, 0), QSizeF(PictureSize())));
}

QPointF CDuvoView::CrossingPoint(int nCol, int nRow) const {
    return PictureTransform().map(StoneSquare(nCol, nRow, CELL_BLACK).center());
}

// Gives the stone's square in picture pixels, for use under PictureTransform. The colour matters
// on the plain board alone, where black and white sprites lie one pixel apart; on the sharp board
// both are centred on the crossing.
QRectF CDuvoView::StoneSquare(int nCol, int nRow, int nColour) const {
    if (IsPlain()) {
        return StoneRect(nCol, nRow, nColour);
    }
    // On the crossing where the sharp board has it.
    const qreal scale = BoardScale() * viewport()->devicePixelRatioF();
    // Crossing answers in device pixels at this scale; the division brings the point back to
    // picture pixels.
    const QPointF middle = SharpBoard::Crossing(nCol, nRow, scale) / scale;
    const qreal half = kCellPitch / 2.0;
    return QRectF(middle - QPointF(half, half), QSizeF(kCellPitch, kCellPitch));
}

// The range is the part that does not fit: a content 400 wide in a viewport of 300 scrolls by 0 to
// 100, and in a wider viewport not at all. It depends on the viewport's size, the margin and the
// scale, so it must run again after a change to one of them.
void CDuvoView::UpdateScrollBars() {
    const QSize client = viewport()->size();
    const QSize content = (QSizeF(ContentSize()) * BoardScale()).toSize();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - client.height()));
    horizontalScrollBar()->setPageStep(m_pageSize.width());
    verticalScrollBar()->setPageStep(m_pageSize.height());
    horizontalScrollBar()->setSingleStep(m_lineSize.width());
    verticalScrollBar()->setSingleStep(m_lineSize.height());
}

// Brings the document's game into the view. A game that was read can be taken once, so a second
// update without another open starts a new game.
void CDuvoView::OnInitialUpdate() {
    StopAiWar();
    m_moveFrame = QRect();
    viewport()->update();
    SetScrollSizes(QSize(kScrollSize, kScrollSize), QSize(kScrollPage, kScrollPage),
                   QSize(kScrollLine, kScrollLine));
    if (m_pDoc) {
        if (std::optional<RecordedGame> recorded = m_pDoc->TakeRecordedGame()) {
            LoadRecordedGame(*recorded);
            emit statusChanged();
            return;
        }
    }
    NewGame();
}

GameSettings CDuvoView::CurrentSettings() const {
    return m_pDoc ? m_pDoc->GetSettings() : GameSettings{};
}

// The settings and the rule are in place before the game starts. The rule comes from
// RuleOfSettings and not straight from m_rule, because the two can differ when the chosen computer
// player does not know the rule.
void CDuvoView::NewGame() {
    StopAiWar();
    m_game.m_settings = CurrentSettings();
    m_game.SetRule(RuleOfSettings(m_game.m_settings));
    m_game.NewGame();
    emit shownMovesChanged(ShownMoves());
    emit statusChanged();
}

void CDuvoView::LoadRecordedGame(const RecordedGame& recorded) {
    // Without settings of its own the game goes on in the last setup's mode,
    // the person taking the side to move.
    GameSettings settings = recorded.bHasSettings ? recorded.settings : CurrentSettings();
    // In a solo game the person gets the side to move, so the computer does not reply at once:
    // with white to move, m_bBlack becomes false.
    if (!recorded.bHasSettings && settings.m_bSolo) {
        settings.m_bBlack = recorded.nSideToMove == CELL_BLACK;
    }
    // The game goes on under the record's rule, against A.I 3 where the
    // computer player would not know it.
    settings.m_rule = recorded.rule;
    if (RuleOfSettings(settings) != recorded.rule) {
        // A rule that comes back changed means that the chosen player cannot play it; the last
        // entry of kComputerPlayers takes over.
        settings.m_nAi = static_cast<int>(std::size(kComputerPlayers)) - 1;
    }
    m_game.SetRule(recorded.rule);
    if (m_pDoc) {
        // The document gets the same settings, since CurrentSettings reads them from there for the
        // next game.
        m_pDoc->m_settings = settings;
    }
    m_game.m_settings = settings;
    const int person = settings.m_bBlack ? CELL_BLACK : CELL_WHITE;
    // A finished record, or one that breaks the rules, is loaded as not playing: it can be browsed
    // and replayed, but the game takes no more stones.
    const bool playing = !recorded.bOver && recorded.ruleBreak.empty();
    m_game.LoadGame(recorded.setup, recorded.moves,
                    settings.m_bSolo ? person : recorded.nSideToMove, playing,
                    recorded.nSideToMove);
    // OnBoardReset clears these fields, so they are filled in after the load; set earlier, a reset
    // during it would wipe them and GetRecord would lose the record's names and result.
    m_ruleBreak = QString::fromStdString(recorded.ruleBreak);
    m_recordResult = recorded.result;
    m_recordBlack = recorded.blackName;
    m_recordWhite = recorded.whiteName;
    m_source = recorded.source;
    SetSaved();
    // The game told the status pane of the new position before the record's
    // result and names were known.
    emit statusChanged();
    if (!m_ruleBreak.isEmpty()) {
        const QString text = tr("이 기보는 이 게임의 규칙과 다릅니다.\n%1.\n살펴보고 다시볼 수는 "
                                "있지만 이어서 둘 수는 "
                                "없습니다.")
                                 .arg(CoreText(recorded.ruleBreak));
        PlatformHooks().MessageBox(text.toStdString(), kAppTitle);
    } else {
        m_game.ReplyIfComputerToMove();
    }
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

// Paints from the bottom up: the board with its stones and the last stone's frame, then move
// numbers, marks, forbidden crossings, coordinates, the hint and the analysis line. The painter
// carries PictureTransform throughout, so the drawing methods work in picture pixels at whatever
// scale.
void CDuvoView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setTransform(PictureTransform());
    if (IsPlain()) {
        CQtDrawContext dc(painter);
        OnDraw(&dc);
        if (!m_moveFrame.isNull()) {
            DrawMoveFrame(m_moveFrame.left(), m_moveFrame.top(), m_moveFrame.right(),
                          m_moveFrame.bottom(), &dc);
        }
    } else {
        DrawSharpBoard(painter, viewport()->devicePixelRatioF());
    }
    // Switched on after the board, so that the plain bitmap and its frame keep their hard pixels.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (m_bMoveNumbers) {
        DrawMoveNumbers(painter);
    }
    DrawMarks(painter);
    DrawForbiddenMarks(painter);
    if (m_bCoordinates) {
        DrawCoordinates(painter);
    }
    DrawHint(painter);
    DrawAnalysisLine(painter);
}

// Draws the scaled board from images made for this exact scale. They are kept between paints and
// made again when the scale or the screen's pixel ratio changes, since both are part of
// m_sharpScale; the wood is taken from the picture once and serves for later scales too.
void CDuvoView::DrawSharpBoard(QPainter& painter, qreal ratio) {
    const qreal scale = BoardScale() * ratio;
    if (m_sharpScale != scale || m_sharpBoard.isNull()) {
        CDIB board;
        // Loaded afresh, because m_dibBoard has stones drawn into it, which would end up in the
        // wood.
        board.LoadBitResource(IDB_BOARD);
        board.SetPalette(g_boardPalette);
        const QImage picture = ImageOfPicture(board.GetBits(), board.GetHeader());
        if (m_wood.isNull()) {
            m_wood = SharpBoard::WoodOf(picture);
        }
        m_sharpBoard =
            SharpBoard::Board(m_wood, scale, QColor(picture.colorTable()[kGridColourIndex]));
        m_sharpStones[0] = SharpBoard::Stone(false, scale, &m_sharpMiddle);
        m_sharpStones[1] = SharpBoard::Stone(true, scale, &m_sharpMiddle);
        m_sharpScale = scale;
    }
    // In device pixels, each thing on the pixels its own drawing chose.
    painter.save();
    // The painter multiplies by the ratio itself; this scale cancels it, so that one unit is one
    // device pixel and the images are copied without resampling.
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const QPoint origin = DeviceOrigin();
    painter.drawImage(origin, m_sharpBoard);
    // In the order in which they were put on the plain board, so that neighbouring stones overlap
    // the same way in both pictures.
    for (const DrawnStone& stone : m_drawnStones) {
        const QImage& image = m_sharpStones[stone.nColour == CELL_WHITE ? 1 : 0];
        const QPointF middle = SharpBoard::Crossing(stone.nCol, stone.nRow, scale);
        painter.drawImage((origin + middle - m_sharpMiddle).toPoint(), image);
    }
    // The frame is kept in plain picture pixels, so its crossing is worked out backwards from
    // MoveFrameOf: for (3, 2) left is 59 and top is 38, giving (59 - 2) / 19 = 3 and (38 + 1 - 1)
    // / 19 = 2.
    if (!m_moveFrame.isNull()) {
        // On the edges of the stone's cell, as wide as the grid lines.
        const QPointF middle =
            SharpBoard::Crossing((m_moveFrame.left() - kGridLeft) / kCellPitch,
                                 (m_moveFrame.top() + 1 - kGridTop) / kCellPitch, scale);
        const int width = SharpBoard::LineWidth(scale);
        const qreal half = kCellPitch * scale / 2;
        const int left = qRound(middle.x() - half - width / 2.0);
        const int top = qRound(middle.y() - half - width / 2.0);
        const int right = qRound(middle.x() + half - width / 2.0) + width;
        const int bottom = qRound(middle.y() + half - width / 2.0) + width;
        const QRect frame =
            QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(origin);
        const QColor red(255, 0, 0);
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), width), red);
        painter.fillRect(QRect(frame.left(), frame.bottom() - width + 1, frame.width(), width),
                         red);
        painter.fillRect(QRect(frame.left(), frame.top(), width, frame.height()), red);
        painter.fillRect(QRect(frame.right() - width + 1, frame.top(), width, frame.height()), red);
    }
    painter.restore();
}

void CDuvoView::DrawMarks(QPainter& painter) const {
    std::vector<QRectF> marks;
    // The winning line is looked up on the live board. A replay or an earlier position shows fewer
    // stones than that, so the rings could land on empty crossings. A game without a winner gets
    // none.
    if (!m_game.m_bPlaying && !m_game.m_bReplay && !IsBrowsing()) {
        if (const int winner = Winner()) {
            for (const auto& [col, row] : WinningLine(m_game.GetRule(), winner)) {
                marks.push_back(StoneSquare(col, row, winner));
            }
        }
    }
    QPen pen(kMarkColour, 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    for (const QRectF& mark : marks) {
        // The pen is two pixels wide and straddles the outline; one pixel inwards keeps the ring
        // within the stone's square.
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
    }
    // The refused stone and the one taken back with it: a cross where each
    // stood.
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    // OnMessage fills this list, and m_flashTimer empties it some time after the message box has
    // closed.
    for (const QPoint& cell : m_flashed) {
        const QRectF square = StoneSquare(cell.x(), cell.y(), CELL_BLACK).adjusted(3, 3, -3, -3);
        painter.drawEllipse(square);
        painter.drawLine(square.topLeft(), square.bottomRight());
        painter.drawLine(square.topRight(), square.bottomLeft());
    }
}

void CDuvoView::DrawMoveNumbers(QPainter& painter) const {
    const std::vector<MoveRecord>& moves = m_game.GetMoves();
    // A replay counts its own steps; otherwise the number of moves on show decides, so browsing
    // hides the later numbers.
    const size_t shown = static_cast<size_t>(m_game.m_bReplay ? m_game.m_nReplayPos : ShownMoves());
    QFont fonts[std::size(kNumberFits)];
    for (size_t k = 0; k < std::size(kNumberFits); ++k) {
        fonts[k] = painter.font();
        fonts[k].setBold(true);
        fonts[k].setPixelSize(kNumberFits[k].nPixels);
    }
    for (size_t i = 0; i < shown && i < moves.size(); ++i) {
        const MoveRecord& move = moves[i];
        const int colour = GetCell(move.nCol, move.nRow);
        // The colour is read from the live board. A move whose crossing holds no stone gets no
        // number, but it still counts, so the numbers after it do not shift.
        if (colour != CELL_BLACK && colour != CELL_WHITE) {
            continue;
        }
        const QString number = QString::number(i + 1);
        const size_t fit = number.size() > 2 ? 1 : 0;
        painter.setFont(fonts[fit]);
        // Narrowed, not made lower, so that the digits stay readable.
        const qreal squeeze = std::min<qreal>(
            1, kNumberFits[fit].width / painter.fontMetrics().horizontalAdvance(number));
        const QRectF stone = StoneSquare(move.nCol, move.nRow, colour);
        painter.save();
        painter.translate(stone.center());
        painter.scale(squeeze, 1);
        painter.setPen(colour == CELL_BLACK ? Qt::white : Qt::black);
        // The painter is already squeezed sideways, so the rectangle is widened by the same factor
        // to cover the stone's real width on the screen.
        const qreal width = stone.width() / squeeze;
        painter.drawText(QRectF(-width / 2, -stone.height() / 2, width, stone.height()),
                         Qt::AlignCenter, number);
        painter.restore();
    }
}

void CDuvoView::DrawCoordinates(QPainter& painter) const {
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    const int m = kCoordinateMargin;
    const QSize picture = PictureSize();
    // The crossing (i, i) serves twice: its x places the letter of column i and its y the number
    // of row i. The labels lie outside the picture, at -m and beyond its far edges, in the margin
    // that DeviceOrigin leaves free.
    for (int i = 0; i < BOARD_SIZE; ++i) {
        const QString letter(QChar::fromLatin1(ColumnLetter(i)));
        const QString number = QString::number(i + 1);
        // Grown, each label is centred on its line as drawn.
        const QPointF cell =
            IsPlain() ? QPointF(CellLeft(i), CellTop(i)) : StoneSquare(i, i, CELL_BLACK).topLeft();
        painter.drawText(QRectF(cell.x(), -m, kCellPitch, m), Qt::AlignCenter, letter);
        painter.drawText(QRectF(cell.x(), picture.height(), kCellPitch, m), Qt::AlignCenter,
                         letter);
        painter.drawText(QRectF(-m, cell.y(), m, kCellPitch), Qt::AlignCenter, number);
        painter.drawText(QRectF(picture.width(), cell.y(), m, kCellPitch), Qt::AlignCenter, number);
    }
}

// Returns the winning colour, or 0 when neither side has won. HasWin is given no position and
// judges the live board, so while browsing the answer is still about the game and not about the
// position on show.
int CDuvoView::Winner() const {
    const GameRule rule = m_game.GetRule();
    return HasWin(rule, CELL_BLACK) ? CELL_BLACK : HasWin(rule, CELL_WHITE) ? CELL_WHITE : 0;
}

void CDuvoView::SetShowForbidden(bool bShow) {
    m_bForbidden = bShow;
    viewport()->update();
}

std::vector<QPoint> CDuvoView::ForbiddenMarks() const {
    // While the game goes on on the board as it stands: a replay's picture
    // shows fewer stones than the board holds.
    if (!m_bForbidden || !m_game.m_bPlaying || m_game.m_bReplay) {
        return {};
    }
    // Each crossing is tested for a black stone, whichever side is to move. This runs in each
    // paint while the marks are switched on, so ForbiddenStone has to stay quick.
    std::vector<QPoint> cells;
    for (int r = 0; r < BOARD_SIZE; ++r) {
        for (int c = 0; c < BOARD_SIZE; ++c) {
            if (ForbiddenStone(m_game.GetRule(), c, r, CELL_BLACK) != RenjuForbidden::none) {
                cells.emplace_back(c, r);
            }
        }
    }
    return cells;
}

void CDuvoView::DrawForbiddenMarks(QPainter& painter) const {
    const std::vector<QPoint> cells = ForbiddenMarks();
    if (cells.empty()) {
        return;
    }
    painter.save();
    painter.setPen(QPen(kMarkColour, 2, Qt::SolidLine, Qt::RoundCap));
    for (const QPoint& cell : cells) {
        // The two strokes reach 3.5 pixels to each side of the middle: on crossing (0, 0), with
        // its middle at (12, 10), the first runs from (8.5, 6.5) to (15.5, 13.5).
        const QPointF middle(StoneMiddleX(cell.x()), StoneMiddleY(cell.y()));
        const QPointF a(kForbiddenArm, kForbiddenArm);
        const QPointF b(kForbiddenArm, -kForbiddenArm);
        painter.drawLine(middle - a, middle + a);
        painter.drawLine(middle - b, middle + b);
    }
    painter.restore();
}

void CDuvoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    viewport()->update();
}

// No pixels are moved: DeviceOrigin reads the scroll bars while painting, so a full repaint puts
// the board in its new place.
void CDuvoView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

void CDuvoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(event->modifiers(), event->position());
    }
}

// Turns a click into a crossing and hands it to the game. While an A.I War runs the click just
// stops it, and places no stone.
void CDuvoView::OnLButtonDown(Qt::KeyboardModifiers /*flags*/, QPointF point) {
    if (m_bWarRunning) {
        StopAiWar();
        return;
    }
    // Truncating division: the two pixels left of column 0 and the pixel
    // above row 0 still belong to them; the margin and the space around a
    // centred board do not. The game ignores the click during a replay or
    // after the end, and on a stone or off the board.
    const QPointF p = PictureTransform().inverted().map(point);
    // In picture pixels x = 60 gives 58 / 19, so column 3, and x = 1 gives -1 / 19, which is cut
    // to 0. The test for negative values comes first because -0.5 would be cut to 0 as well.
    const int nCol = p.x() < 0 ? -1 : static_cast<int>((p.x() - kGridLeft) / kCellPitch);
    const int nRow = p.y() < 0 ? -1 : static_cast<int>((p.y() - kGridTop) / kCellPitch);
    // Clicks place no stone on an earlier position: the game would judge them by the live board,
    // which is not the one the player sees.
    if (IsBrowsing()) {
        if (IsOnBoard(nCol, nRow)) {
            emit notice(tr(kBrowsingNotice));
        }
        return;
    }
    if (!m_game.m_bPlaying && !m_game.m_bReplay && IsOnBoard(nCol, nRow)) {
        emit notice(tr(m_ruleBreak.isEmpty() ? kGameOverNotice : kLookOnlyNotice));
    }
    m_game.OnCellClicked(nCol, nRow);
    emit statusChanged();
}

int CDuvoView::PlaceStone(int nCol, int nRow, int nColour) {
    return m_game.PlaceStone(nCol, nRow, nColour);
}

// Like redo and replay, this first ends a running A.I War, so that its next step does not play
// into the changed history, and clears the old notice, which may no longer apply.
void CDuvoView::OnTakeBack() {
    StopAiWar();
    emit notice(QString());
    m_game.OnTakeBack();
    emit statusChanged();
}

void CDuvoView::OnRedo() {
    StopAiWar();
    emit notice(QString());
    m_game.OnRedo();
    emit statusChanged();
}

void CDuvoView::OnReplay() {
    StopAiWar();
    emit notice(QString());
    m_game.OnReplay();
    emit statusChanged();
}

void CDuvoView::OnTimer() {
    m_game.OnTimer();
    emit statusChanged();
}

void CDuvoView::OnUpdateReplay(QAction* pCmdUI) const {
    pCmdUI->setText(tr(m_game.m_bReplay ? kStopReplayText : kReplayText));
}

void CDuvoView::OnUpdateAiWar(QAction* pCmdUI) const {
    pCmdUI->setText(tr(m_bWarRunning ? kStopAiWarText : kAiWarText));
}

void CDuvoView::OnAiWar() {
    if (m_bWarRunning) {
        StopAiWar();
        return;
    }
    m_game.m_settings = CurrentSettings();
    // An A.I War is played under the Duvo rule, whatever rule the settings name; the settings
    // themselves are not changed.
    m_game.SetRule(GameRule::Duvo);
    m_game.NewGame();
    const auto [col, row] = CGame::RandomOpening();
    StartAiWar(col, row);
}

// Starts a war with a given opening. Unlike the version without arguments it is no switch: a
// running war is stopped and another one begins.
void CDuvoView::OnAiWar(int nOpenCol, int nOpenRow) {
    StopAiWar();
    m_game.m_settings = CurrentSettings();
    m_game.SetRule(GameRule::Duvo);
    m_game.NewGame();
    StartAiWar(nOpenCol, nOpenRow);
}

// The caller must have started a new game just before. That reset clears m_bAiWar and
// m_bWarStopped, so the flag is set here, after it.
void CDuvoView::StartAiWar(int nOpenCol, int nOpenRow) {
    // A new game of its own: a save must not put it over the file of the
    // game before.
    if (m_pDoc) {
        m_pDoc->SetUntitled();
    }
    emit titleChanged();
    m_bAiWar = true;
    m_game.BeginComputerGame(nOpenCol, nOpenRow);
    emit shownMovesChanged(ShownMoves());
    viewport()->update();
    // Set after the opening is on the board, and before the timer starts, because OnAiWarStep does
    // nothing while it is false.
    m_bWarRunning = true;
    m_warTimer.start();
    emit aiWarStateChanged();
    emit statusChanged();
}

void CDuvoView::OnAiWarStep() {
    if (!m_bWarRunning) {
        return;
    }
    // The next step is timed from the end of this one: a message box that
    // this step opens holds the war until it is closed.
    const std::optional<GameResult> result = m_game.StepComputerGame(m_warBlack, m_warWhite);
    // The step may have run a message box and with it the event loop, in which the war could be
    // stopped. Starting the timer again would then revive it.
    if (!m_bWarRunning) {
        return;
    }
    if (result) {
        // m_bAiWar stays set: GetRecord still needs it to name the two computer players after the
        // end.
        m_bWarRunning = false;
        emit aiWarStateChanged();
    } else {
        m_warTimer.start();
    }
    emit statusChanged();
}

// Does nothing when no war runs, so callers need not check first. The stop is remembered in
// m_bWarStopped: without it a war broken off, which has no winner, would be saved and shown as a
// draw.
void CDuvoView::StopAiWar() {
    if (!m_bWarRunning) {
        return;
    }
    m_warTimer.stop();
    m_bWarRunning = false;
    m_bWarStopped = true;
    viewport()->update();
    emit aiWarStateChanged();
    emit statusChanged();
}

// Gathers the names, the source and the result for a save. The names of a war come first, then
// those of the loaded record, then those that follow from the settings.
SgfRecord CDuvoView::GetRecord() const {
    GameRecordInfo info;
    const GameSettings& settings = m_game.m_settings;
    if (m_bAiWar) {
        info.blackName = kWarBlackName;
        info.whiteName = kWarWhiteName;
    } else if (!m_recordBlack.empty() || !m_recordWhite.empty()) {
        info.blackName = m_recordBlack;
        info.whiteName = m_recordWhite;
    } else if (settings.m_bSolo) {
        const std::string computer = ComputerPlayerOf(settings).name;
        info.blackName = settings.m_bBlack ? kPersonName : computer;
        info.whiteName = settings.m_bBlack ? computer : kPersonName;
    } else {
        info.blackName = info.whiteName = kPersonName;
    }
    if (!m_source.trees.empty()) {
        // A pointer to the view's own member and not a copy; it is used before this method
        // returns.
        info.source = &m_source;
    }
    // A record that breaks the rules keeps the result it came with, because judging its board by
    // this game's rule could contradict it.
    if (!m_ruleBreak.isEmpty()) {
        info.result = m_recordResult;
    } else if (!m_game.m_bPlaying && !m_bWarStopped && !m_bWarRunning) {
        // Reached when the game has ended by itself: "B+" and "W+" name the winner, "0" is a draw.
        // A game still going on, or a war that was stopped, leaves the result unset.
        const int winner = Winner();
        info.result = winner == CELL_BLACK ? "B+" : winner == CELL_WHITE ? "W+" : "0";
    }
    return RecordOfGame(m_game, info);
}

// Compares the crossings in order with those last saved. Taking back a move and playing it again
// therefore leaves the game unmodified, and after a reset both lists are empty. The four-iterator
// form of std::equal also tells lists of different length apart.
bool CDuvoView::IsModified() const {
    const std::vector<MoveRecord>& moves = m_game.GetMoves();
    return !std::equal(moves.begin(), moves.end(), m_savedMoves.begin(), m_savedMoves.end(),
                       [](const MoveRecord& a, const MoveRecord& b) {
                           return a.nCol == b.nCol && a.nRow == b.nRow;
                       });
}

QString CDuvoView::GetStatusText() const {
    return WithRule(GameStatusText());
}

QString CDuvoView::WithRule(const QString& text) const {
    return RulePrefix() + text;
}

QString CDuvoView::RulePrefix() const {
    // A record that is only looked at is played under no rule; its message
    // named the rule it breaks.
    const QString rule = m_ruleBreak.isEmpty() ? RuleShortName(m_game.GetRule()) : QString();
    // A rule without a short name adds nothing, not even the separator.
    return rule.isEmpty() ? QString() : tr(kRulePrefix).arg(rule);
}

// The order of the tests matters, because several can hold at once: a replay or a browsed position
// hides how the game ended, and a result kept from the record goes before what the board says.
// What remains at the end is a game in which a side is to move.
QString CDuvoView::GameStatusText() const {
    const int moves = m_game.m_nMoves;
    const std::vector<MoveRecord>& history = m_game.GetMoves();
    if (m_game.m_bReplay) {
        return tr(kReplayStatus).arg(m_game.m_nReplayPos).arg(moves);
    }
    if (IsBrowsing()) {
        return tr(kBrowseStatus).arg(ShownMoves()).arg(moves);
    }
    if (!m_ruleBreak.isEmpty()) {
        return tr(kLookStatus).arg(moves);
    }
    // Another program's record may have ended otherwise than by five: by
    // time, forfeit or resignation.
    if (!m_game.m_bPlaying) {
        if (const std::string kept = KeptResult(m_game, m_source); !kept.empty()) {
            return tr(kKeptResultStatus).arg(CoreText(ResultText(kept))).arg(moves);
        }
    }
    // A message box tells the end before the game has set it: the pane says
    // it at the same time.
    if (const int winner = Winner()) {
        return tr(kWonStatus).arg(ColourName(winner)).arg(moves);
    }
    // m_shownMessage has a value while a message box is open, so a draw appears in the pane before
    // m_bPlaying has changed.
    const bool drawShown =
        m_shownMessage == GameMessage::BoardFull || m_shownMessage == GameMessage::Repetition;
    // No winner and no kept result, and yet the game is over: a draw, unless a war was stopped.
    if (drawShown || (!m_game.m_bPlaying && !m_bWarRunning)) {
        if (m_bWarStopped && !drawShown) {
            return tr(kWarStoppedStatus).arg(moves);
        }
        return tr(kDrawStatus).arg(moves);
    }
    int side = m_game.SideToMove();
    int next = moves + 1;
    if (m_shownMessage == GameMessage::DoubleThree && !history.empty()) {
        // The refused stone goes with the one before it, whose side moves
        // again.
        const size_t kept = history.size() >= 2 ? history.size() - 2 : 0;
        // With seven moves in the history kept is 5: the sixth and seventh go, the side of
        // history[5] moves again, and the pane names move 6. With a single move kept is 0.
        const MoveRecord& again = history[kept];
        side = GetCell(again.nCol, again.nRow);
        next = static_cast<int>(kept) + 1;
    } else if (m_bWarRunning) {
        // The players take turns in the history, refusals included.
        side = history.empty() ? CELL_BLACK
                               : OppositeColour(GetCell(history.back().nCol, history.back().nRow));
    }
    return tr(m_bWarRunning ? kWarStatus : kTurnStatus).arg(ColourName(side)).arg(next);
}

// Lists the texts the status pane may have to hold, with the largest numbers they can reach. The
// number of cells stands for the longest game, so a caller measuring these finds a width that need
// not change with each move.
QStringList CDuvoView::StatusTextSamples() const {
    // A record that is only looked at never grows; a game that goes on may
    // fill the board.
    if (!m_ruleBreak.isEmpty()) {
        const int moves = m_game.m_nMoves;
        return {WithRule(tr(kLookStatus).arg(moves)),
                WithRule(tr(kReplayStatus).arg(moves).arg(moves)),
                WithRule(tr(kBrowseStatus).arg(moves).arg(moves))};
    }
    // An A.I War's line is the longest: only its game needs room for it.
    std::vector<const char*> withColour = {kTurnStatus, kWonStatus};
    std::vector<const char*> withCount = {kDrawStatus};
    if (m_bAiWar) {
        withColour.push_back(kWarStatus);
        withCount.push_back(kWarStoppedStatus);
    }
    QStringList samples;
    // Both colours are tried, because their names may differ in length in the window's language.
    for (const int colour : {CELL_BLACK, CELL_WHITE}) {
        for (const char* format : withColour) {
            samples << tr(format).arg(ColourName(colour)).arg(BOARD_CELLS);
        }
    }
    for (const char* format : withCount) {
        samples << tr(format).arg(BOARD_CELLS);
    }
    samples << tr(kReplayStatus).arg(BOARD_CELLS).arg(BOARD_CELLS)
            << tr(kBrowseStatus).arg(BOARD_CELLS).arg(BOARD_CELLS);
    // The result of a loaded record is free of the fixed patterns and may be longer than they are,
    // so it gets a sample of its own.
    if (const std::string kept = KeptResult(m_game, m_source); !kept.empty()) {
        samples << tr(kKeptResultStatus).arg(CoreText(ResultText(kept))).arg(BOARD_CELLS);
    }
    for (QString& sample : samples) {
        sample = WithRule(sample);
    }
    return samples;
}

void CDuvoView::SetShowMoveNumbers(bool bShow) {
    m_bMoveNumbers = bShow;
    viewport()->update();
}

void CDuvoView::SetShowCoordinates(bool bShow) {
    m_bCoordinates = bShow;
    // The margin is part of the content's size, so switching it changes the scale and the scroll
    // ranges too.
    UpdateScrollBars();
    viewport()->update();
}

// Builds the picture again from the bare board and the live cells, row by row. It also drops the
// last stone's frame, so a caller that wants one sets it afterwards, as OnStonePlaced and
// DrawShownPosition do.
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
    // Only the replay's timer is run by id; the others are QTimer objects and answer through their
    // signals.
    if (event->timerId() == m_nTimerID) {
        OnTimer();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// Loading the picture wipes the stones drawn into it, so the list is emptied with it. The two must
// name the same stones, or the plain and the sharp board would differ.
void CDuvoView::LoadBoardPicture() {
    m_dibBoard.LoadBitResource(IDB_BOARD);
    m_dibBoard.SetPalette(g_boardPalette);
    m_drawnStones.clear();
}

// Puts one stone on top of the picture and notes it for the sharp board. An empty cell returns
// before the note, so RedrawStones can pass the whole board through here. Nothing is repainted;
// that is left to the caller.
void CDuvoView::DrawStone(int nCol, int nRow, int nColour) {
    if (nColour == CELL_WHITE) {
        m_dibBoard.DrawSprite(kCellPitch * nCol + kWhiteStoneLeft, kCellPitch * nRow, kStoneSize,
                              kStoneSize, m_dibWhite.GetBits());
    } else if (nColour == CELL_BLACK) {
        m_dibBoard.DrawSprite(kCellPitch * nCol + kBlackStoneLeft, kCellPitch * nRow, kStoneSize,
                              kStoneSize, m_dibBlack.GetBits());
    } else {
        return;
    }
    m_drawnStones.push_back(DrawnStone{nCol, nRow, nColour});
}

// Returns the view to a fresh game: hint, frame, war flags, the loaded record's data, the save
// mark and browsing are all dropped. What belongs to a loaded record or a war must therefore be
// set after the reset.
void CDuvoView::OnBoardReset() {
    // The old game's analysis ends here, not once the new one has settled.
    m_analysis.Stop();
    ForgetHint();
    LoadBoardPicture();
    // DrawStone copies from these sprites, so they have to be loaded before the first stone of the
    // game.
    m_dibBlack.LoadBitResource(IDB_BLACK_STONE);
    m_dibWhite.LoadBitResource(IDB_WHITE_STONE);
    m_moveFrame = QRect();
    m_bAiWar = false;
    m_bWarStopped = false;
    m_ruleBreak.clear();
    m_recordResult.clear();
    m_recordBlack.clear();
    m_recordWhite.clear();
    m_source = SgfRecord{};
    m_savedMoves.clear();
    m_flashed.clear();
    m_nShown = -1;
    m_lastFrame = QRect();
    emit notice(QString());
}

void CDuvoView::OnOpeningStone(int nCol, int nRow) {
    DrawStone(nCol, nRow, CELL_BLACK);
}

void CDuvoView::OnStonePlaced(int nCol, int nRow, int nColour) {
    // Comes first, so that a hint search for the old position is stopped before the new stone is
    // shown.
    ForgetHint();
    if (IsBrowsing()) {
        // The picture holds an earlier position; the new stone is on the
        // board already.
        m_nShown = -1;
        RedrawStones();
    } else {
        DrawStone(nCol, nRow, nColour);
    }
    // After the redraw above, which would have cleared the frame.
    m_moveFrame = MoveFrameOf(nCol, nRow);
    emit shownMovesChanged(ShownMoves());
    emit statusChanged();
    // Painted now, not when the event loop next runs: the stone must be on
    // the screen before the computer starts thinking about its reply.
    viewport()->repaint();
}

void CDuvoView::OnMessage(GameMessage message, const char* text) {
    if (message == GameMessage::DoubleThree) {
        // The refused stone is the last of the history; the move before it
        // goes with it.
        m_flashed.clear();
        const std::vector<MoveRecord>& moves = m_game.GetMoves();
        // Takes the last two moves, or the single one there is: with seven moves these are indexes
        // 5 and 6. Their crossings are copied, because the marks must outlast the moves in the
        // history.
        for (size_t i = moves.size() >= 2 ? moves.size() - 2 : 0; i < moves.size(); ++i) {
            m_flashed.push_back(QPoint(moves[i].nCol, moves[i].nRow));
        }
    }
    // The panes show the game as the box tells it, not as it was before.
    m_shownMessage = message;
    emit statusChanged();
    emit busyChanged();
    // The call returns when the box is closed. The message is reset after that and not before,
    // because GameStatusText reads it while the box is open.
    PlatformHooks().MessageBox(CoreText(text).toStdString(), kAppTitle);
    m_shownMessage.reset();
    if (message == GameMessage::DoubleThree) {
        // Started once the box is closed, so that the player has the whole time to see the marks
        // without the box in front.
        m_flashTimer.start();
    }
}

void CDuvoView::OnRedrawStones() {
    ForgetHint();
    RedrawStones();
    // Ends browsing too: the picture now shows the live board, and an old m_nShown would claim
    // another position.
    FollowTheGame();
    emit statusChanged();
}

void CDuvoView::OnInvalidate() {
    m_moveFrame = QRect();
    viewport()->update();
    emit statusChanged();
}

// Prepares the board for a replay, which then adds a stone with each tick of this timer, about two
// a second. Browsing ends first, since the replay keeps its own count of moves.
void CDuvoView::OnReplayStarted() {
    ForgetHint();
    if (IsBrowsing()) {
        FollowTheGame();
    }
    m_nTimerID = startTimer(kReplayPeriodMs, Qt::PreciseTimer);
    LoadBoardPicture();
    // The stones outside the history are there from the first step on.
    for (const MoveRecord& stone : m_game.GetOpeningStones()) {
        DrawStone(stone.nCol, stone.nRow, GetCell(stone.nCol, stone.nRow));
    }
    m_moveFrame = QRect();
    emit replayStateChanged();
}

void CDuvoView::OnReplayStone(int nCol, int nRow, int nColour) {
    DrawStone(nCol, nRow, nColour);
    m_moveFrame = QRect();
    emit statusChanged();
    viewport()->repaint();
}

void CDuvoView::OnReplayStopped() {
    // An id of 0 means that no timer runs. It is set back to 0 here so that the destructor does
    // not kill the same timer again.
    if (m_nTimerID) {
        killTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    emit notice(QString());
    emit replayStateChanged();
    emit statusChanged();
}

// A.I 3: the pending reply and the hint.

QString CDuvoView::BusyText() const {
    // A pending reply goes before a hint, and an empty text means that neither is under way;
    // OnHint uses it as that test.
    if (m_game.IsReplyPending()) {
        return tr(kThinkingText);
    }
    if (m_ai3.IsSearching() && m_ai3.CurrentPurpose() == CAi3Worker::Purpose::Hint) {
        return tr(kHintSearchText);
    }
    return {};
}

void CDuvoView::OnReplyWanted(int nTicket, int nColour) {
    // The game's A.I 3 has the machine to itself: the analysis rests.
    m_analysis.Stop();
    // The ticket travels with the search and comes back in OnAi3Move, which hands it to PlaceReply
    // so that the game can match the answer to its request.
    m_ai3.Start(CAi3Worker::Purpose::Reply, nTicket, m_game, nColour);
    // After the start, so that the analysis is given the new position together with the news that
    // the game is thinking.
    UpdateAnalysis();
    emit busyChanged();
    emit statusChanged();
}

void CDuvoView::OnReplyCancelled() {
    m_ai3.Stop();
    // A reply may be waiting for a dialog to close; without this the retry would still place it.
    m_deferredReply.reset();
    emit busyChanged();
}

void CDuvoView::OnHint() {
    if (m_game.m_bReplay || !m_game.m_bPlaying) {
        emit notice(tr(kNoHint));
        return;
    }
    if (IsBrowsing()) {
        emit notice(tr(kBrowsingNotice));
        return;
    }
    // One A.I 3 worker serves replies and hints, so a hint must not push out a search that is
    // under way.
    if (m_game.IsReplyPending() || !BusyText().isEmpty()) {
        return;
    }
    m_analysis.Stop();
    // The position counter is the ticket: ForgetHint raises it, so an answer for an older position
    // no longer matches.
    m_ai3.Start(CAi3Worker::Purpose::Hint, m_nPosition, m_game, m_game.m_nTurn);
    UpdateAnalysis();
    emit busyChanged();
}

void CDuvoView::OnAi3Move(CAi3Worker::Purpose purpose, int nTicket, int nCol, int nRow) {
    if (purpose == CAi3Worker::Purpose::Hint) {
        // An answer for a position that has passed, or for a crossing now taken, is dropped
        // without a word; the busy text is refreshed either way.
        if (nTicket == m_nPosition && GetCell(nCol, nRow) == CELL_EMPTY) {
            m_hint = QPoint(nCol, nRow);
            viewport()->update();
        }
        emit busyChanged();
        return;
    }
    // A reply always goes through the waiting slot, so that placing it at once and placing it
    // later follow the same path.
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
        QTimer::singleShot(kDeferredReplyRetryMs, this, &CDuvoView::PlaceDeferredReply);
        return;
    }
    const DeferredReply reply = *m_deferredReply;
    // Emptied before the stone is placed: PlaceReply may open a message box, and a retry running
    // inside it must not find the same reply again.
    m_deferredReply.reset();
    m_game.PlaceReply(reply.nTicket, reply.nCol, reply.nRow);
    emit busyChanged();
    emit statusChanged();
}

// Withdraws the hint and a search for one, but leaves the search for a reply alone. Raising the
// counter also makes a hint whose answer is already on its way go stale.
void CDuvoView::ForgetHint() {
    ++m_nPosition;
    // Every change of the position comes here; the analysis follows it once
    // the game has settled.
    m_analysisTimer.start();
    // Noted before the stop, because afterwards IsSearching can no longer tell whether the busy
    // text has to be refreshed.
    const bool searching =
        m_ai3.IsSearching() && m_ai3.CurrentPurpose() == CAi3Worker::Purpose::Hint;
    if (searching) {
        m_ai3.Stop();
    }
    if (m_hint.x() >= 0) {
        m_hint = QPoint(-1, -1);
        viewport()->update();
    }
    if (searching) {
        emit busyChanged();
    }
}

void CDuvoView::DrawHint(QPainter& painter) const {
    // A negative column stands for no hint.
    if (m_hint.x() < 0) {
        return;
    }
    painter.save();
    painter.setPen(QPen(kHintColour, 2));
    painter.setBrush(Qt::NoBrush);
    if (IsPlain()) {
        // At the board's own size the circle is drawn in whole pixels, to match the bitmap under
        // it; on the scaled board it stays smooth.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QPoint middle(StoneMiddleX(m_hint.x()), StoneMiddleY(m_hint.y()));
        painter.drawEllipse(middle, kHintRadius, kHintRadius);
        painter.drawPoint(middle);
    } else {
        const QPointF middle = StoneSquare(m_hint.x(), m_hint.y(), CELL_BLACK).center();
        painter.drawEllipse(middle, kHintRadius, kHintRadius);
        painter.drawPoint(middle);
    }
    painter.restore();
}

// Browsing: an earlier position on the board, and play going on from it.

int CDuvoView::ShownMoves() const {
    // Zero is a position of its own, the board before the first move; following the game is marked
    // by -1 instead.
    return IsBrowsing() ? m_nShown : m_game.GetMoveCount();
}

bool CDuvoView::CanBrowse() const {
    return !m_game.m_bReplay && !m_bWarRunning;
}

// Shows the board after the given number of moves, kept within 0 and the length of the game. A
// request for the position already on show does nothing, so holding an arrow key at either end
// causes no redraws.
void CDuvoView::ShowMoves(int nMoves) {
    const int total = m_game.GetMoveCount();
    const int shown = std::clamp(nMoves, 0, total);
    if (!CanBrowse() || shown == ShownMoves()) {
        return;
    }
    if (!IsBrowsing()) {
        // The hint is for the last position only.
        ForgetHint();
        // Kept while leaving the last position, since browsing overwrites the frame;
        // DrawShownPosition puts it back on the return.
        m_lastFrame = m_moveFrame;
    }
    // Reaching the end means following again: in a game of 20 moves both 20 and 25 are stored as
    // -1, so new stones show by themselves.
    m_nShown = shown == total ? -1 : shown;
    DrawShownPosition();
    emit notice(QString());
    emit shownMovesChanged(shown);
    emit statusChanged();
}

// Gives the cells as the player sees them: a copy of the live board, or the opening stones and the
// first m_nShown moves laid on an empty one. The colours are read from the live board at the same
// crossings.
std::vector<int> CDuvoView::ShownCells() const {
    if (!IsBrowsing()) {
        return std::vector<int>(g_board, g_board + BOARD_CELLS);
    }
    std::vector<int> cells(BOARD_CELLS, CELL_EMPTY);
    for (const MoveRecord& stone : m_game.GetOpeningStones()) {
        cells[CellIndex(stone.nCol, stone.nRow)] = GetCell(stone.nCol, stone.nRow);
    }
    const std::vector<MoveRecord>& moves = m_game.GetMoves();
    for (int i = 0; i < m_nShown; ++i) {
        const MoveRecord& move = moves[static_cast<size_t>(i)];
        cells[CellIndex(move.nCol, move.nRow)] = GetCell(move.nCol, move.nRow);
    }
    return cells;
}

void CDuvoView::DrawShownPosition() {
    if (!IsBrowsing()) {
        RedrawStones();
        // RedrawStones has just cleared the frame, so the one saved by ShowMoves is restored after
        // it.
        m_moveFrame = m_lastFrame;
        return;
    }
    // Drawn in the order RedrawStones draws, so that the last position
    // looks the same either way.
    const std::vector<int> cells = ShownCells();
    const std::vector<MoveRecord>& moves = m_game.GetMoves();
    LoadBoardPicture();
    for (int r = 0; r < BOARD_SIZE; ++r) {
        for (int k = 0; k < BOARD_SIZE; ++k) {
            DrawStone(k, r, cells[CellIndex(k, r)]);
        }
    }
    // The last move on show has the frame: with five moves that is moves[4]. Before the first move
    // there is none to frame.
    m_moveFrame = m_nShown > 0 ? MoveFrameOf(moves[static_cast<size_t>(m_nShown - 1)].nCol,
                                             moves[static_cast<size_t>(m_nShown - 1)].nRow)
                               : QRect();
    viewport()->update();
}

// Changes the state and tells the listeners, but draws nothing; the callers bring the picture up
// to date themselves.
void CDuvoView::FollowTheGame() {
    m_nShown = -1;
    emit shownMovesChanged(ShownMoves());
}

std::vector<SgfMove> CDuvoView::ShownPositionMoves() const {
    const std::vector<MoveRecord>& moves = m_game.GetMoves();
    std::vector<SgfMove> shown;
    // The opening stones are not part of this list, since they stand outside the history.
    for (int i = 0; i < ShownMoves(); ++i) {
        const MoveRecord& move = moves[static_cast<size_t>(i)];
        shown.push_back(SgfMove{GetCell(move.nCol, move.nRow), move.nCol, move.nRow});
    }
    return shown;
}

// While browsing, m_nShown is less than the number of moves, because ShowMoves turns the full
// count into -1. The move at that index therefore exists, and its colour is the side that was to
// play.
int CDuvoView::ShownSideToMove() const {
    if (!IsBrowsing()) {
        return m_game.SideToMove();
    }
    // The side that moved next in the game.
    const MoveRecord& next = m_game.GetMoves()[static_cast<size_t>(m_nShown)];
    return GetCell(next.nCol, next.nRow);
}

// Tells whether the key was used. At the first or last position it still counts as used, so the
// arrow does not suddenly scroll the board; with no moves or during a replay it is left to the
// scroll area.
bool CDuvoView::OnBrowseKey(int key) {
    if (!CanBrowse() || m_game.GetMoveCount() == 0) {
        return false;
    }
    switch (key) {
        case Qt::Key_Left:
            ShowMoves(ShownMoves() - 1);
            return true;
        case Qt::Key_Right:
            ShowMoves(ShownMoves() + 1);
            return true;
        case Qt::Key_Home:
            ShowMoves(0);
            return true;
        case Qt::Key_End:
            ShowMoves(m_game.GetMoveCount());
            return true;
        default:
            return false;
    }
}

void CDuvoView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() != Qt::NoModifier || !OnBrowseKey(event->key())) {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

bool CDuvoView::CanContinueHere() const {
    return IsBrowsing() && CanBrowse() && m_ruleBreak.isEmpty();
}

// Cuts the game at the position on show, after asking. A record that breaks the rules is refused
// with a notice first, even when nothing is being browsed.
void CDuvoView::OnContinueHere() {
    if (!m_ruleBreak.isEmpty()) {
        emit notice(tr(kLookOnlyNotice));
        return;
    }
    if (!CanContinueHere()) {
        return;
    }
    const int shown = ShownMoves();
    // With 20 moves in the game and 12 on show, the question names 8 moves to be deleted.
    const int dropped = m_game.GetMoveCount() - shown;
    QMessageBox box(this);
    box.setWindowTitle(QString::fromUtf8(kAppTitle));
    box.setText(
        tr("지금 보는 수 뒤의 %1수를 지우고 여기서 이어 둡니다.\n계속하시겠습니까?").arg(dropped));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(tr("여기서 계속"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(tr("취소"), QMessageBox::RejectRole);
    // Dropping moves is not undone: the safe answer is the default.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Asked again: the box ran the event loop.
    if (box.clickedButton() != yes || !CanContinueHere() || ShownMoves() != shown) {
        return;
    }
    emit notice(QString());
    m_game.ContinueFrom(shown);
    emit statusChanged();
}

// The analysis of 보기 → 분석.

void CDuvoView::SetShowAnalysis(bool bShow) {
    m_analysis.SetEnabled(bShow);
    // Called at once, so that the analysis starts on the current position and does not wait for
    // the next move.
    UpdateAnalysis();
}

int CDuvoView::AnalysedMoves() const {
    return ShownMoves();
}

// Hands the analysis the rules, the stones and the position on show. It is safe to call again for
// the same game state as often as events ask for it, since it sends the state as a whole and not a
// change to it.
void CDuvoView::UpdateAnalysis() {
    // A replay shows fewer stones than the game has; the analysis keeps to
    // the position it had.
    if (!m_analysis.IsEnabled() || m_game.m_bReplay) {
        return;
    }
    // For a rule that A.I 3 has no counterpart to, the default rules are used.
    m_analysis.SetRules(Ai3RulesFor(m_game.GetRule()).value_or(Ai3Rules{}));
    const int first = static_cast<int>(m_game.GetOpeningStones().size());
    const bool gameThinks = m_ai3.IsSearching() || m_game.IsReplyPending();
    // Positions are counted in stones from the empty board, so the opening stones are added: one
    // of those and ten moves on show make position 11. DrawAnalysisLine must form the same sum to
    // find its result.
    m_analysis.SetGame(Ai3StonesOf(m_game), first, m_game.SideToMove(), Winner(),
                       first + AnalysedMoves(), gameThinks);
}

void CDuvoView::DrawAnalysisLine(QPainter& painter) const {
    if (!m_analysis.IsEnabled() || m_game.m_bReplay) {
        return;
    }
    // Until the analysis has the game's change, its line is of another
    // position.
    const int shown = static_cast<int>(m_game.GetOpeningStones().size()) + AnalysedMoves();
    const AnalysisResult* result = m_analysis.ResultAt(shown);
    // Both must agree: a result may be at hand for this count while the analysis itself still
    // stands at another position.
    if (result == nullptr || m_analysis.ShownPosition() != shown) {
        return;
    }
    painter.save();
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(kNumberFits[0].nPixels);
    painter.setFont(font);
    int colour = result->colour;
    const std::vector<int> shownCells = ShownCells();
    const size_t count = std::min<size_t>(result->pv.size(), kAnalysisLineStones);
    for (size_t i = 0; i < count; ++i, colour = OppositeColour(colour)) {
        // A move is stored as column times BOARD_SIZE plus row, so 3 * BOARD_SIZE + 5 is column 3,
        // row 5.
        const int nCol = result->pv[i] / BOARD_SIZE;
        const int nRow = result->pv[i] % BOARD_SIZE;
        // The line ends here and does not skip the move, because the later ones build on it and
        // would make no sense without it.
        if (!IsOnBoard(nCol, nRow) || shownCells[CellIndex(nCol, nRow)] != CELL_EMPTY) {
            break;
        }
        const bool black = colour == CELL_BLACK;
        const QRectF stone = QRectF(StoneRect(nCol, nRow, colour)).adjusted(1, 1, -1, -1);
        // Outline and filling are see-through, so that expected stones cannot be taken for stones
        // on the board; the number counts from the position on show, not from the start of the
        // game.
        painter.setPen(QPen(QColor(0, 0, 0, black ? 110 : 80), 1));
        painter.setBrush(black ? QColor(0, 0, 0, 90) : QColor(255, 255, 255, 120));
        painter.drawEllipse(stone);
        painter.setPen(black ? QColor(255, 255, 255, 230) : QColor(0, 0, 0, 200));
        painter.drawText(stone, Qt::AlignCenter, QString::number(i + 1));
    }
    painter.restore();
}
