#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "app/view/Ai3Worker.h"
#include "game/Game.h"
#include "game/GameRecord.h"
#include "image/DIB.h"

class CDrawContext;
class CDuvoDoc;
class QAction;
class QPainter;

// The board view: a scrolling window that shows the board picture, with the
// stones drawn into it, in a 400 x 400 scrolling area (BoardGeometry.h),
// centred when the window is larger, and turns left clicks into cells for
// the game. The rules live in m_game; the view draws what the game tells
// it. A placed stone is shown at once, before the game goes on, with a red
// frame around it; the frame stays until the game next repaints or rebuilds
// the picture.
//
// The board picture is the truth of what is shown; at a device pixel ratio
// other than 1 the screen is composed again from the built-in pictures,
// smoothly scaled, with the stones the picture holds (m_drawnStones).
//
// "A.I 3" thinks on m_ai3's thread: the game's pending reply and the hint
// are searched there and come back through the event loop. A hint is kept
// for the position it was asked in only; any stone, take-back, redraw or new
// game forgets it (m_nPosition counts those changes).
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
    // Where the board picture's top-left pixel is in the viewport.
    QPoint BoardOrigin() const;

    // After every new or opened document: scroll sizes, then the game the
    // document read, or a new game.
    void OnInitialUpdate();
    void OnDraw(CDrawContext* pDC);
    void NewGame();
    void RedrawStones();
    void DrawMoveFrame(int left, int top, int right, int bottom, CDrawContext* pDC);
    int PlaceStone(int nCol, int nRow, int nColour);
    void OnLButtonDown(Qt::KeyboardModifiers flags, QPoint point);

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

    // The status pane: whose turn and the move number, or the result.
    QString GetStatusText() const;
    // The longest text of every kind the status pane may show in this game.
    QStringList StatusTextSamples() const;

    void SetShowMoveNumbers(bool bShow);
    void SetShowCoordinates(bool bShow);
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
    // Stops the search under way, for the window closing; the game keeps
    // waiting for its reply.
    void StopSearch() { m_ai3.Stop(); }
    // The budget of every A.I 3 search.
    void SetAi3Limits(const Ai3Limits& limits) { m_ai3.SetLimits(limits); }
    // A.I 3's step of strength (ai/Ai3Levels.h) for its replies.
    void SetAi3Level(int level) { m_ai3.SetLevel(level); }
    int Ai3Level() const { return m_ai3.Level(); }
    // The ring around the hinted crossing.
    static constexpr QColor kHintColour{0, 160, 255};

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct DrawnStone {
        int x;
        int y;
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

    GameSettings CurrentSettings() const;
    void LoadRecordedGame(const RecordedGame& recorded);
    void StartAiWar(int nOpenCol, int nOpenRow);
    void LoadBoardPicture();
    void DrawStone(int nCol, int nRow, int nColour);
    void UpdateScrollBars();
    QSize ContentSize() const;
    QSize PictureSize() const;
    int Margin() const;
    void DrawSharpBoard(QPainter& painter, qreal ratio);
    void DrawMarks(QPainter& painter) const;
    void DrawMoveNumbers(QPainter& painter) const;
    void DrawCoordinates(QPainter& painter) const;
    // The colour with five in a row, or CELL_EMPTY.
    static int Winner();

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
    // The built-in pictures scaled to m_sharpRatio.
    qreal m_sharpRatio = 0;
    QImage m_sharpBoard;
    QImage m_sharpStones[2];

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
    // The game's message whose box is open.
    std::optional<GameMessage> m_shownMessage;
};
