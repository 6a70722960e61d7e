/*
 * Serves the core's requests for messages, answers and file names with modal Qt dialogs. UTF-8
 * text becomes QString on the way in, and a chosen file name goes back as UTF-8, empty when the
 * user cancels. Each dialog takes its parent from Owner, and both file dialogs pass their filter
 * through QtFilterOf. The dialogs hold their caller until answered, while CloseMainWindow only
 * queues its work.
 */
#include "app/QtPlatformHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace {

// The length goes along because a string_view need not end in a null.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Takes the parts in pairs of name and patterns; the empty name after the closing "||" ends the
// list. "Text (*.txt)|*.txt|All (*.*)|*.*||" gives "Text (*.txt);;All (*)".
QString QtFilterOf(std::string_view filter) {
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString name = parts[i];
        // The name's own bracket is cut off, or the patterns would stand there twice.
        const qsizetype paren = name.lastIndexOf(QLatin1Char('('));
        if (paren > 0) {
            name = name.left(paren).trimmed();
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        // Both values go in at once, so a "%2" inside a name stays as it is.
        filters << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

// A modal dialog comes first, since it would block a box opened under another window. The result
// may be null, which leaves the dialog without a parent.
QWidget* CQtPlatformHooks::Owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return m_mainWindow;
}

void CQtPlatformHooks::MessageBox(std::string_view text, std::string_view caption) {
    QMessageBox box(Owner());
    box.setWindowTitle(caption.empty() ? QString::fromUtf8(kAppTitle) : FromUtf8(caption));
    box.setText(FromUtf8(text));
    // Markup in the text is shown literally, not rendered.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.addButton(QCoreApplication::translate("CQtPlatformHooks", "확인"), QMessageBox::AcceptRole);
    box.exec();
}

CPlatformHooks::SaveAnswer CQtPlatformHooks::AskToSave(std::string_view text,
                                                       std::string_view caption) {
    QMessageBox box(Owner());
    box.setWindowTitle(caption.empty() ? QString::fromUtf8(kAppTitle) : FromUtf8(caption));
    box.setText(FromUtf8(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    QPushButton* save = box.addButton(QCoreApplication::translate("CQtPlatformHooks", "저장(&S)"),
                                      QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QCoreApplication::translate("CQtPlatformHooks", "저장 안 함(&N)"),
                      QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("CQtPlatformHooks", "취소"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and the box's close button count as cancel, so neither discards anything.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveAnswer::Save;
    }
    return box.clickedButton() == discard ? SaveAnswer::Discard : SaveAnswer::Cancel;
}

std::string CQtPlatformHooks::OpenFileDialog(std::string_view filter) {
    return QFileDialog::getOpenFileName(Owner(),
                                        QCoreApplication::translate("CQtPlatformHooks", "열기"),
                                        QString(), QtFilterOf(filter))
        .toStdString();
}

std::string CQtPlatformHooks::SaveFileDialog(std::string_view filter) {
    return QFileDialog::getSaveFileName(
               Owner(), QCoreApplication::translate("CQtPlatformHooks", "다른 이름으로 저장"),
               QString(), QtFilterOf(filter))
        .toStdString();
}

// Runs from the event loop, after the caller has returned. The lambda's copy of the QPointer turns
// null if the window is destroyed before then, and the application quits instead.
void CQtPlatformHooks::CloseMainWindow() {
    QTimer::singleShot(0, qApp, [window = m_mainWindow] {
        if (window) {
            window->close();
        } else {
            QCoreApplication::quit();
        }
    });
}
