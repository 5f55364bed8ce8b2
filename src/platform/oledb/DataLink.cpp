/*
 * Reads the connection settings that a data source opens: ParseInitializationString splits
 * "Key=Value;" pieces with ReadValue, and QuoteInitializationValue writes a value back so that
 * parsing returns it unchanged. ReadDataLinkFile reads a bounded file, turns a UTF-16 or UTF-8
 * byte-order-marked file into 8-bit UTF-8 text with DecodeDataLinkBytes, and returns the first
 * line that is not blank, a ';' comment or a '[' section. That line is what DataSource hands to
 * ParseInitializationString.
 */
#include "platform/oledb/DataLink.h"

#include "platform/files/RegularFile.h"
#include "platform/oledb/Utf16Text.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Trim.h"

namespace zb {
namespace {

constexpr size_t kMaximumDataLinkFileSize = 64 * 1024;
constexpr std::string_view kWhiteSpace = " \t\r\n";

// Reads a value from pos up to the next ';' (or a quoted value and what
// follows it up to the ';'); pos ends after the ';'. False for an open quote.
bool ReadValue(std::string_view text, size_t& pos, std::string& value)
{
    // Blanks before the value are skipped so that a quote after "Key= " still opens a quoted
    // value.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        const char quote = text[pos++];
        value.clear();
        // A doubled quote gives one quote, so 'a''b' reads as a'b; the other quote sign is kept as
        // it stands.
        for (;;) {
            // Reaching the end before the closing quote makes the whole string fail to parse.
            if (pos >= text.size())
                return false;
            if (text[pos] == quote) {
                if (pos + 1 < text.size() && text[pos + 1] == quote) {
                    value += quote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value += text[pos++];
        }
        // Whatever follows the closing quote up to the ';' is dropped, so "x" y; gives x.
        const auto end = text.find(';', pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        return true;
    }
    const auto end = text.find(';', pos);
    const auto stop = end == std::string_view::npos ? text.size() : end;
    // An unquoted value loses blanks and line ends at both ends; "Mode=;" gives an empty value.
    value = std::string(Trim(text.substr(pos, stop - pos), kWhiteSpace));
    pos = end == std::string_view::npos ? text.size() : end + 1;
    return true;
}

std::string DecodeDataLinkBytes(const std::string& bytes)
{
    // UTF-16 little-endian with its mark: each byte pair makes one unit, and an odd last byte is
    // dropped.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string units;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
        return Utf16ToUtf8(units);
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    return bytes;
}

}  // namespace

std::optional<InitializationString> ParseInitializationString(std::string_view text)
{
    InitializationString result;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto equals = text.find('=', pos);
        const auto semicolon = text.find(';', pos);
        // A piece with no '=' before its ';' is skipped, so "abc;Provider=x" still yields provider
        // x.
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            // A piece without a value says nothing.
            pos = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
            continue;
        }
        // The key is trimmed and lower-cased, so " DATA Source " matches "data source".
        const std::string key = AsciiToLower(Trim(text.substr(pos, equals - pos), kWhiteSpace));
        pos = equals + 1;
        std::string value;
        if (!ReadValue(text, pos, value))
            return std::nullopt;
        // Other keys are dropped; a repeated key replaces the earlier value.
        if (key == "provider")
            result.provider = std::move(value);
        else if (key == "data source")
            result.dataSource = std::move(value);
        else if (key == "mode")
            result.mode = std::move(value);
    }
    return result;
}

std::string QuoteInitializationValue(std::string_view value)
{
    // Quoting is needed only for ';', either quote sign, or blanks at the ends.
    const bool plain = value.find_first_of(";\"'") == std::string_view::npos && Trim(value, kWhiteSpace) == value;
    if (plain)
        return std::string(value);
    std::string quoted = "\"";
    // Only '"' is doubled, because the value is wrapped in '"' and ReadValue keeps a single quote
    // inside it literally.
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> ReadDataLinkFile(const std::filesystem::path& path)
{
    std::string bytes;
    if (!ReadRegularFile(path, kMaximumDataLinkFileSize, bytes))
        return std::nullopt;
    const std::string text = DecodeDataLinkBytes(bytes);
    size_t pos = 0;
    while (pos < text.size()) {
        // Lines break at '\n'; a '\r' before it goes with the trim.
        const auto end = text.find('\n', pos);
        const auto line = Trim(
            std::string_view(text).substr(pos, end == std::string::npos ? std::string::npos : end - pos), kWhiteSpace);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '[')
            continue;
        return std::string(line);
    }
    // A file that holds only blank, comment or section lines gives nothing.
    return std::nullopt;
}

}  // namespace zb
