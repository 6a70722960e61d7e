/*
 * Checks that the program's window speaks Korean or English throughout. One group of tests reads
 * the English translation file as XML and compares each entry with its source. Another builds the
 * real document, frame and dialogs under a chosen locale and compares or measures the texts they
 * show. Core texts are gathered by running messages, results and broken game records through the
 * core, then passing what comes out through the translation. The installed translation is state
 * shared by the whole process, so a test installs its language before it builds any window, and
 * Korean is put back after each test.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "StatusBarFit.h"
#include "app/AboutDlg.h"
#include "app/Language.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "app/view/GameSetupDlg.h"
#include "game/GameRecord.h"
#include "game/Sgf.h"
#include "support/RecordingHooks.h"

namespace {

// The range covers whole Hangul syllables, so one syllable left in an otherwise English text is
// enough for true. Single letters of the alphabet outside that range are not found. The pattern is
// static and so compiled once for all calls.
bool HasHangul(const QString& text) {
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    return text.contains(hangul);
}

// Collects the numbered places as a set, so their order and repeats do not count: "%2 of %1, %1"
// gives the same set as "%1 of %2". That leaves a translation free to reorder its words. One digit
// is taken, so "%12" counts as "%1".
QSet<QString> PlacesOf(const QString& text) {
    static const QRegularExpression place(QStringLiteral("%\\d"));
    QSet<QString> places;
    for (auto it = place.globalMatch(text); it.hasNext();) {
        places.insert(it.next().captured());
    }
    return places;
}

// A menu key: one "&" before a letter.
int KeysOf(const QString& text) {
    // A doubled "&&" stands for a literal ampersand, so the pairs are removed from a copy before
    // counting: "&File" gives 1, "A && B" gives 0.
    return static_cast<int>(QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&')));
}

// What the core may give the window to show.
std::vector<std::string> CoreOutputs() {
    // Texts are kept in the order they are made and duplicates stay in. The messages, the results
    // and the colour name give 17 of them; the rest come from the records below.
    std::vector<std::string> texts;
    for (GameMessage message :
         {GameMessage::WhiteWins, GameMessage::BlackWins, GameMessage::DoubleThree,
          GameMessage::BoardFull, GameMessage::Repetition, GameMessage::ForbiddenDoubleThree,
          GameMessage::ForbiddenDoubleFour, GameMessage::ForbiddenOverline}) {
        texts.emplace_back(MessageText(message));
    }
    // One sample for each shape of result: no winner, a win by a letter for its reason, a win with
    // no reason, and a win by points.
    for (const char* result : {"0", "Void", "?", "B+R", "W+T", "B+F", "W+", "B+12.5"}) {
        texts.push_back(ResultText(result));
    }
    texts.emplace_back(StoneColourName(CELL_BLACK));
    // Records that cannot be opened, or only looked at.
    for (const char* record : {
             "no record",
             "(;GM[4]SZ[19];B[jj])(;GM[4]",
             "(;GM[4]SZ[19];B[jj])junk",
             "(;GM[1]SZ[19])",
             "(;GM[4]SZ[15])",
             "(;GM[4]SZ[19]CA[nonsense-charset])",
             "(;GM[4]SZ[19];B[])",
             "(;GM[4]SZ[19];B[zz])",
             "(;GM[4]SZ[19];B[jj]W[kk])",
             "(;GM[4]SZ[19]PL[X])",
             "(;GM[4]SZ[19];AB[jj])",
             "(;GM[4]SZ[19]B[jj])",
             "(;GM[4]SZ[19];B[jj];W[kk]AE[jj])",
             "(;GM[4]SZ[19];PL[B];W[jj])",
             "(;GM[4]SZ[19]AB[jj][jj])",
             "(;GM[4]SZ[19];B[jj];W[jj])",
             "(;GM[4]SZ[19];B[aa];B[bb])",
             "(;GM[4]SZ[19];B[aa];W[sa];B[ba];W[sb];B[ca];W[sc];B[da];W[sd];B[ea];W[se])",
             "(;GM[4]SZ[19];B[jj];W[kk];B[jk];W[aa];B[ik])",
             "(;GM[4]SZ[19]",
             "(;GM[4]SZ[19]C",
             "(;GM[4]SZ[19]C[open",
             "(;GM[4]SZ[19]())",
             "(;GM[4]SZ[19]CA[no-such-charset]C[\xff])",
             "(;GM[4]SZ[19];B[jj];PL[B])",
             "(;GM[4]SZ[19]PL[W];B[jj];W[kk])",
             "(;GM[4]SZ[19];B[ji];W[aa];B[jh];W[ab];B[ij];W[ac];B[hj];W[ad];B[jj])",
             "(;GM[4]SZ[19]RE[B+];B[aa];W[as];B[ba];W[cs];B[ca];W[es];B[da];W[gs];B[fa];W[is];"
             "B[ea])",
             // Black's forbidden stones of renju: a double three, a double four, an overline.
             "(;GM[4]SZ[19]RU[renju];B[jh];W[aa];B[ji];W[ab];B[hj];W[ac];B[ij];W[ad];B[jj])",
             "(;GM[4]SZ[19]RU[renju];B[gj];W[aa];B[hj];W[ca];B[ij];W[ea];B[jg];W[ga];B[jh];W[ia]"
             ";B[ji];W[ka];B[jj])",
             "(;GM[4]SZ[19]RU[renju];B[aa];W[as];B[ba];W[cs];B[ca];W[es];B[da];W[gs];B[fa];W[is]"
             ";B[ea])",
         }) {
        // Both are made anew for each record, so no error or rule break is carried over from the
        // one before.
        RecordedGame game;
        std::string error;
        // A refused record yields its error, and one that opens but breaks a rule of the game
        // yields that text. A record that opens with neither adds nothing, so the number of texts
        // depends on how the core judges the records.
        if (!ReadRecordedGame(record, game, error)) {
            texts.push_back(error);
        } else if (!game.ruleBreak.empty()) {
            texts.push_back(game.ruleBreak);
        }
    }
    return texts;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table first, and the test of the same name then runs once for each row, with QFETCH reading the
// columns by name.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Called after each test and each data row, also when a check failed and left the test early,
    // so English never leaks into the next one.
    void cleanup() { InstallTranslations(QLocale(QLocale::Korean)); }

    // Every text of the English has its translation, with the same places
    // for numbers and names and the same menu key.
    void englishIsFinished() {
        QFile ts(QStringLiteral(DUVO_TRANSLATIONS_DIR "/duvo_en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        int messages = 0;
        QString source;
        // Malformed XML gives an error and no end of document, so the loop has to stop on both.
        // The check after the loop then reports the error.
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            if (!xml.isStartElement()) {
                continue;
            }
            if (xml.name() == QLatin1String("source")) {
                // Kept until the translation element that follows it in the same message, which is
                // compared with it.
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                // The attributes have to be read before the text, because readElementText moves
                // the reader on to the end tag. A finished translation has no type; "unfinished"
                // is one that fails here.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString english = xml.readElementText();
                QVERIFY2(type.isEmpty(), qPrintable(type + QStringLiteral(": ") + source));
                QVERIFY2(!english.isEmpty(), qPrintable(source));
                QVERIFY2(!HasHangul(english), qPrintable(english));
                QCOMPARE(PlacesOf(english), PlacesOf(source));
                QCOMPARE(KeysOf(english), KeysOf(source));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A file with no messages would pass all the checks in the loop, so a minimum count is
        // asked for.
        QVERIFY(messages > 100);
    }

    void languageOfALocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("Korean") << "ko_KR"
                                << "";
        QTest::newRow("Korean, no country") << "ko"
                                            << "";
        QTest::newRow("English") << "en_US"
                                 << "en";
        QTest::newRow("British") << "en_GB"
                                 << "en";
        QTest::newRow("French, untranslated") << "fr_FR"
                                              << "en";
        QTest::newRow("C") << "C"
                           << "en";
    }
    void languageOfALocale() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QCOMPARE(WindowLanguageOf(QLocale(locale)), language);
    }

    // Run by ctest under LANGUAGE and LANG, with the language they choose.
    void languageOfTheSystem() {
        // The answer depends on the environment the process was started with, so a plain run
        // without the expected language skips this test instead of failing.
        if (!qEnvironmentVariableIsSet("EXPECTED_LANGUAGE")) {
            QSKIP("run with EXPECTED_LANGUAGE");
        }
        QCOMPARE(WindowLanguageOf(QLocale::system()), qEnvironmentVariable("EXPECTED_LANGUAGE"));
    }

    void windowTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("texts");
        // The texts of a row stand in the same order as the list built in windowTexts, since the
        // two lists are compared item by item. A text added there needs its place in both rows.
        QTest::newRow("Korean")
            << "ko_KR"
            << QStringList{
                   "파일(&F)",        "새 게임(&N)", "준비완료", "검은돌 차례 · 1번째 수",
                   "제목없음 - Duvo", "Dialog",      "흙돌",     "쌍삼이 있습니다.. 다시!!"};
        QTest::newRow("English")
            << "en_US" << QStringList{"&File",           "&New Game",
                                      "Ready",           "Black's turn · move 1",
                                      "Untitled - Duvo", "New Game",
                                      "Black",           "That makes a double three... try again!"};
    }
    void windowTexts() {
        QFETCH(QString, locale);
        QFETCH(QStringList, texts);
        // Comes before the document, frame and dialog are built: a widget keeps the text it was
        // given, and a translator installed later does not change it by itself.
        InstallTranslations(QLocale(locale));
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.GetActiveView()->OnInitialUpdate();
        CGameSetupDlg setup;
        // The stone button is looked up by its object name, so a new name in the dialog has to be
        // followed here.
        const QStringList shown = {
            frame.menuBar()->actions().first()->text(),
            frame.Action(ID_FILE_NEW)->text(),
            frame.GetMessageText(),
            frame.GetGameText(),
            frame.windowTitle(),
            setup.windowTitle(),
            setup.findChild<QAbstractButton*>("IDC_STONE_BLACK")->text(),
            CoreText(MessageText(GameMessage::DoubleThree)),
        };
        QCOMPARE(shown, texts);
    }

    // In English as in Korean, what the core says reaches the player in the
    // window's language: none of it is left in Korean, and in Korean it is
    // the core's own text.
    void coreTextsAreTranslated() {
        const std::vector<std::string> outputs = CoreOutputs();
        // With 17 texts that do not come from records, this asks for at least 14 from the records.
        // It fails if the core begins to accept most of them, which would leave their messages
        // untested.
        QVERIFY(outputs.size() > 30);
        InstallTranslations(QLocale(QLocale::English));
        // Failures are collected and reported together, so one run names all the missing
        // translations.
        QStringList untranslated;
        for (const std::string& text : outputs) {
            const QString english = CoreText(text);
            if (HasHangul(english) || english.isEmpty()) {
                untranslated << QString::fromStdString(text);
            }
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
        // The whole sentence is compared here, because the loop above would not notice a wrong
        // value put into an English text: the "PL[B]", the colour and the move number all have to
        // arrive.
        QCOMPARE(CoreText("둘 차례 PL[B]가 수순과 어긋납니다: 1번째 수를 흰돌이 두었습니다"),
                 QString("The side to move PL[B] does not match the moves: White played move 1"));
        // What a file holds goes in as it is, "%2" included.
        QCOMPARE(CoreText("판 밖의 좌표 [%2]가 있습니다"),
                 QString("The point [%2] is off the board"));
        InstallTranslations(QLocale(QLocale::Korean));
        for (const std::string& text : outputs) {
            QCOMPARE(CoreText(text), QString::fromStdString(text));
        }
    }

    // The dialogs' texts are whole in both languages: a label's lines fit
    // its height, a button's or a group's text its width.
    void dialogTextsFit_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Korean") << "ko_KR";
        QTest::newRow("English") << "en_US";
    }
    void dialogTextsFit() {
        QFETCH(QString, locale);
        InstallTranslations(QLocale(locale));
        CAboutDlg about;
        CGameSetupDlg setup;
        QStringList cut;
        // The list's type is spelled out because the two dialogs have different pointer types,
        // from which none could be deduced. Neither dialog is shown, so the sizes measured are
        // those they have once built.
        for (QDialog* dialog : std::initializer_list<QDialog*>{&about, &setup}) {
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                // heightForWidth gives the height the text needs when wrapped at the label's
                // present width. A text needing 45 pixels in a label 30 high is cut.
                if (!label->text().isEmpty() &&
                    label->heightForWidth(label->width()) > label->height()) {
                    cut << label->text();
                }
            }
            // Room for a radio button's circle or a push button's frame.
            constexpr int kDecoration = 20;
            for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                // The "&" of a menu key is not drawn, so it must not add to the measured width.
                const QString text = QString(button->text()).remove(QLatin1Char('&'));
                // A button 100 pixels wide has room for 80 pixels of text; 81 counts as cut.
                if (button->fontMetrics().horizontalAdvance(text) > button->width() - kDecoration) {
                    cut << text;
                }
            }
            for (const QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
                if (group->fontMetrics().horizontalAdvance(group->title()) > group->width()) {
                    cut << group->title();
                }
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // What the computer is doing is whole in the message pane beside the
    // game pane of a game against A.I 3.
    void englishBusyTextsFit() {
        // Declared before the document and the frame, so it is destroyed after them.
        CRecordingHooks hooks;
        InstallTranslations(QLocale(QLocale::English));
        CDuvoDoc doc;
        doc.m_settings = GameSettings{1, 1, 2};
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The window system may apply the size some time after the window appears, so the width is
        // polled until it matches. The fit of the panes means something only at this width.
        QTRY_COMPARE(frame.frameGeometry().width(), CMainFrame::kInitialWidth);
        CDuvoView* view = frame.GetActiveView();
        // Searches that end only when they are stopped.
        view->SetAi3Limits(Ai3Limits{0, 0, 1 << 20, 0});
        view->OnInitialUpdate();
        // The search cannot end by itself under these limits, so the busy message is still there
        // when the next lines read and measure it.
        view->OnHint();
        QCOMPARE(frame.GetMessageText(), QString("Hinting..."));
        QCOMPARE(CutStatusTexts(frame), QStringList());
        // A stone played while the hint is still being searched; the game then waits for the
        // computer's reply, which changes the message.
        view->GetGame().OnCellClicked(9, 9);
        QVERIFY(view->GetGame().IsReplyPending());
        QCOMPARE(frame.GetMessageText(), QString("Thinking..."));
        QCOMPARE(CutStatusTexts(frame), QStringList());
        // The reply's search would go on without end, so it is stopped before the frame and
        // document are destroyed.
        view->StopSearch();
    }

    // The longest English of the game pane fits beside the idle message at
    // the window's initial width, in an A.I War and with every result a
    // record may keep.
    void englishStatusFits_data() {
        QTest::addColumn<QString>("result");
        QTest::newRow("A.I War") << "";
        // Each result names its row and is also the value written into the record.
        for (const char* result : {"W+R", "B+T", "W+F", "B+", "0", "Void", "?"}) {
            QTest::newRow(result) << result;
        }
    }
    void englishStatusFits() {
        QFETCH(QString, result);
        CRecordingHooks hooks;
        InstallTranslations(QLocale(QLocale::English));
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CDuvoView* view = frame.GetActiveView();
        if (result.isEmpty()) {
            // Started and stopped at once, so no search is changing the panes while the samples
            // are measured.
            view->OnAiWar(9, 9);
            view->StopAiWar();
        } else {
            // The directory and its file are deleted at the end of this block, so the record has
            // to be opened inside it.
            QTemporaryDir dir;
            const QString path = dir.filePath("ended.sgf");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // For the row "W+R" the file holds "(;GM[4]SZ[19]RE[W+R];B[jj];W[kk])".
            file.write("(;GM[4]SZ[19]RE[" + result.toLatin1() + "];B[jj];W[kk])");
            // Closing writes out what is still buffered, so the document reads the whole record.
            file.close();
            QVERIFY(doc.OnOpenDocument(path));
            view->OnInitialUpdate();
        }
        auto* pane = frame.findChild<QLabel*>("ID_INDICATOR_GAME");
        QTRY_COMPARE(frame.frameGeometry().width(), CMainFrame::kInitialWidth);
        QStringList cut;
        for (const QString& sample : view->StatusTextSamples()) {
            // Each sample is put straight into the pane, so long texts are measured without
            // playing the games that would lead to them. The message pane keeps its idle text, and
            // both are checked together.
            pane->setText(sample);
            cut << CutStatusTexts(frame);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(LanguageTest)
#include "language_test.moc"
