/*
 * Builds a PDF file in memory. Objects are appended in order and each one's byte offset is
 * recorded, and WriteCrossReference ends the file with the xref table and the trailer that list
 * those offsets. ReserveObject hands out a number before any content is written, and
 * BeginReservedObject later records where that object starts, so objects can refer ahead to one
 * another. FlateCompress deflates stream data with zlib.
 */
#include "pdf/CPdfOutput.h"

#include <zlib.h>

#include <cstdio>

void CPdfOutput::Clear()
{
    m_bytes.clear();
    m_objectOffsets.clear();
}

void CPdfOutput::AppendBytes(const void* data, size_t length)
{
    // Null or empty data appends nothing.
    if (data && length > 0)
        m_bytes.append(static_cast<const char*>(data), length);
}

void CPdfOutput::AppendString(std::string_view text)
{
    m_bytes.append(text);
}

void CPdfOutput::AppendLine(std::string_view text)
{
    m_bytes.append(text);
    m_bytes += '\n';
}

std::int32_t CPdfOutput::BeginObject()
{
    // Object numbers are 1-based positions in m_objectOffsets: the first object is 1 and sits at
    // index 0.
    m_objectOffsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    const std::int32_t number = ObjectCount();
    AppendLine(std::to_string(number) + " 0 obj");
    return number;
}

std::int32_t CPdfOutput::ReserveObject()
{
    // RESERVED holds the slot until BeginReservedObject overwrites it with the real offset; a slot
    // never begun is written to the table with RESERVED as its offset.
    m_objectOffsets.push_back(RESERVED);
    return ObjectCount();
}

void CPdfOutput::BeginReservedObject(std::int32_t number)
{
    // at() throws for a number never handed out.
    m_objectOffsets.at(static_cast<size_t>(number - 1)) = static_cast<std::uint32_t>(m_bytes.size());
    AppendLine(std::to_string(number) + " 0 obj");
}

std::int32_t CPdfOutput::BeginDictObject(bool dict)
{
    const std::int32_t number = BeginObject();
    if (dict)
        AppendLine("<<");
    return number;
}

void CPdfOutput::EndObject(bool dict)
{
    if (dict)
        AppendLine(">>");
    AppendLine("endobj");
}

void CPdfOutput::WriteCrossReference(std::int32_t rootObject, std::int32_t infoObject)
{
    const size_t xrefOffset = m_bytes.size();
    // /Size also counts the free entry 0, so three objects give 4.
    const std::string size = std::to_string(ObjectCount() + 1);
    AppendLine("xref");
    AppendLine("0 " + size);
    // Each entry is exactly 20 bytes with its CR LF ending, as the xref format requires; entry 0
    // heads the free list.
    AppendString("0000000000 65535 f\r\n");
    char entry[32];
    for (const std::uint32_t offset : m_objectOffsets) {
        // Offsets are written as ten zero-padded digits; e.g. 15 becomes 0000000015.
        std::snprintf(entry, sizeof entry, "%010u 00000 n\r\n", offset);
        AppendString(entry);
    }
    AppendLine("trailer");
    AppendLine("<<");
    AppendLine("/Size " + size);
    AppendLine("/Root " + std::to_string(rootObject) + " 0 R");
    AppendLine("/Info " + std::to_string(infoObject) + " 0 R");
    AppendLine(">>");
    AppendLine("startxref");
    // startxref points at the "xref" keyword, whose offset was taken before the table was written.
    AppendLine(std::to_string(xrefOffset));
    AppendLine("%%EOF");
}

bool FlateCompress(std::string_view data, std::string& compressed)
{
    // compressBound gives the worst-case deflate size; the buffer is cut to the real length once
    // compress succeeds.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    compressed.assign(length, '\0');
    const int result = compress(reinterpret_cast<Bytef*>(compressed.data()), &length,
                                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    // On failure the output is left empty.
    if (result != Z_OK) {
        compressed.clear();
        return false;
    }
    compressed.resize(length);
    return true;
}
