/*
 * Reads Adobe Font Metrics text into a CPdfAfmFont and derives the PDF widths and descriptor flags
 * from it. ParseAfm resets the fields to defaults. ParseHeader then reads key/value lines up to
 * StartCharMetrics, and ParseCharMetrics builds one AfmCharMetric per line, indexed by name and by
 * code in two maps that point into the owning deque. SetWidths looks each code 32..255 up by its
 * Adobe Glyph List name, falls back to codes and Windows glyph names, and gives codes still
 * missing the space's width. Any out-of-range number seen while parsing fails the whole parse and
 * clears the font.
 */
#include "pdf/CPdfAfmFont.h"

#include "pdf/AglGlyphList.h"
#include "pdf/WinAnsi.h"
#include "pdf/WinGlyphTables.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/LeadingInteger.h"
#include "platform/text/Trim.h"

#include <fstream>
#include <string_view>

namespace {

// The characters trimmed around IsFixedPitch values and around metric items.
constexpr std::string_view kBlanks = " \t";

// The C library's leading integer of a text ("-12.00" gives -12, "x" gives 0);
// a value beyond the int range sets outOfRange instead of wrapping.
std::int32_t LeadingInt(std::string_view text, bool& outOfRange)
{
    const zb::LeadingIntegerRead read = zb::ReadLeadingInteger(text, zb::LeadingSpace::BlanksTabs);
    // The flag is only ever set here, never reset, so one bad number anywhere in the text stays
    // visible until ParseAfm checks it.
    if (read.clamped) {
        outOfRange = true;
        return 0;
    }
    return read.value;
}

// Splits at the first blank; without one the whole text is the key.
std::pair<std::string_view, std::string_view> SplitKey(std::string_view line)
{
    // Only a space separates, not a tab, so "FontName\tX" gives the whole line as key and an empty
    // value.
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, {}};
    // The value keeps any further spaces: "FontBBox -50 -200 1000 900" gives key FontBBox and
    // value "-50 -200 1000 900".
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// Reads the next of several blank-separated integers: the leading integer up
// to the first blank, which is cut off with it. Without such a blank (or with
// one at the very start) the field is not read and the text is not cut.
bool CutLeadingInt(std::string_view& value, std::int32_t& field, bool& outOfRange)
{
    const size_t blank = value.find(' ');
    // On false the field keeps its value and value is left whole, so the caller's final read still
    // sees the remaining number; e.g. "10 20" read as a box fills left 10, leaves bottom and right
    // at their defaults and gives top 20.
    if (blank == std::string_view::npos || blank == 0)
        return false;
    field = LeadingInt(value.substr(0, blank), outOfRange);
    value.remove_prefix(blank + 1);
    return true;
}

// Strips a trailing carriage return, so CRLF text yields the same keys and values as LF text;
// false at end of stream or on a read failure.
bool ReadLine(std::istream& text, std::string& line)
{
    if (!std::getline(text, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace

void CPdfAfmFont::Clear()
{
    CPdfFont::Clear();
    // The maps hold pointers into m_records, so they are emptied together with it.
    m_nameMap.clear();
    m_codeMap.clear();
    m_records.clear();
}

bool CPdfAfmFont::ParseAfm(const std::string& path)
{
    // A file that cannot be opened fails before anything is reset; the stream overload does the
    // reset.
    std::ifstream file(path);
    if (!file)
        return false;
    return ParseAfm(file);
}

bool CPdfAfmFont::ParseAfm(std::istream& text)
{
    Clear();
    // Defaults for every header value, so a key absent from the text keeps these; the box is in
    // PdfFontBox order left, top, right, bottom.
    m_weight.clear();
    m_italicAngle = 0;
    m_isFixedPitch = 0;
    m_isSymbolic = 0;
    m_fontBBox = {-50, 900, 1000, -200};
    m_encodingScheme = "FontSpecific";
    m_capHeight = 700;
    m_ascent = 800;
    m_descent = -200;
    m_stemV = 80;
    m_firstChar = 32;
    m_lastChar = 255;
    m_fontType = FONT_TYPE1;
    // Reset here because LeadingInt only ever sets it.
    m_numberOutOfRange = false;

    // The metrics are read only after a StartCharMetrics line; an overflowing number in either
    // part fails once both parts are read.
    if (!ParseHeader(text) || !ParseCharMetrics(text) || m_numberOutOfRange) {
        Clear();
        return false;
    }
    // Only the two standard encoding names count as non-symbolic; a text without EncodingScheme
    // keeps "FontSpecific" and is symbolic.
    m_isSymbolic = m_encodingScheme != "AdobeStandardEncoding" && m_encodingScheme != "StandardEncoding";
    // PDF descriptor flag bits: 1 fixed pitch, then 4 symbolic or 32 nonsymbolic; e.g. a
    // proportional StandardEncoding font gives 32, a fixed-pitch FontSpecific one 5.
    m_flags = (m_isFixedPitch ? 1 : 0) + (m_isSymbolic ? 4 : 32);
    // The small-cap bit (0x20000) for a base font name containing "Caps" or ending in "SC".
    if (m_baseFont.find("Caps") != std::string::npos || m_baseFont.ends_with("SC"))
        m_flags += 0x20000;
    // The force-bold bit (0x40000) only for an exact Weight of "Bold"; "bold" or "Semibold" do not
    // set it.
    if (m_weight == "Bold")
        m_flags += 0x40000;
    // Runs after m_isSymbolic is final, because FindConvertedGlyph reads it.
    SetWidths();
    // Otherwise the cell keeps whatever values it had; e.g. Ascender 718 and Descender -207 give
    // 718 above and 207 below the baseline.
    if (m_ascent - m_descent > 0) {
        m_cellAscent = m_ascent;
        m_cellDescent = -m_descent;
    }
    // The widths were built for WinAnsi codes, so the encoding is WinAnsi whatever EncodingScheme
    // said.
    m_encoding = ENCODING_WINANSI;
    return true;
}

bool CPdfAfmFont::ParseHeader(std::istream& text)
{
    std::string line;
    // Unknown keys are skipped; only StartCharMetrics ends the header with success, and text that
    // ends without it fails.
    while (ReadLine(text, line)) {
        const auto [key, value] = SplitKey(line);
        if (key.empty())
            continue;
        // bad aliases the member flag, so every numeric read below records an overflow there.
        bool& bad = m_numberOutOfRange;
        if (key == "FontName") {
            // Values are the text after the first space, untrimmed, so a trailing blank stays in
            // the name.
            m_baseFont = value;
        } else if (key == "Weight") {
            m_weight = value;
        } else if (key == "ItalicAngle") {
            m_italicAngle = LeadingInt(value, bad);
        } else if (key == "IsFixedPitch") {
            // "true" in any case, with blanks trimmed, gives 1; anything else gives 0.
            m_isFixedPitch = zb::AsciiToLower(zb::Trim(value, kBlanks)) == "true";
        } else if (key == "FontBBox") {
            // Read in AFM order llx lly urx ury; e.g. "-166 -225 1000 931" gives left -166, bottom
            // -225, right 1000 and top 931.
            std::string_view rest = value;
            CutLeadingInt(rest, m_fontBBox.left, bad);
            CutLeadingInt(rest, m_fontBBox.bottom, bad);
            CutLeadingInt(rest, m_fontBBox.right, bad);
            m_fontBBox.top = LeadingInt(rest, bad);
        } else if (key == "EncodingScheme") {
            m_encodingScheme = value;
        } else if (key == "CapHeight") {
            m_capHeight = LeadingInt(value, bad);
        } else if (key == "Ascender") {
            m_ascent = LeadingInt(value, bad);
        } else if (key == "Descender") {
            m_descent = LeadingInt(value, bad);
        } else if (key == "StdVW") {
            m_stemV = LeadingInt(value, bad);
        } else if (key == "StartCharMetrics") {
            // Leaves the stream just after this line, where ParseCharMetrics continues.
            return true;
        }
    }
    return false;
}

bool CPdfAfmFont::ParseCharMetrics(std::istream& text)
{
    std::string line;
    while (ReadLine(text, line)) {
        // Only the first word is tested here; the whole line is then read as semicolon-separated
        // items.
        const std::string_view key = SplitKey(line).first;
        if (key.empty())
            continue;
        // The only successful end; text that runs out first fails the parse.
        if (key == "EndCharMetrics")
            return true;
        // A deque's emplace_back keeps earlier elements in place, so the pointers already stored
        // in the maps stay valid.
        AfmCharMetric& record = m_records.emplace_back();
        std::string_view rest = line;
        while (!rest.empty()) {
            const size_t semicolon = rest.find(';');
            // Example: "C 32 ; WX 278 ; N space ; B 0 0 0 0 ;" gives items "C 32", "WX 278", "N
            // space" and "B 0 0 0 0", after which rest is empty.
            const std::string_view item =
                semicolon == std::string_view::npos ? rest : zb::Trim(rest.substr(0, semicolon), kBlanks);
            rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
            const auto [subKey, value] = SplitKey(item);
            bool& bad = m_numberOutOfRange;
            // Other keys are ignored, and a repeated key overwrites the earlier value.
            if (subKey == "C") {
                // C -1 marks an unencoded glyph, which then enters the name map only.
                record.code = LeadingInt(value, bad);
            } else if (subKey == "WX") {
                record.width = LeadingInt(value, bad);
            } else if (subKey == "N") {
                record.name = value;
            } else if (subKey == "B") {
                // Up to four numbers; "B 10 -15 500 700" fills all four, while "B 10 20" gives llx
                // 10 and lly 20 by the final read and leaves urx and ury at 0.
                std::string_view box = value;
                std::int32_t* fields[] = {&record.llx, &record.lly, &record.urx, &record.ury};
                for (std::int32_t* field : fields) {
                    if (!CutLeadingInt(box, *field, bad)) {
                        *field = LeadingInt(box, bad);
                        break;
                    }
                }
            }
        }
        // Negative codes stay out of the code map; a later record with the same code or name
        // replaces the stored pointer, and a record without N is stored under the empty name.
        if (record.code >= 0)
            m_codeMap[record.code] = &record;
        m_nameMap[record.name] = &record;
    }
    return false;
}

const AfmCharMetric* CPdfAfmFont::FindGlyph(std::int32_t code, const std::string& name) const
{
    // Name first, code only when the name is empty or unknown; e.g. ("A", 65) finds the record
    // named A even when code 65 maps to another record.
    if (!name.empty()) {
        const auto byName = m_nameMap.find(name);
        if (byName != m_nameMap.end())
            return byName->second;
    }
    const auto byCode = m_codeMap.find(code);
    return byCode != m_codeMap.end() ? byCode->second : nullptr;
}

std::int32_t CPdfAfmFont::GetGlyphWidth(std::int32_t code, const std::string& name) const
{
    // .notdef gives 0 even when the text lists a width for it.
    if (name == ".notdef")
        return 0;
    const AfmCharMetric* record = FindGlyph(code, name);
    return record ? record->width : 0;
}

// Where the PFM conversion put a code whose Unicode name the text lacks
// (Euro, florin, circumflex, bullet, tilde, macron carry Windows names):
// a symbol font under the code itself, else under its standard code or its
// Windows glyph name.
const AfmCharMetric* CPdfAfmFont::FindConvertedGlyph(std::int32_t winCode) const
{
    // A symbolic font searches only the code map, with the Windows code itself.
    if (m_isSymbolic) {
        const auto it = m_codeMap.find(winCode);
        return it != m_codeMap.end() ? it->second : nullptr;
    }
    const std::int32_t standardCode = g_winToStandardCode[static_cast<size_t>(winCode)];
    // A zero entry means no standard code; a standard code missing from the map also falls through
    // to the name lookup.
    if (standardCode != 0) {
        const auto it = m_codeMap.find(standardCode);
        if (it != m_codeMap.end())
            return it->second;
    }
    // The last resort: the Windows glyph name for this code, looked up by name.
    const auto it = m_nameMap.find(std::string(g_winGlyphNames[static_cast<size_t>(winCode)]));
    return it != m_nameMap.end() ? it->second : nullptr;
}

void CPdfAfmFont::SetWidths()
{
    // A glyph the font lacks takes the default width (the space's), never
    // the width of whatever other glyph sits under its number.
    std::vector<bool> missing(static_cast<size_t>(m_lastChar - m_firstChar + 1), false);
    // One slot per code from m_firstChar to m_lastChar, 224 slots for 32..255; missing marks the
    // slots filled in afterwards.
    m_widths.assign(missing.size(), 0);
    for (std::int32_t c = m_firstChar; c <= m_lastChar; ++c) {
        const char16_t unicode = WinAnsiToUnicode(static_cast<std::uint8_t>(c));
        const std::string name = GetGlyphName(unicode);
        const size_t index = static_cast<size_t>(c - m_firstChar);
        // .notdef slots keep width 0 and are not marked missing, so they never take the default.
        if (name == ".notdef")
            continue;
        // With no glyph-list name the Unicode value is tried as a code; with a name, code -1 makes
        // only the name count, since the code map holds no negative codes.
        const AfmCharMetric* record = name.empty() ? FindGlyph(unicode, name) : FindGlyph(-1, name);
        if (!record)
            record = FindConvertedGlyph(c);
        // (A converted PFM gives a glyph it has no width for width 0.)
        if (record && record->width != 0)
            m_widths[index] = record->width;
        else
            missing[index] = true;
    }
    // The default is the width of code m_firstChar (32, the space) unless that is missing too, in
    // which case missing codes get 0; e.g. a space width of 278 goes into every missing slot.
    m_defaultWidth = missing.front() ? 0 : m_widths.front();
    for (size_t index = 0; index < missing.size(); ++index)
        if (missing[index])
            m_widths[index] = m_defaultWidth;
}

std::string CPdfAfmFont::GetGlyphName(std::uint16_t unicode)
{
    // Built once, on the first call; where two entries share a Unicode value, the later entry's
    // name is kept.
    static const std::unordered_map<std::uint16_t, std::string_view> names = [] {
        std::unordered_map<std::uint16_t, std::string_view> map;
        for (size_t i = 0; i < AGL_GLYPH_COUNT; ++i)
            map[static_cast<std::uint16_t>(g_aglUnicodes[i])] = g_aglGlyphNames[i];
        return map;
    }();
    const auto it = names.find(unicode);
    // An unknown value gives the empty string, which SetWidths takes as having no name.
    return it != names.end() ? std::string(it->second) : std::string();
}
