#include "support/MailRecorder.h"

#include "platform/mapi/CMailSession.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

namespace zb::test {

namespace {

// The text as one word of a shell command, whatever characters it holds.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Shell lines that copy every file a mailto URI among the script's arguments
// attaches ("attach=" with the path percent-encoded) into the folder, so
// that a test sees what was there when the mail program started.
std::string CopyAttachedFiles(const std::filesystem::path& into)
{
    return "mkdir -p " + ShellQuoted(into.string()) + "\n" +
        "for argument in \"$@\"; do\n"
        "  case $argument in mailto:*) ;; *) continue ;; esac\n"
        "  printf '%s\\n' \"$argument\" | tr '?&' '\\n\\n' | sed -n 's/^attach=//p' |\n"
        "  while IFS= read -r field; do\n"
        "    cp \"$(/usr/bin/printf \"$(printf '%s' \"$field\" | sed 's/%\\(..\\)/\\\\x\\1/g')\")\" " +
        ShellQuoted(into.string() + "/") +
        "\n"
        "  done\n"
        "done\n";
}

// A script that copies the attached files into folder/attached, writes what
// the printf arguments `record` give to folder/name (under another name,
// renamed, so that a reader never finds it half written) and exits with the
// code.
void WriteRecordingScript(const std::filesystem::path& script, const std::filesystem::path& folder,
                          const std::string& name, const std::string& record, int exitCode)
{
    std::filesystem::create_directories(folder);
    const std::string partial = ShellQuoted((folder / (name + ".partial")).string());
    std::ofstream(script) << "#!/bin/sh\n"
                          << CopyAttachedFiles(folder / "attached") << "printf " << record << " > " << partial
                          << "\nmv " << partial << " " << ShellQuoted((folder / name).string()) << "\nexit " << exitCode
                          << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// Waits for the record folder/name, and reads and removes it; nothing when
// none comes.
std::optional<std::string> TakeRecord(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path record = folder / name;
    if (!WaitUntil([&record] { return std::filesystem::exists(record); }))
        return std::nullopt;
    std::string text = ReadWholeFile(record);
    std::filesystem::remove(record);
    return text;
}

}  // namespace

std::filesystem::path WriteRecordingLauncher(const std::filesystem::path& folder, int exitCode)
{
    const std::filesystem::path script = folder / "xdg-email";
    WriteRecordingScript(script, folder, "argv", "'%s\\0' \"$@\"", exitCode);
    return script;
}

std::vector<std::string> TakeRecordedArguments(const std::filesystem::path& folder)
{
    std::istringstream in(TakeRecord(folder, "argv").value_or(std::string()));
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

namespace {

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
            decoded += static_cast<char>(std::stoi(std::string(text.substr(at + 1, 2)), nullptr, 16));
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

// The value of $MAILER that starts a recording mailer. xdg-email splits it
// at colons and runs each part as a shell command: the mailer lies in the
// test's scratch folder, its path quoted, unless that path holds a colon,
// and then in /tmp.
std::string WriteRecordingMailer(const std::filesystem::path& folder, int exitCode)
{
    std::filesystem::path programs = MakeTempDir("mailer");
    if (programs.native().find(':') != std::string::npos)
        programs = MakeTempDirInTmp();
    const std::filesystem::path script = programs / "mailer";
    WriteRecordingScript(script, folder, "mailto", "'%s' \"$1\"", exitCode);
    return ShellQuoted(script.string());
}

}  // namespace

std::vector<std::string> RecordedMailto::Values(const std::string& name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : fields) {
        if (key == name)
            values.push_back(value);
    }
    return values;
}

std::optional<RecordedMailto> TakeRecordedMailto(const std::filesystem::path& folder)
{
    auto uri = TakeRecord(folder, "mailto");
    if (!uri)
        return std::nullopt;
    return ParseMailto(std::move(*uri));
}

std::optional<RecordedMailto> ParseMailto(std::string uri)
{
    RecordedMailto mailto;
    mailto.uri = std::move(uri);
    std::string_view rest = mailto.uri;
    if (!rest.starts_with("mailto:"))
        return std::nullopt;
    rest.remove_prefix(7);
    const std::size_t query = std::min(rest.find('?'), rest.size());
    mailto.to = PercentDecoded(rest.substr(0, query));
    rest.remove_prefix(std::min(query + 1, rest.size()));
    while (!rest.empty()) {
        const std::string_view field = rest.substr(0, rest.find('&'));
        rest.remove_prefix(std::min(field.size() + 1, rest.size()));
        const std::size_t equals = std::min(field.find('='), field.size());
        mailto.fields.emplace_back(std::string(field.substr(0, equals)),
                                   PercentDecoded(field.substr(std::min(equals + 1, field.size()))));
    }
    return mailto;
}

std::string MailtoBody(const std::vector<std::string>& arguments)
{
    const auto mailto = arguments.empty() ? std::nullopt : ParseMailto(arguments.back());
    const auto bodies = mailto ? mailto->Values("body") : std::vector<std::string>{};
    std::string body = bodies.empty() ? std::string() : bodies.front();
    std::erase(body, '\r');
    return body;
}

RealXdgEmail::RealXdgEmail(const std::filesystem::path& folder, int exitCode)
    : m_launcher(CMailSession::kLauncherVariable, std::nullopt),
      m_path("PATH", "/usr/bin:/bin"),
      m_mailer("MAILER", WriteRecordingMailer(folder, exitCode)),
      // A desktop xdg-email knows at once: it asks no session bus or X server.
      m_desktop("XDG_CURRENT_DESKTOP", "X-Generic")
{ }

}  // namespace zb::test
