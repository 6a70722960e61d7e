#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <string>
#include <vector>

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
// the game. The
// rules live in m_game; the view draws what the game tells it. A placed
// stone is shown at once, before the game goes on, with a red frame around
// it; the frame stays until the game next repaints or rebuilds the picture.
//
// The board picture is the truth of what is shown; at a device pixel ratio
// other than 1 the screen is composed again from the built-in pictures,
// smoothly scaled, with the stones the picture holds (m_drawnStones).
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

    // The status pane: whose turn and the move number, or the result.
    QString GetStatusText() const;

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

signals:
    void replayStateChanged();
    void aiWarStateChanged();
    void statusChanged();
    // A line for the message pane, such as why a click did nothing.
    void notice(const QString& text);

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

    std::vector<QPoint> m_flashed;
    QTimer m_flashTimer;
    bool m_bMoveNumbers = false;
    bool m_bCoordinates = false;
};
