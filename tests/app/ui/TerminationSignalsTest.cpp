// SIGTERM and SIGHUP end the event loop as closing the window does.
#include "MainWindowTestSupport.h"

#include "app/ui/TerminationSignals.h"
#include "support/WaitUntil.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

TEST(TerminationSignalsTest, EndTheEventLoopCleanly)
{
    TestApp();
    for (const int signal : {SIGTERM, SIGHUP}) {
        const TerminationSignals termination;
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        // A loop that the signal did not end fails the test instead of hanging
        // it. The guard ends with its loop: one left over would end whatever
        // loop (a later test's dialog) runs when it fires, and every loop after.
        QTimer::singleShot(zb::test::kStateDeadline, &termination, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QCoreApplication::exec(), 0) << signal;
    }
}

}  // namespace
