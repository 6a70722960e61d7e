#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;

// The setup dialog of every new game. The radio buttons take effect when they
// are clicked and none is selected when the dialog opens; only OK reads the
// combo box back, so Cancel keeps m_nAi at its default while the clicked
// radio choices hold.
class CGameSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGameSetupDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }

    int m_bSolo = 1;
    int m_bBlack = 1;
    int m_nAi = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void OnInitDialog();
    // Combo box <-> m_nAi; saveAndValidate reads the control.
    void DoDataExchange(bool saveAndValidate);

    void OnPlayAlone() { m_bSolo = 1; }
    void OnPlayTwo() { m_bSolo = 0; }
    void OnStoneBlack() { m_bBlack = 1; }
    void OnStoneWhite() { m_bBlack = 0; }

private:
    QComboBox* m_pAiSelect = nullptr;
};
