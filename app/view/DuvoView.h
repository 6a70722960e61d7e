#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QTransform>
#include <optional>
#include <string>
#include <vector>

#include "app/view/Ai3Analysis.h"
#include "app/view/Ai3Worker.h"
#include "game/Game.h"
#include "game/GameRecord.h"
#include "image/DIB.h"

class CDrawContext;
class CDuvoDoc;
class QAction;
class QPainter;

// The board view: a scrolling window that shows the board picture, with the
// stones drawn into it, and turns left clicks into cells for the game. The
// rules live in m_game; the view draws what the game tells it. A placed
// stone is shown at once, before the game goes on, with a red frame around
// it; the frame stays until the game next repaints or rebuilds the picture.
//
// The board picture is the truth of what is shown. In a window that has
// room for no more than the 400 x 400 scrolling area (BoardGeometry.h) it
// is shown as it is, scrolled; with more room it grows, square, by the
// largest scale that fits (BoardScale), centred. PictureTransform maps the
// picture's coordinates to the viewport's, for the paint and for the clicks
// alike; every mark is drawn in the picture's coordinates under it. Grown,
// or at a device pixel ratio other than 1, the board is composed again at
// the screen's resolution (SharpBoard.h) with the stones the picture holds
// (m_drawnStones).
//
class CDuvoView : public QAbstractScrollArea, private CGameObserver {
    Q_OBJECT
public:
    explicit CDuvoView(CDuvoDoc* pDoc, QWidget* parent = nullptr);
    ~CDuvoView() override;

    CDuvoDoc* GetDocument() const { return m_pDoc; }
    CGame& GetGame() { return m_game; }
    const CDIB& GetBoardPicture() const { return m_dibBoard; }
    QPoint GetScrollPosition() const;
    void SetScrollSizes(QSize total, QSize page, QSize line);
    // Where the board picture's top-left pixel is in the viewport, rounded.
    QPoint BoardOrigin() const;
    // Viewport pixels to a pixel of the board picture: 1 while the window
    // has no room for more; grown, a whole number of device pixels from a
    // grid line to the next.
    qreal BoardScale() const;
    // The board picture's coordinates to the viewport's.
    QTransform PictureTransform() const;
    // The board picture's rect in the viewport.
    QRectF BoardRect() const;
    // The middle of crossing (c, r) in the viewport.
    QPointF CrossingPoint(int nCol, int nRow) const;

    // After every new or opened document: scroll sizes, then the game the
    // document read, or a new game.
    void OnInitialUpdate();
    void OnDraw(CDrawContext* pDC);
    void NewGame();
    void RedrawStones();
    void DrawMoveFrame(int left, int top, int right, int bottom, CDrawContext* pDC);
    int PlaceStone(int nCol, int nRow, int nColour);
    void OnLButtonDown(Qt::KeyboardModifiers flags, QPointF point);

    void OnTakeBack();
    void OnRedo();
    void OnReplay();
    void OnTimer();
    void OnUpdateReplay(QAction* pCmdUI) const;
    void OnUpdateAiWar(QAction* pCmdUI) const;
    // Starts an A.I War from a random opening stone, or stops the one that
    // runs.
    void OnAiWar();
    // The same game from a given opening stone.
    void OnAiWar(int nOpenCol, int nOpenRow);
    // One stone of the running A.I War; its timer calls it.
    void OnAiWarStep();
    void StopAiWar();
    bool IsAiWarRunning() const { return m_bWarRunning; }

    // The record of the game on the board.
    SgfRecord GetRecord() const;
    // Whether the game's moves are other than those its file holds (none
    // for a new game): a stone played, or taken back, since the last save
    // or open.
    bool IsModified() const;
    // The file now holds the game's moves.
    void SetSaved() { m_savedMoves = m_game.GetMoves(); }

    // The status pane: whose turn and the move number, or the result, after
    // the rule's short name when the game is played under another rule than
    // this game's own.
    QString GetStatusText() const;
    // The longest text of every kind the status pane may show in this game.
    QStringList StatusTextSamples() const;
    // What the game pane's texts carry before them for the rule: its short
    // name and a separator, or nothing.
    QString RulePrefix() const;

    void SetShowMoveNumbers(bool bShow);
    void SetShowCoordinates(bool bShow);
    // 보기 → 금수 표시: in renju, crosses on the crossings where black may not
    // play now.
    void SetShowForbidden(bool bShow);
    bool ShowsForbidden() const { return m_bForbidden; }
    // The crossings marked so; empty when none are shown.
    std::vector<QPoint> ForbiddenMarks() const;
    bool ShowsMoveNumbers() const { return m_bMoveNumbers; }
    bool ShowsCoordinates() const { return m_bCoordinates; }

    // The cells of the refusal now flashed; empty when none.
    const std::vector<QPoint>& FlashedCells() const { return m_flashed; }

    static constexpr int kAiWarPeriodMs = 400;
    static constexpr int kFlashMs = 1500;
    // The band around the board that holds the coordinates.
    static constexpr int kCoordinateMargin = 16;

    // 보기 → 힌트: marks A.I 3's move for the side to move, once found.
    void OnHint();
    // The marked crossing; (-1, -1) when none is shown.
    QPoint HintCell() const { return m_hint; }
    // What the computer is doing, for the message pane; empty when idle.
    QString BusyText() const;
    // Stops the searches under way, for the window closing; the game keeps
    // waiting for its reply, and the analysis starts no more.
    void StopSearch() {
        m_analysis.SetEnabled(false);
        m_ai3.Stop();
    }
    // The budget of every A.I 3 search.
    void SetAi3Limits(const Ai3Limits& limits) { m_ai3.SetLimits(limits); }
    // A.I 3's step of strength (ai/Ai3Levels.h) for its replies.
    void SetAi3Level(int level) { m_ai3.SetLevel(level); }
    int Ai3Level() const { return m_ai3.Level(); }
    // The ring around the hinted crossing.
    static constexpr QColor kHintColour{0, 160, 255};

    // Browsing: the board may show an earlier position of the game, the
    // first ShownMoves() moves of the history with the last one's frame;
    // play goes on only from the last position. Any change of the history
    // shows the last position again.
    int ShownMoves() const;
    bool IsBrowsing() const { return m_nShown >= 0; }
    // Not during a replay or a running A.I War.
    bool CanBrowse() const;
    // Shows the position after the first nMoves moves, cut to the history;
    // the whole history is the last position.
    void ShowMoves(int nMoves);
    // ← and → a move back and on, Home the start, End the last position;
    // false for another key, or when there is nothing to browse.
    bool OnBrowseKey(int key);
    // The moves of the shown position with their colours, oldest first;
    // the stones outside the history are the game's opening stones.
    std::vector<SgfMove> ShownPositionMoves() const;
    // The side to move in the shown position.
    int ShownSideToMove() const;
    // 여기서 계속: after the player agrees, drops the moves after the shown
    // position and the game goes on from it.
    void OnContinueHere();
    // Whether 여기서 계속 has an earlier position to go on from.
    bool CanContinueHere() const;
    // 보기 → 분석: A.I 3 thinks about the game's positions on a thread of
    // its own, and its best line is drawn on the board as faint stones. It
    // pauses while the game's A.I 3 thinks, and never changes the game.
    void SetShowAnalysis(bool bShow);
    CAi3Analysis& Analysis() { return m_analysis; }
    void SetAnalysisLimits(const Ai3Limits& shown, const Ai3Limits& background) {
        m_analysis.SetLimits(shown, background);
    }
    // The faint stones of the best line, the side to move's first.
    static constexpr int kAnalysisLineStones = 10;

signals:
    void replayStateChanged();
    void aiWarStateChanged();
    void statusChanged();
    // BusyText has changed.
    void busyChanged();
    // A line for the message pane, such as why a click or a hint did nothing;
    // empty when the game has changed and the last one no longer holds.
    void notice(const QString& text);
    // The document has left its file.
    void titleChanged();
    // The shown position may have changed: a browse step, or a change of
    // the history while the last position is shown.
    void shownMovesChanged(int nShown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct DrawnStone {
        int nCol;
        int nRow;
        int nColour;
    };

    void OnBoardReset() override;
    void OnOpeningStone(int nCol, int nRow) override;
    void OnStonePlaced(int nCol, int nRow, int nColour) override;
    void OnMessage(GameMessage message, const char* text) override;
    void OnRedrawStones() override;
    void OnInvalidate() override;
    void OnReplayStarted() override;
    void OnReplayStone(int nCol, int nRow, int nColour) override;
    void OnReplayStopped() override;
    void OnReplyWanted(int nTicket, int nColour) override;
    void OnReplyCancelled() override;

    void OnAi3Move(CAi3Worker::Purpose purpose, int nTicket, int nCol, int nRow);
    void PlaceDeferredReply();
    void ForgetHint();
    void DrawHint(QPainter& painter) const;
    void DrawShownPosition();
    // The history has changed: the last position is shown.
    void FollowTheGame();
    // The moves of the history in the position the analysis looks at.
    int AnalysedMoves() const;
    // Hands the game to the analysis; the timer runs it once the game's
    // change has settled.
    void UpdateAnalysis();
    void DrawAnalysisLine(QPainter& painter) const;
    // The colour of every cell (by CellIndex) in the position on the board.
    std::vector<int> ShownCells() const;

    GameSettings CurrentSettings() const;
    void LoadRecordedGame(const RecordedGame& recorded);
    void StartAiWar(int nOpenCol, int nOpenRow);
    void LoadBoardPicture();
    void DrawStone(int nCol, int nRow, int nColour);
    void UpdateScrollBars();
    QSize ContentSize() const;
    QSize PictureSize() const;
    int Margin() const;
    // Whether the picture is shown pixel for pixel.
    bool IsPlain() const;
    // The viewport's device pixel of the picture's origin.
    QPoint DeviceOrigin() const;
    // The square a stone of the cell covers, in picture coordinates; grown,
    // centred on the crossing.
    QRectF StoneSquare(int nCol, int nRow, int nColour) const;
    void DrawSharpBoard(QPainter& painter, qreal ratio);
    void DrawMarks(QPainter& painter) const;
    void DrawMoveNumbers(QPainter& painter) const;
    void DrawCoordinates(QPainter& painter) const;
    void DrawForbiddenMarks(QPainter& painter) const;
    QString GameStatusText() const;
    QString WithRule(const QString& text) const;
    // The colour that has won under the game's rule, or CELL_EMPTY.
    int Winner() const;

    CDuvoDoc* m_pDoc;
    CGame m_game;
    CDIB m_dibBoard;
    CDIB m_dibWhite;
    CDIB m_dibBlack;
    int m_nTimerID = 0;
    QSize m_totalSize{400, 400};
    QSize m_pageSize{20, 20};
    QSize m_lineSize{2, 2};
    // The last stone's frame in picture coordinates; null when not shown.
    QRect m_moveFrame;
    std::vector<DrawnStone> m_drawnStones;
    // The board at the screen's resolution, for m_sharpScale device pixels
    // to a picture pixel; the stones' middles are m_sharpMiddle.
    QImage m_wood;
    qreal m_sharpScale = 0;
    QImage m_sharpBoard;
    QImage m_sharpStones[2];
    QPointF m_sharpMiddle;

    // What this game is besides the rules: an A.I War, running or stopped,
    // or a record that can only be looked at.
    bool m_bAiWar = false;
    bool m_bWarRunning = false;
    bool m_bWarStopped = false;
    CAi2Source m_warBlack;
    CAi1Source m_warWhite;
    QTimer m_warTimer;
    QString m_ruleBreak;
    std::string m_recordResult;
    std::string m_recordBlack;
    std::string m_recordWhite;
    SgfRecord m_source;  // the record the game was opened from, if any
    std::vector<MoveRecord> m_savedMoves;

    std::vector<QPoint> m_flashed;
    QTimer m_flashTimer;
    bool m_bMoveNumbers = false;
    bool m_bCoordinates = false;
    bool m_bForbidden = false;

    CAi3Worker m_ai3;
    QPoint m_hint{-1, -1};
    int m_nPosition = 0;
    // A reply that came while a modal window was up; placed once it closes.
    struct DeferredReply {
        int nTicket;
        int nCol;
        int nRow;
    };
    std::optional<DeferredReply> m_deferredReply;
    CAi3Analysis m_analysis;
    QTimer m_analysisTimer;
    // The game's message whose box is open.
    std::optional<GameMessage> m_shownMessage;
    // The moves of the history on the board while an earlier position is
    // shown; -1 for all of them, however the game grows.
    int m_nShown = -1;
    // The last position's frame, shown again on the way back to it.
    QRect m_lastFrame;
};
