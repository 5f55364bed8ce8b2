#pragma once
// The interface of the test local server (zb_com_testserver).
#include <cstdint>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

class ITestEcho : public IUnknown {
public:
    // Answers the values it was given.
    virtual HRESULT Echo(const std::vector<Variant>& in, std::vector<Variant>& out) = 0;
    virtual HRESULT Add(int32_t a, int32_t b, int32_t* sum) = 0;
    // Blocks the server for a while (a hung server).
    virtual HRESULT Sleep(int32_t milliseconds) = 0;
    // Keeps the processor busy for a while (a server that works).
    virtual HRESULT Work(int32_t milliseconds) = 0;
    virtual HRESULT ProcessId(int32_t* pid) = 0;
};

inline constexpr IID IID_ITestEcho = zb::MakeGuid("{2C7A0F31-95D4-4E8B-A1C6-0B3E5D7F9A12}");
inline constexpr CLSID CLSID_TestEcho = zb::MakeGuid("{E4B19C72-3D5A-4F06-8C21-6A9F0D3B7E45}");

enum TestEchoDispId : int32_t {
    DISPID_Echo = 1,
    DISPID_Add = 2,
    DISPID_Sleep = 3,
    DISPID_ProcessId = 4,
    DISPID_Work = 5,
};
