#pragma once
// Initialisation strings and data-link files, which name the database file a
// data source opens.
//
// An initialisation string is a list of "Key=Value" pieces separated by ';'.
// Keys compare without regard to case; blanks around keys and values are
// dropped; a value may be quoted with " or ' (a doubled quote inside stands for
// one), which it must be when it holds a ';'. Of the keys only "Provider",
// "Data Source" and "Mode" mean anything here: the provider is always SQLite,
// which opens every file read-only and ignores passwords and sharing modes.
// Password pieces are skipped while parsing and never kept.
//
// A data-link file (".udl") holds one initialisation string: either the
// Windows form (UTF-16 with byte-order mark, or 8-bit) with a "[oledb]"
// section line and ';' comment lines before the string, or the string alone.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

struct InitializationString {
    std::string provider;
    std::string dataSource;
    std::string mode;
};

// Nothing when a quoted value is not closed.
std::optional<InitializationString> ParseInitializationString(std::string_view text);

// A value written so that it reads back unchanged: quoted when it holds a ';',
// a quote or blanks at its ends.
std::string QuoteInitializationValue(std::string_view value);

// The initialisation string of a data-link file; nothing when the file cannot
// be read, is larger than any data-link file (64 KiB) or holds no string.
std::optional<std::string> ReadDataLinkFile(const std::filesystem::path& path);

}  // namespace zb
