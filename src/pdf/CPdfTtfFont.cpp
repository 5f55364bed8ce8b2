/*
 * Reads a TrueType font's metrics straight from its file for PDF output. Load turns a face name,
 * optionally styled, into a file path through the process-wide name-to-file map. ParseTtf maps
 * that file into memory, and ParseTtfData walks its table directory, reading head, hhea, OS/2, an
 * optional post, hmtx and cmap in that order. The hmtx widths must exist before the cmap readers
 * run, because those readers look up each glyph's width. The cmap readers fill a byte-code map and
 * a Unicode map, and SetDescriptorValues then scales everything to 1000 units per em and fills the
 * widths for codes 32..255.
 */
#include "pdf/CPdfTtfFont.h"

#include "common/logging/TraceLog.h"
#include "pdf/InstalledFonts.h"
#include "pdf/WinAnsi.h"
#include "platform/text/AsciiCase.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Liberation faces are metric-compatible with these Windows faces.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kMetricAliases = {{
    {"Liberation Sans", "Arial"},
    {"Liberation Serif", "Times New Roman"},
    {"Liberation Mono", "Courier New"},
}};

// Builds the map in two passes. The first enters every installed full name, and the second adds
// the metric aliases with try_emplace, so an alias never displaces a real font, whatever order the
// fonts are listed in. The suffix after the Liberation prefix is kept, so "Liberation Sans Bold
// Italic" also stands as "Arial Bold Italic". When two files share a full name, the one listed
// later wins in the first pass.
std::map<std::string, std::string> BuildTrueTypeFontFiles()
{
    std::map<std::string, std::string> files;
    const std::vector<InstalledFont> fonts = ListInstalledFonts("TrueType");
    for (const InstalledFont& font : fonts)
        for (const std::string& name : font.fullNames)
            files[name] = font.file;
    for (const InstalledFont& font : fonts)
        for (const std::string& name : font.fullNames)
            for (const auto& [liberation, windows] : kMetricAliases)
                if (name.starts_with(liberation)) {
                    const std::string alias = std::string(windows) + name.substr(liberation.size());
                    files.try_emplace(alias, font.file);  // a real font of that name wins
                }
    return files;
}

// A read-only mapping of a whole file, released on every path.
class MappedFile {
public:
    MappedFile() = default;
    // The fields are public so ParseTtf can fill them one step at a time. Each is set only after
    // its call succeeded, so the destructor undoes exactly what was acquired, unmapping before
    // closing the descriptor.
    ~MappedFile()
    {
        if (m_data)
            munmap(m_data, m_size);
        if (m_fd >= 0)
            close(m_fd);
    }
    // Copying is deleted so the mapping and the descriptor are released only once.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    int m_fd = -1;
    void* m_data = nullptr;
    size_t m_size = 0;
};

// True when [offset, offset + length) lies inside data. Offset is checked first and then length is
// compared with size - offset, which avoids the overflow that offset + length could give for a
// huge offset read from the file.
bool Fits(std::span<const std::uint8_t> data, size_t offset, size_t length)
{
    return offset <= data.size() && length <= data.size() - offset;
}

// Converts font units to the 1000-unit PDF glyph space, truncating toward zero in 64-bit
// arithmetic. For example, 1229 at 2048 units per em gives 1229000 / 2048 = 600, and -434 gives
// -211. unitsPerEm must not be zero; ParseTtfData checks this before any call.
std::int32_t Scale(std::int64_t value, std::uint32_t unitsPerEm)
{
    return static_cast<std::int32_t>(value * 1000 / static_cast<std::int64_t>(unitsPerEm));
}

}  // namespace

const std::map<std::string, std::string>& TrueTypeFontFiles()
{
    // The map is built on the first call and kept for the life of the process, so fonts installed
    // later are not seen.
    static const std::map<std::string, std::string> files = BuildTrueTypeFontFiles();
    return files;
}

CPdfTtfFont::CPdfTtfFont()
{
    TraceLog::Instance()->CreateLogger(m_logger, "CPdfTtfFont", LEVEL_PARENT);
}

void CPdfTtfFont::Clear()
{
    CPdfFont::Clear();
    m_advanceWidths.clear();
}

bool CPdfTtfFont::Load(const std::string& face)
{
    return Load(face, false, false);
}

bool CPdfTtfFont::Load(const std::string& face, bool bold, bool italic)
{
    Clear();
    m_fontType = FONT_TRUETYPE;
    // m_baseFont is the face with its spaces removed, so "Times New Roman" becomes
    // "TimesNewRoman". It stays unstyled even when a styled file is read.
    m_baseFont.clear();
    for (const char c : face)
        if (c != ' ')
            m_baseFont += c;

    std::string file;
    // The styled face is tried first: bold alone looks up "Arial Bold". When that face is found,
    // its parse result is returned as is, with no fallback. When it is not installed, or no style
    // was asked for, the plain face's file is read instead.
    const char* style = bold && italic ? " Bold Italic" : bold ? " Bold" : italic ? " Italic" : "";
    if (*style != '\0' && FindFontFile(face + style, file))
        return ParseTtf(file);
    if (!FindFontFile(face, file))
        return false;
    // fontconfig gives full paths; there is no fonts folder to prefix.
    return ParseTtf(file);
}

bool CPdfTtfFont::FindFontFile(const std::string& face, std::string& fileName)
{
    // fileName is emptied first so a caller never sees a stale path after a failed lookup.
    fileName.clear();
    if (face.empty())
        return false;
    const auto& files = TrueTypeFontFiles();
    const auto it = files.find(face);
    if (it == files.end())
        return false;
    fileName = it->second;
    return true;
}

std::int16_t CPdfTtfFont::ReadShort(const std::uint8_t* p)
{
    // Reinterprets the big-endian 16-bit field as two's complement, so 0xFFFE reads as -2.
    return static_cast<std::int16_t>(ReadUShort(p));
}

std::uint16_t CPdfTtfFont::ReadUShort(const std::uint8_t* p)
{
    // TrueType fields are big-endian: the bytes 0x08 0x00 give 2048.
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t CPdfTtfFont::ReadULong(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Returns false so each parse step can end with return Defect(...) and still log which file and
// which check failed.
bool CPdfTtfFont::Defect(const std::string& path, const char* defect)
{
    m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("font file '%s' unusable: %s", path.c_str(), defect);
    return false;
}

bool CPdfTtfFont::ParseTtf(const std::string& path)
{
    MappedFile mapped;
    // errno is saved before logging, since the logging calls may themselves change it.
    const auto logSystemError = [this](int line, const char* message) {
        const int error = errno;
        m_logger.SetSourcePosition(line, __FILE_NAME__).Error("%s", message);
        m_logger.SetSourcePosition(line, __FILE_NAME__).Error("lastError [%d] '%s'", error, std::strerror(error));
        return false;
    };
    mapped.m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mapped.m_fd < 0) {
        const int error = errno;
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("failed to open file '%s'", path.c_str());
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("lastError [%d] '%s'", error, std::strerror(error));
        return false;
    }
    struct stat status { };
    if (fstat(mapped.m_fd, &status) != 0)
        return logSystemError(__LINE__, "GetFileSize failed");
    // A zero-length file cannot be mapped, and something that is not a regular file has no font
    // data, so both are refused before mmap.
    if (!S_ISREG(status.st_mode) || status.st_size <= 0)
        return Defect(path, "not a regular file with content");
    mapped.m_size = static_cast<size_t>(status.st_size);
    // The read-only private mapping lives only until ParseTtf returns. Nothing parsed from it may
    // keep a pointer into it; the parsers copy every value they need.
    void* data = mmap(nullptr, mapped.m_size, PROT_READ, MAP_PRIVATE, mapped.m_fd, 0);
    if (data == MAP_FAILED)
        return logSystemError(__LINE__, "MapViewOfFile failed");
    mapped.m_data = data;
    return ParseTtfData({static_cast<const std::uint8_t*>(data), mapped.m_size}, path);
}

bool CPdfTtfFont::ParseTtfData(std::span<const std::uint8_t> file, const std::string& path)
{
    // Clears again because this entry can also be called directly on data already in memory.
    Clear();
    if (!Fits(file, 0, 12))
        return Defect(path, "shorter than its offset table");
    const std::uint8_t* base = file.data();
    // This refusal, like a missing required table below, returns false without logging a defect.
    if (ReadUShort(base) != 1 || ReadUShort(base + 2) != 0)
        return false;  // a collection or CFF outlines: not a plain TrueType font

    // Each directory record is 16 bytes: tag, checksum, offset and length. Only the tag, offset
    // and length are used.
    const std::uint16_t numTables = ReadUShort(base + 4);
    if (!Fits(file, 12, size_t{numTables} * 16))
        return Defect(path, "table directory beyond the end of the file");
    std::unordered_map<std::string, Table> tables;
    for (size_t i = 0; i < numTables; ++i) {
        const std::uint8_t* record = base + 12 + i * 16;
        // Tags are lowercased and cut at a zero byte, so "OS/2" is looked up as "os/2". A repeated
        // tag keeps its last record.
        std::string tag;
        for (size_t k = 0; k < 4 && record[k] != 0; ++k)
            tag += zb::AsciiToLower(static_cast<char>(record[k]));
        tables[tag] = {ReadULong(record + 8), ReadULong(record + 12)};
    }
    for (const char* required : {"head", "hhea", "os/2", "hmtx", "cmap"})
        if (!tables.contains(required))
            return false;
    // Each table used must lie in the file and hold the fields read from it.
    const auto table = [&](const char* tag, size_t needed, std::span<const std::uint8_t>& out) {
        // at() throws on an absent tag, so the lambda is called only for the required tables, or
        // after checking that the tag is present.
        const Table t = tables.at(tag);
        if (!Fits(file, t.offset, t.length) || t.length < needed)
            return false;
        out = file.subspan(t.offset, t.length);
        return true;
    };

    std::span<const std::uint8_t> head, hhea, os2, hmtx, cmap;
    if (!table("head", 46, head))
        return Defect(path, "head table short or beyond the end of the file");
    // These are fixed offsets within head; the 46-byte minimum covers macStyle at bytes 44..45.
    m_headFlags = ReadUShort(&head[16]);
    m_unitsPerEm = ReadUShort(&head[18]);
    m_xMin = ReadShort(&head[36]);
    m_yMin = ReadShort(&head[38]);
    m_xMax = ReadShort(&head[40]);
    m_yMax = ReadShort(&head[42]);
    m_macStyle = ReadUShort(&head[44]);
    // Every later Scale divides by unitsPerEm, so zero is refused here, before hmtx is scaled.
    if (m_unitsPerEm == 0)
        return Defect(path, "unitsPerEm is 0");

    if (!table("hhea", 36, hhea))
        return Defect(path, "hhea table short or beyond the end of the file");
    // hhea must hold 36 bytes so that numberOfHMetrics at bytes 34..35 is in range.
    m_ascender = ReadShort(&hhea[4]);
    m_descender = ReadShort(&hhea[6]);
    m_lineGap = ReadShort(&hhea[8]);
    m_advanceWidthMax = ReadUShort(&hhea[10]);
    m_minLeftSideBearing = ReadShort(&hhea[12]);
    m_minRightSideBearing = ReadShort(&hhea[14]);
    m_xMaxExtent = ReadShort(&hhea[16]);
    m_caretSlopeRise = ReadShort(&hhea[18]);
    m_caretSlopeRun = ReadShort(&hhea[20]);
    m_numberOfHMetrics = ReadUShort(&hhea[34]);
    // With zero metrics no glyph would have a width, and the fallback to the last width in
    // GetAdvanceWidth needs at least one.
    if (m_numberOfHMetrics == 0)
        return Defect(path, "numberOfHMetrics is 0");

    if (!table("os/2", 72, os2))
        return Defect(path, "OS/2 table short or beyond the end of the file");
    m_os2Version = ReadUShort(&os2[0]);
    m_xAvgCharWidth = ReadShort(&os2[2]);
    m_sTypoAscender = ReadShort(&os2[68]);
    m_sTypoDescender = ReadShort(&os2[70]);
    // The typographic descender is kept negative even when the font stores it as a positive
    // number: 434 becomes -434.
    if (m_sTypoDescender > 0)
        m_sTypoDescender = static_cast<std::int16_t>(-m_sTypoDescender);
    // The Windows ascent and descent lie past the 72 required bytes and are read only when the
    // table reaches 78 bytes. Otherwise they are 0, which SetDescriptorValues treats as absent.
    m_usWinAscent = os2.size() >= 78 ? ReadUShort(&os2[74]) : 0;
    m_usWinDescent = os2.size() >= 78 ? ReadUShort(&os2[76]) : 0;
    // Version 2 and later must hold the cap height at offset 88. Older tables get 70 percent of
    // the em instead, so 2048 units gives 1433.
    if (m_os2Version >= 2) {
        if (os2.size() < 90)
            return Defect(path, "OS/2 table too short for its version");
        m_os2CapHeight = ReadShort(&os2[88]);
    } else {
        m_os2CapHeight = static_cast<std::int32_t>(m_unitsPerEm * 0.7);
    }

    std::span<const std::uint8_t> post;
    if (tables.contains("post")) {
        if (!table("post", 16, post))
            return Defect(path, "post table short or beyond the end of the file");
        // The italic angle is a 16.16 fixed-point number. An integer part of -12 with fraction
        // 32768 is -11.5, which the cast truncates to -11.
        const double angle = ReadShort(&post[4]) + ReadUShort(&post[6]) / 65536.0;
        m_italicAngle = static_cast<std::int32_t>(angle);
        m_isFixedPitch = ReadULong(&post[12]) != 0;
    } else {
        // Without post, the angle comes from the caret slope. A run of 213 over a rise of 1000
        // gives atan2 of about 12.0 degrees, stored as -12; an upright caret, with run 0, gives 0.
        m_italicAngle = static_cast<std::int32_t>(-std::atan2(m_caretSlopeRun, m_caretSlopeRise) * 180 / 3.14159265359);
        m_isFixedPitch = false;
    }

    // Each long metric is 4 bytes with the advance width first, and only the first
    // numberOfHMetrics glyphs have their own width.
    if (!table("hmtx", size_t(m_numberOfHMetrics) * 4, hmtx))
        return Defect(path, "hmtx table shorter than numberOfHMetrics records");
    // The widths are scaled here, before the cmap readers, because those readers take each glyph's
    // width through GetAdvanceWidth.
    m_advanceWidths.resize(static_cast<size_t>(m_numberOfHMetrics));
    for (size_t i = 0; i < m_advanceWidths.size(); ++i)
        m_advanceWidths[i] = Scale(ReadUShort(&hmtx[i * 4]), m_unitsPerEm);

    if (!table("cmap", 4, cmap))
        return Defect(path, "cmap table short or beyond the end of the file");
    if (!ReadCmap(cmap))
        return Defect(path, "cmap subtable beyond the end of its table");

    SetDescriptorValues();
    return true;
}

bool CPdfTtfFont::ReadCmap(std::span<const std::uint8_t> cmap)
{
    // The header holds a version, then a count of 8-byte encoding records (platform, encoding,
    // offset), and all of those records must fit in the table.
    const std::uint16_t count = ReadUShort(&cmap[2]);
    if (!Fits(cmap, 4, size_t{count} * 8))
        return false;
    std::uint32_t symbolOffset = 0, unicodeOffset = 0, macOffset = 0;
    m_isSymbolic = false;
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* record = &cmap[4 + i * 8];
        const std::uint16_t platform = ReadUShort(record);
        const std::uint16_t encoding = ReadUShort(record + 2);
        const std::uint32_t offset = ReadULong(record + 4);
        // Platform 3 with encoding 0 is the Windows symbol cmap and marks the font symbolic; 3/1
        // is Windows Unicode and 1/0 is Macintosh Roman. For a repeated pair the last record's
        // offset is used, and an offset left at 0 means not present.
        if (platform == 3 && encoding == 0) {
            m_isSymbolic = true;
            symbolOffset = offset;
        } else if (platform == 3 && encoding == 1) {
            unicodeOffset = offset;
        } else if (platform == 1 && encoding == 0) {
            macOffset = offset;
        }
    }
    // Order matters. The Macintosh subtable fills the byte-code map first, and a format 4 symbol
    // subtable read last replaces it, since each reader clears its map. m_isSymbolic is final
    // before any subtable is read, as format 4 depends on it.
    return ReadCmapSubtable(cmap, macOffset, true, m_byteCodeMap) &&
        ReadCmapSubtable(cmap, unicodeOffset, false, m_unicodeMap) &&
        ReadCmapSubtable(cmap, symbolOffset, false, m_byteCodeMap);
}

bool CPdfTtfFont::ReadCmapSubtable(std::span<const std::uint8_t> cmap, std::uint32_t offset, bool bytesFormats,
                                   GlyphMap& map)
{
    // Offset 0 means no matching encoding record was found, which is not an error.
    if (offset == 0)
        return true;
    if (!Fits(cmap, offset, 2))
        return false;
    // The subtable span runs to the end of cmap, and each reader checks its own lengths within it.
    const std::span<const std::uint8_t> subtable = cmap.subspan(offset);
    switch (ReadUShort(subtable.data())) {
    case 4: return ReadCmapFormat4(subtable, map);
    // Formats 0 and 6 are read only for the Macintosh subtable. For the other subtables they are
    // accepted and skipped, leaving the map as it was.
    case 0: return !bytesFormats || ReadCmapFormat0(subtable, map);
    case 6: return !bytesFormats || ReadCmapFormat6(subtable, map);
    default: return true;  // other formats are not read
    }
}

bool CPdfTtfFont::ReadCmapFormat0(std::span<const std::uint8_t> subtable, GlyphMap& map)
{
    map.clear();
    // Format 0 is a 6-byte header followed by 256 one-byte glyph ids, one per code.
    if (!Fits(subtable, 6, 256))
        return false;
    for (std::uint16_t code = 0; code < 256; ++code) {
        const std::int32_t glyph = subtable[6 + code];
        map[code] = {glyph, GetAdvanceWidth(glyph)};
    }
    return true;
}

bool CPdfTtfFont::ReadCmapFormat6(std::span<const std::uint8_t> subtable, GlyphMap& map)
{
    map.clear();
    if (!Fits(subtable, 0, 10))
        return false;
    // Codes firstCode .. firstCode + entryCount - 1 map to consecutive 16-bit glyph ids. The key
    // wraps at 16 bits, so firstCode 0xFFFE with 3 entries gives the keys 0xFFFE, 0xFFFF and 0.
    const std::uint16_t firstCode = ReadUShort(&subtable[6]);
    const std::uint16_t entryCount = ReadUShort(&subtable[8]);
    if (!Fits(subtable, 10, size_t{entryCount} * 2))
        return false;
    for (size_t i = 0; i < entryCount; ++i) {
        const std::int32_t glyph = ReadUShort(&subtable[10 + i * 2]);
        map[static_cast<std::uint16_t>(firstCode + i)] = {glyph, GetAdvanceWidth(glyph)};
    }
    return true;
}

bool CPdfTtfFont::ReadCmapFormat4(std::span<const std::uint8_t> subtable, GlyphMap& map)
{
    map.clear();
    if (!Fits(subtable, 0, 14))
        return false;
    // segCountX2 is halved to get the segment count. length is the subtable's own length field,
    // which may be shorter than the span.
    const size_t length = ReadUShort(&subtable[2]);
    const size_t segCount = ReadUShort(&subtable[6]) / 2;
    // Header, four arrays and the reserved pad must fit the subtable's own
    // length, and that length the cmap table.
    if (length > subtable.size() || 16 + segCount * 8 > length)
        return false;
    const std::uint8_t* endCodes = &subtable[14];
    // startCodes follow endCodes and the 2-byte reserved pad, and each of the four arrays has
    // segCount 16-bit entries.
    const std::uint8_t* startCodes = endCodes + segCount * 2 + 2;
    const std::uint8_t* idDeltas = startCodes + segCount * 2;
    const std::uint8_t* idRangeOffsets = idDeltas + segCount * 2;
    const std::uint8_t* glyphArray = idRangeOffsets + segCount * 2;
    // This is the number of 16-bit entries in the glyph id array: the total words minus 7 header
    // words, 1 pad word and 4 words per segment. A length of 64 with 4 segments gives 32 - 8 - 16
    // = 8.
    const std::int64_t glyphCount = static_cast<std::int64_t>(length / 2) - 8 - 4 * static_cast<std::int64_t>(segCount);
    for (size_t i = 0; i < segCount; ++i) {
        const std::uint32_t endCode = ReadUShort(endCodes + i * 2);
        const std::uint32_t startCode = ReadUShort(startCodes + i * 2);
        const std::uint16_t idDelta = ReadUShort(idDeltas + i * 2);
        const std::uint16_t idRangeOffset = ReadUShort(idRangeOffsets + i * 2);
        // Codes run as 32-bit values so that c <= endCode still ends when endCode is 0xFFFF; code
        // 0xFFFF itself is never mapped.
        for (std::uint32_t c = startCode; c <= endCode && c != 0xFFFF; ++c) {
            std::uint16_t glyph = 0;
            if (idRangeOffset == 0) {
                // A direct segment adds idDelta modulo 65536, so code 0x41 with idDelta 0xFFE3
                // (-29) gives glyph 36.
                glyph = static_cast<std::uint16_t>(c + idDelta);
            } else {
                // idRangeOffset is a byte distance from this segment's own idRangeOffsets entry.
                // Halving it and subtracting segCount - i rebases it onto the glyph array, which
                // starts segCount words after idRangeOffsets[0]. With segCount 3, i 1 and
                // idRangeOffset 6, code startCode + 2 reads glyph array entry 3. Entries outside
                // the array are skipped.
                const std::int64_t index = idRangeOffset / 2 + static_cast<std::int64_t>(i) -
                    static_cast<std::int64_t>(segCount) + (c - startCode);
                if (index < 0 || index >= glyphCount)
                    continue;
                glyph = ReadUShort(glyphArray + index * 2);
                // A zero from the array stays glyph 0, and only non-zero ids get idDelta added.
                if (glyph != 0)
                    glyph = static_cast<std::uint16_t>(glyph + idDelta);
            }
            // In a symbolic font only the low byte is kept, so code 0xF041 is keyed as 0x41 and
            // byte codes find it. A later code with the same low byte overwrites the earlier
            // entry.
            const auto key = static_cast<std::uint16_t>(m_isSymbolic ? (c & 0xFF) : c);
            map[key] = {glyph, GetAdvanceWidth(glyph)};
        }
    }
    return true;
}

std::int32_t CPdfTtfFont::GetAdvanceWidth(std::int32_t glyph) const
{
    // Glyphs past the last long metric share that metric's width, so with 3 metrics glyph 7 takes
    // the width of glyph 2. A negative glyph, or a font with no widths yet, gives 0.
    if (m_advanceWidths.empty() || glyph < 0)
        return 0;
    if (static_cast<size_t>(glyph) >= m_advanceWidths.size())
        return m_advanceWidths.back();
    return m_advanceWidths[static_cast<size_t>(glyph)];
}

std::int32_t CPdfTtfFont::GetCharWidth(std::int32_t code) const
{
    // Only the low byte is used, as a WinAnsi code. The Unicode map is tried first with that
    // code's Unicode value, then the byte-code map with the code itself, and the result is 0 when
    // neither has it.
    const auto byteCode = static_cast<std::uint16_t>(code & 0xFF);
    if (!m_unicodeMap.empty()) {
        const auto it = m_unicodeMap.find(WinAnsiToUnicode(static_cast<std::uint8_t>(byteCode)));
        if (it != m_unicodeMap.end())
            return it->second.width;
    }
    const auto it = m_byteCodeMap.find(byteCode);
    return it != m_byteCodeMap.end() ? it->second.width : 0;
}

void CPdfTtfFont::SetDescriptorValues()
{
    m_defaultWidth = Scale(m_xAvgCharWidth, m_unitsPerEm);
    m_ascent = Scale(m_sTypoAscender, m_unitsPerEm);
    m_descent = Scale(m_sTypoDescender, m_unitsPerEm);
    m_capHeight = Scale(m_os2CapHeight, m_unitsPerEm);
    // Printing takes a font's cell from the Windows metrics, else from hhea.
    std::int64_t cellAscent = m_usWinAscent, cellDescent = m_usWinDescent;
    // The Windows cell is used when its ascent plus descent is positive. Otherwise hhea's ascender
    // and descender are used, with the descender's sign flipped to give a positive depth. If both
    // sums are 0 or less, the cell values are left untouched.
    if (cellAscent + cellDescent <= 0) {
        cellAscent = m_ascender;
        cellDescent = -std::int64_t{m_descender};
    }
    if (cellAscent + cellDescent > 0) {
        // Unlike Scale, these round to the nearest unit: a descent of 434 at 2048 units gives
        // (434000 + 1024) / 2048 = 212, where truncation would give 211.
        m_cellAscent = static_cast<std::int32_t>((cellAscent * 1000 + m_unitsPerEm / 2) / m_unitsPerEm);
        m_cellDescent = static_cast<std::int32_t>((cellDescent * 1000 + m_unitsPerEm / 2) / m_unitsPerEm);
    }
    // The box is stored in the order xMin, yMax, xMax, yMin.
    m_fontBBox = {Scale(m_xMin, m_unitsPerEm), Scale(m_yMax, m_unitsPerEm), Scale(m_xMax, m_unitsPerEm),
                  Scale(m_yMin, m_unitsPerEm)};
    m_stemV = 80;
    // These are the PDF font flags: 1 for fixed pitch, 4 for symbolic or 32 for nonsymbolic, 64
    // for italic (macStyle bit 1) and 0x40000 for force bold (macStyle bit 0). A proportional bold
    // italic text font gives 32 + 64 + 262144 = 262240.
    m_flags = (m_isFixedPitch ? 1 : 0) + (m_isSymbolic ? 4 : 32) + ((m_macStyle & 2) ? 64 : 0) +
        ((m_macStyle & 1) ? 0x40000 : 0);
    m_firstChar = 32;
    m_lastChar = 255;
    // 224 widths, one per code from 32 to 255, each at index code - 32.
    m_widths.resize(224);
    for (std::int32_t code = 32; code <= 255; ++code)
        m_widths[static_cast<size_t>(code - 32)] = GetCharWidth(code);
    m_encoding = ENCODING_WINANSI;
}
