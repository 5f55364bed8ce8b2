#pragma once
// Metrics of an installed TrueType font, read straight from its file: the
// widths of the WinAnsi codes 32..255 and the font descriptor values.
//
// Files are found by face name through fontconfig (see TrueTypeFontFiles).
// Every offset, length and count of the file is checked before it is read; a
// damaged font is refused and logged with its file and defect.
#include "common/logging/TraceLogger.h"
#include "pdf/CPdfFont.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>

struct GlyphEntry {
    std::int32_t glyph = 0;
    std::int32_t width = 0;
};

// Face name -> font file: each TrueType font under its full name, built once
// per process. Liberation Sans, Serif and Mono also stand under Arial, Times
// New Roman and Courier New (and their styles) unless such a font is installed.
const std::map<std::string, std::string>& TrueTypeFontFiles();

class CPdfTtfFont : public CPdfFont {
public:
    using GlyphMap = std::unordered_map<std::uint16_t, GlyphEntry>;

    CPdfTtfFont();
    ~CPdfTtfFont() override = default;

    // Reads the metrics of the face's file; false when the face is not
    // installed as TrueType or its file is not usable.
    bool Load(const std::string& face);
    // As Load, but reads the "Face Bold", "Face Italic" or "Face Bold Italic"
    // file when one is installed, so styled text gets its own widths; the base
    // font name stays the plain face's.
    bool Load(const std::string& face, bool bold, bool italic);

    // Exact, case-sensitive lookup of the face.
    static bool FindFontFile(const std::string& face, std::string& fileName);

    bool ParseTtf(const std::string& path);
    // The same on a file already in memory; path only names it in log lines.
    bool ParseTtfData(std::span<const std::uint8_t> file, const std::string& path);

    static std::int16_t ReadShort(const std::uint8_t* p);
    static std::uint16_t ReadUShort(const std::uint8_t* p);
    static std::uint32_t ReadULong(const std::uint8_t* p);

    std::int32_t GetAdvanceWidth(std::int32_t glyph) const;
    std::int32_t GetCharWidth(std::int32_t code) const;

    void Clear() override;

    bool m_isFixedPitch = false;
    bool m_isSymbolic = false;
    std::vector<std::int32_t> m_advanceWidths;
    GlyphMap m_byteCodeMap;
    GlyphMap m_unicodeMap;

private:
    struct Table {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    // Each reader takes the whole subtable (from its format field on); false
    // for a subtable that does not fit its own length.
    bool ReadCmapFormat0(std::span<const std::uint8_t> subtable, GlyphMap& map);
    bool ReadCmapFormat6(std::span<const std::uint8_t> subtable, GlyphMap& map);
    bool ReadCmapFormat4(std::span<const std::uint8_t> subtable, GlyphMap& map);
    bool ReadCmap(std::span<const std::uint8_t> cmap);
    bool ReadCmapSubtable(std::span<const std::uint8_t> cmap, std::uint32_t offset, bool bytesFormats, GlyphMap& map);

    bool Defect(const std::string& path, const char* defect);
    void SetDescriptorValues();

    TraceLogger m_logger;

    std::uint32_t m_headFlags = 0;
    std::uint32_t m_unitsPerEm = 0;
    std::int16_t m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;
    std::uint32_t m_macStyle = 0;
    std::int16_t m_ascender = 0, m_descender = 0, m_lineGap = 0;
    std::uint32_t m_advanceWidthMax = 0;
    std::int16_t m_minLeftSideBearing = 0, m_minRightSideBearing = 0, m_xMaxExtent = 0;
    std::int16_t m_caretSlopeRise = 0, m_caretSlopeRun = 0;
    std::int32_t m_numberOfHMetrics = 0;
    std::uint16_t m_os2Version = 0;
    std::int16_t m_xAvgCharWidth = 0, m_sTypoAscender = 0, m_sTypoDescender = 0;
    std::int32_t m_os2CapHeight = 0;
    std::int32_t m_usWinAscent = 0, m_usWinDescent = 0;
};
