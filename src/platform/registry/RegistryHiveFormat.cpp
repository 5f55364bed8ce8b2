/*
 * Converts a RegistryKey tree to the line-based hive text and back. Write puts the header first,
 * then WriteKey walks the tree depth-first, so each key's K record and values come before its
 * subkeys, and finally END. Read works line by line through header, records and END, keeping a
 * pointer to the key named by the latest K record so that each V record attaches to it. The first
 * bad line fills Damage and yields nothing. Escape and Unescape keep tabs and line breaks out of
 * every field.
 */
#include "platform/registry/RegistryHiveFormat.h"

#include "platform/text/HexDigits.h"

#include <vector>

namespace zb {
namespace {

constexpr std::string_view kHeader = "ZENTROBALT-REGISTRY 1";
constexpr std::string_view kEnd = "END";

// The same set that Escape rewrites and that Unescape rejects when it appears raw, so a bare
// control byte in a field is damage.
bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '%';
}

// Always returns at least one field: an empty line gives one empty field, and "a", tab, tab, "b"
// gives "a", "" and "b".
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

void WriteKey(const RegistryKey& key, const std::string& path, std::string& out)
{
    // The root has the empty path and gets no K record, so its values come before the first K,
    // where Read assigns them to the root.
    if (!path.empty())
        out.append("K\t").append(RegistryHiveFormat::Escape(path)).append("\n");
    for (const RegistryValue& value : key.Values()) {
        out.append("V\t").append(RegistryHiveFormat::Escape(value.name));
        out.append("\t").append(RegistryHiveFormat::Escape(value.data)).append("\n");
    }
    for (const RegistryKey& subkey : key.Subkeys())
        WriteKey(subkey, path.empty() ? subkey.Name() : path + '\\' + subkey.Name(), out);
}

}  // namespace

std::string RegistryHiveFormat::Escape(std::string_view raw)
{
    std::string escaped;
    escaped.reserve(raw.size());
    for (char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            // Example: a tab (0x09) becomes "%09" and '%' itself becomes "%25", so every '%' in a
            // field starts an escape.
            escaped += '%';
            escaped += HexDigit(byte >> 4);
            escaped += HexDigit(byte);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> RegistryHiveFormat::Unescape(std::string_view escaped)
{
    std::string raw;
    raw.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(escaped[i]);
        if (byte != '%') {
            if (NeedsEscape(byte))
                return std::nullopt;
            raw += escaped[i];
            continue;
        }
        // A '%' needs two more characters: in "ab%4" the '%' is at index 2, and 2 + 2 >= 4 refuses
        // the text.
        if (i + 2 >= escaped.size())
            return std::nullopt;
        const int high = HexDigitValue(escaped[i + 1]);
        const int low = HexDigitValue(escaped[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Example: "%7F" gives 7 * 16 + 15 = 127.
        raw += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return raw;
}

std::string RegistryHiveFormat::Write(const RegistryKey& root)
{
    std::string out;
    out.append(kHeader).append("\n");
    WriteKey(root, std::string(), out);
    out.append(kEnd).append("\n");
    return out;
}

std::optional<RegistryKey> RegistryHiveFormat::Read(std::string_view text)
{
    Damage unused;
    return Read(text, unused);
}

std::optional<RegistryKey> RegistryHiveFormat::Read(std::string_view text, Damage& damage)
{
    RegistryKey root;
    RegistryKey* current = &root;
    bool sawHeader = false;
    bool sawEnd = false;
    size_t lineNumber = 0;
    const auto fail = [&](const char* reason) {
        damage = {lineNumber, reason};
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without its '\n' takes the rest of the text, which ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);  // a file edited with CRLF line ends
        // Even an empty line after END is damage.
        if (sawEnd)
            return fail("text after END");

        if (!sawHeader) {
            if (line != kHeader)
                return fail("not a registry hive header");
            sawHeader = true;
            continue;
        }
        if (line == kEnd) {
            sawEnd = true;
            continue;
        }
        // The field counts must match exactly, so an empty line or a K record with a third field
        // is an unknown record.
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields[0] == "K" && fields.size() == 2) {
            const auto path = Unescape(fields[1]);
            if (!path)
                return fail("broken escape in a key path");
            // A path of only backslashes has no segments and selects the root again.
            const auto segments = SplitRegistryPath(*path);
            if (segments.size() > kMaxRegistryKeyDepth)
                return fail("key nested too deep");
            for (std::string_view segment : segments) {
                if (segment.size() > kMaxRegistryKeyNameLength)
                    return fail("key name too long");
            }
            // Every key comes after its parent, so references into the tree
            // taken here stay valid until the next K record.
            current = &root.GetOrCreatePath(segments);
        } else if (fields[0] == "V" && fields.size() == 3) {
            const auto name = Unescape(fields[1]);
            const auto data = Unescape(fields[2]);
            if (!name || !data)
                return fail("broken escape in a value");
            if (name->size() > kMaxRegistryValueNameLength || data->size() > kMaxRegistryValueDataLength)
                return fail("value name or data too long");
            // A repeated value name, in any case, overwrites the earlier data and keeps the first
            // spelling of the name.
            current->SetValue(*name, *data);
        } else {
            return fail("unknown record");
        }
    }
    if (!sawEnd) {
        // The reported line is one past the last line read.
        ++lineNumber;
        return fail("END missing: the file is cut short");
    }
    return root;
}

}  // namespace zb
