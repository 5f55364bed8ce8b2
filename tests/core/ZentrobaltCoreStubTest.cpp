#include "core/proxy/ZentrobaltCoreStub.h"

#include "core/proxy/ResultBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;

class MockCore final : public IZentrobalt_Core {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (const IID&, void**), (override));
    MOCK_METHOD(uint32_t, AddRef, (), (override));
    MOCK_METHOD(uint32_t, Release, (), (override));
    MOCK_METHOD(HRESULT, SetInputVariable, (const std::string&, Variant&), (override));
    MOCK_METHOD(HRESULT, GetResultVariable, (int32_t, const std::string&, Variant&), (override));
    MOCK_METHOD(HRESULT, UpdateDatabase, (Variant&), (override));
    MOCK_METHOD(HRESULT, CalculateRaw, (Variant&), (override));
    MOCK_METHOD(HRESULT, ConvertToCustom, (Variant&), (override));
    MOCK_METHOD(HRESULT, RoundResults, (Variant&), (override));
    MOCK_METHOD(HRESULT, GetActiveCalculationsCount, (Variant&), (override));
    MOCK_METHOD(HRESULT, ClearResults, (Variant&), (override));
    MOCK_METHOD(HRESULT, GetDatabaseStatus, (Variant&), (override));
    MOCK_METHOD(HRESULT, TransformResults, (int32_t, Variant&), (override));
};

class ZentrobaltCoreStubTest : public ::testing::Test {
protected:
    MockCore core;
    zb::ZentrobaltCoreStub stub{&core};
    std::vector<Variant> out;
};

TEST_F(ZentrobaltCoreStubTest, CallsReachTheirMethodsWithTheirArguments)
{
    EXPECT_CALL(core, SetInputVariable("Qmax", ::testing::Eq(Variant::R8(1000.0)))).WillOnce(Return(S_OK));
    EXPECT_EQ(stub.Invoke(DISPID_SetInputVariable, {Variant::Bstr("Qmax"), Variant::R8(1000.0)}, out), S_OK);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Variant::R8(1000.0));

    EXPECT_CALL(core, GetResultVariable(3, "DeviceId", _))
        .WillOnce(DoAll(SetArgReferee<2>(Variant::Bstr("ZBS025")), Return(S_OK)));
    EXPECT_EQ(stub.Invoke(DISPID_GetResultVariable, {Variant::I4(3), Variant::Bstr("DeviceId"), Variant()}, out), S_OK);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Variant::Bstr("ZBS025"));

    EXPECT_CALL(core, CalculateRaw(_)).WillOnce(Return(static_cast<HRESULT>(17)));
    EXPECT_EQ(stub.Invoke(DISPID_CalculateRaw, {Variant()}, out), 17);

    EXPECT_CALL(core, TransformResults(2, _)).WillOnce(Return(E_FAIL));
    EXPECT_EQ(stub.Invoke(DISPID_TransformResults, {Variant::I4(2), Variant()}, out), E_FAIL);

    const std::pair<int32_t, HRESULT> simple[] = {
        {DISPID_UpdateDatabase, S_OK},   {DISPID_ConvertToCustom, E_FAIL}, {DISPID_RoundResults, E_FAIL},
        {DISPID_GetActiveCalculationsCount, S_OK}, {DISPID_ClearResults, S_OK}, {DISPID_GetDatabaseStatus, S_OK},
    };
    EXPECT_CALL(core, UpdateDatabase(_)).WillOnce(Return(S_OK));
    EXPECT_CALL(core, ConvertToCustom(_)).WillOnce(Return(E_FAIL));
    EXPECT_CALL(core, RoundResults(_)).WillOnce(Return(E_FAIL));
    EXPECT_CALL(core, GetActiveCalculationsCount(_)).WillOnce(Return(S_OK));
    EXPECT_CALL(core, ClearResults(_)).WillOnce(Return(S_OK));
    EXPECT_CALL(core, GetDatabaseStatus(_)).WillOnce(Return(S_OK));
    for (const auto& [dispid, answer] : simple)
        EXPECT_EQ(stub.Invoke(dispid, {Variant()}, out), answer) << dispid;
}

TEST_F(ZentrobaltCoreStubTest, MalformedCallsNeverReachTheObject)
{
    struct Case {
        int32_t dispid;
        std::vector<Variant> in;
        HRESULT answer;
    };
    const Case cases[] = {
        {0, {Variant()}, DISP_E_MEMBERNOTFOUND},
        {11, {Variant()}, DISP_E_MEMBERNOTFOUND},
        {DISPID_SetInputVariable, {Variant::Bstr("Qmax")}, DISP_E_BADPARAMCOUNT},
        {DISPID_SetInputVariable, {Variant::I4(1), Variant()}, DISP_E_TYPEMISMATCH},
        {DISPID_GetResultVariable, {Variant::Bstr("0"), Variant::Bstr("DeviceId"), Variant()}, DISP_E_TYPEMISMATCH},
        {DISPID_GetResultVariable, {Variant::I4(0), Variant()}, DISP_E_BADPARAMCOUNT},
        {DISPID_CalculateRaw, {}, DISP_E_BADPARAMCOUNT},
        {DISPID_CalculateRaw, {Variant(), Variant()}, DISP_E_BADPARAMCOUNT},
        {DISPID_TransformResults, {Variant::R8(1.0), Variant()}, DISP_E_TYPEMISMATCH},
        {zb::DISPID_GetResultBlock, {Variant::I4(0)}, DISP_E_BADPARAMCOUNT},
        {zb::DISPID_GetResultBlock, {Variant::I4(0), Variant::Bstr("2")}, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stub.Invoke(c.dispid, c.in, out), c.answer) << c.dispid;
}

// A block answers, result by result and name by name, what each read
// answered, failures included; it ends after the result that fills it.
TEST_F(ZentrobaltCoreStubTest, ABlockHoldsEveryReadOfItsResultsUntilItIsFull)
{
    const std::vector<uint8_t> large(zb::kResultBlockBudget / 2, 7);
    EXPECT_CALL(core, GetResultVariable(_, _, _)).WillRepeatedly(Return(S_OK));
    EXPECT_CALL(core, GetResultVariable(_, "ErrorTable", _))
        .WillRepeatedly(DoAll(SetArgReferee<2>(Variant::Bytes(large)), Return(S_OK)));
    EXPECT_CALL(core, GetResultVariable(5, "DeviceId", _)).WillOnce(Return(E_INVALIDARG));
    EXPECT_CALL(core, GetResultVariable(4, "DeviceDbId", _))
        .WillOnce(DoAll(SetArgReferee<2>(Variant::Int(709)), Return(S_OK)));

    ASSERT_EQ(stub.Invoke(zb::DISPID_GetResultBlock, {Variant::I4(4), Variant::I4(10)}, out), S_OK);
    const size_t perResult = 2 * zb::kResultBlockNames.size();
    ASSERT_EQ(out.size(), 2 * perResult);  // results 4 and 5 fill the block
    EXPECT_EQ(out[2], Variant::I4(S_OK));
    EXPECT_EQ(out[3], Variant::Int(709));
    EXPECT_EQ(out[perResult], Variant::I4(E_INVALIDARG));
    EXPECT_EQ(out[perResult + 1], Variant());
    EXPECT_EQ(out[2 * 9 + 1], Variant::Bytes(large));

    ASSERT_EQ(stub.Invoke(zb::DISPID_GetResultBlock, {Variant::I4(3), Variant::I4(0)}, out), S_OK);
    EXPECT_TRUE(out.empty());
}

}  // namespace
