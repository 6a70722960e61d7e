/*
 * Builds the About box from a constant table of controls and closes it as accepted when the OK
 * button is clicked.
 */
#include "app/AboutDlg.h"

#include <QAbstractButton>

#include "app/DialogTemplate.h"
#include "app/Resource.h"

namespace {

// The texts are only marked here; BuildDialog translates them, so the context in each mark must
// equal the one in kAboutTemplate.
constexpr DialogControl kAboutControls[] = {
    {IDR_MAINFRAME, "IDR_MAINFRAME", ControlKind::Icon, nullptr, 11, 17, 20, 20},
    {IDC_STATIC, "IDC_VERSION", ControlKind::LeftText,
     QT_TRANSLATE_NOOP("CAboutDlg", "Duvo 버전 1.0"), 40, 10, 119, 8},
    {IDC_STATIC, "IDC_CREDIT", ControlKind::LeftText,
     QT_TRANSLATE_NOOP("CAboutDlg", "정확히 다섯 알을 먼저 잇는 쪽이 이깁니다."), 40, 25, 125, 8},
    {IDC_STATIC, "IDC_PLAYERS", ControlKind::LeftText,
     QT_TRANSLATE_NOOP("CAboutDlg", "컴퓨터 상대: A.I 1, A.I 2, A.I 3"), 40, 40, 115, 15},
    {IDOK, "IDOK", ControlKind::DefPushButton, QT_TRANSLATE_NOOP("CAboutDlg", "확인"), 165, 5, 32,
     14},
};

constexpr DialogTemplate kAboutTemplate = {
    QT_TRANSLATE_NOOP("CAboutDlg", "Duvo 정보"), "CAboutDlg", 12, 209, 65, kAboutControls};

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const auto controls = BuildDialog(this, kAboutTemplate);
    // Relies on the IDOK row of the table. The three texts share IDC_STATIC and differ only by
    // object name.
    const auto ok = controls.find(IDOK);
    connect(qobject_cast<QAbstractButton*>(ok->second), &QAbstractButton::clicked, this,
            &CAboutDlg::accept);
}
