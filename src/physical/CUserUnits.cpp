/*
 * Keeps the user unit list as a vector in insertion order, with every stored name normalised to a
 * leading "* " so that lookups compare like with like. Find scans the list for an exact match of
 * name, category and all three conversion numbers, and AddIfMissing and AddFromValue append only
 * what Find misses. Load replaces the list from the XML file, and Save writes it back grouped by
 * category, where a category's number is the position of its element name plus one.
 */
#include "physical/CUserUnits.h"

#include <array>
#include <charconv>
#include <cstring>

#include <tinyxml2.h>

#include "common/numbertext/TextToDouble.h"
#include "physical/UnitValue.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/text/LeadingInteger.h"
#include "platform/ui/MessageBoxService.h"
#include "platform/xml/XmlParse.h"

namespace {

constexpr const char* kRootName = "Pelluvor32-Units";
constexpr const char* kVersion = "0.1";
constexpr std::array<const char*, 6> kCategoryNames = {"VolumeFlow", "MassFlow", "Temperature",
                                                       "Pressure",   "Density",  "Viscosity"};

// Shortest text that reads back to the same double, with a decimal point.
std::string NumberText(double value)
{
    // std::to_chars writes the shortest text that parses back to the same double, independent of
    // the locale, in fixed or exponent form, whichever is shorter; 64 bytes hold any double.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double AttributeNumber(const tinyxml2::XMLElement& element, const char* name)
{
    // A missing attribute reads as 0, and the separator is always '.', whatever the locale.
    const char* text = element.Attribute(name);
    return text ? TextToDouble(text, '.') : 0.0;
}

}  // namespace

CUserUnits::CUserUnits() = default;

CUserUnits::~CUserUnits() = default;

std::string CUserUnits::NormalizeName(std::string_view name)
{
    // Every leading '*', blank and tab is dropped before a single "* " is put back, so "**\tbar"
    // and "bar" both become "* bar"; a name made only of such characters becomes "* ".
    const size_t start = name.find_first_not_of("* \t");
    return "* " + std::string(start == std::string_view::npos ? std::string_view() : name.substr(start));
}

int32_t CUserUnits::Find(std::string_view name, int32_t category, double factor, double offset, int32_t flags) const
{
    const std::string normalized = NormalizeName(name);
    // The doubles are compared exactly, so a factor that differs only in its last bit makes a
    // separate unit.
    for (size_t k = 0; k < m_units.size(); ++k) {
        const UserUnit& unit = m_units[k];
        if (unit.name == normalized && unit.category == category && unit.factor == factor && unit.offset == offset &&
            unit.flags == flags)
            return static_cast<int32_t>(k);
    }
    return -1;
}

int32_t CUserUnits::Find(const UserUnit& unit) const
{
    return Find(unit.name, unit.category, unit.factor, unit.offset, unit.flags);
}

int32_t CUserUnits::AddFromValue(std::string_view name, int32_t category, double factor, double offset, int32_t flags)
{
    // The braces follow UserUnit's member order: name, factor, offset, flags, category.
    return AddIfMissing(UserUnit{std::string(name), factor, offset, flags, category});
}

int32_t CUserUnits::AddIfMissing(const UserUnit& unit)
{
    // An existing entry is returned before the name and conversion are checked, so a duplicate
    // never gets a second position.
    const int32_t found = Find(unit);
    if (found >= 0)
        return found;
    if (unit.name.empty())
        return -1;
    if (!UnitValue::IsReadableConversion(unit.factor, unit.offset))
        return -1;
    UserUnit added = unit;
    added.name = NormalizeName(unit.name);
    m_units.push_back(std::move(added));
    return GetCount() - 1;
}

UserUnit CUserUnits::GetAt(int32_t position) const
{
    if (position < 0 || position >= GetCount())
        return UserUnit();
    return m_units[static_cast<size_t>(position)];
}

std::filesystem::path CUserUnits::DefaultFile()
{
    return zb::ConfigDirectory() / "UserUnits.xml";
}

int CUserUnits::Load(const std::string& fileName)
{
    const std::filesystem::path path = fileName.empty() ? DefaultFile() : std::filesystem::path(fileName);
    std::string text;
    tinyxml2::XMLDocument document;
    // A file that cannot be read or parsed leaves the list as it was.
    if (!zb::ReadRegularFile(path, zb::kMaxUserFileBytes, text) ||
        zb::ParseXml(document, text) != tinyxml2::XML_SUCCESS) {
        zb::CurrentMessageBoxService().Show("Unable to open the file. Invalid file format.", "Error",
                                            MB_OK | MB_ICONERROR);
        return 0;
    }
    // The list is cleared from here on, so a parsed file with another root or a newer version
    // leaves it empty and answers 0 without a message.
    m_units.clear();
    const tinyxml2::XMLElement* root = document.FirstChildElement(kRootName);
    if (!root)
        return 0;
    const char* version = root->Attribute("Version");
    // The version is compared as text: "0.2" is refused, and so is a missing or empty version.
    if (!version || *version == '\0' || std::strcmp(version, kVersion) > 0)
        return 0;
    // The category number is k + 1, so VolumeFlow is 1 and Viscosity is 6. Absent category
    // elements are skipped, and entries are appended without the duplicate and conversion checks
    // of AddIfMissing.
    for (size_t k = 0; k < kCategoryNames.size(); ++k) {
        const tinyxml2::XMLElement* category = root->FirstChildElement(kCategoryNames[k]);
        if (!category)
            continue;
        for (const tinyxml2::XMLElement* unit = category->FirstChildElement("Unit"); unit;
             unit = unit->NextSiblingElement("Unit")) {
            const char* name = unit->Attribute("UnitName");
            m_units.push_back(UserUnit{NormalizeName(name ? name : ""), AttributeNumber(*unit, "ConversionFactor"),
                                       AttributeNumber(*unit, "ConversionOffset"),
                                       zb::ParseLeadingInteger(unit->Attribute("ConversionFlags")),
                                       static_cast<int32_t>(k + 1)});
        }
    }
    return 1;
}

int CUserUnits::Save(const std::string& fileName) const
{
    const std::filesystem::path path = fileName.empty() ? DefaultFile() : std::filesystem::path(fileName);
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(kRootName);
    root->SetAttribute("Version", kVersion);
    document.InsertEndChild(root);
    // Every category element is written, empty ones included; an entry whose category lies outside
    // 1 to 6 matches none of them and is not saved.
    for (size_t k = 0; k < kCategoryNames.size(); ++k) {
        tinyxml2::XMLElement* category = document.NewElement(kCategoryNames[k]);
        root->InsertEndChild(category);
        for (const UserUnit& unit : m_units) {
            if (unit.category != static_cast<int32_t>(k + 1))
                continue;
            tinyxml2::XMLElement* element = document.NewElement("Unit");
            element->SetAttribute("UnitName", unit.name.c_str());
            // Round-trip precision: "%f" would turn a small factor into 0.
            element->SetAttribute("ConversionFactor", NumberText(unit.factor).c_str());
            element->SetAttribute("ConversionOffset", NumberText(unit.offset).c_str());
            element->SetAttribute("ConversionFlags", std::to_string(unit.flags).c_str());
            category->InsertEndChild(element);
        }
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    std::error_code error;
    // A folder that cannot be created is not reported here; the write that follows then decides
    // the answer.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    return zb::WriteFileAtomically(path, std::string_view(printer.CStr())) ? 1 : 0;
}
