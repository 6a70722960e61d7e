/*
 * Builds the setup dialog from a control table and turns the user's choices into the GameSettings
 * that the caller reads after DoModal. The radio buttons write into m_settings the moment they are
 * clicked, while the two combo boxes are copied in and out by DoDataExchange, so their values
 * reach m_settings only through accept. The combo boxes are filled in the order of
 * kComputerPlayers and kRules, and their indexes are used directly as indexes into those tables.
 * UpdateRuleChoice runs after each change that can alter whether the rule may be chosen.
 */
#include "app/view/GameSetupDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <algorithm>
#include <iterator>

#include "app/DialogTemplate.h"
#include "app/Resource.h"
#include "app/view/RuleNames.h"

namespace {

// The constructor looks controls up by these ids and uses the results without a null check, so
// every id it asks for must stay here with a kind that casts to the requested widget type. The two
// drop-down lists have no text because the constructor fills them.
constexpr DialogControl kSetupControls[] = {
    {IDC_PLAY_ALONE, "IDC_PLAY_ALONE", ControlKind::PushLikeRadio,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "혼자한다"), 15, 20, 75, 15},
    {IDC_PLAY_TWO, "IDC_PLAY_TWO", ControlKind::PushLikeRadio,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "둘이한다."), 15, 40, 75, 15},
    {IDOK, "IDOK", ControlKind::DefPushButton, QT_TRANSLATE_NOOP("CGameSetupDlg", "OK"), 130, 7, 50,
     14},
    {IDCANCEL, "IDCANCEL", ControlKind::PushButton, QT_TRANSLATE_NOOP("CGameSetupDlg", "Cancel"),
     130, 24, 50, 14},
    {IDC_STONE_GROUP, "IDC_STONE_GROUP", ControlKind::GroupBox,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "돌고르기"), 15, 75, 80, 45},
    {IDC_STONE_BLACK, "IDC_STONE_BLACK", ControlKind::Radio,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "흙돌"), 25, 85, 50, 15},
    {IDC_STONE_WHITE, "IDC_STONE_WHITE", ControlKind::Radio,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "백돌"), 25, 100, 50, 15},
    {IDC_GAME_GROUP, "IDC_GAME_GROUP", ControlKind::GroupBox,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "게임 선택"), 5, 5, 100, 55},
    {IDC_AI_SELECT, "IDC_AI_SELECT", ControlKind::DropDownList, nullptr, 115, 100, 60, 50},
    {IDC_STATIC, "IDC_STATIC", ControlKind::CenteredText,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "A.I 선택"), 110, 85, 65, 15},
    {IDC_RULE_GROUP, "IDC_RULE_GROUP", ControlKind::GroupBox,
     QT_TRANSLATE_NOOP("CGameSetupDlg", "규칙 (둘이 할 때와 A.I 3)"), 5, 125, 177, 32},
    {IDC_RULE_SELECT, "IDC_RULE_SELECT", ControlKind::DropDownList, nullptr, 12, 137, 163, 60},
};

constexpr DialogTemplate kSetupTemplate = {
    QT_TRANSLATE_NOOP("CGameSetupDlg", "Dialog"), "CGameSetupDlg", 10, 187, 165, kSetupControls};

template <typename T>
T* ControlOf(const std::multimap<int, QWidget*>& controls, int id) {
    // Gives null both for an id that is not there and for a widget of another type, as
    // qobject_cast fails on a mismatch.
    const auto it = controls.find(id);
    return it == controls.end() ? nullptr : qobject_cast<T*>(it->second);
}

}  // namespace

CGameSetupDlg::CGameSetupDlg(QWidget* parent) : QDialog(parent) {
    const auto controls = BuildDialog(this, kSetupTemplate);

    auto* alone = ControlOf<QAbstractButton>(controls, IDC_PLAY_ALONE);
    auto* two = ControlOf<QAbstractButton>(controls, IDC_PLAY_TWO);
    auto* black = ControlOf<QAbstractButton>(controls, IDC_STONE_BLACK);
    auto* white = ControlOf<QAbstractButton>(controls, IDC_STONE_WHITE);
    // A QButtonGroup is exclusive by default, so two groups let the kind of game and the stone
    // colour be picked independently.
    auto* games = new QButtonGroup(this);
    games->addButton(alone);
    games->addButton(two);
    auto* stones = new QButtonGroup(this);
    stones->addButton(black);
    stones->addButton(white);
    connect(alone, &QAbstractButton::clicked, this, &CGameSetupDlg::OnPlayAlone);
    connect(two, &QAbstractButton::clicked, this, &CGameSetupDlg::OnPlayTwo);
    // Connected after OnPlayAlone and OnPlayTwo on purpose: Qt runs slots in the order of
    // connection, so m_bSolo is already new when the rule box is enabled or disabled.
    connect(alone, &QAbstractButton::clicked, this, &CGameSetupDlg::UpdateRuleChoice);
    connect(two, &QAbstractButton::clicked, this, &CGameSetupDlg::UpdateRuleChoice);
    connect(black, &QAbstractButton::clicked, this, &CGameSetupDlg::OnStoneBlack);
    connect(white, &QAbstractButton::clicked, this, &CGameSetupDlg::OnStoneWhite);
    auto* ok = ControlOf<QAbstractButton>(controls, IDOK);
    connect(ok, &QAbstractButton::clicked, this, &CGameSetupDlg::accept);
    // The keyboard starts on OK, as Enter would press it anyway.
    ok->setFocus();
    connect(ControlOf<QAbstractButton>(controls, IDCANCEL), &QAbstractButton::clicked, this,
            &CGameSetupDlg::reject);

    m_pAiSelect = ControlOf<QComboBox>(controls, IDC_AI_SELECT);
    for (const ComputerPlayer& player : kComputerPlayers) {
        m_pAiSelect->addItem(QString::fromUtf8(player.name));
    }
    // Connected only after the items are in, since adding the first item to an empty combo box
    // changes its index. The slot would then run while m_pRuleSelect is still null.
    connect(m_pAiSelect, &QComboBox::currentIndexChanged, this, &CGameSetupDlg::UpdateRuleChoice);
    m_pRuleSelect = ControlOf<QComboBox>(controls, IDC_RULE_SELECT);
    for (const RuleFacts& facts : kRules) {
        m_pRuleSelect->addItem(RuleLongName(facts.rule));
    }
    // Must come before OnInitDialog, which copies m_settings into the combo boxes.
    m_settings.m_rule = RememberedRule();
    OnInitDialog();
}

void CGameSetupDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At start-up it is the first window: it takes the keyboard even where
    // the window manager would leave it unfocused.
    activateWindow();
    raise();
}

void CGameSetupDlg::OnInitDialog() {
    DoDataExchange(false);
    // Called explicitly because setCurrentIndex sends no signal when the index stays the same, as
    // with player 0 already shown.
    UpdateRuleChoice();
}

void CGameSetupDlg::DoDataExchange(bool saveAndValidate) {
    if (saveAndValidate) {
        m_settings.m_nAi = m_pAiSelect->currentIndex();
        // A combo box without a selection reports -1, which becomes entry 0 here. The computer
        // player's index is stored as it is and clamped later by ComputerPlayerOf.
        m_settings.m_rule = kRules[std::max(0, m_pRuleSelect->currentIndex())].rule;
    } else {
        m_pAiSelect->setCurrentIndex(m_settings.m_nAi);
        for (size_t i = 0; i < std::size(kRules); ++i) {
            if (kRules[i].rule == m_settings.m_rule) {
                m_pRuleSelect->setCurrentIndex(static_cast<int>(i));
            }
        }
    }
}

void CGameSetupDlg::UpdateRuleChoice() {
    // The computer player as the combo box shows it, which OK will take.
    GameSettings shown = m_settings;
    shown.m_nAi = m_pAiSelect->currentIndex();
    // Disabling the box keeps its selection, and accept still reads it. RuleOfSettings is what
    // replaces that rule when the game cannot use it.
    m_pRuleSelect->setEnabled(ChoosesRule(shown));
}

void CGameSetupDlg::accept() {
    // The settings have to be filled before QDialog::accept ends the modal loop and the caller
    // goes on to read them.
    DoDataExchange(true);
    RememberRule(m_settings.m_rule);
    QDialog::accept();
}
