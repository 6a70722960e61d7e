#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ai/Ai3Engine.h"
#include "app/MainFrame.h"
#include "app/view/BoardGeometry.h"
#include "app/view/DuvoDoc.h"
#include "app/view/DuvoView.h"
#include "support/RecordingHooks.h"

namespace {

constexpr int kAi3 = 2;  // m_nAi of "A.I 3"
// No budget at all: only a step's own ends a search.
constexpr Ai3Limits kEndlessLimits{0, 0, size_t{1} << 20, 0};

// 보기 → A.I 3 수준's items, weakest first.
QList<QAction*> LevelItems(CMainFrame& frame) {
    for (QAction* title : frame.menuBar()->actions()) {
        for (QAction* item : title->menu()->actions()) {
            if (item->menu() && item->text() == "A.I 3 수준(&L)") {
                return item->menu()->actions();
            }
        }
    }
    return {};
}

QStringList Texts(const QList<QAction*>& items) {
    QStringList texts;
    for (QAction* item : items) {
        texts << item->text();
    }
    return texts;
}

// The checked item's place; -1 when none or more than one is checked.
int Checked(const QList<QAction*>& items) {
    int checked = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked()) {
            if (checked >= 0) {
                return -1;
            }
            checked = i;
        }
    }
    return checked;
}

}  // namespace

class LevelTest : public QObject {
    Q_OBJECT

    // The step chosen is remembered in a settings folder of this program's
    // own, so that neither the tests beside it nor its next run see it.
    QTemporaryDir m_settings;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QCoreApplication::setOrganizationName("Duvo level test");
        QCoreApplication::setApplicationName("Duvo");
    }

    void init() { QSettings().clear(); }

    // Full strength until a step is chosen; the choice reaches the view at
    // once and a window opened later starts with it.
    void theStepChosenIsRemembered() {
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.readSettings();
        const QList<QAction*> items = LevelItems(frame);
        QCOMPARE(Texts(items), QStringList({"약함", "보통", "강함", "최강"}));
        QCOMPARE(Checked(items), ai3::kFullLevel);
        QCOMPARE(frame.GetActiveView()->Ai3Level(), ai3::kFullLevel);

        items[0]->trigger();
        QCOMPARE(Checked(items), 0);
        QCOMPARE(frame.GetActiveView()->Ai3Level(), 0);

        CMainFrame later(&doc);
        QCOMPARE(later.GetActiveView()->Ai3Level(), ai3::kFullLevel);
        later.readSettings();
        QCOMPARE(Checked(LevelItems(later)), 0);
        QCOMPARE(later.GetActiveView()->Ai3Level(), 0);

        LevelItems(later)[2]->trigger();
        CMainFrame third(&doc);
        third.readSettings();
        QCOMPARE(third.GetActiveView()->Ai3Level(), 2);
    }

    // The step reaches the replies: with no budget of the window's, 약함's
    // own ends its search, while the hint, at full strength, goes on until
    // it is stopped.
    void theStepReachesTheRepliesAndNotTheHint() {
        CRecordingHooks hooks;
        CDuvoDoc doc;
        doc.m_settings = {1, 1, kAi3};
        CMainFrame frame(&doc);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        LevelItems(frame)[0]->trigger();
        CDuvoView& view = *frame.GetActiveView();
        view.SetAi3Limits(kEndlessLimits);
        view.OnInitialUpdate();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(StoneMiddleX(9), StoneMiddleY(9)));
        QTRY_VERIFY_WITH_TIMEOUT(!view.GetGame().IsReplyPending(), 60000);
        QCOMPARE(view.GetGame().m_nTurn, int(CELL_BLACK));

        view.OnHint();
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(20);
        }
        QCOMPARE(view.HintCell(), QPoint(-1, -1));
        QVERIFY(!view.BusyText().isEmpty());
        view.StopSearch();
    }

    // A stored value that is no step gives the nearest one, or full
    // strength when it is no number.
    void aBadStoredStepIsMended_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("level");
        QTest::newRow("below") << QVariant(-4) << 0;
        QTest::newRow("above") << QVariant(17) << ai3::kFullLevel;
        QTest::newRow("text") << QVariant("strong") << ai3::kFullLevel;
    }
    void aBadStoredStepIsMended() {
        QFETCH(QVariant, stored);
        QFETCH(int, level);
        QSettings().setValue("AI3/Level", stored);
        CDuvoDoc doc;
        CMainFrame frame(&doc);
        frame.readSettings();
        QCOMPARE(Checked(LevelItems(frame)), level);
        QCOMPARE(frame.GetActiveView()->Ai3Level(), level);
    }
};

QTEST_MAIN(LevelTest)
#include "level_test.moc"
