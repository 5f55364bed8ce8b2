/*
 * Parses the test flags, then runs every test inside a fresh scratch tree removed afterwards.
 */
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    zb::test::SetUpScratchEnvironment();
    const int result = RUN_ALL_TESTS();
    zb::test::RemoveScratchEnvironment();
    return result;
}
