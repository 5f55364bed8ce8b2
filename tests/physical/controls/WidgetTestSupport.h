#pragma once
// The test program's application (a CWinAppEx on the offscreen platform with
// the built-in translator table), the language switch of a test, recorded
// message boxes and the databases the widgets read.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/MessageBoxService.h"
#include "support/QtTestSupport.h"

class CSubstanceDatabase;
class CWinAppEx;
class QImage;

namespace zb::test {

CWinAppEx& App();

// Sets the application's language for the life of the object; English after it.
class [[nodiscard]] LanguageScope {
public:
    explicit LanguageScope(const char* code);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

struct RecordedMessage {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

// Answers every message box with OK and keeps what it was asked to show.
class RecordingMessageBoxes final : public MessageBoxService {
public:
    RecordingMessageBoxes();
    int Show(std::string_view text, std::string_view caption, unsigned flags) override;

    std::vector<RecordedMessage> messages;

private:
    MessageBoxServiceOverride m_guard;
};

// The built Units.mdb of the program folder; opened once for all tests.
CSubstanceDatabase& RealUnitsDatabase();

}  // namespace zb::test
