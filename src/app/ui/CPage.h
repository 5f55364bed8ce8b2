#pragma once
// A page of the main view: a form that answers the view's handshake. "Enter"
// comes before the page is shown (and once more, queued, after the switch), so
// its handling must be repeatable; "leave" commits the controls into the
// project. A nonzero answer refuses the switch.
//
// On a page Enter moves the focus to the next control (not in a multi-line
// edit, and not while a drop-down list is open: the list's own window gets the
// key then) and Escape does nothing, so neither key closes anything.
#include <QWidget>

class CPage : public QWidget {
    Q_OBJECT
public:
    CPage(int dialogId, QWidget* parent);

    int DialogIdentifier() const { return m_dialogId; }

    virtual int OnPageEnter() { return 0; }
    virtual int OnPageLeave() { return 0; }

signals:
    // The user changed something that the project keeps.
    void modelChanged();

protected:
    // Call once the controls exist: installs the key handling on each of them.
    void InstallKeyHandling();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HandleKey(QObject* target, QKeyEvent* key);

    int m_dialogId;
};
