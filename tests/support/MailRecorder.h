#pragma once
// Stand-ins for the user's mail program that record what they were handed:
// a launcher in place of xdg-email, and a mail program that the real
// xdg-email starts. Both first copy the attached files as they find them,
// then write their record whole: a record that is there is complete, and the
// copies are made. The program may count a message handed over while its
// launcher still runs, so a test waits for the record.
#include "platform/ScopedEnvironmentVariable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zb::test {

// A launcher script that copies each file that its mailto URI attaches into
// folder/attached/, records its arguments (NUL-separated, in folder/argv)
// and exits with the given code.
std::filesystem::path WriteRecordingLauncher(const std::filesystem::path& folder, int exitCode);
// Waits for the launcher's record, reads it and removes it, so that the next
// send leaves a new one; empty when none comes before the tests' deadline.
std::vector<std::string> TakeRecordedArguments(const std::filesystem::path& folder);

// What the real xdg-email handed to the mail program: the mailto URI as one
// argument, and its parts decoded (line breaks as they arrive, CR LF).
struct RecordedMailto {
    std::string uri;
    std::string to;
    std::vector<std::pair<std::string, std::string>> fields;  // in order
    std::vector<std::string> Values(const std::string& name) const;
};
// Waits for the mail program's record (folder/mailto), reads it and removes
// it; nothing when none comes before the tests' deadline.
std::optional<RecordedMailto> TakeRecordedMailto(const std::filesystem::path& folder);
// The same parts of a mailto URI as the session hands it to its launcher.
std::optional<RecordedMailto> ParseMailto(std::string uri);
// The body of the mailto URI among a launcher's arguments (its last), line
// breaks as "\n"; empty without one.
std::string MailtoBody(const std::vector<std::string>& arguments);

// While it lives, the mail session finds the real xdg-email on the PATH, and
// xdg-email, told the mail program by $MAILER as a user would, starts a
// recorder that keeps the URI in folder/mailto and exits with the code.
class RealXdgEmail {
public:
    RealXdgEmail(const std::filesystem::path& folder, int exitCode);

private:
    ScopedEnvironmentVariable m_launcher;
    ScopedEnvironmentVariable m_path;
    ScopedEnvironmentVariable m_mailer;
    ScopedEnvironmentVariable m_desktop;
};

}  // namespace zb::test
