/*
 * Holds a graph picture as five font heights, a line list and a text list, and converts it to and
 * from the "~"-ended record text. FromString only stores the text in m_pending; every accessor,
 * the const ones included, first calls ReadPending, which parses it through Read into the mutable
 * members and drops it. Copies go through CopyNormalised, which either carries the unread text
 * along or filters the parsed members the way a read would. ToString writes all records into one
 * buffer sized for the longest form, and CreateFont derives a drawing font from a stored height
 * and a scale.
 */
#include "common/graph/CGraphPicture.h"

#include "common/graph/GraphTextForm.h"
#include "common/graph/GraphTextMeasure.h"

#include <algorithm>
#include <cmath>

namespace {

// A small tilde: looks like "~" but cannot end a record.
constexpr std::string_view kTildeStandIn = "\xCB\x9C";

// Larger font heights only cost memory and time when drawn.
constexpr double kMaxFontHeight = 4096.0;

// Text without "~" comes back as a plain copy, skipping the per-character loop; otherwise each "~"
// becomes kTildeStandIn, so the text cannot end its record early in ToString.
std::string WithoutRecordEnds(std::string_view text)
{
    if (text.find('~') == std::string_view::npos)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '~')
            result += kTildeStandIn;
        else
            result += c;
    }
    return result;
}

}  // namespace

CGraphPicture::CGraphPicture(const CGraphPicture& other)
{
    CopyNormalised(other);
}

CGraphPicture& CGraphPicture::operator=(const CGraphPicture& other)
{
    // Needed because CopyNormalised starts with Clear, which on self-assignment would empty the
    // source before it is copied.
    if (this != &other)
        CopyNormalised(other);
    return *this;
}

void CGraphPicture::CopyNormalised(const CGraphPicture& other)
{
    // Clear comes first so nothing of the old picture, pending text included, survives the copy.
    Clear();
    if (other.m_pending) {
        // The source is left unread; both pictures parse the same text on their own first use.
        m_pending = other.m_pending;  // reading it gives the normalised picture
        return;
    }
    m_fontHeights = other.m_fontHeights;
    m_lines.reserve(other.m_lines.size());
    for (const GraphLine& line : other.m_lines) {
        // Lines of pen width 0 and texts of font 0 are dropped here just as Read drops them, so a
        // copy matches what a round trip through text would give.
        if (line.penWidth != 0)
            m_lines.push_back(line);
    }
    m_texts.reserve(other.m_texts.size());
    for (const GraphText& text : other.m_texts) {
        if (text.font == 0)
            continue;
        GraphText copy = text;
        copy.text = zb::graphtext::TrimTextEnd(text.text);
        m_texts.push_back(std::move(copy));
    }
}

void CGraphPicture::Clear()
{
    m_pending.reset();
    // Zeroed so a font record with fewer than five heights leaves the missing ones at 0.
    m_fontHeights.fill(0);
    m_lines.clear();
    m_texts.clear();
}

int32_t CGraphPicture::AddLine(int32_t x, int32_t y, int32_t x2, int32_t y2, int32_t color, int32_t penWidth)
{
    // Read appends to the lists rather than replacing them, so pending text must be parsed before
    // anything is added; otherwise the new line would land ahead of the parsed ones.
    ReadPending();
    // Only the low byte of the pen width is kept: 257 becomes 1, 256 becomes 0, and a later copy
    // or read drops such a line.
    m_lines.push_back({x, y, x2, y2, static_cast<zb::COLORREF>(color), static_cast<uint8_t>(penWidth)});
    // The index counts the parsed lines too, because ReadPending ran first.
    return static_cast<int32_t>(m_lines.size() - 1);
}

void CGraphPicture::AddText(const GraphText& text)
{
    ReadPending();
    GraphText copy = text;
    copy.text = WithoutRecordEnds(text.text);
    m_texts.push_back(std::move(copy));
}

int32_t CGraphPicture::SetFontHeight(int32_t index, int32_t height)
{
    ReadPending();
    // An index outside 0..4 changes nothing but is still returned as given.
    if (index >= 0 && index < kFontCount)
        m_fontHeights[static_cast<size_t>(index)] = height;
    return index;
}

int32_t CGraphPicture::GetFontHeight(int32_t index) const
{
    ReadPending();
    return index >= 0 && index < kFontCount ? m_fontHeights[static_cast<size_t>(index)] : 0;
}

std::string CGraphPicture::ToString() const
{
    // A picture still holding text is written from its parsed form, so the output is the
    // normalised picture, not the stored text.
    ReadPending();
    using zb::graphtext::kMaxNumberField;
    using zb::graphtext::WriteNumber;
    // Written in place into room for the longest form, then cut to length:
    // appending field by field costs more than the numbers themselves.
    constexpr size_t kRecord = 3 + 6 * kMaxNumberField;  // type, six numbers, "|" and "~"
    // The 2 covers the "F" and its "~"; each line and text record reserves kRecord, texts also
    // their characters, so the buffer can never be overrun.
    size_t room = 2 + m_fontHeights.size() * kMaxNumberField + m_lines.size() * kRecord;
    for (const GraphText& item : m_texts)
        room += kRecord + item.text.size();
    std::string text(room, '\0');
    char* out = text.data();
    *out++ = 'F';
    for (const int32_t height : m_fontHeights)
        out = WriteNumber(out, height);
    *out++ = '~';
    for (const GraphLine& line : m_lines) {
        *out++ = 'L';
        for (const int32_t value :
             {line.x, line.y, line.x2, line.y2, static_cast<int32_t>(line.color), static_cast<int32_t>(line.penWidth)})
            out = WriteNumber(out, value);
        *out++ = '~';
    }
    for (const GraphText& item : m_texts) {
        *out++ = 'T';
        for (const int32_t value : {item.x, item.y, item.align, item.angle, static_cast<int32_t>(item.color),
                                    static_cast<int32_t>(item.font)})
            out = WriteNumber(out, value);
        *out++ = '|';
        // The text is copied as is; it holds no "~", since AddText replaced every one and Read
        // splits records at "~".
        out = std::copy(item.text.begin(), item.text.end(), out);
        *out++ = '~';
    }
    // The zero-filled room is cut back to exactly the characters written.
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}

int CGraphPicture::FromString(std::string_view text)
{
    Clear();
    m_pending.emplace(text);
    // Nothing is parsed yet, so malformed text is never reported; it simply reads as less picture.
    return 1;
}

void CGraphPicture::Read() const
{
    using namespace zb::graphtext;
    const std::string text = std::move(*m_pending);
    // Reset before parsing, so a second ReadPending finds nothing and the text is never parsed
    // twice.
    m_pending.reset();
    // Graph texts run to hundreds of line records of some 35 characters each:
    // grow the list once instead of step by step.
    m_lines.reserve(text.size() / 40);
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view record = TakeField(rest, '~');
        // In "F|...~~L|...~" parsing stops at "~~", and the line record after it is never read.
        if (record.empty())
            break;  // an empty record ends the picture
        const std::string_view type = TakeField(record, '|');
        if (type == "F") {
            // At most five heights are read; extra fields are ignored, and a second font record
            // overwrites the first.
            for (size_t i = 0; i < m_fontHeights.size() && !record.empty(); ++i)
                m_fontHeights[i] = ParseInt32(TakeField(record, '|'));
        } else if (type == "L") {
            std::string_view fields = TrimRecord(record);
            std::array<int32_t, 6> v{};
            if (!TakeNumbers(fields, v))
                continue;  // too few fields: no defined line
            // Only the low byte of the pen width counts, so a width of 256 reads as 0 and its line
            // is dropped.
            if (static_cast<uint8_t>(v[5]) != 0)
                m_lines.push_back(
                    {v[0], v[1], v[2], v[3], static_cast<zb::COLORREF>(v[4]), static_cast<uint8_t>(v[5])});
        } else if (type == "T") {
            std::string_view fields = TrimRecord(record);
            std::array<int32_t, 6> v{};
            if (!TakeNumbers(fields, v))
                continue;
            const auto font = static_cast<uint8_t>(v[5]);
            // After TakeNumbers, fields holds the rest of the record, which becomes the text; v[2]
            // and v[3] go to align and angle by the member order of GraphText.
            if (font != 0)
                m_texts.push_back({std::string(fields), v[0], v[1], static_cast<zb::COLORREF>(v[4]), font, v[2], v[3]});
        }
    }
}

std::optional<zb::LogFont> CGraphPicture::CreateFont(const GraphText& text, double scale) const
{
    // An index of 5 or more gets no font, so the caller falls back to a font of its own.
    if (text.font >= kFontCount)
        return std::nullopt;
    // Rounded half up: height 13 at scale 1.5 gives 19.5 + 0.5 = 20, truncated to 20 below; the
    // clamp keeps the cast in int32 range.
    const double height = std::clamp(GetFontHeight(text.font) * scale + 0.5, -kMaxFontHeight, kMaxFontHeight);
    zb::LogFont font;
    font.height = -static_cast<int32_t>(height);  // negative: by character height
    font.width = 0;
    // C++ % keeps the sign: 450 becomes 900, -90 becomes -900, and a huge angle cannot overflow
    // when multiplied by 10.
    font.escapement = (text.angle % 360) * 10;  // the same direction, without overflow
    font.orientation = font.escapement;
    font.weight = zb::FW_NORMAL;
    font.quality = 4;  // ANTIALIASED_QUALITY
    font.pitchAndFamily = 0x20 | 2;  // FF_SWISS | VARIABLE_PITCH
    font.faceName = "Arial";
    return font;
}

zb::Size CGraphPicture::GetTextExtent(const GraphText& text) const
{
    return GraphTextMeasure().Extent(*this, text);
}
