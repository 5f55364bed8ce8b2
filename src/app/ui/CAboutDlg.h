#pragma once
// The About box (form 100): the program's, core's and both databases' versions.
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);
};
