#pragma once

#include <QDialog>

// The About box: the icon, the name with the version and two credit lines.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }
};
