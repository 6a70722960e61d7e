#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <QSize>

#include "game/Game.h"
#include "image/DIB.h"

class CDrawContext;
class CDuvoDoc;
class QAction;

// The board view: a scrolling window that shows the board picture, with the
// stones drawn into it, at the top-left corner of a 400 x 400 area (BoardGeometry.h) and turns
// left clicks into cells for the game. The rules live in m_game; the view
// draws what the game tells it. A placed stone is shown at once, before the
// game goes on, with a red frame around it; the frame stays until the game
// next repaints or rebuilds the picture.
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

    // After every new or opened document: scroll sizes and a new game.
    void OnInitialUpdate();
    void OnDraw(CDrawContext* pDC);
    void NewGame();
    void RedrawStones();
    void DrawMoveFrame(int left, int top, int right, int bottom, CDrawContext* pDC);
    int PlaceStone(int nCol, int nRow, int nColour);
    void OnLButtonDown(Qt::KeyboardModifiers flags, QPoint point);

    void OnTakeBack();
    void OnReplay();
    void OnTimer();
    void OnUpdateReplay(QAction* pCmdUI) const;
    void OnAiWar();
    // The same game from a given opening stone.
    void OnAiWar(int nOpenCol, int nOpenRow);

signals:
    void replayStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;

private:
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
    void LoadBoardPicture();
    void DrawStone(int nCol, int nRow, int nColour);
    void UpdateScrollBars();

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
};
