// Arbitrary bytes as a device result's byte form. An accepted form must come
// back byte for byte; a refused one must leave the result as a new one. The
// variant path must agree with the byte path.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/records/DeviceResult.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    DeviceResult result;
    const bool accepted = result.FromBytes(input);
    const std::vector<uint8_t> written = result.ToBytes();
    if (accepted)
        Check(written == std::vector<uint8_t>(input.begin(), input.end()));
    else
        Check(written == DeviceResult().ToBytes());

    Variant variant = Variant::Bytes(std::vector<uint8_t>(input.begin(), input.end()));
    DeviceResult fromVariant;
    Check(fromVariant.FromVariant(&variant) == accepted);
    Check(variant.IsEmpty());
    Check(fromVariant.ToBytes() == written);
    return 0;
}
