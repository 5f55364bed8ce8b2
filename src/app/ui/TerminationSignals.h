#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, kill) end the program as closing
// its window does, with the clean-up of ExitInstance (temporary files, the
// core server), instead of leaving customer data in the temporary folder.
// Asking to save is not possible there, so every running event loop (a
// message box's too) is left, and Requested() tells main not to start its
// loop when the signal came during start-up. The handler only writes a byte
// to a socket pair; the loop does the rest.
#include <QObject>

#include <memory>

class QSocketNotifier;

class TerminationSignals : public QObject {
public:
    TerminationSignals();
    ~TerminationSignals() override;

    bool Requested() const { return m_requested; }

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void OnSignal();

    int m_sockets[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_requested = false;
};
