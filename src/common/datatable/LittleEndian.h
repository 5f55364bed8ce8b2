/*
 * Reads and writes 32- and 64-bit integers and doubles byte by byte, lowest byte first, so the
 * result does not depend on the host's byte order and no aligned access is needed. The signed and
 * double variants convert their value to an unsigned integer and reuse the unsigned loops.
 */
#pragma once
// Fixed-width little-endian loads and stores for byte forms that cross
// process and file boundaries; independent of the host's byte order and of
// the buffer's alignment.
#include <bit>
#include <cstdint>

namespace zb {

inline void StoreUInt32LittleEndian(std::uint8_t* out, std::uint32_t value)
{
    // Byte i takes bits 8i to 8i+7: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void StoreUInt64LittleEndian(std::uint8_t* out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t LoadUInt32LittleEndian(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    // Starting at the highest byte and shifting left rebuilds the value in that same order.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

inline std::uint64_t LoadUInt64LittleEndian(const std::uint8_t* in)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

inline void StoreInt32LittleEndian(std::uint8_t* out, std::int32_t value)
{
    StoreUInt32LittleEndian(out, static_cast<std::uint32_t>(value));
}

inline std::int32_t LoadInt32LittleEndian(const std::uint8_t* in)
{
    // The conversion from unsigned is modular, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(LoadUInt32LittleEndian(in));
}

inline void StoreDoubleLittleEndian(std::uint8_t* out, double value)
{
    // bit_cast carries the double's bits unchanged, NaN payloads included.
    StoreUInt64LittleEndian(out, std::bit_cast<std::uint64_t>(value));
}

inline double LoadDoubleLittleEndian(const std::uint8_t* in)
{
    return std::bit_cast<double>(LoadUInt64LittleEndian(in));
}

}  // namespace zb
