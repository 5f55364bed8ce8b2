#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, kill) end the program as closing
// its window does, with the clean-up of ExitInstance (temporary files, the
// core server), instead of leaving customer data in the temporary folder.
// Asking to save is not possible there, so every running event loop (a
// message box's too) is left, and Requested() tells main not to start its
// loop when the signal came during start-up.
//
// The handler only writes a byte to a socket pair; a thread of its own reads
// it and asks the main thread to end. A main thread that does not take the
// request up within kAnswerTime (held by a file or a server during start-up,
// say) cannot end cleanly: the program then kills the servers it started and
// ends at once by the signal, as it does on a second signal.
#include <QObject>

#include <atomic>
#include <chrono>
#include <thread>

class TerminationSignals : public QObject {
public:
    static constexpr std::chrono::milliseconds kAnswerTime{3000};

    TerminationSignals();
    ~TerminationSignals() override;

    // True once a signal asked the program to end; the caller is then taken
    // to be ending it, as after the event loop was left.
    bool Requested();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void Watch();
    void OnSignal();
    void Acknowledge();

    int m_sockets[2] = {-1, -1};
    std::atomic<bool> m_requested = false;
    std::thread m_watcher;
};
