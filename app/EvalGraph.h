#pragma once

#include <QWidget>
#include <optional>
#include <vector>

// The evaluation after every move of the game, as a line over the moves:
// black's advantage up, white's down, a win at the edge. A position not
// looked at yet leaves a gap; the shown one is marked by an upright line.
class CEvalGraph final : public QWidget {
    Q_OBJECT
public:
    explicit CEvalGraph(QWidget* parent = nullptr);

    // One value per position from the first, each from -1 to 1.
    void SetValues(std::vector<std::optional<double>> values, int nMarked);
    const std::vector<std::optional<double>>& Values() const { return m_values; }
    int Marked() const { return m_nMarked; }
    // How many positions have a point.
    int Points() const;

    QSize sizeHint() const override { return {200, 120}; }
    QSize minimumSizeHint() const override { return {120, 100}; }

    // The line's colour, and the mark's.
    static constexpr QColor kLineColour{60, 60, 60};
    static constexpr QColor kMarkColour{0, 160, 255};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::optional<double>> m_values;
    int m_nMarked = -1;
};
