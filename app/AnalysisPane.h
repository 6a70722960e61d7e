#pragma once

#include <QDockWidget>

struct AnalysisResult;
class CAi3Analysis;
class CDuvoView;
class CEvalGraph;
class QLabel;

// The pane of 보기 → 분석, right of the board: A.I 3's evaluation of the
// shown position, its best line, and the graph of the whole game.
class CAnalysisPane final : public QDockWidget {
    Q_OBJECT
public:
    CAnalysisPane(CDuvoView* pView, QWidget* parent = nullptr);

    QString EvaluationText() const;
    QString LineText() const;
    const CEvalGraph& Graph() const { return *m_pGraph; }

    // A result as the pane says it: a win in so many stones, or the score
    // from black's view.
    static QString TextOf(const AnalysisResult& result);
    // A result as the graph draws it, from -1 (white wins) to 1.
    static double ValueOf(const AnalysisResult& result);

private:
    void Refresh();

    CAi3Analysis& m_analysis;
    QLabel* m_pEvaluation;
    QLabel* m_pDepth;
    QLabel* m_pLine;
    CEvalGraph* m_pGraph;
};
