/*
 * Picks the window's language, installs the matching translators and translates texts the core has
 * already composed. A composed text is compared with patterns made from the Korean templates; the
 * first that fits supplies the key for the translation, and the captured parts go through the same
 * search before they are put back. The patterns do not depend on the language, so they are built
 * once, while the translation is looked up at each call and follows the translators then
 * installed.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>
#include <vector>

namespace {

// The language name takes the place of %1, so "pt_BR" gives ":/i18n/duvo_pt_BR.qm".
constexpr const char* kTranslations = ":/i18n/duvo_%1.qm";

// Every text the core shows through the window, %1... where the core puts
// a number, a name or another of these texts. A shape that holds another
// comes before the shapes it holds.
constexpr const char* kCoreTexts[] = {
    // The game's messages.
    QT_TRANSLATE_NOOP("core", "흰돌이 이겼습니다.."),
    QT_TRANSLATE_NOOP("core", "검은돌이 이겼습니다.."),
    QT_TRANSLATE_NOOP("core", "쌍삼이 있습니다.. 다시!!"),
    QT_TRANSLATE_NOOP("core", "빈 곳이 없습니다.. 비겼습니다!!"),
    QT_TRANSLATE_NOOP("core", "같은 수가 되풀이됩니다.. 비겼습니다!!"),
    QT_TRANSLATE_NOOP("core", "삼삼 금수입니다.. 검은돌은 여기에 둘 수 없습니다"),
    QT_TRANSLATE_NOOP("core", "사사 금수입니다.. 검은돌은 여기에 둘 수 없습니다"),
    QT_TRANSLATE_NOOP("core", "장목 금수입니다.. 검은돌은 여기에 둘 수 없습니다"),
    // Colours and results.
    QT_TRANSLATE_NOOP("core", "검은돌"),
    QT_TRANSLATE_NOOP("core", "흰돌"),
    QT_TRANSLATE_NOOP("core", "비겼습니다"),
    QT_TRANSLATE_NOOP("core", "무효가 된 대국"),
    QT_TRANSLATE_NOOP("core", "결과를 알 수 없습니다"),
    QT_TRANSLATE_NOOP("core", "%1 기권승"),
    QT_TRANSLATE_NOOP("core", "%1 시간승"),
    QT_TRANSLATE_NOOP("core", "%1 반칙승"),
    QT_TRANSLATE_NOOP("core", "%1 승리 (%2)"),
    QT_TRANSLATE_NOOP("core", "%1 승리"),
    // Why a record cannot be read.
    QT_TRANSLATE_NOOP("core", "기보의 문자 집합 CA[%1]를 읽을 수 없습니다"),
    QT_TRANSLATE_NOOP("core", "%1 값이 닫히지 않았습니다"),
    QT_TRANSLATE_NOOP("core", "%1 값이 없습니다"),
    QT_TRANSLATE_NOOP("core", "변화도가 너무 깊이 겹쳐 있습니다"),
    QT_TRANSLATE_NOOP("core", "마디가 없는 게임 트리가 있습니다"),
    QT_TRANSLATE_NOOP("core", "게임 트리가 닫히지 않았습니다"),
    QT_TRANSLATE_NOOP("core", "돌을 놓지 않고 넘긴 수가 있습니다"),
    QT_TRANSLATE_NOOP("core", "판 밖의 좌표 %1가 있습니다"),
    QT_TRANSLATE_NOOP("core", "둘 차례 PL[%1]가 수순과 어긋납니다: %2"),
    QT_TRANSLATE_NOOP("core", "%1번째 수를 %2이 두었습니다"),
    QT_TRANSLATE_NOOP("core", "마지막 수 다음은 %1 차례입니다"),
    QT_TRANSLATE_NOOP("core", "첫 수를 %1이 두었고 마지막 수 다음도 %2 차례입니다"),
    QT_TRANSLATE_NOOP("core", "%1번째 수의 마디에 수가 둘 있습니다"),
    QT_TRANSLATE_NOOP("core", "둘 차례 PL%1를 알 수 없습니다"),
    QT_TRANSLATE_NOOP("core", "%1 배치가 첫 마디 밖에 있습니다"),
    QT_TRANSLATE_NOOP("core", "%1 수가 첫 마디에 있습니다"),
    QT_TRANSLATE_NOOP("core", "돌을 치우는 AE가 %1번째 수 뒤에 있습니다"),
    QT_TRANSLATE_NOOP("core", "판 크기가 19 × 19가 아닙니다 (SZ%1)"),
    QT_TRANSLATE_NOOP("core", "오목 기보가 아닙니다 (GM%1)"),
    QT_TRANSLATE_NOOP("core", "SGF 기보가 아닙니다"),
    QT_TRANSLATE_NOOP("core", "기보 뒤에 다른 글이 있습니다"),
    QT_TRANSLATE_NOOP("core", "배치한 돌 %1이 두 번 있습니다"),
    // Which move of a record breaks this game's rules.
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2 자리에 이미 돌이 있습니다"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 다섯이 된 뒤에 둔 수입니다"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 같은 색이 두 번 이어 두었습니다"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 쌍삼입니다 (이 게임에서는 물립니다)"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 여섯 이상 이은 줄은 이 게임에서 이기지 않습니다"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 렌주룰의 금수입니다 (삼삼)"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 렌주룰의 금수입니다 (사사)"),
    QT_TRANSLATE_NOOP("core", "%1번째 수 %2: 렌주룰의 금수입니다 (장목)"),
};

// Keeps the template itself beside its pattern, because the template is the key under which the
// translation is found.
struct CoreShape {
    const char* text;
    QRegularExpression pattern;
};

// Built on first use and kept. A template such as "%1 승리 (%2)" turns into a capture, the literal "
// 승리 (", a second capture and a literal ")".
const std::vector<CoreShape>& CoreShapes() {
    static const std::vector<CoreShape> shapes = [] {
        std::vector<CoreShape> made;
        static const QRegularExpression place(QStringLiteral("%\\d"));
        for (const char* text : kCoreTexts) {
            const QString source = QString::fromUtf8(text);
            QString pattern;
            qsizetype from = 0;
            for (auto match = place.globalMatch(source); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                // The fixed text holds dots and brackets, as in "CA[%1]", which would act as
                // pattern syntax if they were not escaped.
                pattern += QRegularExpression::escape(source.mid(from, m.capturedStart() - from));
                // Captures are numbered by position and not by the digit, so a template must name
                // %1 before %2. The Korean texts above keep to that; a translation may use another
                // order.
                pattern += QStringLiteral("(.+?)");
                from = m.capturedEnd();
            }
            pattern += QRegularExpression::escape(source.mid(from));
            // Anchoring makes the pattern cover the whole text, so a template found inside a
            // longer text does not match, and the short captures stretch as far as the rest
            // requires.
            made.push_back(
                {text, QRegularExpression(QRegularExpression::anchoredPattern(pattern))});
        }
        return made;
    }();
    return shapes;
}

// "검은돌 기권승" fits "%1 기권승"; its capture "검은돌" is then found as a text of its own and translated
// too. A number or file text that fits no template comes back unchanged. The recursion ends
// because a template with a place also has fixed text, which makes a capture shorter than what it
// came from.
QString CoreTextOf(const QString& text) {
    for (const CoreShape& shape : CoreShapes()) {
        const QRegularExpressionMatch match = shape.pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const QString translated = QCoreApplication::translate("core", shape.text);
        // In one pass, so that a "%2" inside a file's text stays as it is.
        switch (match.lastCapturedIndex()) {
            // The index of the last capture equals the number of places in the template. Two are
            // the most handled here: a third place would stay unfilled.
            case 0:
                return translated;
            case 1:
                return translated.arg(CoreTextOf(match.captured(1)));
            default:
                return translated.arg(CoreTextOf(match.captured(1)), CoreTextOf(match.captured(2)));
        }
    }
    return text;
}

// Compares the language alone, so names with a region or script, such as "ko-KR", count as Korean.
bool IsKorean(const QString& language) {
    return QLocale(language).language() == QLocale::Korean;
}

}  // namespace

QString WindowLanguageOf(const QLocale& locale) {
    for (const QString& language : locale.uiLanguages()) {
        // Tested before the file search because Korean is the source language and needs no
        // translation; the empty result means found. A locale listing an untranslated language
        // first and Korean second therefore gets Korean, not English.
        if (IsKorean(language)) {
            return {};
        }
        // "pt-BR", then "pt".
        QString name = QString(language).replace(QLatin1Char('-'), QLatin1Char('_'));
        // Drops one part from the end at each turn: "zh_Hant_TW", then "zh_Hant", then "zh",
        // before the next language of the locale is tried.
        for (;;) {
            if (QFile::exists(QString::fromLatin1(kTranslations).arg(name))) {
                return name;
            }
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            if (cut < 0) {
                break;
            }
            name.truncate(cut);
        }
    }
    return QStringLiteral("en");
}

void InstallTranslations(const QLocale& locale) {
    // The translators are children of the application object and may be deleted with it. QPointer
    // then turns null, so the delete below does nothing. Deleting a live translator also takes it
    // out of the application.
    static QPointer<QTranslator> installed[2];
    for (QPointer<QTranslator>& translator : installed) {
        delete translator.data();
    }
    const QString language = WindowLanguageOf(locale);
    auto* window = new QTranslator(QCoreApplication::instance());
    // When loading fails, nothing is installed and the window keeps its Korean texts.
    if (!language.isEmpty() && window->load(QString::fromLatin1(kTranslations).arg(language))) {
        QCoreApplication::installTranslator(window);
        installed[0] = window;
    } else {
        delete window;
    }
    // Qt's dialogs speak English untranslated.
    const QString qtLanguage = language.isEmpty() ? QStringLiteral("ko") : language;
    auto* qt = new QTranslator(QCoreApplication::instance());
    // Korean has to be named here, although it needs no file for the window, because Qt's source
    // texts are English. If the file cannot be loaded, Qt's dialogs stay English.
    if (qtLanguage != QLatin1String("en") &&
        qt->load(QStringLiteral("qtbase_") + qtLanguage,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        installed[1] = qt;
    } else {
        delete qt;
    }
}

QString CoreText(std::string_view text) {
    // The view need not end in a zero byte, so its length is passed along.
    return CoreTextOf(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
