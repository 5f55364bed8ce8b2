#pragma once
// The stream interface through which BLOB columns are read and written.
// Counts are 32-bit, as on the interface this stands in for.
#include <cstdint>

#include "platform/com/Unknown.h"

class ISequentialStream : public IUnknown {
public:
    // Copies up to `count` bytes; `read` (when given) gets the number copied.
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    // Appends `count` bytes; `written` (when given) gets the number taken.
    virtual HRESULT Write(const void* data, uint32_t count, uint32_t* written) = 0;
};

inline constexpr IID IID_ISequentialStream = zb::MakeGuid("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
