// Builds a Variant of one of the supported types from the input and coerces
// it to every supported type: text parsing, integer ranges, rounding. A text
// that coerces to a double must give a finite one (the core refuses the
// rest), and a successful coercion must answer the type asked for.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

namespace {

template <class T> T Read(const uint8_t* data, size_t size)
{
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

Variant Source(uint8_t kind, const uint8_t* data, size_t size)
{
    switch (kind % 8) {
    case 0: return Variant::I2(Read<int16_t>(data, size));
    case 1: return Variant::I4(Read<int32_t>(data, size));
    case 2: return Variant::Int(Read<int32_t>(data, size));
    case 3: return Variant::R8(Read<double>(data, size));
    case 4: return Variant::Bool(size > 0 && data[0] != 0);
    case 5: return Variant::UI1(size > 0 ? data[0] : 0);
    case 6: return Variant::Bytes(std::vector<uint8_t>(data, data + size));
    default: return Variant::Bstr(std::string(reinterpret_cast<const char*>(data), size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Variant source = Source(data[0], data + 1, size - 1);
    const VARTYPE targets[] = {VT_EMPTY, VT_I2, VT_I4, VT_INT, VT_R8, VT_BOOL, VT_UI1, VT_BSTR, VT_ARRAY | VT_UI1};
    for (const VARTYPE target : targets) {
        Variant out;
        if (FAILED(source.ChangeType(target, out)))
            continue;
        if (out.Type() != target)
            std::abort();
        if (source.Type() == VT_BSTR && target == VT_R8 && !std::isfinite(out.GetR8()))
            std::abort();
        Variant back;  // a coerced value coerces again without harm
        (void)out.ChangeType(source.Type(), back);
    }
    return 0;
}
