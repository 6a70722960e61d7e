/*
 * Shows the view's analysis as three labels and a graph. The changed signal of CAi3Analysis runs
 * Refresh, which reads the results again and rewrites the labels and the graph, so the pane stores
 * no results of its own. TextOf and ValueOf turn one result into the label text and the graph
 * value.
 */
#include "app/AnalysisPane.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cstdlib>

#include "app/EvalGraph.h"
#include "app/Language.h"
#include "app/view/Ai3Analysis.h"
#include "app/view/DuvoView.h"
#include "game/Sgf.h"
#include "rules/CellText.h"

namespace {

// The score at which the graph is half way to its edge: a little more than
// what the evaluation adds for a cell where one stone makes a double threat
// (ai3::kDoubleThreat), so that such a position stands well off the middle.
constexpr double kHalfScore = 1000;
constexpr int kPaneWidth = 190;

QString ColourName(int nColour) {
    return CoreText(StoneColourName(nColour));
}

}  // namespace

// The pane holds a reference to the view's analysis, which must therefore outlive it. The labels
// and the graph belong to the contents widget, and Qt deletes them with it.
CAnalysisPane::CAnalysisPane(CDuvoView* pView, QWidget* parent)
    : QDockWidget(tr("분석"), parent), m_analysis(pView->Analysis()) {
    setObjectName(QStringLiteral("AnalysisPane"));
    // Shown and hidden by 보기 → 분석 only.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    m_pEvaluation = new QLabel(contents);
    QFont bold = m_pEvaluation->font();
    bold.setBold(true);
    m_pEvaluation->setFont(bold);
    m_pDepth = new QLabel(contents);
    m_pLine = new QLabel(contents);
    m_pLine->setWordWrap(true);
    m_pGraph = new CEvalGraph(contents);
    layout->addWidget(m_pEvaluation);
    layout->addWidget(m_pDepth);
    layout->addWidget(m_pLine);
    layout->addWidget(m_pGraph, 1);
    contents->setFixedWidth(kPaneWidth);
    setWidget(contents);
    connect(&m_analysis, &CAi3Analysis::changed, this, &CAnalysisPane::Refresh);
    Refresh();
}

QString CAnalysisPane::EvaluationText() const {
    return m_pEvaluation->text();
}

QString CAnalysisPane::LineText() const {
    return m_pLine->text();
}

QString CAnalysisPane::TextOf(const AnalysisResult& result) {
    if (result.over) {
        return result.winner == CELL_EMPTY ? tr("비김")
                                           : tr("%1 승리").arg(ColourName(result.winner));
    }
    // The game is still going on, but one side has a won position. A winStones of 0 or less gives
    // the text without a number of stones.
    if (result.winner != CELL_EMPTY) {
        const QString side = ColourName(result.winner);
        return result.winStones > 0 ? tr("%1 %2수 만에 승리").arg(side).arg(result.winStones)
                                    : tr("%1 필승").arg(side);
    }
    const QString sign = result.score > 0 ? QStringLiteral("+") : QString();
    return tr("검은돌 기준 %1점").arg(sign + QString::number(result.score));
}

// A score of 1000 gives 0.5, 3000 gives 0.75 and -1000 gives -0.5. The quotient stays between -1
// and 1, so the two ends are left to positions with a winner.
double CAnalysisPane::ValueOf(const AnalysisResult& result) {
    if (result.winner != CELL_EMPTY) {
        return result.winner == CELL_BLACK ? 1 : -1;
    }
    return result.score / (std::abs(result.score) + kHalfScore);
}

void CAnalysisPane::Refresh() {
    const int first = m_analysis.FirstPosition();
    const int shown = m_analysis.ShownPosition();
    std::vector<std::optional<double>> values;
    for (int k = first; k <= m_analysis.LastPosition(); ++k) {
        const AnalysisResult* result = m_analysis.ResultAt(k);
        // A position without a result still takes a place in the list, so that index k - first
        // stays right: with first 2, position 5 is entry 3, which is also how the shown position
        // is passed on.
        values.push_back(result ? std::optional<double>(ValueOf(*result)) : std::nullopt);
    }
    m_pGraph->SetValues(std::move(values), shown - first);

    const AnalysisResult* result = m_analysis.ResultAt(shown);
    if (result == nullptr) {
        m_pEvaluation->setText(m_analysis.IsPaused() ? tr("컴퓨터가 생각하는 동안 쉽니다")
                                                     : tr("분석 중..."));
        m_pDepth->clear();
        m_pLine->clear();
        return;
    }
    m_pEvaluation->setText(TextOf(*result));
    m_pDepth->setText(result->over ? QString()
                                   : tr("%1수 · 깊이 %2").arg(shown - first).arg(result->depth));
    QStringList cells;
    for (size_t i = 0; i < result->pv.size() && i < size_t{CDuvoView::kAnalysisLineStones}; ++i) {
        // A cell index is split by BOARD_SIZE: 2 * BOARD_SIZE + 3 gives 2 and 3.
        cells << QString::fromStdString(
            CellName(result->pv[i] / BOARD_SIZE, result->pv[i] % BOARD_SIZE));
    }
    m_pLine->setText(cells.isEmpty() ? QString() : tr("수순 %1").arg(cells.join(QLatin1Char(' '))));
}
