#pragma once
// The interface and class of the test module (libzb_com_testmodule.so).
#include <cstdint>
#include <string_view>

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

class ITestAdder : public IUnknown {
public:
    virtual HRESULT Add(int32_t a, int32_t b, int32_t* sum) = 0;
};

inline constexpr IID IID_ITestAdder = zb::MakeGuid("{6F1C0E52-2B0D-4C57-9E31-7A0E3D9B1C44}");

// Spelled in mixed case, as registry scripts sometimes do; lookups must not care.
inline constexpr std::string_view kTestAdderClassIdText = "{9B2D51A0-4C1E-4f7a-8D3E-52c6a7e1f0b9}";
inline constexpr CLSID CLSID_TestAdder = zb::MakeGuid(kTestAdderClassIdText);
inline constexpr std::string_view kTestAdderLibIdText = "{0D4E6C21-77A3-4B0E-A5F1-3C2B9E8D7A60}";
inline constexpr std::string_view kTestAdderDescription = "TestAdder Class";
inline constexpr std::string_view kTestAdderProgId = "ZBT_Test.TestAdder.1";
inline constexpr std::string_view kTestAdderVersionIndependentProgId = "ZBT_Test.TestAdder";
