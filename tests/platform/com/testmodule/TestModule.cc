// The test module: one class adding two numbers, with the four exports.
#include <limits>

#include "platform/com/ComObject.h"
#include "platform/com/testmodule/TestAdder.h"

namespace {

class CTestAdder : public ITestAdder {
public:
    // IUnknown and ITestAdder get the same pointer, cast to ITestAdder; any other IID gets
    // nullptr.
    void* FindInterface(const IID& iid)
    {
        if (iid == IID_IUnknown || iid == IID_ITestAdder)
            return static_cast<ITestAdder*>(this);
        return nullptr;
    }

    HRESULT Add(int32_t a, int32_t b, int32_t* sum) override
    {
        if (!sum)
            return E_POINTER;
        // Widening to 64 bits makes the sum exact: for example, INT32_MAX + 1 = 2147483648 is seen
        // to lie above the int32 maximum and returns DISP_E_OVERFLOW instead of wrapping.
        const int64_t result = int64_t{a} + b;
        if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
            return DISP_E_OVERFLOW;
        *sum = static_cast<int32_t>(result);
        return S_OK;
    }
};

constexpr zb::InprocClassRegistration kRegistration = {kTestAdderClassIdText, kTestAdderDescription,
                                                       kTestAdderProgId,      kTestAdderVersionIndependentProgId,
                                                       "Apartment",           kTestAdderLibIdText};

// The module pairs the registration with CreateComObject for CTestAdder as the function that makes
// each object.
zb::InprocServerModule g_module(kRegistration, &zb::CreateComObject<CTestAdder>);

}  // namespace

ZB_INPROC_SERVER_EXPORTS(g_module)
