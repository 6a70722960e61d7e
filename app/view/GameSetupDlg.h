#pragma once

#include <QDialog>

#include "game/Game.h"

class QButtonGroup;
class QComboBox;

// The setup dialog of every new game. The radio buttons take effect when they
// are clicked and none is selected when the dialog opens; only OK reads the
// combo box back, so Cancel keeps the computer player at its default while the clicked
// radio choices hold.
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
    // Combo box <-> the computer player; saveAndValidate reads the control.
    void DoDataExchange(bool saveAndValidate);

    void OnPlayAlone() { m_settings.m_bSolo = 1; }
    void OnPlayTwo() { m_settings.m_bSolo = 0; }
    void OnStoneBlack() { m_settings.m_bBlack = 1; }
    void OnStoneWhite() { m_settings.m_bBlack = 0; }

private:
    QComboBox* m_pAiSelect = nullptr;
};
