/*
 * Maps each rule to its translated display names and keeps the last chosen rule in QSettings. The
 * table holds untranslated texts that are translated at each call, so a language installed later
 * still takes effect.
 */
#include "app/view/RuleNames.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

struct RuleName {
    GameRule rule;
    const char* longName;
    const char* shortName;
};

// The first entry doubles as NameOf's fallback for a rule without an entry, so its place matters.
constexpr RuleName kRuleNames[] = {
    {GameRule::Duvo, QT_TRANSLATE_NOOP("RuleNames", "이 게임의 규칙 (정확히 다섯, 삼삼 금지)"),
     nullptr},
    {GameRule::Freestyle, QT_TRANSLATE_NOOP("RuleNames", "자유룰 (다섯 이상)"),
     QT_TRANSLATE_NOOP("RuleNames", "자유룰")},
    {GameRule::Standard, QT_TRANSLATE_NOOP("RuleNames", "표준룰 (정확히 다섯)"),
     QT_TRANSLATE_NOOP("RuleNames", "표준룰")},
    {GameRule::Renju, QT_TRANSLATE_NOOP("RuleNames", "렌주룰 (흑 삼삼·사사·장목 금수)"),
     QT_TRANSLATE_NOOP("RuleNames", "렌주룰")},
};

constexpr const char* kRuleKey = "Game/Rule";

const RuleName& NameOf(GameRule rule) {
    for (const RuleName& name : kRuleNames) {
        if (name.rule == rule) {
            return name;
        }
    }
    return kRuleNames[0];
}

}  // namespace

QString RuleLongName(GameRule rule) {
    return QCoreApplication::translate("RuleNames", NameOf(rule).longName);
}

QString RuleShortName(GameRule rule) {
    const char* name = NameOf(rule).shortName;
    return name ? QCoreApplication::translate("RuleNames", name) : QString();
}

GameRule RememberedRule() {
    const QString word = QSettings().value(QString::fromUtf8(kRuleKey)).toString();
    // A stored word that names no rule falls back to Duvo. RememberRule stores the word, not the
    // enum's number, so reordering GameRule keeps old settings readable.
    return RuleNamed(word.toStdString()).value_or(GameRule::Duvo);
}

void RememberRule(GameRule rule) {
    QSettings().setValue(QString::fromUtf8(kRuleKey), QString::fromUtf8(RuleWord(rule)));
}
