#pragma once
// The result of one device calculation and its byte form, the form in which
// it travels between the core and a calculation module:
//
//   offset  0  int32   deviceIdx
//   offset  4  double  ChokedFlowLimitValue
//   offset 12  double  MaxVelocityLimitValue
//   offset 20  double  MaxValidFlow
//   offset 28  double  MinValidFlow
//   offset 36  double  reserved (0)
//   offset 44          pressure-drop, velocity and error table, each in the
//                      DataTable byte form (72 + 8 x rows x columns bytes)
//
// All little-endian, no gaps. A result table keeps the flows in row 0 and
// one curve per further row; -DBL_MAX marks a point without a value.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/datatable/DataTable.h"
#include "platform/com/Variant.h"

class DeviceResult {
public:
    static constexpr std::size_t HeadSize = 44;
    static constexpr double NoLimit = DBL_MAX;

    DeviceResult();

    // Back to the values of a new result: deviceIdx -1, flows 0, no limits
    // and three empty tables named "PressureDrop", "Velocity" and "Error".
    void Reset();

    std::vector<uint8_t> ToBytes() const;

    // Resets, then reads the byte form. A form shorter than its head, with a
    // table that does not parse, or with bytes left over after the three
    // tables is refused: the answer is false and the result stays reset.
    bool FromBytes(std::span<const uint8_t> bytes);

    // A new VT_ARRAY|VT_UI1 variant holding the byte form.
    Variant ToVariant() const;

    // Resets, then takes the byte array out of `variant` (leaving it empty)
    // and reads it. A null variant or one of another type leaves the result
    // reset and the variant untouched. False when nothing valid was read.
    bool FromVariant(Variant* variant);

    int32_t deviceIdx = -1;  // index of the device in DatabaseData::pDevices
    double MaxValidFlow = 0.0;  // upper end of the valid flow range
    double MinValidFlow = 0.0;  // lower end of the valid flow range
    double reserved = 0.0;  // carried in the byte form, never used
    double ChokedFlowLimitValue = NoLimit;  // flow from which a gas flow is choked
    double MaxVelocityLimitValue = NoLimit;  // flow from which the velocity is too high
    DataTable PressureDropTable;  // row 0 flows, row 1 pressure drop
    DataTable VelocityTable;  // row 0 flows, row 1 velocity
    DataTable ErrorTable;  // row 0 flows, rows 1 and 2 the error band
};
