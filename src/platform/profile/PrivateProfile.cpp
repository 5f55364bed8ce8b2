/*
 * Parses INI text line by line into sections of entries kept in file order, merging a repeated
 * section header into the first section of that name, and answers queries with linear searches
 * that ignore ASCII case. Load reads the file with a size cap and yields an empty profile when
 * reading fails, so every query then answers its default.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/files/RegularFile.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/LeadingInteger.h"
#include "platform/text/Trim.h"

namespace zb {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view WithoutQuotes(std::string_view value)
{
    // Only a matching pair is stripped: "'abc'" gives abc, while "'abc"" stays as it is; the size
    // check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    // Only a byte order mark at the very start is removed; otherwise its bytes would lead the
    // first line, and a header there would not start with '['.
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

// The name between '[' and the first ']' (or the end of the line).
std::string_view SectionName(std::string_view header)
{
    // A missing ']' keeps the rest of the line: "[ Main" gives "Main"; "[]" gives an empty name,
    // which still forms a section.
    const std::string_view inner = header.substr(1);
    return Trim(inner.substr(0, inner.find(']')), kBlanks);
}

}  // namespace

PrivateProfile PrivateProfile::Load(const std::filesystem::path& path)
{
    std::string text;
    if (!ReadRegularFile(path, kMaxUserFileBytes, text))
        return {};
    return Parse(text);
}

PrivateProfile PrivateProfile::Parse(std::string_view text)
{
    PrivateProfile profile;
    // Lines before the first header find kNoSection and are dropped.
    constexpr size_t kNoSection = static_cast<size_t>(-1);
    size_t current = kNoSection;
    text = WithoutByteOrderMark(text);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Trimming '\r' turns CRLF endings into LF ones; a last line without '\n' is still read.
        const std::string_view line = Trim(text.substr(0, end), kBlanks);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        // A header switches to any existing section of the same name, so a repeated section's
        // lines append after its first copy's.
        if (line.front() == '[')
            current = profile.SectionIndex(SectionName(line));
        else if (current != kNoSection)
            profile.AddLine(profile.m_sections[current], line);
    }
    return profile;
}

size_t PrivateProfile::SectionIndex(std::string_view name)
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (EqualsIgnoreAsciiCase(m_sections[i].name, name))
            return i;
    }
    m_sections.push_back(Section{std::string(name), {}});
    return m_sections.size() - 1;
}

void PrivateProfile::AddLine(Section& section, std::string_view line)
{
    const size_t equals = line.find('=');
    // Lines without '=' are kept with hasEquals false: GetSection lists them, FindKey never
    // matches them.
    if (equals == std::string_view::npos) {
        section.entries.push_back(Entry{std::string(line), {}, false});
        return;
    }
    const std::string_view key = Trim(line.substr(0, equals), kBlanks);
    const std::string_view value = Trim(line.substr(equals + 1), kBlanks);
    section.entries.push_back(Entry{std::string(key), std::string(value), true});
}

const PrivateProfile::Section* PrivateProfile::FindSection(std::string_view name) const
{
    for (const Section& section : m_sections) {
        if (EqualsIgnoreAsciiCase(section.name, name))
            return &section;
    }
    return nullptr;
}

const PrivateProfile::Entry* PrivateProfile::FindKey(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    if (!found)
        return nullptr;
    for (const Entry& entry : found->entries) {
        // The first match wins, so a later duplicate key never hides an earlier one.
        if (entry.hasEquals && EqualsIgnoreAsciiCase(entry.key, key))
            return &entry;
    }
    return nullptr;
}

std::string PrivateProfile::GetString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const
{
    const Entry* entry = FindKey(section, key);
    return std::string(entry ? WithoutQuotes(entry->value) : defaultValue);
}

int PrivateProfile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const Entry* entry = FindKey(section, key);
    // Unlike GetString, quotes are not removed before the number is parsed.
    return entry ? ParseLeadingInteger(entry->value, LeadingSpace::BlanksTabsReturns) : defaultValue;
}

std::vector<std::string> PrivateProfile::GetSection(std::string_view section) const
{
    std::vector<std::string> lines;
    const Section* found = FindSection(section);
    if (!found)
        return lines;
    for (const Entry& entry : found->entries)
        lines.push_back(entry.hasEquals ? entry.key + '=' + entry.value : entry.key);
    return lines;
}

}  // namespace zb
