#pragma once
// A PDF file built in memory: bytes are only appended, and the byte offset of
// every object is noted as it begins, for the cross-reference table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPdfOutput {
public:
    static constexpr std::uint32_t RESERVED = 0xFFFFFFFF;

    void Clear();

    void AppendBytes(const void* data, size_t length);
    void AppendString(std::string_view text);
    void AppendLine(std::string_view text);

    // Notes the offset of the next object and writes "N 0 obj"; returns N.
    std::int32_t BeginObject();
    // Takes the next number without writing anything; returns it.
    std::int32_t ReserveObject();
    void BeginReservedObject(std::int32_t number);
    std::int32_t BeginDictObject(bool dict);
    void EndObject(bool dict);

    // "xref" with one 20-byte entry per object, then the trailer naming the
    // catalog and the information dictionary.
    void WriteCrossReference(std::int32_t rootObject, std::int32_t infoObject);

    std::int32_t ObjectCount() const { return static_cast<std::int32_t>(m_objectOffsets.size()); }
    const std::vector<std::uint32_t>& ObjectOffsets() const { return m_objectOffsets; }
    const std::string& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_objectOffsets;  // entry i: object i + 1
};

// Flate (zlib) compression into a buffer sized by the compressor's own bound;
// false only when zlib reports an error.
bool FlateCompress(std::string_view data, std::string& compressed);
