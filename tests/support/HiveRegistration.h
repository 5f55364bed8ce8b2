#pragma once
// One check for every program that registers itself: its registration in one
// hive (the user's, or the machine's at install) neither needs nor touches
// the other. Both orders are run, as a user registering before an install
// and after it; each hive is then unregistered on its own, a second time too,
// when it holds nothing of the program any more.
#include "support/RegistryDump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zb::test {

struct RegistrationRun {
    int exitCode = -1;
    std::string output;
};

// Registers the program (or, with `unregister`, unregisters it) in the
// machine's hive or in the user's.
using HiveRegistration = std::function<RegistrationRun(bool machine, bool unregister)>;

inline void ExpectEachHiveRegistersOnItsOwn(const HiveRegistration& run)
{
    const auto hive = [](bool machine) { return machine ? RegistryHive::LocalMachine : RegistryHive::CurrentUser; };
    const auto expectDone = [&](bool machine, bool unregister) {
        const RegistrationRun done = run(machine, unregister);
        EXPECT_EQ(done.exitCode, 0) << (unregister ? "unregistering " : "registering ")
                                    << (machine ? "the machine: " : "the user: ") << done.output;
    };
    // Unregistering keeps parent keys such as CLSID: one round makes them.
    for (const bool machine : {false, true}) {
        expectDone(machine, false);
        expectDone(machine, true);
    }
    for (const bool machineFirst : {false, true}) {
        SCOPED_TRACE(machineFirst ? "machine first" : "user first");
        const bool first = machineFirst;
        const bool second = !machineFirst;
        const std::string firstBefore = DumpHive(hive(first));
        const std::string secondBefore = DumpHive(hive(second));

        expectDone(first, false);
        const std::string firstRegistered = DumpHive(hive(first));
        EXPECT_NE(firstRegistered, firstBefore);
        expectDone(second, false);
        EXPECT_NE(DumpHive(hive(second)), secondBefore);
        EXPECT_EQ(DumpHive(hive(first)), firstRegistered);

        for (int time = 0; time < 2; ++time) {
            expectDone(second, true);
            EXPECT_EQ(DumpHive(hive(second)), secondBefore);
            EXPECT_EQ(DumpHive(hive(first)), firstRegistered);
        }
        expectDone(first, true);
        EXPECT_EQ(DumpHive(hive(first)), firstBefore);
    }
}

}  // namespace zb::test
