#include "ReportFixtures.h"

#include "framework/CWinAppEx.h"
#include "platform/mapi/CMailSession.h"
#include "support/FileContents.h"
#include "support/UnitValues.h"

#include <QPrinter>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace zb::test {

namespace { }  // namespace

DataTable CurveTable(const char* name, double scale, double offset)
{
    DataTable table;
    table.SetName(name);
    table.SetSize(30, 2);
    for (int c = 0; c < 30; ++c) {
        table.Cell(0, c) = 50.0 * c;
        table.Cell(1, c) = offset + scale * c * c / 100.0;
    }
    return table;
}

CProjectData WaterProject()
{
    CProjectData project;
    project.m_commission.m_customer = "Hydro Works Ltd.\nPlant 7";
    project.m_commission.m_tagNo = "FT-101";
    project.m_commission.m_reference = "R-2026-17";
    project.m_commission.m_paNo = "PA 4711";
    project.m_commission.m_vkNo = "VK 815";
    project.m_commission.m_pos = "10";
    project.m_substance.name = "Water";
    project.m_substance.formula = "H2O";
    project.m_substance.concentration = 100.0;
    project.m_substance.aggregate = AGGREGATE_LIQUID;
    project.m_substance.temperature = zb::test::MakeUnitValue(20.0, 20.0,
                                                              "\xC2\xB0"
                                                              "C");
    project.m_substance.pressure = zb::test::MakeUnitValue(2.0, 2.0, "bar");
    project.m_substance.pressurereference = 1;
    project.m_substance.density = zb::test::MakeUnitValue(998.2, 998.2, "kg/m\xC2\xB3");
    project.m_substance.densityreference = 2;
    project.m_substance.viscosity = zb::test::MakeUnitValue(1.002, 1.002, "mPa s");
    static_cast<UnitValue&>(project.m_maxFlow) = zb::test::MakeUnitValue(1000.0, 1000.0, "kg/h");
    project.m_maxFlow.flowtype = FLOWTYPE_MASS;
    project.m_velocityUnit = "m/s";
    project.m_programVersion = "1.0.0.1";
    project.m_coreVersion = "1.0.0.2";
    project.m_deviceDbVersion = "2026.1";
    project.m_unitsDbVersion = "7.3";

    MeterResult result;
    result.m_meter = "ZB 25 S";
    result.m_dbId = 25;
    result.m_minValidFlow = 50.0;
    result.m_maxValidFlow = 1450.0;
    result.m_errorTable = CurveTable("error", -0.4, 0.5);
    result.m_pressureDropTable = CurveTable("pressuredrop", 0.05, 0.0);
    result.m_velocityTable = CurveTable("velocity", 0.006, 0.0);
    project.m_meterResults.push_back(result);
    project.m_selectedResult = 0;
    project.RememberCalculatedInput();
    return project;
}

TextService LanguageTexts(const std::string& code)
{
    CWinAppEx& app = *CWinAppEx::Instance();
    app.SetLanguage(code.c_str());
    const std::string language = app.GetLanguage();
    const char separator = app.DecimalSeparator();
    app.SetLanguage("en");
    TextService::Source source;
    source.text = [code](unsigned id) { return CWinAppEx::Instance()->GetString(id, code); };
    source.language = [language] { return language; };
    source.decimalSeparator = [separator] { return separator; };
    return TextService(std::move(source));
}

int RecordingMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    shown.push_back({std::string(text), std::string(caption), flags});
    return IDOK;
}

std::vector<std::string> RecordingMessageBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const ShownMessage& message : shown)
        texts.push_back(message.text);
    return texts;
}

PdfFilePrintService::PdfFilePrintService(const std::filesystem::path& output, bool confirmDialog)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_confirm(confirmDialog)
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setFullPage(true);  // a file has no edge that a printer cannot reach
    m_printer->setOutputFileName(QString::fromStdString(output.string()));
}

namespace {

// Shell lines that copy every file a mailto URI among the script's arguments
// attaches ("attach=" with the path percent-encoded) into the folder, so
// that a test sees what was there when the mail program started.
std::string CopyAttachedFiles(const std::filesystem::path& into)
{
    return "mkdir -p '" + into.string() + "'\n" +
        "for argument in \"$@\"; do\n"
        "  case $argument in mailto:*) ;; *) continue ;; esac\n"
        "  printf '%s\\n' \"$argument\" | tr '?&' '\\n\\n' | sed -n 's/^attach=//p' |\n"
        "  while IFS= read -r field; do\n"
        "    cp \"$(/usr/bin/printf \"$(printf '%s' \"$field\" | sed 's/%\\(..\\)/\\\\x\\1/g')\")\" '" +
        into.string() +
        "/'\n"
        "  done\n"
        "done\n";
}

}  // namespace

std::filesystem::path WriteRecordingLauncher(const std::filesystem::path& folder, int exitCode)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "xdg-email";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\0' \"$@\" > '" << (folder / "argv").string() << "'\n"
                          << CopyAttachedFiles(folder / "attached") << "exit " << exitCode << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::vector<std::string> RecordedArguments(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "argv", std::ios::binary);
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

std::filesystem::path WriteRecordingMailer(const std::filesystem::path& folder, int exitCode)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "mailer";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s' \"$1\" > '" << (folder / "mailto").string() << "'\n"
                          << CopyAttachedFiles(folder / "attached") << "exit " << exitCode << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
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

std::optional<RecordedMailto> ReadRecordedMailto(const std::filesystem::path& folder)
{
    if (!std::filesystem::exists(folder / "mailto"))
        return std::nullopt;
    return ParseMailto(zb::test::ReadWholeFile(folder / "mailto"));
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
      m_mailer("MAILER", WriteRecordingMailer(folder, exitCode).string()),
      // A desktop xdg-email knows at once: it asks no session bus or X server.
      m_desktop("XDG_CURRENT_DESKTOP", "X-Generic")
{ }

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
{
    if (const char* old = std::getenv(name))
        m_previous = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (m_previous)
        ::setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zb::test
