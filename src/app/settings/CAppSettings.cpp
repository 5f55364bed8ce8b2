/*
 * Keeps the application's settings in one global object: the language and whether unit labels are
 * converted. Construction and each Load start from defaults, with the language taken from the
 * messages locale. Load then overrides the defaults from an XML file whose root holds an entry
 * element. Save writes the same shape back through an atomic file write, creating the folder
 * first.
 */
#include "app/settings/CAppSettings.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/text/AsciiCase.h"
#include "platform/xml/XmlParse.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <system_error>

CAppSettings g_appSettings;

namespace {

constexpr const char* kRootName = "zentrobalt-settings";
constexpr const char* kEntryName = "zbt";

// The locale name that decides the messages' language, by POSIX precedence.
std::string MessagesLocaleName()
{
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and a variable set to an empty string
    // counts as not set.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}

bool IsGermanLocaleName(const std::string& name)
{
    const std::string lower = zb::AsciiToLower(name);
    // A Windows-style name such as "German_Germany.1252" matches here, while "dev" fails the check
    // below because its third character is not a separator.
    if (lower.starts_with("german"))
        return true;
    // "de", "de_DE.UTF-8", "de.utf8", "de@euro"
    return lower.starts_with("de") && (lower.size() == 2 || lower[2] == '_' || lower[2] == '.' || lower[2] == '@');
}

}  // namespace

CAppSettings::CAppSettings()
{
    SetDefaults();
}

std::string CAppSettings::LocaleLanguage()
{
    return IsGermanLocaleName(MessagesLocaleName()) ? "de" : "en";
}

void CAppSettings::SetDefaults()
{
    m_language = LocaleLanguage();
    m_convertUnitLabels = false;
}

std::filesystem::path CAppSettings::DefaultFile()
{
    return zb::ConfigDirectory() / "Zentrobalt.cfg";
}

bool CAppSettings::Load(const std::filesystem::path& path)
{
    const std::filesystem::path file = path.empty() ? DefaultFile() : path;
    // Defaults are set first, so a missing, oversized or unparsable file or a missing entry leaves
    // the defaults in place while Load reports false or true.
    SetDefaults();

    std::string contents;
    if (!zb::ReadRegularFile(file, zb::kMaxUserFileBytes, contents))
        return false;
    tinyxml2::XMLDocument document;
    if (zb::ParseXml(document, contents) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement(kRootName);
    if (!root)
        return false;
    if (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryName)) {
        const char* language = entry->Attribute("language");
        // An entry without a language attribute gives an empty language, not the locale default.
        m_language = language ? language : "";
        const char* convert = entry->Attribute("convertunitlabels");
        // "true" is accepted in any letter case, and an absent attribute means false.
        m_convertUnitLabels = convert && zb::EqualsIgnoreAsciiCase(convert, "true");
    }
    return true;
}

bool CAppSettings::Save(const std::filesystem::path& path) const
{
    const std::filesystem::path file = path.empty() ? DefaultFile() : path;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement(kRootName);
    document.InsertEndChild(root);
    tinyxml2::XMLElement* entry = root->InsertNewChildElement(kEntryName);
    entry->SetAttribute("language", m_language.c_str());
    // False is saved as no attribute at all, which Load reads back as false.
    if (m_convertUnitLabels)
        entry->SetAttribute("convertunitlabels", "TRUE");

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);

    std::error_code ignored;
    // A folder that cannot be made is not reported here, and the write below then fails and
    // returns false.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    // CStrSize counts the terminating null, so one is taken off to keep it out of the file.
    return zb::WriteFileAtomically(file, std::string_view(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)),
                                   zb::HardLinks::Keep, zb::kMaxUserFileBytes);
}
