/*
 * Checks how message box flags name the buttons and a default answer, and the console service that
 * writes each message as one line and answers that default. It also checks installing the current
 * service through guards. A guard from SetMessageBoxService makes its service current until it
 * ends, then brings back the one before, so guards nest. The console service is current when none
 * is installed.
 */
#include "platform/ui/MessageBoxService.h"
#include "platform/ui/ConsoleMessageBoxService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using ::testing::Return;

// gmock checks each Show call against the expectations set in the test.
class MockMessageBoxService : public zb::MessageBoxService {
public:
    MOCK_METHOD(int, Show, (std::string_view text, std::string_view caption, unsigned flags), (override));
};

TEST(MessageBoxServiceTest, FlagsNameTheButtonsAndTheDefaultAnswer)
{
    struct Case {
        unsigned flags;
        std::vector<int> buttons;
        int defaultAnswer;
    };
    // A default button beyond the buttons the flags name gives the first button, as for
    // MB_DEFBUTTON2 with MB_OK or MB_DEFBUTTON4 with MB_YESNO; icon and modal flags change neither
    // result.
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OK | MB_ICONERROR | MB_DEFBUTTON2, {IDOK}, IDOK},  // no second button: the first
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {IDOK, IDCANCEL}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_ICONINFORMATION, {IDYES, IDNO}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL, {IDYES, IDNO}, IDNO},
        {MB_YESNO | MB_DEFBUTTON4, {IDYES, IDNO}, IDYES},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {IDRETRY, IDCANCEL}, IDCANCEL},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCONTINUE},
        {0x0000000Fu, {IDOK}, IDOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zb::MessageBoxButtons(c.flags), c.buttons) << std::hex << c.flags;
        EXPECT_EQ(zb::MessageBoxDefaultAnswer(c.flags), c.defaultAnswer) << std::hex << c.flags;
    }
}

TEST(MessageBoxServiceTest, ConsoleServiceWritesOneLineAndAnswersTheDefault)
{
    std::ostringstream out;
    zb::ConsoleMessageBoxService console(out);

    // A message is written as caption, colon and text, or as the text alone for an empty caption.
    // Each answer is the flags' default: IDNO for MB_YESNO with MB_DEFBUTTON2.
    EXPECT_EQ(console.Show("The core-module is not initialized.", "Zentrobalt", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(console.Show("Save changes?", "Zentrobalt", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(console.Show("No caption", "", MB_OK), IDOK);
    EXPECT_EQ(out.str(),
              "Zentrobalt: The core-module is not initialized.\n"
              "Zentrobalt: Save changes?\n"
              "No caption\n");
}

TEST(MessageBoxServiceTest, InstalledServicesAnswerUntilTheirGuardEnds)
{
    // Kept to show that the service current before the test is current again once both guards end.
    zb::MessageBoxService& original = zb::CurrentMessageBoxService();
    MockMessageBoxService outer;
    MockMessageBoxService inner;
    // Each mock must receive exactly one call with these arguments; gmock verifies this when the
    // mock is destroyed at the end of the test.
    EXPECT_CALL(outer, Show(std::string_view("first"), std::string_view("Caption"), MB_YESNO)).WillOnce(Return(IDNO));
    EXPECT_CALL(inner, Show(std::string_view("second"), std::string_view("Caption"), MB_OK)).WillOnce(Return(IDOK));
    EXPECT_CALL(outer, Show(std::string_view("third"), std::string_view("Caption"), MB_OKCANCEL))
        .WillOnce(Return(IDCANCEL));
    {
        const auto outerGuard = zb::SetMessageBoxService(outer);
        EXPECT_EQ(zb::CurrentMessageBoxService().Show("first", "Caption", MB_YESNO), IDNO);
        {
            const auto innerGuard = zb::SetMessageBoxService(inner);
            EXPECT_EQ(zb::CurrentMessageBoxService().Show("second", "Caption", MB_OK), IDOK);
        }
        EXPECT_EQ(zb::CurrentMessageBoxService().Show("third", "Caption", MB_OKCANCEL), IDCANCEL);
    }
    EXPECT_EQ(&zb::CurrentMessageBoxService(), &original);
}

TEST(MessageBoxServiceTest, DefaultServiceIsTheConsoleOne)
{
    EXPECT_NE(dynamic_cast<zb::ConsoleMessageBoxService*>(&zb::CurrentMessageBoxService()), nullptr);
}

}  // namespace
