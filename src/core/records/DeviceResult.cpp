/*
 * Converts a DeviceResult to and from the byte form laid out in its header, the form carried
 * inside a VT_ARRAY|VT_UI1 variant between the core and the calculation modules. ToBytes sizes the
 * buffer up front from the head and the three tables, then writes the head fields and the tables
 * in a fixed order. FromBytes reads them back in the same order into a scratch object and takes it
 * over only when every part parsed and no byte is left. Both reading paths reset first, so refused
 * input leaves a reset result.
 */
#include "core/records/DeviceResult.h"

#include "common/datatable/LittleEndian.h"

namespace {

constexpr std::size_t DeviceIdxOffset = 0;
// The int32 takes 4 bytes and each double 8, giving 4, 12, 20, 28 and 36; the last double ends at
// HeadSize 44.
constexpr std::size_t ChokedFlowLimitOffset = 4;
constexpr std::size_t MaxVelocityLimitOffset = 12;
constexpr std::size_t MaxValidFlowOffset = 20;
constexpr std::size_t MinValidFlowOffset = 28;
constexpr std::size_t ReservedOffset = 36;

void ResetTable(DataTable& table, std::string_view name)
{
    // Empties the table and gives it its fixed name.
    table.Clear();
    table.SetName(name);
}

// Appends the table's byte form at `offset`; answers the offset after it.
std::size_t WriteTable(const DataTable& table, std::vector<uint8_t>& bytes, std::size_t offset)
{
    // size goes in as the room left after offset; the offset that is answered moves on by size as
    // Serialize leaves it.
    std::size_t size = bytes.size() - offset;
    table.Serialize(bytes.data() + offset, size);
    return offset + size;
}

// Reads a table at `offset`; false when it does not parse.
bool ReadTable(DataTable& table, std::span<const uint8_t> bytes, std::size_t& offset)
{
    std::size_t size = bytes.size() - offset;
    // A return of 0 means the bytes did not parse; otherwise the offset moves on by size as
    // Deserialize leaves it.
    if (table.Deserialize(bytes.data() + offset, size) == 0)
        return false;
    offset += size;
    return true;
}

}  // namespace

DeviceResult::DeviceResult()
{
    // Reset also names the three tables, so a new result already has them named.
    Reset();
}

void DeviceResult::Reset()
{
    deviceIdx = -1;
    MaxValidFlow = 0.0;
    MinValidFlow = 0.0;
    reserved = 0.0;
    ChokedFlowLimitValue = NoLimit;
    MaxVelocityLimitValue = NoLimit;
    ResetTable(PressureDropTable, "PressureDrop");
    ResetTable(VelocityTable, "Velocity");
    ResetTable(ErrorTable, "Error");
}

std::vector<uint8_t> DeviceResult::ToBytes() const
{
    // Sized exactly: three empty tables give 44 + 3 x 72 = 260 bytes, and a 2 x 100 pressure-drop
    // table alone adds 72 + 1600.
    std::vector<uint8_t> bytes(HeadSize + PressureDropTable.SerializedSize() + VelocityTable.SerializedSize() +
                               ErrorTable.SerializedSize());
    uint8_t* head = bytes.data();
    zb::StoreInt32LittleEndian(head + DeviceIdxOffset, deviceIdx);
    zb::StoreDoubleLittleEndian(head + ChokedFlowLimitOffset, ChokedFlowLimitValue);
    zb::StoreDoubleLittleEndian(head + MaxVelocityLimitOffset, MaxVelocityLimitValue);
    zb::StoreDoubleLittleEndian(head + MaxValidFlowOffset, MaxValidFlow);
    zb::StoreDoubleLittleEndian(head + MinValidFlowOffset, MinValidFlow);
    zb::StoreDoubleLittleEndian(head + ReservedOffset, reserved);

    std::size_t offset = HeadSize;
    offset = WriteTable(PressureDropTable, bytes, offset);
    offset = WriteTable(VelocityTable, bytes, offset);
    WriteTable(ErrorTable, bytes, offset);
    return bytes;
}

bool DeviceResult::FromBytes(std::span<const uint8_t> bytes)
{
    Reset();
    // Refused before any head field is read, so a short input is never read past its end.
    if (bytes.size() < HeadSize)
        return false;

    // Filled apart from this object, so a failure part way through cannot leave a half-read result
    // behind.
    DeviceResult read;
    const uint8_t* head = bytes.data();
    read.deviceIdx = zb::LoadInt32LittleEndian(head + DeviceIdxOffset);
    read.ChokedFlowLimitValue = zb::LoadDoubleLittleEndian(head + ChokedFlowLimitOffset);
    read.MaxVelocityLimitValue = zb::LoadDoubleLittleEndian(head + MaxVelocityLimitOffset);
    read.MaxValidFlow = zb::LoadDoubleLittleEndian(head + MaxValidFlowOffset);
    read.MinValidFlow = zb::LoadDoubleLittleEndian(head + MinValidFlowOffset);
    read.reserved = zb::LoadDoubleLittleEndian(head + ReservedOffset);

    std::size_t offset = HeadSize;
    // The tables are read in the order ToBytes wrote them; the final test refuses trailing bytes,
    // so a longer form is not taken as a shorter result.
    if (!ReadTable(read.PressureDropTable, bytes, offset) || !ReadTable(read.VelocityTable, bytes, offset) ||
        !ReadTable(read.ErrorTable, bytes, offset) || offset != bytes.size())
        return false;

    *this = std::move(read);
    return true;
}

Variant DeviceResult::ToVariant() const
{
    return Variant::Bytes(ToBytes());
}

bool DeviceResult::FromVariant(Variant* variant)
{
    Reset();
    if (variant == nullptr || variant->Type() != (VT_ARRAY | VT_UI1))
        return false;
    const std::optional<std::vector<uint8_t>> bytes = variant->TakeBytes();
    // A variant that yields no bytes is refused like one of the wrong type.
    if (!bytes)
        return false;
    return FromBytes(*bytes);
}
