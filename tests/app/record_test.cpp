// Games saved and opened through the window: what a record brings back, what
// a bad file leaves alone, and what a failed save keeps.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iterator>
#include <memory>
#include <thread>

#include "StatusBarFit.h"
#include "app/DuvoApp.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "app/view/GameSetupDlg.h"
#include "game/GameRecord.h"
#include "support/Process.h"
#include "support/RecordingHooks.h"

namespace {

// Gives an empty array both for a file that can't be opened and for one without content, so a
// comparison with non-empty bytes also proves that the file is there.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates an older file or makes a new one. An empty content writes 0 bytes, which still counts
// as success, so emptyFileGivesANewGame can make its file here. The QFile closes on return, before
// the caller opens the path again.
bool WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) >= 0;
}

// Everything of a game that a record must bring back.
struct Snapshot {
    // A copy of the board's cells, not a reference: the game played in between overwrites the
    // board they came from.
    std::vector<unsigned char> board;
    std::vector<std::pair<int, int>> moves;
    int turn = 0;
    int playing = 0;
    GameSettings settings;

    // The settings come as a second argument because the document holds them, while the moves and
    // the turn are the game's and the board is a global.
    static Snapshot Of(const CGame& game, const GameSettings& settings) {
        Snapshot s;
        s.board.assign(std::begin(g_board), std::end(g_board));
        // The order of the moves counts in the comparison, as take-back and replay walk through
        // it. Two games with the same stones placed in another order are not equal.
        for (const MoveRecord& move : game.GetMoves()) {
            s.moves.emplace_back(move.nCol, move.nRow);
        }
        s.turn = game.m_nTurn;
        s.playing = game.m_bPlaying;
        s.settings = settings;
        return s;
    }
    // The rule in the settings takes no part here; saveThenOpenKeepsTheRule compares it through
    // GetRule.
    bool operator==(const Snapshot& o) const {
        return board == o.board && moves == o.moves && turn == o.turn && playing == o.playing &&
               settings.m_bSolo == o.settings.m_bSolo && settings.m_bBlack == o.settings.m_bBlack &&
               settings.m_nAi == o.settings.m_nAi;
    }
};

// Looks for part inside each message, so a test can name just the telling words of a longer text.
// With no message recorded the answer is false.
bool Contains(const std::vector<std::string>& messages, const char* part) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
}

}  // namespace

// Lets a test table carry GameSettings: addColumn and QFETCH pass values through QVariant, which
// needs the type declared. It stands outside the unnamed namespace because the macro specialises a
// Qt template.
Q_DECLARE_METATYPE(GameSettings)

class RecordTest : public QObject {
    Q_OBJECT

private:
    // The application with an untitled two-player game, as after 새 게임.
    void Start(GameSettings settings = {0, 1, 0}) {
        // The hooks are made before the application and outlive it, so that what it shows or asks,
        // from its start to its end, finds them in place.
        m_hooks = std::make_unique<CRecordingHooks>();
        m_app = std::make_unique<CDuvoApp>();
        // Must be queued before InitInstance, which blocks while the setup dialog is up. The timer
        // fires inside the dialog's own event loop and accepts it; without it the test would wait
        // for a person.
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<CGameSetupDlg*>(QApplication::activeModalWidget())) {
                dlg->accept();
            }
        });
        QVERIFY(m_app->InitInstance({}));
        // Replaces whatever the dialog chose, then OnInitialUpdate sets the game up again from
        // these settings. The default {0, 1, 0} is two players, black first, A.I 1.
        Doc()->m_settings = settings;
        View()->OnInitialUpdate();
    }
    // These accessors ask the application anew at each call and need Start to have run: m_app is
    // null before it and after cleanup.
    CMainFrame* Frame() { return m_app->GetMainWnd(); }
    CDuvoDoc* Doc() { return m_app->GetDocument(); }
    CDuvoView* View() { return Frame()->GetActiveView(); }
    CGame& Game() { return View()->GetGame(); }
    // The game and its settings as they stand at this moment, for a comparison with a later call.
    Snapshot Now() { return Snapshot::Of(Game(), Doc()->GetSettings()); }
    // Clicks cells as (column, row), straight on the game and not through the mouse. Against the
    // computer one click can add two moves, the person's and the answer, so the number of cells is
    // not always the number of moves.
    void Play(const QList<QPoint>& cells) {
        for (const QPoint& cell : cells) {
            Game().OnCellClicked(cell.x(), cell.y());
        }
    }
    QString Path(const char* name) { return m_dir.filePath(QString::fromUtf8(name)); }

    // One folder for the whole program, not one per test: a file written by one row is still there
    // for the next, which overwrites it when it uses the same name.
    QTemporaryDir m_dir;
    // Declared before m_app, so that it would also be destroyed after it if cleanup had not run.
    std::unique_ptr<CRecordingHooks> m_hooks;
    std::unique_ptr<CDuvoApp> m_app;

private slots:
    // Moves Qt's standard locations to test folders, away from those of the person running the
    // tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each row, also a failed one, so the next Start finds neither an old window nor
    // old answers and messages. The application goes first, while its hooks still exist.
    void cleanup() {
        m_app.reset();
        m_hooks.reset();
    }

    // The settings read {alone, black, A.I index}: {1, 0, 1} is a person with white against A.I 2.
    // goesOn tells whether a further click may still add a move after the record is opened.
    void saveThenOpenKeepsTheGame_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<bool>("takeBack");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("alone, black, A.I 1")
            << GameSettings{1, 1, 0} << QList<QPoint>{{9, 9}, {3, 4}} << false << true;
        QTest::newRow("alone, white, A.I 2, opening stone")
            << GameSettings{1, 0, 1} << QList<QPoint>{{2, 2}} << false << true;
        QTest::newRow("two, white first, a take-back")
            << GameSettings{0, 0, 0} << QList<QPoint>{{1, 1}, {2, 2}, {3, 3}} << true << true;
        // Black fills columns 0 to 4 of row 0 while white has four stones in row 2. The ninth
        // click completes the five, so the reopened game must be over and take no more stones.
        QTest::newRow("two, black has won")
            << GameSettings{0, 1, 0}
            << QList<QPoint>{{0, 0}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 2}, {4, 0}}
            << false << false;
    }
    void saveThenOpenKeepsTheGame() {
        QFETCH(GameSettings, settings);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(bool, takeBack);
        QFETCH(bool, goesOn);
        Start(settings);
        Play(clicks);
        if (takeBack) {
            Frame()->Action(ID_GAME_UNDO)->trigger();
        }
        // Taken after the take-back, so the record has to bring back the shortened game and not
        // the one first played.
        const Snapshot saved = Now();
        // The answer has no extension; the title checked below shows that the save adds .sgf to
        // it.
        m_hooks->saveAnswers.push_back(Path("kept").toStdString());
        Frame()->Action(ID_FILE_SAVE)->trigger();
        QCOMPARE(Frame()->windowTitle(), QString("kept.sgf - Duvo"));
        QCOMPARE(m_hooks->dialogFilters.back(), std::string(kRecordFilter));

        // Another game in between, with other settings.
        Doc()->m_settings = GameSettings{1, 1, 1};
        // Overwrites the board, the moves and the settings. Without this step an open that
        // restored nothing would still pass the comparison.
        View()->NewGame();
        Play({{10, 10}});
        QVERIFY(m_app->OpenDocumentFile(Path("kept.sgf")));
        QVERIFY(Now() == saved);
        // The stone with which the computer opens is kept apart from the moves, so Snapshot's list
        // doesn't show it. It exists only when a person plays alone with white.
        QCOMPARE(Game().GetOpeningStones().size(),
                 settings.m_bSolo && !settings.m_bBlack ? 1u : 0u);
        QCOMPARE(Frame()->windowTitle(), QString("kept.sgf - Duvo"));

        // Play goes on from there; take-back and replay work on the history.
        const int moves = Game().m_nMoves;
        Play({{17, 17}});
        // A game that goes on gains two moves against the computer, one between two people. A won
        // game gains none.
        QCOMPARE(Game().m_nMoves, goesOn ? moves + (settings.m_bSolo ? 2 : 1) : moves);
        View()->OnReplay();
        QCOMPARE(Game().m_bReplay, Game().m_nMoves > 0 ? 1 : 0);
    }

    void ctrlSOnAnOpenedRecordSavesToIt() {
        // A record written by duvo-match opens with its history and saves back
        // to its own file without a dialog.
        Start();
        const QString path = Path("match.sgf");
        // Runs the real program in a process of its own, so the test covers a record that this
        // window did not write.
        const ProcessResult run = RunProcess(std::string(DUVO_BIN_DIR) + "/duvo-match",
                                             {"--opening", "8,8", "--sgf", path.toStdString()});
        QCOMPARE(run.exitCode, 0);
        SgfRecord written;
        std::string error;
        QVERIFY(ParseSgf(ReadAll(path).toStdString(), written, error));
        QVERIFY(m_app->OpenDocumentFile(path));
        // The whole history must arrive, not just the final position.
        QCOMPARE(Game().m_nMoves, int(written.moves.size()));
        // The opening given as 8,8 on the command line is a black stone in column 8, row 8.
        QCOMPARE(GetCell(8, 8), int(CELL_BLACK));
        QCOMPARE(Game().m_bPlaying, 0);
        const size_t dialogs = m_hooks->dialogFilters.size();
        // The shortcut goes to the active window, so the keys must wait until this one is active.
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
        QTest::keySequence(Frame(), QKeySequence(Qt::CTRL | Qt::Key_S));
        // No new filter was recorded, so no file dialog came up: the document already had its
        // path.
        QCOMPARE(m_hooks->dialogFilters.size(), dialogs);
        SgfRecord again;
        QVERIFY(ParseSgf(ReadAll(path).toStdString(), again, error));
        // The two records are compared by their parsed parts and not by their bytes, since the
        // window writes properties of its own.
        QCOMPARE(again.moves.size(), written.moves.size());
        QCOMPARE(again.blackName, written.blackName);
        QCOMPARE(again.result, written.result);
        // The settings are now those of the open document, in the words a record uses for them.
        QCOMPARE(again.settings, SettingsWords(Doc()->GetSettings()));
    }

    void aiWarIsANewUntitledGame() {
        Start();
        Play({{5, 5}, {6, 6}});
        m_hooks->saveAnswers.push_back(Path("mine").toStdString());
        Frame()->Action(ID_FILE_SAVE)->trigger();
        const QByteArray mine = ReadAll(Path("mine.sgf"));
        // SGF letters count from a for 0, first the column, then the row: the cell (5, 5) is ff.
        QVERIFY(mine.contains("B[ff]"));
        Frame()->Action(ID_AI_WAR)->trigger();
        // The war's game must have no path, or the save below would write over the person's record
        // without asking.
        QVERIFY(Doc()->GetPathName().isEmpty());
        QCOMPARE(Frame()->windowTitle(), QString("제목없음 - Duvo"));
        // The war plays from the event loop, so the test waits for its moves instead of reading
        // the count at once.
        QTRY_VERIFY_WITH_TIMEOUT(Game().m_nMoves >= 2, 5000);
        // The same command stops a running war.
        Frame()->Action(ID_AI_WAR)->trigger();
        // Ctrl+S asks for a name (and is cancelled): the person's file stays.
        const size_t dialogs = m_hooks->dialogFilters.size();
        Frame()->Action(ID_FILE_SAVE)->trigger();
        // Exactly one more dialog shows that the save asked for a name, and with no answer queued
        // it ended there.
        QCOMPARE(m_hooks->dialogFilters.size(), dialogs + 1);
        QCOMPARE(ReadAll(Path("mine.sgf")), mine);
        QVERIFY(m_app->OpenDocumentFile(Path("mine.sgf")));
        // The two moves are the person's, so the file holds the game from before the war.
        QCOMPARE(Game().m_nMoves, 2);
    }

    // Each row is a file that must be refused and a part of the reason shown. Between them they
    // stop at different stages: the syntax, the kind of game, the board size, the character set
    // and the moves themselves.
    void refusedFileLeavesTheGame_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << QByteArray("keep") << "SGF 기보가 아닙니다";
        // The length is given because the content holds a zero byte, at which a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n(\0;", 11) << "";
        QTest::newRow("larger board") << QByteArray("(;GM[4]SZ[20];B[aa])") << "19 × 19";
        QTest::newRow("go record") << QByteArray("(;GM[1]SZ[19];B[aa])") << "오목 기보가 아닙니다";
        QTest::newRow("off the board") << QByteArray("(;GM[4]SZ[19];B[jj];W[zz])") << "판 밖";
        // The third move falls on the first one's cell. jj is column 9, row 9, shown as J10: the
        // column letters run on without leaving out I, and rows count from 1 at the top.
        QTest::newRow("occupied cell")
            << QByteArray("(;GM[4]SZ[19];B[jj];W[kk];B[jj])") << "3번째 수 J10 자리에 이미";
        QTest::newRow("set-up stone twice")
            << QByteArray("(;GM[4]SZ[19]AB[jj]AW[jj])") << "배치한 돌 J10";
        QTest::newRow("unterminated") << QByteArray("(;GM[4]SZ[19];B[jj") << "닫히지 않았습니다";
        QTest::newRow("a pass") << QByteArray("(;GM[4]SZ[19];B[jj];W[])") << "넘긴 수";
        // The record says that white begins, but its first move is black's.
        QTest::newRow("PL against the moves")
            << QByteArray("(;GM[4]SZ[19]PL[W];B[jj];W[kk])") << "PL[W]가 수순과 어긋납니다";
        QTest::newRow("unknown charset")
            << QByteArray("(;GM[4]CA[X-NONE]PB[\xB1\xE6])") << "문자 집합 CA[X-NONE]";
    }
    // The pane names the winner or the outcome, then the number of moves. That is 2 in each row,
    // because the test writes the same two moves with another result.
    void resultOfARecordIsShownAndKept_data() {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("status");
        QTest::newRow("forfeit") << "B+F"
                                 << "검은돌 반칙승 · 2수";
        QTest::newRow("time") << "W+T"
                              << "흰돌 시간승 · 2수";
        QTest::newRow("resignation") << "W+R"
                                     << "흰돌 기권승 · 2수";
        QTest::newRow("a win without five") << "W+"
                                            << "흰돌 승리 · 2수";
        QTest::newRow("a draw") << "0"
                                << "비겼습니다 · 2수";
        QTest::newRow("unknown") << "?"
                                 << "결과를 알 수 없습니다 · 2수";
    }
    void resultOfARecordIsShownAndKept() {
        QFETCH(QString, result);
        QFETCH(QString, status);
        Start();
        const QString path = Path("ended.sgf");
        // The blanks and the line break between properties are on purpose: a record laid out this
        // way has to open too.
        QVERIFY(WriteAll(path, "( ;GM[4] SZ[19]\nRE[" + result.toUtf8() + "] ;B[jj] ;W[kk] )"));
        QVERIFY(m_app->OpenDocumentFile(path));
        // Two stones end nothing on the board, so it is the written result that closes the game.
        QCOMPARE(Game().m_bPlaying, 0);
        QCOMPARE(Frame()->GetGameText(), status);
        QCOMPARE(CutStatusTexts(*Frame()), QStringList());
        // The document has its path from the open, so no save answer is queued.
        Frame()->Action(ID_FILE_SAVE)->trigger();
        SgfRecord saved;
        std::string error;
        QVERIFY(ParseSgf(ReadAll(path).toStdString(), saved, error));
        QCOMPARE(QString::fromStdString(saved.result), result);

        // A take-back makes it another game, which the result no longer ends.
        Frame()->Action(ID_GAME_UNDO)->trigger();
        // The take-back removed both moves of the record, so this stone is the first of the new
        // game and the count is 1.
        Play({{3, 3}});
        QCOMPARE(Game().m_nMoves, 1);
        Frame()->Action(ID_FILE_SAVE)->trigger();
        QVERIFY(ParseSgf(ReadAll(path).toStdString(), saved, error));
        // The old result must not be written behind a game that it did not end.
        QCOMPARE(saved.result, std::string());
        QCOMPARE(saved.moves.size(), size_t(1));
    }

    void recordOfAnotherProgramSavesBack() {
        // In EUC-KR, with comments, a property this game does not know and a
        // variation.
        Start();
        const QString path = Path("other.sgf");
        // After B[jj] the record branches: W[kk];B[ll] is the first line and W[ll] the second. The
        // name and the first comment are EUC-KR bytes, which must be decoded by the CA property
        // and not read as UTF-8.
        const QByteArray content(
            "(;FF[4]GM[4]SZ[19]CA[EUC-KR]AP[Other:2]PB[\xC8\xAB\xB1\xE6\xB5\xBF]DT[2024-05-06]"
            "RE[W+R]XX[keep];B[jj]C[\xB9\xD9\xB5\xCF](;W[kk];B[ll])(;W[ll]C[try]))");
        QVERIFY(WriteAll(path, content));
        QVERIFY(m_app->OpenDocumentFile(path));
        QVERIFY(m_hooks->messages.empty());
        // The game follows the first branch: jj, kk and ll.
        QCOMPARE(Game().m_nMoves, 3);
        QCOMPARE(Frame()->GetGameText(), QString("흰돌 기권승 · 3수"));
        Frame()->Action(ID_FILE_SAVE)->trigger();
        const QString saved = QString::fromUtf8(ReadAll(path));
        QVERIFY2(saved.startsWith(QString("(;FF[4]GM[4]SZ[19]CA[UTF-8]AP[Duvo:")),
                 qPrintable(saved));
        // The old charset must be replaced and not just joined by the new one: the text is UTF-8
        // now, and a second CA would contradict it.
        QCOMPARE(saved.count(QString("CA[")), 1);
        // The name and the comment are looked for in UTF-8, so finding them proves the conversion.
        // The last piece holds both branches in their old order.
        for (const char* kept : {"PB[홍길동]", "DT[2024-05-06]", "RE[W+R]", "XX[keep]",
                                 ";B[jj]C[바둑](;W[kk];B[ll])(;W[ll]C[try]))"}) {
            QVERIFY2(saved.contains(QString::fromUtf8(kept)), kept);
        }

        // Played on from the first move: the game's line first, the record's
        // after it.
        Frame()->Action(ID_GAME_UNDO)->trigger();
        // One take-back removes two moves here, from three to B[jj] alone, which is the point
        // where the branches start.
        QCOMPARE(Game().m_nMoves, 1);
        Play({{12, 12}});
        Frame()->Action(ID_FILE_SAVE)->trigger();
        const QString again = QString::fromUtf8(ReadAll(path));
        // The new stone at (12, 12) is W[mm]. It stands before both old branches, which are kept
        // whole behind it.
        QVERIFY2(
            again.contains(QString::fromUtf8(";B[jj]C[바둑](;W[mm])(;W[kk];B[ll])(;W[ll]C[try]))")),
            qPrintable(again));
        // The written result belonged to the old line of three moves.
        QVERIFY(!again.contains(QString("RE[")));
        QVERIFY(m_app->OpenDocumentFile(path));
        // Opening follows the first branch again, so the game found is the one just played, B[jj]
        // and W[mm], not the older line.
        QCOMPARE(Game().m_nMoves, 2);
        QCOMPARE(GetCell(12, 12), int(CELL_WHITE));
    }

    void refusedFileLeavesTheGame() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        Start();
        Play({{5, 5}, {6, 6}});
        // The record has to be judged before the running game is touched: some rows fail only at
        // their last move, when an open that placed stones as it read would already have spoiled
        // the board.
        const Snapshot before = Now();
        QVERIFY(WriteAll(Path("bad.sgf"), content));
        QVERIFY(!m_app->OpenDocumentFile(Path("bad.sgf")));
        // One refusal gives one message, which names both the failure and its reason.
        QCOMPARE(m_hooks->messages.size(), size_t(1));
        QVERIFY(Contains(m_hooks->messages, "문서를 열 수 없습니다"));
        QVERIFY2(Contains(m_hooks->messages, reason.toUtf8().constData()),
                 m_hooks->messages.front().c_str());
        QVERIFY(Now() == before);
        QCOMPARE(Frame()->windowTitle(), QString("제목없음 - Duvo"));
        // A refused file must also keep its bytes.
        QCOMPARE(ReadAll(Path("bad.sgf")), content);

        // The refused file is not the document: Ctrl+S asks for a name.
        m_hooks->saveAnswers.push_back(Path("named.sgf").toStdString());
        Frame()->Action(ID_FILE_SAVE)->trigger();
        // The queued answer was taken, so a dialog did come up. Had the bad file become the
        // document, the answer would still be waiting.
        QVERIFY(m_hooks->saveAnswers.empty());
        QCOMPARE(ReadAll(Path("bad.sgf")), content);
        QVERIFY(QFile::exists(Path("named.sgf")));
    }

    void specialFileIsNotOpenedAndTheGameStays_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("symlink to a FIFO") << "link";
        QTest::newRow("device") << "device";
    }
    // Opening a FIFO for reading waits until a writer comes, which would hang the window. The test
    // offers a writer, so that such an open would end and show up as a failed check instead of a
    // test that never returns.
    void specialFileIsNotOpenedAndTheGameStays() {
        QFETCH(QString, kind);
        Start();
        Play({{5, 5}, {6, 6}});
        const Snapshot before = Now();
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo.sgf"));
        // Only read: the system's own device is safe here.
        QString path = kind == "device" ? QStringLiteral("/dev/null") : fifo;
        if (kind != "device") {
            // A FIFO for its owner only; encodeName gives the path in the bytes that the system
            // calls expect.
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        }
        if (kind == "link") {
            path = dir.filePath(QStringLiteral("link.sgf"));
            // A link to a FIFO must be judged by what it leads to and not by being a link.
            QVERIFY(QFile::link(fifo, path));
        }
        // A writer that comes only while something reads the FIFO, so that an
        // open that waited for one ends, with a record to open.
        const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
        // Written by this thread and read by the writer, hence atomic.
        std::atomic<bool> done{false};
        std::thread writer([&] {
            while (!done && kind != "device") {
                // With O_NONBLOCK this open fails at once while nobody reads the FIFO, so the loop
                // can look again every 10 ms and still notice done.
                const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] const ssize_t n = write(fd, "(;GM[4]SZ[19];B[jj])", 20);
                    close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        m_hooks->openAnswers.push_back(path.toStdString());
        // Two unsaved moves are on the board, so the open asks about them first. Discard lets it
        // go on to the file.
        m_hooks->askAnswers.push_back(CPlatformHooks::SaveAnswer::Discard);
        Frame()->Action(ID_FILE_OPEN)->trigger();
        // Must come before join: a writer that never found a reader stops only through this flag.
        done = true;
        writer.join();
        std::signal(SIGPIPE, previousHandler);

        // The checks wait until the thread is joined. A failed one returns from the test, and
        // destroying a thread that can still be joined ends the program.
        QCOMPARE(m_hooks->messages.size(), size_t(1));
        QVERIFY(Contains(m_hooks->messages, "문서를 열 수 없습니다"));
        QVERIFY2(Contains(m_hooks->messages, "일반 파일이 아닙니다"),
                 m_hooks->messages.front().c_str());
        QVERIFY(Now() == before);
        QCOMPARE(Frame()->windowTitle(), QString("제목없음 - Duvo"));
    }

    void saveFollowsALinkAndRefusesAFifoOrADevice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("symlink to a FIFO") << "link to fifo" << false;
        QTest::newRow("device") << "device" << false;
        QTest::newRow("symlink to a regular file") << "link to file" << true;
    }
    // A save that puts a new file in place of the path would turn a FIFO, a device or a link into
    // a regular file. The test notes what the path is before the save and compares it afterwards.
    void saveFollowsALinkAndRefusesAFifoOrADevice() {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.sgf"));
        const QByteArray targetName = QFile::encodeName(target);
        QString path = target;
        if (kind == "device") {
            // A node of the test's own, where it may make one (as root).
            if (mknod(targetName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                // Making a device node needs rights that an ordinary user lacks, so the row is
                // skipped then and not failed.
                QSKIP("no device node of its own to save to");
            }
        } else if (kind == "link to file") {
            QVERIFY(WriteAll(target, "old"));
        } else {
            QCOMPARE(mkfifo(targetName.constData(), 0600), 0);
        }
        if (kind.startsWith("link")) {
            path = dir.filePath(QStringLiteral("game.sgf"));
            // The link holds just the name target.sgf, which counts from the link's own folder and
            // not from the program's working folder.
            QVERIFY(QFile::link(QStringLiteral("target.sgf"), path));
        }
        struct stat before {};
        // lstat describes the link itself. With stat, a link replaced by a regular file could go
        // unnoticed.
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &before), 0);
        Start();
        Play({{5, 5}, {6, 6}});
        const Snapshot game = Now();
        m_hooks->saveAnswers.push_back(path.toStdString());
        // Save As goes through the dialog, which answers with the path under test.
        Frame()->Action(ID_FILE_SAVE_AS)->trigger();

        struct stat after {};
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        // The same inode means that the entry was neither removed nor replaced. For the link this
        // speaks of the link, not of the file behind it.
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(Now() == game);
        if (saved) {
            QVERIFY(m_hooks->messages.empty());
            // The record reached the file behind the link in place of its old content.
            QVERIFY(ReadAll(target).startsWith("(;FF[4]GM[4]"));
            // The document goes by the name that was chosen, not by the link's target.
            QCOMPARE(Frame()->windowTitle(), QString("game.sgf - Duvo"));
        } else {
            QCOMPARE(m_hooks->messages.size(), size_t(1));
            QVERIFY(Contains(m_hooks->messages, "기보를 저장하지 못했습니다"));
            QVERIFY2(Contains(m_hooks->messages, "일반 파일이 아닙니다"),
                     m_hooks->messages.front().c_str());
            QCOMPARE(Frame()->windowTitle(), QString("제목없음 - Duvo"));
        }
        // Counts what is in the folder to show that no helper file stayed behind: the link and its
        // target make two, a lone FIFO or device one. QDir::System is needed for FIFOs and devices
        // to be listed.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            kind.startsWith("link") ? 2 : 1);
    }

    // These records can be read but break a rule of play. They open to be looked at, with one
    // message that names the first such move and why.
    void otherRulesOpenToLookAt_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("move");
        // Black has J8 and J9 in one line, H10 and I10 in the other. The ninth move at J10 makes
        // both of them threes at once.
        QTest::newRow("double three that stood")
            << QByteArray("(;GM[4]SZ[19];B[jh];W[aa];B[ji];W[as];B[hj];W[sa];B[ij];W[ss];B[jj])")
            << "9번째 수 J10: 쌍삼";
        // The ninth move completes A1 to E1, so white's tenth comes after the game was already
        // won.
        QTest::newRow("play after a five")
            << QByteArray(
                   "(;GM[4]SZ[19];B[aa];W[ac];B[ba];W[bc];B[ca];W[cc];B[da];W[dc];B[ea]"
                   ";W[ec])")
            << "10번째 수 E3: 다섯이 된 뒤";
        // Black holds A1 to C1 and E1 to F1. D1 fills the gap as move 11 and makes six, which this
        // game's own rule doesn't count as the five that RE[B+] claims.
        QTest::newRow("six in a row taken for a win")
            << QByteArray(
                   "(;GM[4]SZ[19]RE[B+];B[aa];W[ss];B[ba];W[sq];B[ca];W[so];B[ea];W[sm]"
                   ";B[fa];W[sk];B[da])")
            << "11번째 수 D1: 여섯";
        QTest::newRow("one colour twice")
            << QByteArray("(;GM[4]SZ[19];B[aa];B[ba])") << "2번째 수 B1: 같은 색";
        // The black stones of the first row again. Under RU[renju] the message names that rule's
        // ban.
        QTest::newRow("renju's double three")
            << QByteArray(
                   "(;GM[4]SZ[19]RU[renju];B[jh];W[aa];B[ji];W[ab];B[hj];W[ac];B[ij];W[ad];B[jj])")
            << "9번째 수 J10: 렌주룰의 금수입니다 (삼삼)";
        // G10, H10, I10 and J7, J8, J9 are two lines of three. Move 13 at J10 makes each of them
        // four.
        QTest::newRow("renju's double four")
            << QByteArray(
                   "(;GM[4]SZ[19]RU[renju];B[gj];W[aa];B[hj];W[ca];B[ij];W[ea];B[jg];W[ga];B[jh]"
                   ";W[ia];B[ji];W[ka];B[jj])")
            << "13번째 수 J10: 렌주룰의 금수입니다 (사사)";
        // Black's six of the freestyle record below, under renju.
        QTest::newRow("renju's overline")
            << QByteArray(
                   "(;GM[4]SZ[19]RU[renju];B[aa];W[as];B[ba];W[cs];B[ca];W[es];B[da];W[gs]"
                   ";B[fa];W[is];B[ea])")
            << "11번째 수 E1: 렌주룰의 금수입니다 (장목)";
    }
    void otherRulesOpenToLookAt() {
        QFETCH(QByteArray, content);
        QFETCH(QString, move);
        Start();
        QVERIFY(WriteAll(Path("other.sgf"), content));
        QVERIFY(m_app->OpenDocumentFile(Path("other.sgf")));
        QCOMPARE(m_hooks->messages.size(), size_t(1));
        QVERIFY2(Contains(m_hooks->messages, move.toUtf8().constData()),
                 m_hooks->messages.front().c_str());
        // The moves are on the board, but the game is closed to play.
        QCOMPARE(Game().m_bPlaying, 0);
        const int moves = Game().m_nMoves;
        QVERIFY(moves > 0);
        QSignalSpy notices(View(), &CDuvoView::notice);
        // A real click through the view this time, because the notice comes from there and not
        // from the game.
        View()->OnLButtonDown(Qt::NoModifier, View()->CrossingPoint(18, 0));
        QCOMPARE(Game().m_nMoves, moves);
        // The click adds no stone, and the person is told so once.
        QCOMPARE(notices.count(), 1);
        QVERIFY(Frame()->GetGameText().startsWith(QString("살펴보기 · ")));
        QCOMPARE(CutStatusTexts(*Frame()), QStringList());
        View()->OnReplay();
        // Looking at the record includes replaying it.
        QCOMPARE(Game().m_bReplay, 1);
        QCOMPARE(ReadAll(Path("other.sgf")), content);
    }

    // A game keeps its rule through a save and an open; this game's own is
    // written as no rule at all, as every older record.
    void saveThenOpenKeepsTheRule_data() {
        QTest::addColumn<GameSettings>("settings");
        QTest::addColumn<QByteArray>("written");  // the RU property, or none
        QTest::addColumn<QString>("pane");
        QTest::newRow("renju, two players")
            << GameSettings{0, 1, 0, GameRule::Renju} << QByteArray("RU[renju]")
            << "렌주룰 · 검은돌 차례 · 3번째 수";
        // White begins here, so after two stones it is white's turn again.
        QTest::newRow("standard, white first")
            << GameSettings{0, 0, 0, GameRule::Standard} << QByteArray("RU[standard]")
            << "표준룰 · 흰돌 차례 · 3번째 수";
        QTest::newRow("this game's rule")
            << GameSettings{0, 1, 0} << QByteArray() << "검은돌 차례 · 3번째 수";
        // A.I 1 plays by this game's own rule whatever was chosen. The record has to name the rule
        // played, so it gets no RU.
        QTest::newRow("A.I 1 with renju chosen")
            << GameSettings{1, 1, 0, GameRule::Renju} << QByteArray() << "검은돌 차례 · 3번째 수";
    }
    void saveThenOpenKeepsTheRule() {
        QFETCH(GameSettings, settings);
        QFETCH(QByteArray, written);
        QFETCH(QString, pane);
        Start(settings);
        // Both ways put two stones on the board, as the computer answers the single click. That is
        // why each pane text speaks of the third move.
        Play(settings.m_bSolo ? QList<QPoint>{{9, 9}} : QList<QPoint>{{9, 9}, {3, 3}});
        // Asked of the game and not of the settings: for A.I 1 with renju chosen the two differ.
        const GameRule rule = Game().GetRule();
        m_hooks->saveAnswers.push_back(Path("rule").toStdString());
        Frame()->Action(ID_FILE_SAVE)->trigger();
        const QByteArray content = ReadAll(Path("rule.sgf"));
        QCOMPARE(content.contains("RU["), !written.isEmpty());
        QVERIFY(content.contains(written));

        // No row uses freestyle, so a rule that the open failed to bring back would show.
        Doc()->m_settings = GameSettings{0, 1, 0, GameRule::Freestyle};
        View()->NewGame();
        QCOMPARE(Game().GetRule(), GameRule::Freestyle);
        QVERIFY(m_app->OpenDocumentFile(Path("rule.sgf")));
        QCOMPARE(Game().GetRule(), rule);
        QCOMPARE(Frame()->GetGameText(), pane);
        QCOMPARE(CutStatusTexts(*Frame()), QStringList());
    }

    void openedRecordPlaysOnUnderItsRule() {
        // Renju against A.I 1, which knows only this game's rule: the game
        // goes on against A.I 3, and black's double three at J10 is refused.
        Start();
        // Eight moves with black's J8, J9, H10 and I10, so black is to play the ninth. DV names
        // A.I 1 although the rule is renju.
        QVERIFY(WriteAll(Path("renju.sgf"),
                         "(;GM[4]SZ[19]RU[renju]DV[alone][black][A.I 1];B[jh];W[aa];B[ji];W[ab]"
                         ";B[hj];W[ac];B[ij];W[ad])"));
        QVERIFY(m_app->OpenDocumentFile(Path("renju.sgf")));
        QVERIFY(m_hooks->messages.empty());
        QCOMPARE(Game().GetRule(), GameRule::Renju);
        // The opponent is worked out from the settings together with the rule, and comes out as
        // A.I 3.
        QCOMPARE(ComputerPlayerOf(Doc()->GetSettings()).kind, AiPlayerKind::Ai3);
        QCOMPARE(Frame()->GetGameText(), QString("렌주룰 · 검은돌 차례 · 9번째 수"));
        // The crossing (9, 9) is J10, where the two threes would meet.
        View()->OnLButtonDown(Qt::NoModifier, View()->CrossingPoint(9, 9));
        QCOMPARE(m_hooks->messages,
                 std::vector<std::string>{"삼삼 금수입니다.. 검은돌은 여기에 둘 수 없습니다"});
        QCOMPARE(Game().m_nMoves, 8);

        // Six in a row wins under freestyle: the record is over, not broken.
        m_hooks->messages.clear();
        // Black has A1 to D1 and F1, then fills E1 as move 11. The same shape is refused as an
        // overline in the renju row of the table above.
        QVERIFY(WriteAll(Path("free.sgf"),
                         "(;GM[4]SZ[19]RU[freestyle];B[aa];W[as];B[ba];W[cs];B[ca];W[es];B[da]"
                         ";W[gs];B[fa];W[is];B[ea])"));
        QVERIFY(m_app->OpenDocumentFile(Path("free.sgf")));
        QVERIFY(m_hooks->messages.empty());
        QCOMPARE(Game().m_bPlaying, 0);
        QCOMPARE(Frame()->GetGameText(), QString("자유룰 · 검은돌 승리 · 11수"));
    }

    void setUpWhiteStonesStayWhiteToTheHint() {
        // Black's four down column K wins at K8. Read as black, the white
        // stone at K3 would make that six, and the white diagonal a five.
        Start();
        View()->SetAi3Limits(Ai3Limits{20000, 0, size_t{1} << 20, 0});
        // Black has K4 to K7 and white K3, so K8 makes exactly five. The black stone at C3 is what
        // would join D4, E5, F6 and G7 to a five if these were read as black.
        const QByteArray content("(;GM[4]SZ[19]PL[B]AB[kd][ke][kf][kg][cc]AW[kc][dd][ee][ff][gg])");
        QVERIFY(WriteAll(Path("setup.sgf"), content));
        QVERIFY(m_app->OpenDocumentFile(Path("setup.sgf")));
        QVERIFY(m_hooks->messages.empty());
        // Set-up stones are not moves. A position made only of them is still open to play, and PL
        // gives the turn.
        QCOMPARE(Game().m_bPlaying, 1);
        QCOMPARE(Game().m_nTurn, int(CELL_BLACK));
        View()->OnHint();
        // The hint is worked out in the background; (-1, -1) means that there is none yet.
        QTRY_VERIFY_WITH_TIMEOUT(View()->HintCell() != QPoint(-1, -1), 60000);
        QCOMPARE(View()->HintCell(), QPoint(10, 7));
    }

    void openingAFileStopsAnAiWar() {
        // Before the dialog, even when the dialog is then cancelled.
        Start();
        Frame()->Action(ID_AI_WAR)->trigger();
        QVERIFY(View()->IsAiWarRunning());
        // No open answer is queued, so this dialog is cancelled. The war must have stopped all the
        // same.
        Frame()->Action(ID_FILE_OPEN)->trigger();
        QVERIFY(!View()->IsAiWarRunning());
        // The dialog did come up: a filter was recorded, and it is the one for records.
        QCOMPARE(m_hooks->dialogFilters.back(), std::string(kRecordFilter));
    }

    void emptyFileGivesANewGame() {
        // White against A.I 2, unlike the defaults, so the checks can tell that the settings
        // survive the open.
        Start(GameSettings{1, 0, 1});
        Play({{3, 3}});
        QVERIFY(WriteAll(Path("old.dv"), QByteArray()));
        QVERIFY(m_app->OpenDocumentFile(Path("old.dv")));
        // No moves, but one opening stone: the computer has begun with black and the person's
        // white is to move. The stone from before the open is gone.
        QCOMPARE(Game().m_nMoves, 0);
        QCOMPARE(Game().m_nTurn, int(CELL_WHITE));
        QCOMPARE(Game().GetOpeningStones().size(), size_t(1));
        QCOMPARE(Doc()->GetSettings().m_nAi, 1);
        QCOMPARE(Frame()->windowTitle(), QString("old.dv - Duvo"));
        // Opening only reads: the empty file becomes the document without being written.
        QCOMPARE(QFile(Path("old.dv")).size(), 0);
        QVERIFY(m_hooks->messages.empty());
    }

    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("no room for the record") << true;
        QTest::newRow("folder gone") << false;
    }
    void failedSaveKeepsTheOldFile() {
        QFETCH(bool, diskFull);
        Start();
        // The folder gone is never made, so there is no place for a new file in the second row.
        const QString path = diskFull ? Path("full.sgf") : Path("gone/lost.sgf");
        const QByteArray old("(;GM[4]SZ[19];B[jj])");
        if (diskFull) {
            QVERIFY(WriteAll(path, old));
            // Gives the document its path, so the save goes straight to the full file without a
            // dialog.
            QVERIFY(m_app->OpenDocumentFile(path));
        }
        Play({{1, 1}, {2, 2}, {3, 3}});
        // A file size limit below the record's length stands for a full disk.
        rlimit saved{};
        // Kept so that the limit can be put back after the save.
        getrlimit(RLIMIT_FSIZE, &saved);
        // The window ignores SIGXFSZ from its start: the write fails instead.
        if (diskFull) {
            rlimit tight = saved;
            // Only the soft limit is lowered. A process may raise that again up to the hard limit,
            // while a lowered hard limit could not be undone without special rights.
            tight.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &tight);
        } else {
            m_hooks->saveAnswers.push_back(path.toStdString());
        }
        // Noted after the moves and just before the save, so the comparison shows what the failed
        // save did to the title.
        const QString title = Frame()->windowTitle();
        Frame()->Action(diskFull ? ID_FILE_SAVE : ID_FILE_SAVE_AS)->trigger();
        // Restored before the checks, because a failed check returns at once and would leave later
        // tests unable to write files.
        setrlimit(RLIMIT_FSIZE, &saved);

        QCOMPARE(m_hooks->messages.size(), size_t(1));
        QVERIFY(Contains(m_hooks->messages, "기보를 저장하지 못했습니다"));
        QVERIFY(Contains(m_hooks->messages, "원래 파일은 그대로입니다"));
        QCOMPARE(Frame()->windowTitle(), title);
        if (diskFull) {
            QCOMPARE(ReadAll(path), old);
            // Hidden files are listed too, so a half-written helper file beside the record would
            // be found.
            QCOMPARE(QDir(m_dir.path()).entryList({"full*"}, QDir::Files | QDir::Hidden),
                     QStringList{"full.sgf"});
        } else {
            // The path that failed must not become the document's, or the next save would try it
            // again without asking.
            QVERIFY(Doc()->GetPathName().isEmpty());
        }
    }
};

// Supplies main with a QApplication, which the windows need, and runs the private slots.
QTEST_MAIN(RecordTest)
#include "record_test.moc"
