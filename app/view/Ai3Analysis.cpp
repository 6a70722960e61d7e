#include "app/view/Ai3Analysis.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdlib>

namespace {

// The shown position is thought about for three of the game's A.I 3 moves
// (a second each); every other one gets a short node budget, so that a long record's
// graph fills in within seconds. The table is smaller than a game's: the
// analysis runs beside it.
constexpr Ai3Limits kShownLimits{0, 3000, size_t{16} << 20, 0};
constexpr Ai3Limits kBackgroundLimits{30000, 0, size_t{16} << 20, 0};

bool SameStone(const Ai3Stone& a, const Ai3Stone& b) {
    return a.col == b.col && a.row == b.row && a.colour == b.colour;
}

}  // namespace

CAi3Analysis::CAi3Analysis(QObject* parent) : QObject(parent) {
    SetLimits(kShownLimits, kBackgroundLimits);
}

CAi3Analysis::~CAi3Analysis() {
    Stop();
}

void CAi3Analysis::SetLimits(const Ai3Limits& shown, const Ai3Limits& background) {
    Stop();
    m_shownLimits = shown;
    m_backgroundLimits = background;
    // One size, or every switch between the two would make the table again.
    m_backgroundLimits.hashBytes = shown.hashBytes;
    Next();
}

void CAi3Analysis::SetRules(Ai3Rules rules) {
    const bool same = rules.exactFive == m_rules.exactFive &&
                      rules.refuseDoubleThree == m_rules.refuseDoubleThree &&
                      rules.renju == m_rules.renju;
    if (same) {
        return;
    }
    Stop();
    m_rules = rules;
    // What the table and the results say holds under the old rules only.
    m_engine.ClearTable();
    m_results.assign(m_results.size(), std::nullopt);
}

void CAi3Analysis::SetGame(const std::vector<Ai3Stone>& stones, int nFirst, int nColour,
                           int nWinner, int nShown, bool paused) {
    // How far the game follows the kept line: a take-back follows it all the
    // way, a stone of its own only up to where it was put.
    const auto diverge =
        std::mismatch(stones.begin(), stones.end(), m_line.begin(), m_line.end(), SameStone);
    const int common = static_cast<int>(diverge.first - stones.begin());
    const bool lineKept = common == static_cast<int>(stones.size());
    const bool jobHolds = lineKept || m_job.nStones <= common;
    if (m_pThread != nullptr &&
        (!jobHolds || paused || !m_bEnabled || (m_job.bDeep && m_job.nStones != nShown))) {
        Stop();
    }
    if (!lineKept) {
        m_line = stones;
        m_results.resize(common + 1);
    }
    m_results.resize(std::max(m_results.size(), m_line.size() + 1));
    m_nFirst = nFirst;
    m_nLast = static_cast<int>(stones.size());
    m_nShown = std::clamp(nShown, nFirst, m_nLast);
    m_nLastColour = nColour;
    m_bPaused = paused;
    // The end needs no search: the five or the full board says it.
    if (nWinner != CELL_EMPTY || m_nLast == BOARD_CELLS) {
        AnalysisResult end;
        end.colour = nColour;
        end.winner = nWinner;
        end.over = true;
        end.deep = true;
        end.score = nWinner == CELL_BLACK ? kAi3Win : nWinner == CELL_WHITE ? -kAi3Win : 0;
        m_results[m_nLast] = end;
    }
    Next();
    emit changed();
}

void CAi3Analysis::SetEnabled(bool on) {
    m_bEnabled = on;
    if (on) {
        Next();
    } else {
        Stop();
    }
    emit changed();
}

const AnalysisResult* CAi3Analysis::ResultAt(int nStones) const {
    if (nStones < 0 || nStones >= static_cast<int>(m_results.size()) || !m_results[nStones]) {
        return nullptr;
    }
    const AnalysisResult& result = *m_results[nStones];
    // After a take-back the side to move may be another than the kept
    // line's next stone (two people may give a turn away).
    return result.colour == ColourAt(nStones) ? &result : nullptr;
}

int CAi3Analysis::ColourAt(int nStones) const {
    if (nStones == m_nLast || nStones >= static_cast<int>(m_line.size())) {
        return m_nLastColour;
    }
    return m_line[nStones].colour;
}

AnalysisResult CAi3Analysis::ResultOf(const Ai3Info& info, int nColour) {
    AnalysisResult result;
    result.colour = nColour;
    result.score = nColour == CELL_BLACK ? info.score : -info.score;
    result.pv = info.pv;
    result.depth = info.depth;
    // A five k plies away scores kAi3Win - k; a win found by a threat search
    // counts no plies and says its stones apart.
    const int plies = kAi3Win - std::abs(info.score);
    const bool counted = plies < ai3::kWinMargin;
    if (info.score >= kAi3WinBound) {
        result.winner = nColour;
        result.winStones = info.winStones > 0 ? info.winStones : counted ? (plies + 1) / 2 : 0;
    } else if (info.score <= -kAi3WinBound) {
        result.winner = OppositeColour(nColour);
        result.winStones = counted ? plies / 2 : 0;
    }
    return result;
}

void CAi3Analysis::Stop() {
    if (m_pThread == nullptr) {
        return;
    }
    m_bStopping.store(true);
    m_engine.Stop();
    EndJob(true);
}

void CAi3Analysis::Next() {
    if (!m_bEnabled || m_bPaused || m_pThread != nullptr) {
        return;
    }
    const AnalysisResult* shown = ResultAt(m_nShown);
    if (shown == nullptr || !shown->deep) {
        Start(m_nShown, true);
        return;
    }
    // Outwards from the shown position: back to the first, then on to the end.
    for (int k = m_nShown - 1; k >= m_nFirst; --k) {
        if (ResultAt(k) == nullptr) {
            Start(k, false);
            return;
        }
    }
    for (int k = m_nShown + 1; k <= m_nLast; ++k) {
        if (ResultAt(k) == nullptr) {
            Start(k, false);
            return;
        }
    }
}

void CAi3Analysis::Start(int nStones, bool bDeep) {
    m_job = Job{nStones, bDeep};
    m_engine.SetRules(m_rules);
    m_engine.SetLimits(bDeep ? m_shownLimits : m_backgroundLimits);
    const std::vector<Ai3Stone> stones(m_line.begin(), m_line.begin() + nStones);
    m_engine.SetPosition(stones, ColourAt(nStones));
    m_bStopping.store(false);
    const int nJob = ++m_nJob;
    m_pThread = QThread::create([this, nJob, bDeep] {
        if (bDeep) {
            Deepen(nJob);
        } else {
            m_engine.Think();
        }
        // Queued to this object's thread; dropped with the object.
        QMetaObject::invokeMethod(
            this, [this, nJob] { Finished(nJob); }, Qt::QueuedConnection);
    });
    m_pThread->start();
}

void CAi3Analysis::Deepen(int nJob) {
    // One search a depth deeper at a time, the table keeping what the last
    // found, so that the pane follows the search as it goes; together they
    // keep to the shown position's budget.
    const Ai3Limits budget = m_shownLimits;
    QElapsedTimer clock;
    clock.start();
    int64_t nodes = 0;
    for (int depth = 1; depth <= ai3::kMaxDepth; ++depth) {
        Ai3Limits step = budget;
        step.depth = depth;
        if (budget.nodes > 0) {
            step.nodes = budget.nodes - nodes;
        }
        if (budget.timeMs > 0) {
            step.timeMs = budget.timeMs - static_cast<int>(clock.elapsed());
        }
        if ((budget.nodes > 0 && step.nodes <= 0) || (budget.timeMs > 0 && step.timeMs <= 0)) {
            return;
        }
        m_engine.SetLimits(step);
        m_engine.Think();
        const Ai3Info info = m_engine.Info();
        nodes += info.nodes;
        // A depth not finished is the budget's end; a win found needs no
        // deeper look.
        if (m_bStopping.load() || info.depth < depth || std::abs(info.score) >= kAi3WinBound ||
            (budget.depth > 0 && depth >= budget.depth)) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, nJob, info] { Progress(nJob, info); }, Qt::QueuedConnection);
    }
}

void CAi3Analysis::Progress(int nJob, const Ai3Info& info) {
    if (nJob != m_nJob || m_pThread == nullptr) {
        return;
    }
    Keep(m_job.nStones, ResultOf(info, ColourAt(m_job.nStones)));
    emit changed();
}

void CAi3Analysis::Finished(int nJob) {
    if (nJob != m_nJob || m_pThread == nullptr) {
        return;
    }
    EndJob(false);
    Next();
    emit changed();
}

void CAi3Analysis::EndJob(bool bStopped) {
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    ++m_nJob;
    AnalysisResult result = ResultOf(m_engine.Info(), ColourAt(m_job.nStones));
    // A search stopped early saw less than its budget allowed; a search
    // stopped before its first iteration saw nothing to keep.
    result.deep = m_job.bDeep && !bStopped;
    if (bStopped && result.depth == 0 && result.winner == CELL_EMPTY) {
        return;
    }
    Keep(m_job.nStones, std::move(result));
}

void CAi3Analysis::Keep(int nStones, AnalysisResult result) {
    if (nStones >= static_cast<int>(m_results.size())) {
        return;
    }
    const AnalysisResult* old = ResultAt(nStones);
    if (old == nullptr || result.deep || (!old->deep && result.depth >= old->depth)) {
        m_results[nStones] = std::move(result);
    }
}
