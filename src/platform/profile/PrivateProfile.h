#pragma once
// A Windows initialisation file ("private profile") read the way the Windows
// profile functions read it:
// - "[name]" starts a section; keys before the first section are ignored;
//   sections that appear twice are read as one, in file order.
// - "key=value" lines; blanks (spaces, tabs) around keys and values are
//   trimmed; the first of duplicate keys wins.
// - lines whose first non-blank character is ';' are comments; blank lines
//   are skipped; lines end in LF or CRLF.
// - section and key names compare without regard to ASCII letter case.
// - a value enclosed in a matching pair of double or single quotes is
//   answered without them by GetString.
// A file that is missing or unreadable reads as an empty profile, so every
// query answers its default.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class PrivateProfile {
public:
    PrivateProfile() = default;

    static PrivateProfile Load(const std::filesystem::path& path);
    static PrivateProfile Parse(std::string_view text);

    // Like GetPrivateProfileString: the value, or defaultValue when the
    // section or the key is absent.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Like GetPrivateProfileInt: the leading decimal integer of the value
    // (optional sign, 0 when there are no digits, clamped to the int range),
    // or defaultValue when the key is absent.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    // Like GetPrivateProfileSection: every line of the section in file order,
    // comments left out: "key=value" (trimmed) for key lines, the trimmed line
    // itself for lines without '='. Duplicate keys are all listed.
    std::vector<std::string> GetSection(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        std::string value;
        bool hasEquals = false;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Index of the section of that name, appended when new.
    size_t SectionIndex(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    const Entry* FindKey(std::string_view section, std::string_view key) const;
    void AddLine(Section& section, std::string_view line);

    std::vector<Section> m_sections;
};

}  // namespace zb
