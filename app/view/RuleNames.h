#pragma once

#include <QString>

#include "rules/Rules.h"

// The rules as the window names them: in the setup dialog with what wins,
// in the game pane by a short name (none for this game's own, whose pane
// stays as it always was).
QString RuleLongName(GameRule rule);
QString RuleShortName(GameRule rule);

// The rule the setup dialog chose last, from the settings store; this game's
// own when none is kept.
GameRule RememberedRule();
void RememberRule(GameRule rule);
