/*
 * Converts RpcMessage values to and from little-endian byte frames. Writer appends to a caller's
 * vector, and Reader walks a span, checking the bytes left before each read. WriteVariant and
 * ReadVariant handle one Variant, and the Variants helpers handle a counted list of them.
 * EncodeRpcFrame writes a placeholder length, then the payload, and then patches the length in.
 * Decoding takes two steps: DecodeRpcFrameHeader gives the payload length, and once that many
 * bytes are read, DecodeRpcPayload turns them into a message.
 */
#include "platform/com/RpcMessage.h"

#include <bit>
#include <cstring>
#include <string>

namespace zb {

namespace {

// Variant.cpp defines the same constant, and the type Variant::Type reports for arrays must equal
// it or the byte-array cases here never match.
constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

class Writer {
public:
    // Clearing here lets a reused frame vector keep its capacity while dropping its old contents.
    explicit Writer(std::vector<uint8_t>& bytes) : m_bytes(bytes) { m_bytes.clear(); }
    void Reserve(size_t size) { m_bytes.reserve(size); }
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value) { Unsigned(value, 2); }
    void U32(uint32_t value) { Unsigned(value, 4); }
    void U64(uint64_t value) { Unsigned(value, 8); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    // Data1 to Data3 go little-endian and Data4 goes as its eight bytes in order, the same layout
    // Reader::Guid expects.
    void Guid(const GUID& guid)
    {
        U32(guid.Data1);
        U16(guid.Data2);
        U16(guid.Data3);
        Bytes(guid.Data4, sizeof guid.Data4);
    }
    std::vector<uint8_t>& Result() { return m_bytes; }

private:
    // Least significant byte first: 0x01020304 with size 4 appends 04 03 02 01.
    void Unsigned(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    std::vector<uint8_t>& m_bytes;
};

// Reads from a payload; every read checks the bytes left, and a failed read
// leaves the reader failed so callers check once at the end of a group.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) { }

    bool U8(uint8_t& value) { return Unsigned(value, 1); }
    bool U16(uint16_t& value) { return Unsigned(value, 2); }
    bool U32(uint32_t& value) { return Unsigned(value, 4); }
    bool U64(uint64_t& value) { return Unsigned(value, 8); }
    // The value is stored even when the read fails (it is 0 then), so only the returned bool tells
    // success.
    bool I32(int32_t& value)
    {
        uint32_t raw = 0;
        const bool ok = U32(raw);
        value = static_cast<int32_t>(raw);
        return ok;
    }
    // The answered span points into the payload and copies nothing, so it is valid only while the
    // payload buffer lives.
    bool Bytes(size_t size, std::span<const uint8_t>& bytes)
    {
        if (size > Left())
            return false;
        bytes = m_bytes.subspan(m_position, size);
        m_position += size;
        return true;
    }
    // A failure partway leaves the fields already read written into guid.
    bool Guid(GUID& guid)
    {
        std::span<const uint8_t> data4;
        if (!U32(guid.Data1) || !U16(guid.Data2) || !U16(guid.Data3) || !Bytes(sizeof guid.Data4, data4))
            return false;
        std::memcpy(guid.Data4, data4.data(), sizeof guid.Data4);
        return true;
    }
    size_t Left() const { return m_bytes.size() - m_position; }

private:
    // With too few bytes left this answers false without moving the position or touching value.
    template <class T> bool Unsigned(T& value, int size)
    {
        if (Left() < static_cast<size_t>(size))
            return false;
        uint64_t result = 0;
        for (int i = 0; i < size; ++i)
            result |= uint64_t{m_bytes[m_position + i]} << (8 * i);
        m_position += size;
        value = static_cast<T>(result);
        return true;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

void WriteBlob(Writer& writer, const void* data, size_t size)
{
    writer.U32(static_cast<uint32_t>(size));
    writer.Bytes(data, size);
}

void WriteVariant(Writer& writer, const Variant& value)
{
    const VARTYPE type = value.Type();
    // The type word comes first so ReadVariant can choose the case before reading the value.
    writer.U16(type);
    switch (type) {
    case VT_I2: writer.U16(static_cast<uint16_t>(value.GetI2())); break;
    // The 16-bit VARIANT_BOOL pattern is written as stored; ReadVariant accepts only 0 and 0xFFFF.
    case VT_BOOL: writer.U16(static_cast<uint16_t>(value.GetBool())); break;
    case VT_I4: writer.I32(value.GetI4()); break;
    case VT_INT: writer.I32(value.GetInt()); break;
    case VT_UI1: writer.U8(value.GetUI1()); break;
    // The raw IEEE bits make every double, NaN and -0.0 included, round-trip exactly.
    case VT_R8: writer.U64(std::bit_cast<uint64_t>(value.GetR8())); break;
    case VT_BSTR: WriteBlob(writer, value.GetBstr().data(), value.GetBstr().size()); break;
    case kByteArray:
        // The presence byte separates a null array (00) from an empty one (01 00 00 00 00).
        if (const auto* bytes = value.GetBytes()) {
            writer.U8(1);
            WriteBlob(writer, bytes->data(), bytes->size());
        } else {
            writer.U8(0);
        }
        break;
    default:  // VT_EMPTY
        break;
    }
}

bool ReadBlob(Reader& reader, std::span<const uint8_t>& bytes)
{
    uint32_t size = 0;
    // Bytes refuses a length beyond what is left, e.g. a length of 100 with 10 bytes remaining.
    return reader.U32(size) && reader.Bytes(size, bytes);
}

bool ReadVariant(Reader& reader, Variant& value)
{
    uint16_t type = 0;
    if (!reader.U16(type))
        return false;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    std::span<const uint8_t> bytes;
    switch (type) {
    case VT_EMPTY: value = Variant(); return true;
    case VT_I2:
        if (!reader.U16(u16))
            return false;
        value = Variant::I2(static_cast<int16_t>(u16));
        return true;
    case VT_BOOL:
        if (!reader.U16(u16))
            return false;
        // Any other pattern refuses the message rather than being read as true.
        if (u16 != 0 && u16 != 0xFFFF)
            return false;
        value = Variant::Bool(u16 != 0);
        return true;
    case VT_I4:
    case VT_INT:
        if (!reader.I32(i32))
            return false;
        value = type == VT_I4 ? Variant::I4(i32) : Variant::Int(i32);
        return true;
    case VT_UI1:
        if (!reader.U8(u8))
            return false;
        value = Variant::UI1(u8);
        return true;
    case VT_R8:
        if (!reader.U64(u64))
            return false;
        value = Variant::R8(std::bit_cast<double>(u64));
        return true;
    case VT_BSTR:
        if (!ReadBlob(reader, bytes))
            return false;
        // An empty string gives Variant::Bstr(""), which stores no text; GetBstr answers empty
        // either way.
        value = Variant::Bstr(std::string(bytes.begin(), bytes.end()));
        return true;
    case kByteArray:
        if (!reader.U8(u8) || u8 > 1)
            return false;
        if (u8 == 0) {
            value = Variant::NullBytes();
            return true;
        }
        if (!ReadBlob(reader, bytes))
            return false;
        value = Variant::Bytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return true;
    default: return false;
    }
}

size_t EncodedSize(const RpcMessage& message)
{
    // 49 bytes covers the largest fixed part of any kind (CreateInstance needs 32, Call and Reply
    // 12). Values count for every kind though only Call and Reply write them, so the result is an
    // upper bound, not the exact size.
    size_t size = 1 + 16 + 16 + 4 + 4 + 4 + 4;  // kind and the largest fixed fields
    for (const auto& value : message.values)
        size += RpcValueSize(value);
    return size;
}

void WriteVariants(Writer& writer, const std::vector<Variant>& values)
{
    writer.U32(static_cast<uint32_t>(values.size()));
    for (const auto& value : values)
        WriteVariant(writer, value);
}

bool ReadVariants(Reader& reader, std::vector<Variant>& values)
{
    uint32_t count = 0;
    if (!reader.U32(count))
        return false;
    // Every Variant takes at least its two type bytes: a larger count is a
    // lie. So what is reserved stays within 8 times the bytes (Variant.h).
    if (count > reader.Left() / 2)
        return false;
    // values is cleared only after the count passes the check. On a later failure it holds the
    // Variants read so far. For example, 10 bytes left allow a count of at most 5.
    values.clear();
    values.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Variant value;
        if (!ReadVariant(reader, value))
            return false;
        values.push_back(std::move(value));
    }
    return true;
}

}  // namespace

// Mirrors WriteVariant case by case; changing one type's wire form in one place but not the other
// makes EncodedSize stop bounding the frame. Examples: BSTR "abc" takes 2+4+3 = 9, a null array 3,
// a 10-byte array 17.
size_t RpcValueSize(const Variant& value)
{
    switch (value.Type()) {
    case VT_I2:
    case VT_BOOL: return 2 + 2;
    case VT_I4:
    case VT_INT: return 2 + 4;
    case VT_UI1: return 2 + 1;
    case VT_R8: return 2 + 8;
    case VT_BSTR: return 2 + 4 + value.GetBstr().size();
    case kByteArray: return 2 + 1 + (value.GetBytes() ? 4 + value.GetBytes()->size() : 0);
    default: return 2;
    }
}

std::optional<std::vector<uint8_t>> EncodeRpcFrame(const RpcMessage& message)
{
    std::vector<uint8_t> frame;
    if (!EncodeRpcFrame(message, frame))
        return std::nullopt;
    return frame;
}

bool EncodeRpcFrame(const RpcMessage& message, std::vector<uint8_t>& bytes)
{
    const size_t estimate = EncodedSize(message);
    // The estimate may overcount by up to the fixed bytes a kind does not use, hence the slack.
    // This refuses messages that cannot fit before any buffer is reserved; the exact check follows
    // once the payload is written.
    if (estimate > kRpcMaxPayloadSize + 64)
        return false;
    Writer writer(bytes);
    writer.Reserve(kRpcFrameHeaderSize + estimate);
    // Four zero bytes hold the header's place until the payload size is known.
    writer.U32(0);  // length, filled in below
    writer.U8(static_cast<uint8_t>(message.kind));
    switch (message.kind) {
    case RpcMessageKind::ClassRegistered: writer.Guid(message.classId); break;
    case RpcMessageKind::CreateInstance:
        writer.Guid(message.classId);
        writer.Guid(message.interfaceId);
        break;
    case RpcMessageKind::Call:
        writer.U32(message.objectId);
        writer.I32(message.dispid);
        WriteVariants(writer, message.values);
        break;
    case RpcMessageKind::Release: writer.U32(message.objectId); break;
    case RpcMessageKind::Reply:
        writer.I32(message.result);
        writer.U32(message.objectId);
        WriteVariants(writer, message.values);
        break;
    }
    std::vector<uint8_t>& frame = writer.Result();
    // The kind byte is always written, so the payload is never 0 bytes, which matches
    // DecodeRpcFrameHeader refusing 0.
    const size_t payloadSize = frame.size() - kRpcFrameHeaderSize;
    if (payloadSize > kRpcMaxPayloadSize)
        return false;
    // Same byte order as Writer::Unsigned; a payload of at most kRpcMaxPayloadSize fits in the 32
    // bits.
    for (size_t i = 0; i < kRpcFrameHeaderSize; ++i)
        frame[i] = static_cast<uint8_t>(payloadSize >> (8 * i));
    return true;
}

std::optional<uint32_t> DecodeRpcFrameHeader(std::span<const uint8_t, kRpcFrameHeaderSize> header)
{
    // Little-endian: bytes 05 00 00 00 give 5.
    const uint32_t size =
        uint32_t{header[0]} | uint32_t{header[1]} << 8 | uint32_t{header[2]} << 16 | uint32_t{header[3]} << 24;
    if (size == 0 || size > kRpcMaxPayloadSize)
        return std::nullopt;
    return size;
}

bool DecodeRpcPayload(std::span<const uint8_t> payload, RpcMessage& message)
{
    Reader reader(payload);
    uint8_t kind = 0;
    if (!reader.U8(kind))
        return false;
    // Reset only after the kind byte is read, so the fields this kind does not carry are defaults
    // rather than leftovers from an earlier message.
    message = RpcMessage{};
    message.kind = static_cast<RpcMessageKind>(kind);
    bool ok = false;
    // A kind byte outside 1 to 5 matches no case, and ok stays false.
    switch (message.kind) {
    case RpcMessageKind::ClassRegistered: ok = reader.Guid(message.classId); break;
    case RpcMessageKind::CreateInstance: ok = reader.Guid(message.classId) && reader.Guid(message.interfaceId); break;
    case RpcMessageKind::Call:
        ok = reader.U32(message.objectId) && reader.I32(message.dispid) && ReadVariants(reader, message.values);
        break;
    case RpcMessageKind::Release: ok = reader.U32(message.objectId); break;
    case RpcMessageKind::Reply:
        ok = reader.I32(message.result) && reader.U32(message.objectId) && ReadVariants(reader, message.values);
        break;
    }
    // Bytes left after the last field refuse the whole message.
    return ok && reader.Left() == 0;
}

}  // namespace zb
