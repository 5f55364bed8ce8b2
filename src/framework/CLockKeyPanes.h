#pragma once
// The Caps Lock, Num Lock and Scroll Lock panes of a status bar: each shows
// its indicator text while its lock is on and stays empty, at the same width,
// while it is off or where the platform gives no lock state (LockKeyState.h).
// The panes follow the keyboard while the program is idle.
#include <QObject>
#include <QTimer>

#include <QString>

#include <array>

class QLabel;
class QStatusBar;

class CLockKeyPanes final : public QObject {
public:
    // Adds the three panes to the right end of the status bar, which owns
    // them and this object; the texts are Caps Lock's, Num Lock's and Scroll Lock's.
    CLockKeyPanes(QStatusBar& statusBar, const std::array<QString, 3>& texts);

    // Reads the keyboard and sets the panes' texts now.
    void Update();

private:
    std::array<QString, 3> m_texts;
    std::array<QLabel*, 3> m_panes{};
    QTimer m_timer;
};
