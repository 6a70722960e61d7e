#pragma once

#include <QLocale>
#include <QString>
#include <string_view>

// The window's texts are written in Korean; other languages come from the
// translations built into the program (translations/duvo_<language>.ts).

// The language the window speaks under a locale: empty for Korean, the
// texts' own; otherwise the first of the locale's languages that has a
// translation, and English when none has.
QString WindowLanguageOf(const QLocale& locale);

// Installs the window's translation for the locale and Qt's own for its
// dialogs and buttons, in place of those installed before. Widgets made
// before keep their texts.
void InstallTranslations(const QLocale& locale);

// A text of the core (a game's message, why a record cannot be opened, a
// result, a colour) in the window's language. The core composes some of its
// texts; they are matched against their shapes, and what fills a shape is
// translated as a text of its own.
QString CoreText(std::string_view text);
