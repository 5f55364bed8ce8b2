/*
 * Creates three labels on the status bar and refreshes them from a 250 ms timer as well as once at
 * construction. Update reads the lock state and changes only the texts that differ.
 */
#include "framework/CLockKeyPanes.h"

#include "framework/LockKeyState.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// Object names, given in the same order as the texts and the lock states: caps, num, scroll.
constexpr std::array<const char*, 3> kPaneNames = {"capsLockPane", "numLockPane", "scrollLockPane"};
constexpr int kIdleIntervalMs = 250;

}  // namespace

CLockKeyPanes::CLockKeyPanes(QStatusBar& statusBar, const std::array<QString, 3>& texts)
    : QObject(&statusBar), m_texts(texts)
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        m_panes[i] = new QLabel(&statusBar);
        // A pane keeps the width of its text, shown or not.
        m_panes[i]->setMinimumWidth(m_panes[i]->fontMetrics().horizontalAdvance(texts[i]) +
                                    2 * m_panes[i]->fontMetrics().averageCharWidth());
        m_panes[i]->setObjectName(QString::fromLatin1(kPaneNames[i]));
        m_panes[i]->setAlignment(Qt::AlignCenter);
        statusBar.addPermanentWidget(m_panes[i]);
    }
    connect(&m_timer, &QTimer::timeout, this, &CLockKeyPanes::Update);
    m_timer.start(kIdleIntervalMs);
    // Runs once now so the panes are correct before the first timer tick.
    Update();
}

void CLockKeyPanes::Update()
{
    // When the lock state cannot be read, all locks count as off, which empties the panes.
    const zb::LockKeyState state = zb::ReadLockKeyState().value_or(zb::LockKeyState{});
    const std::array<bool, 3> on = {state.capsLock, state.numLock, state.scrollLock};
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const QString shown = on[i] ? m_texts[i] : QString();
        // Unchanged texts are skipped, so a tick with no key change leaves the labels as they are.
        if (m_panes[i]->text() != shown)
            m_panes[i]->setText(shown);
    }
}
