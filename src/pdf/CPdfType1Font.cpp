/*
 * Finds installed Type 1 fonts by the name stored in their metrics files and loads their metrics
 * through AFM. An AFM file goes straight to ParseAfm. A PFM file is first converted to AFM text,
 * which is written into a private temporary folder and parsed from there. BuildType1FontFiles
 * pairs each font file from ListInstalledFonts with a .pfm or .afm of the same stem in its folder,
 * preferring the PFM. PfmData gives little-endian reads that cannot leave the data, and ReadHeader
 * takes the fixed header fields. MakeAfmText checks the header's sizes and offsets, then writes
 * the AFM sections in order.
 */
#include "pdf/CPdfType1Font.h"

#include "pdf/InstalledFonts.h"
#include "pdf/WinGlyphTables.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/text/AsciiCase.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kHeaderSize = 143;  // up to and including dfDriverInfo

// Little-endian reads at absolute offsets of a PFM file held in memory.
class PfmData {
public:
    explicit PfmData(std::span<const std::uint8_t> data) : m_data(data) { }

    size_t Size() const { return m_data.size(); }
    // The check compares length with Size() - offset after checking offset, so a huge offset taken
    // from the file cannot overflow.
    bool Fits(size_t offset, size_t length) const { return offset <= Size() && length <= Size() - offset; }

    // A read past the end gives 0 instead of failing, so multi-byte reads never leave the data.
    // Callers check ranges with Fits or String wherever a value matters.
    std::uint8_t Byte(size_t offset) const { return offset < Size() ? m_data[offset] : 0; }
    std::uint16_t Word(size_t offset) const
    {
        // Little-endian: the bytes 0x2C 0x01 give 300.
        return static_cast<std::uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
    }
    std::int16_t Short(size_t offset) const { return static_cast<std::int16_t>(Word(offset)); }
    std::uint32_t Dword(size_t offset) const
    {
        return Word(offset) | (static_cast<std::uint32_t>(Word(offset + 2)) << 16);
    }

    // A zero-terminated text that lies wholly inside the file.
    bool String(size_t offset, std::string& text) const
    {
        // Fails when no zero byte follows before the end, which includes an offset at or past the
        // end.
        text.clear();
        for (size_t i = offset; i < Size(); ++i) {
            if (m_data[i] == 0)
                return true;
            text += static_cast<char>(m_data[i]);
        }
        return false;
    }
    // A field of n bytes, its text up to the first zero byte.
    std::string Field(size_t offset, size_t n) const
    {
        std::string text;
        // Stops at n bytes, at a zero byte or at the end of the data, so an unterminated field is
        // cut at n bytes.
        for (size_t i = offset; i < offset + n && i < Size() && m_data[i] != 0; ++i)
            text += static_cast<char>(m_data[i]);
        return text;
    }

private:
    std::span<const std::uint8_t> m_data;
};

struct PfmHeader {
    std::uint32_t dfSize = 0;
    std::string copyright;
    std::int16_t dfAscent = 0;
    std::uint8_t dfItalic = 0;
    std::int16_t dfWeight = 0;
    std::uint8_t dfCharSet = 0;
    std::uint8_t dfPitchAndFamily = 0;
    std::int16_t dfAvgWidth = 0;
    std::int16_t dfMaxWidth = 0;
    std::uint8_t dfFirstChar = 0;
    std::uint8_t dfLastChar = 0;
    std::uint32_t dfFace = 0;
    std::uint16_t dfSizeFields = 0;
    std::uint32_t dfExtMetricsOffset = 0;
    std::uint32_t dfExtentTable = 0;
    std::uint32_t dfPairKernTable = 0;
    std::uint32_t dfDriverInfo = 0;
};

PfmHeader ReadHeader(const PfmData& pfm)
{
    // Each field is read at its fixed little-endian header offset without any checks. MakeAfmText
    // validates the sizes and offsets read here before relying on them.
    PfmHeader h;
    h.dfSize = pfm.Dword(2);
    h.copyright = pfm.Field(6, 60);
    h.dfAscent = pfm.Short(74);
    h.dfItalic = pfm.Byte(80);
    h.dfWeight = pfm.Short(83);
    h.dfCharSet = pfm.Byte(85);
    h.dfPitchAndFamily = pfm.Byte(90);
    h.dfAvgWidth = pfm.Short(91);
    h.dfMaxWidth = pfm.Short(93);
    h.dfFirstChar = pfm.Byte(95);
    h.dfLastChar = pfm.Byte(96);
    h.dfFace = pfm.Dword(105);
    h.dfSizeFields = pfm.Word(117);
    h.dfExtMetricsOffset = pfm.Dword(119);
    h.dfExtentTable = pfm.Dword(123);
    h.dfPairKernTable = pfm.Dword(131);
    h.dfDriverInfo = pfm.Dword(139);
    return h;
}

struct KernPair {
    std::uint8_t first;
    std::uint8_t second;
    std::int16_t amount;
};

void WriteAfmNumber(std::string& afm, std::int32_t number)
{
    // Each number is preceded by a space so that calls can follow a keyword directly: "FontBBox"
    // followed by -100 gives "FontBBox -100".
    afm += ' ';
    afm += std::to_string(number);
}

void WriteAfmCharMetric(std::string& afm, std::int32_t code, std::int32_t width, std::string_view name)
{
    // Writes a line such as "C 65 ; WX 722 ; N A ;". The name part is left out when the name is
    // empty, and code -1 is used for a glyph with no standard code.
    afm += "C " + std::to_string(code) + " ; WX " + std::to_string(width);
    if (!name.empty()) {
        afm += " ; N ";
        afm += name;
    }
    afm += " ;\n";
}

const char* WeightName(const PfmHeader& h, const std::string& lowerName)
{
    // The bold test comes first, so a weight of 900 with "black" in the name gives Bold. A weight
    // of 0 never counts as light, Black is chosen only by name, and anything else is Medium.
    if (h.dfWeight > 475 || lowerName.find("bold") != std::string::npos)
        return "Bold";
    if ((h.dfWeight < 325 && h.dfWeight != 0) || lowerName.find("light") != std::string::npos)
        return "Light";
    if (lowerName.find("black") != std::string::npos)
        return "Black";
    return "Medium";
}

void WriteCharMetrics(std::string& afm, const PfmHeader& h, std::vector<std::int32_t> widths)
{
    // widths is taken by value because the standard-code pass zeroes the entries it has written.
    // Its index is code - dfFirstChar, so only codes in dfFirstChar..dfLastChar may be passed.
    const auto width = [&](std::int32_t code) -> std::int32_t& {
        return widths[static_cast<size_t>(code - h.dfFirstChar)];
    };
    // For a non-zero character set, each non-zero width is written under its Windows code, with no
    // glyph names.
    if (h.dfCharSet != 0) {
        for (std::int32_t c = h.dfFirstChar; c <= h.dfLastChar; ++c)
            if (width(c) != 0)
                WriteAfmCharMetric(afm, c, width(c), {});
        return;
    }
    std::array<std::int32_t, 256> windowsCodeOf{};
    // Builds the inverse of the Windows-to-standard table over the font's range. 0 marks an empty
    // slot, so when two Windows codes share a standard code the higher one is kept.
    for (std::int32_t c = h.dfFirstChar; c <= h.dfLastChar; ++c)
        if (const std::int32_t s = g_winToStandardCode[static_cast<size_t>(c)]; s != 0)
            windowsCodeOf[static_cast<size_t>(s)] = c;
    // Glyphs with a standard code come first, in standard code order, named by their Windows glyph
    // names. Each width written is zeroed so the last loop skips it.
    for (std::int32_t s = 0; s < 256; ++s) {
        const std::int32_t c = windowsCodeOf[static_cast<size_t>(s)];
        if (c == 0)
            continue;
        WriteAfmCharMetric(afm, s, width(c), g_winGlyphNames[static_cast<size_t>(c)]);
        width(c) = 0;
    }
    // The remaining glyphs with a non-zero width have no standard code and are written with code
    // -1.
    for (std::int32_t c = h.dfFirstChar; c <= h.dfLastChar; ++c)
        if (width(c) != 0)
            WriteAfmCharMetric(afm, -1, width(c), g_winGlyphNames[static_cast<size_t>(c)]);
}

void WriteKerning(std::string& afm, const std::vector<KernPair>& pairs)
{
    // Pairs with amount 0 are dropped before counting, so StartKernPairs gives the number of KPX
    // lines, and no section is written when none remain.
    std::vector<KernPair> kept;
    for (const KernPair& pair : pairs)
        if (pair.amount != 0)
            kept.push_back(pair);
    if (kept.empty())
        return;
    afm += "StartKernData\nStartKernPairs";
    WriteAfmNumber(afm, static_cast<std::int32_t>(kept.size()));
    afm += "\n";
    for (const KernPair& pair : kept) {
        afm += "KPX ";
        // Both bytes of a pair are Windows codes, written as their glyph names, as in "KPX A V
        // -80".
        afm += g_winGlyphNames[pair.first];
        afm += ' ';
        afm += g_winGlyphNames[pair.second];
        WriteAfmNumber(afm, pair.amount);
        afm += "\n";
    }
    afm += "EndKernPairs\nEndKernData\n";
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, bool& ok)
{
    std::ifstream file(path, std::ios::binary);
    // ok is false when the file cannot be opened or a read error sets badbit; reaching the end of
    // the file is normal. An empty file gives ok and no bytes.
    ok = static_cast<bool>(file);
    if (!ok)
        return {};
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ok = !file.bad();
    return data;
}

// Removes a private folder with everything in it when it goes out of scope.
class TemporaryFolder {
public:
    // The path stays empty when the folder could not be made. The destructor then does nothing,
    // and callers must check Path().
    TemporaryFolder() : m_path(zb::CreatePrivateTempDirectory()) { }
    ~TemporaryFolder()
    {
        // Removal errors are ignored, since a destructor has no way to report them.
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The FontName of an AFM file's header; the rest of the file is not read.
std::string ReadAfmFontName(const fs::path& path)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // Only the header before StartCharMetrics is searched.
        if (line.starts_with("StartCharMetrics"))
            break;
        if (line.starts_with("FontName ")) {
            std::string name = line.substr(9);
            // Trailing carriage returns and spaces are cut so that files with CRLF line ends give
            // the bare name.
            while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
                name.pop_back();
            return name;
        }
    }
    // Empty when the header has no FontName, and such a file is then left out of the map.
    return {};
}

std::map<std::string, std::string> BuildType1FontFiles()
{
    std::map<std::string, std::string> files;
    for (const InstalledFont& font : ListInstalledFonts("Type 1")) {
        const fs::path fontFile(font.file);
        std::error_code error;
        std::string pfm, afm;
        // Looks beside each listed font file for metrics files with the same stem. The stem
        // comparison is case-sensitive while the extension is lowercased, so "Foo.PFM" matches
        // "Foo.pfb". A folder that cannot be read sets error and yields no entries.
        for (const fs::directory_entry& entry : fs::directory_iterator(fontFile.parent_path(), error)) {
            const fs::path& candidate = entry.path();
            if (candidate.stem() != fontFile.stem())
                continue;
            const std::string extension = zb::AsciiToLower(candidate.extension().string());
            if (extension == ".pfm")
                pfm = candidate.string();
            else if (extension == ".afm")
                afm = candidate.string();
        }
        // A PFM is preferred to an AFM. The map key is the name stored inside the metrics file,
        // not the file name, and a later font with the same name replaces an earlier one.
        if (!pfm.empty()) {
            const std::string name = CPdfType1Font::ReadPfmFontName(pfm);
            if (!name.empty())
                files[name] = pfm;
        } else if (!afm.empty()) {
            const std::string name = ReadAfmFontName(afm);
            if (!name.empty())
                files[name] = afm;
        }
    }
    return files;
}

}  // namespace

const std::map<std::string, std::string>& Type1FontFiles()
{
    // The map is built on the first call and kept for the life of the process.
    static const std::map<std::string, std::string> files = BuildType1FontFiles();
    return files;
}

bool CPdfType1Font::Load(const std::string& typeface)
{
    std::string metricsPath;
    if (!FindFontFiles(typeface, metricsPath))
        return false;
    // The extension, in any letter case, decides the reader, and PFM metrics are converted to AFM
    // text first.
    if (zb::AsciiToLower(fs::path(metricsPath).extension().string()) == ".pfm")
        return ConvertPfmToAfm(metricsPath);
    return ParseAfm(metricsPath);
}

bool CPdfType1Font::FindFontFiles(const std::string& fontName, std::string& metricsPath)
{
    // Cleared first so that no stale path is left after a failed lookup.
    metricsPath.clear();
    if (fontName.empty())
        return false;
    const auto& files = Type1FontFiles();
    const auto it = files.find(fontName);
    if (it == files.end())
        return false;
    metricsPath = it->second;
    return true;
}

std::string CPdfType1Font::ReadPfmFontName(const std::string& pfmPath)
{
    bool ok = false;
    const std::vector<std::uint8_t> data = ReadWholeFile(pfmPath, ok);
    // A file that cannot be read gives an empty name, as does a header whose name is not
    // terminated inside the file.
    return ok ? ReadPfmFontName(data) : std::string();
}

std::string CPdfType1Font::ReadPfmFontName(std::span<const std::uint8_t> pfm)
{
    const PfmData data(pfm);
    // The name is the zero-terminated text at the offset held in the header's dfDriverInfo field.
    if (data.Size() < kHeaderSize)
        return {};
    std::string name;
    if (!data.String(data.Dword(139), name))
        return {};
    return name;
}

bool CPdfType1Font::ConvertPfmToAfm(const std::string& pfmPath)
{
    bool ok = false;
    const std::vector<std::uint8_t> pfm = ReadWholeFile(pfmPath, ok);
    std::string afm;
    // The AFM text is made before the temporary folder, so a PFM that fails the checks never
    // creates a folder.
    if (!ok || !MakeAfmText(pfm, afm))
        return false;
    const TemporaryFolder folder;
    if (folder.Path().empty())
        return false;
    // The folder belongs to this call alone, so a fixed file name cannot collide with another
    // call's file.
    const fs::path afmPath = folder.Path() / "_Temporary.afm";
    {
        // The stream closes at the end of this block, before ParseAfm opens the file. The folder
        // and the file are removed when the function returns.
        std::ofstream file(afmPath, std::ios::binary);
        if (!file || !(file << afm) || !file.flush())
            return false;
    }
    return ParseAfm(afmPath.string());
}

bool CPdfType1Font::MakeAfmText(std::span<const std::uint8_t> pfmBytes, std::string& afm)
{
    afm.clear();
    const PfmData pfm(pfmBytes);
    if (pfm.Size() < kHeaderSize)
        return false;
    const PfmHeader h = ReadHeader(pfm);
    std::string fontName, faceName;
    // The header's own size must equal the file length, dfSizeFields must be 30, and the font name
    // at dfDriverInfo must end inside the file.
    if (h.dfSize != pfm.Size() || h.dfSizeFields != 30 || !pfm.String(h.dfDriverInfo, fontName))
        return false;
    // A dfFace of 0 means no FamilyName line is written; a non-zero offset must hold a terminated
    // string.
    if (h.dfLastChar < h.dfFirstChar || (h.dfFace != 0 && !pfm.String(h.dfFace, faceName)))
        return false;
    // One width per code, so codes 32..255 give 224 widths and need 448 bytes of extent table. The
    // extended metrics need 22 bytes, up to the lower descent at offset 20.
    const size_t count = size_t{h.dfLastChar} - h.dfFirstChar + 1;
    if (!pfm.Fits(h.dfExtentTable, count * 2) || !pfm.Fits(h.dfExtMetricsOffset, 22))
        return false;
    std::vector<KernPair> kerning;
    if (h.dfPairKernTable != 0) {
        if (!pfm.Fits(h.dfPairKernTable, 2))
            return false;
        // The pair count is signed and a negative count is refused. Every 4-byte pair (two codes,
        // then a signed amount) must fit in the file.
        const std::int16_t pairs = pfm.Short(h.dfPairKernTable);
        if (pairs < 0 || !pfm.Fits(h.dfPairKernTable + 2, size_t(pairs) * 4))
            return false;
        for (size_t i = 0; i < size_t(pairs); ++i) {
            const size_t at = h.dfPairKernTable + 2 + i * 4;
            kerning.push_back({pfm.Byte(at), pfm.Byte(at + 1), pfm.Short(at + 2)});
        }
    }
    const std::int16_t capHeight = pfm.Short(h.dfExtMetricsOffset + 14);
    const std::int16_t xHeight = pfm.Short(h.dfExtMetricsOffset + 16);
    const std::int16_t lowerAscent = pfm.Short(h.dfExtMetricsOffset + 18);
    const std::int16_t lowerDescent = pfm.Short(h.dfExtMetricsOffset + 20);
    std::vector<std::int32_t> widths(count);
    for (size_t i = 0; i < count; ++i)
        widths[i] = pfm.Short(h.dfExtentTable + i * 2);

    const std::string lowerName = zb::AsciiToLower(fontName);
    // The font is fixed pitch when the low bit of dfPitchAndFamily is clear or the average width
    // equals the maximum width.
    const bool fixedPitch = (h.dfPitchAndFamily & 1) == 0 || h.dfAvgWidth == h.dfMaxWidth;
    afm = "StartFontMetrics 2.0\n";
    if (!h.copyright.empty())
        afm += "Comment " + h.copyright + "\n";
    afm += "FontName " + fontName;
    afm += "\nEncodingScheme ";
    // A non-zero character set marks a font-specific encoding.
    afm += h.dfCharSet != 0 ? "FontSpecific\n" : "AdobeStandardEncoding\n";
    std::string fullName = fontName;
    // FullName is the font name with hyphens turned into spaces, so "Foo-BoldItalic" gives "Foo
    // BoldItalic".
    for (char& c : fullName)
        if (c == '-')
            c = ' ';
    afm += "FullName " + fullName;
    if (h.dfFace != 0)
        afm += "\nFamilyName " + faceName;
    afm += "\nWeight ";
    afm += WeightName(h, lowerName);
    afm += "\nItalicAngle ";
    // The font is italic by the flag or by "italic" in its name, and the angle is then a fixed
    // -12.00.
    afm += h.dfItalic != 0 || lowerName.find("italic") != std::string::npos ? "-12.00" : "0";
    afm += "\nIsFixedPitch ";
    afm += fixedPitch ? "true" : "false";
    afm += "\nFontBBox";
    // The box is estimated from header metrics with small margins. A proportional font with lower
    // descent 210, maximum width 1000 and ascent 900 gives "FontBBox -100 -215 1010 905".
    WriteAfmNumber(afm, fixedPitch ? -20 : -100);
    WriteAfmNumber(afm, -(lowerDescent + 5));
    WriteAfmNumber(afm, h.dfMaxWidth + 10);
    WriteAfmNumber(afm, h.dfAscent + 5);
    afm += "\nCapHeight";
    WriteAfmNumber(afm, capHeight);
    afm += "\nXHeight";
    WriteAfmNumber(afm, xHeight);
    afm += "\nDescender";
    // The lower descent is negated for Descender, as it is for the bottom of the box.
    WriteAfmNumber(afm, -lowerDescent);
    afm += "\nAscender";
    WriteAfmNumber(afm, lowerAscent);
    afm += "\nStartCharMetrics";
    // The count given is the size of the whole code range.
    WriteAfmNumber(afm, static_cast<std::int32_t>(count));
    afm += "\n";
    WriteCharMetrics(afm, h, std::move(widths));
    afm += "EndCharMetrics\n";
    WriteKerning(afm, kerning);
    afm += "EndFontMetrics\n";
    return true;
}
