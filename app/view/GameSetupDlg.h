#pragma once

#include <QDialog>

#include "game/Game.h"

class QButtonGroup;
class QComboBox;

// The setup dialog of every new game. The radio buttons take effect when they
// are clicked and none is selected when the dialog opens; only OK reads the
// combo boxes back, so Cancel keeps the computer player at its default while
// the clicked radio choices hold. The rule opens at the one OK took last
// (kept in the settings store) and can be chosen only for a game it holds
// in: between two people or against A.I 3.
class CGameSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGameSetupDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }

    GameSettings m_settings;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void OnInitDialog();
    // Combo boxes <-> the computer player and the rule; saveAndValidate
    // reads the controls.
    void DoDataExchange(bool saveAndValidate);
    void UpdateRuleChoice();

    void OnPlayAlone() { m_settings.m_bSolo = 1; }
    void OnPlayTwo() { m_settings.m_bSolo = 0; }
    void OnStoneBlack() { m_settings.m_bBlack = 1; }
    void OnStoneWhite() { m_settings.m_bBlack = 0; }

private:
    QComboBox* m_pAiSelect = nullptr;
    QComboBox* m_pRuleSelect = nullptr;
};
