/*
 * Drives the server stub's Invoke (a dispatch id and a vector of Variants in, a result code and
 * reply Variants out) against a gmock core, so each test sees which core methods run and with what
 * arguments. Plain calls must reach their method and hand back its code unchanged, even a
 * non-standard one like 17. Malformed calls are refused with a DISP_E code. Result blocks and call
 * batches are checked for the order and layout of their replies. The fixture binds the stub to the
 * mock by address and reuses one out vector across calls.
 */
#include "core/server/ZentrobaltCoreStub.h"

#include "core/contract/CallBatch.h"
#include "core/contract/CoreTypeInfo.h"
#include "core/contract/ResultBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;

// Mocks every interface method, reference counting included; a call to a method whose expectations
// it does not match fails the test.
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
    // Declared after core, so the mock is built before the stub that points at it and outlives it.
    zb::ZentrobaltCoreStub stub{&core};
    // The size checks after a second Invoke rely on Invoke replacing out's contents rather than
    // appending to them.
    std::vector<Variant> out;
};

TEST_F(ZentrobaltCoreStubTest, CallsReachTheirMethodsWithTheirArguments)
{
    EXPECT_CALL(core, SetInputVariable("Qmax", ::testing::Eq(Variant::R8(1000.0)))).WillOnce(Return(S_OK));
    // The reply holds one element, the in/out Variant as the core left it.
    EXPECT_EQ(stub.Invoke(DISPID_SetInputVariable, {Variant::Bstr("Qmax"), Variant::R8(1000.0)}, out), S_OK);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Variant::R8(1000.0));

    EXPECT_CALL(core, GetResultVariable(3, "DeviceId", _))
        .WillOnce(DoAll(SetArgReferee<2>(Variant::Bstr("ZBS025")), Return(S_OK)));
    // The third Variant is only a slot for the out parameter; the reply carries just what the core
    // wrote into it.
    EXPECT_EQ(stub.Invoke(DISPID_GetResultVariable, {Variant::I4(3), Variant::Bstr("DeviceId"), Variant()}, out), S_OK);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Variant::Bstr("ZBS025"));

    // The code is passed through as is, not mapped to S_OK or a failure.
    EXPECT_CALL(core, CalculateRaw(_)).WillOnce(Return(static_cast<HRESULT>(17)));
    EXPECT_EQ(stub.Invoke(DISPID_CalculateRaw, {Variant()}, out), 17);

    EXPECT_CALL(core, TransformResults(2, _)).WillOnce(Return(E_FAIL));
    EXPECT_EQ(stub.Invoke(DISPID_TransformResults, {Variant::I4(2), Variant()}, out), E_FAIL);

    const std::pair<int32_t, HRESULT> simple[] = {
        {DISPID_UpdateDatabase, S_OK}, {DISPID_ConvertToCustom, E_FAIL},
        {DISPID_RoundResults, E_FAIL}, {DISPID_GetActiveCalculationsCount, S_OK},
        {DISPID_ClearResults, S_OK},   {DISPID_GetDatabaseStatus, S_OK},
    };
    // Each WillOnce without Times means exactly one call, so the table must dispatch each method
    // once.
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
    // Unknown dispids give DISP_E_MEMBERNOTFOUND, a wrong number of Variants gives
    // DISP_E_BADPARAMCOUNT, and a wrong kind in a typed slot gives DISP_E_TYPEMISMATCH. Both too
    // few and too many arguments count as a bad count.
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
        {DISPID_GetTypeInfoCount, {Variant::I4(0), Variant()}, DISP_E_BADPARAMCOUNT},
        {DISPID_GetTypeInfo, {Variant::I4(0), Variant()}, DISP_E_BADPARAMCOUNT},
        {DISPID_GetTypeInfo, {Variant::Bstr("0"), Variant::I4(0), Variant()}, DISP_E_TYPEMISMATCH},
        {DISPID_GetTypeInfo, {Variant::I4(0), Variant::R8(0.0), Variant()}, DISP_E_TYPEMISMATCH},
    };
    // Not even the type-info cases may query the core for an interface.
    EXPECT_CALL(core, QueryInterface(_, _)).Times(0);
    for (const Case& c : cases)
        EXPECT_EQ(stub.Invoke(c.dispid, c.in, out), c.answer) << c.dispid;
}

// A block answers, result by result and name by name, what each read
// answered, failures included; it ends after the result that fills it.
TEST_F(ZentrobaltCoreStubTest, ABlockHoldsEveryReadOfItsResultsUntilItIsFull)
{
    // Each ErrorTable value is half the budget, so two of them fill a block: a block asked for
    // results 4 to 13 ends after result 5.
    const std::vector<uint8_t> large(zb::kResultBlockBudget / 2, 7);
    // gmock tries the latest expectation first, so these act as defaults that the narrower
    // expectations below override.
    EXPECT_CALL(core, GetResultVariable(_, _, _)).WillRepeatedly(Return(S_OK));
    EXPECT_CALL(core, GetResultVariable(_, "ErrorTable", _))
        .WillRepeatedly(DoAll(SetArgReferee<2>(Variant::Bytes(large)), Return(S_OK)));
    EXPECT_CALL(core, GetResultVariable(5, "DeviceId", _)).WillOnce(Return(E_INVALIDARG));
    // The read that sets 709 is the second name's read, which is why its code and value sit at
    // out[2] and out[3].
    EXPECT_CALL(core, GetResultVariable(4, "DeviceDbId", _))
        .WillOnce(DoAll(SetArgReferee<2>(Variant::Int(709)), Return(S_OK)));

    ASSERT_EQ(stub.Invoke(zb::DISPID_GetResultBlock, {Variant::I4(4), Variant::I4(10)}, out), S_OK);
    // Each name adds a pair to the block: the read's code, then the value it wrote.
    const size_t perResult = 2 * zb::kResultBlockNames.size();
    ASSERT_EQ(out.size(), 2 * perResult);  // results 4 and 5 fill the block
    EXPECT_EQ(out[2], Variant::I4(S_OK));
    EXPECT_EQ(out[3], Variant::Int(709));
    // A failed read still takes its pair: its code, and the Variant as the core left it, here
    // empty.
    EXPECT_EQ(out[perResult], Variant::I4(E_INVALIDARG));
    EXPECT_EQ(out[perResult + 1], Variant());
    // Pair 9 of result 4 is its ErrorTable read, at index 2 * 9 + 1.
    EXPECT_EQ(out[2 * 9 + 1], Variant::Bytes(large));

    // A count of zero is a valid request and gives an empty reply with S_OK.
    ASSERT_EQ(stub.Invoke(zb::DISPID_GetResultBlock, {Variant::I4(3), Variant::I4(0)}, out), S_OK);
    EXPECT_TRUE(out.empty());
}

// A batch makes its calls in order and answers each one's code and the last
// one's VARIANT (every VARIANT in the older form); a run at its end brings
// the block of its results.
TEST_F(ZentrobaltCoreStubTest, ABatchMakesItsCallsInOrderAndAnswersEach)
{
    // The kappa call fails, yet the batch goes on to the calls after it.
    const std::vector<zb::BatchedCall> calls = {
        {DISPID_ClearResults, {Variant()}},
        {DISPID_SetInputVariable, {Variant::Bstr("kappa"), Variant::R8(0.0)}},
        {DISPID_SetInputVariable, {Variant::Bstr("Qmax"), Variant::R8(5.0)}},
        {DISPID_CalculateRaw, {Variant()}},
    };
    // The plain form answers each code and only the last call's Variant. The echoing form answers
    // each code with its call's Variant, so Qmax comes back as the 6.0 the core wrote.
    const std::pair<int32_t, std::vector<Variant>> forms[] = {
        {zb::DISPID_CallBatch, {Variant::I4(S_OK), Variant::I4(E_FAIL), Variant::I4(S_OK), Variant::I4(2), Variant()}},
        {zb::DISPID_EchoingCallBatch,
         {Variant::I4(S_OK), Variant(), Variant::I4(E_FAIL), Variant::R8(0.0), Variant::I4(S_OK), Variant::R8(6.0),
          Variant::I4(2), Variant()}},
    };
    for (const auto& [dispid, answers] : forms) {
        {
            ::testing::InSequence order;
            EXPECT_CALL(core, ClearResults(_)).WillOnce(Return(S_OK));
            EXPECT_CALL(core, SetInputVariable("kappa", _)).WillOnce(Return(E_FAIL));
            EXPECT_CALL(core, SetInputVariable("Qmax", ::testing::Eq(Variant::R8(5.0))))
                .WillOnce(DoAll(SetArgReferee<1>(Variant::R8(6.0)), Return(S_OK)));
            // The code 2 is the run's result count, so the block that follows covers results 0 and
            // 1, matched by Lt(2).
            EXPECT_CALL(core, CalculateRaw(_)).WillOnce(Return(static_cast<HRESULT>(2)));
        }
        EXPECT_CALL(core, GetResultVariable(::testing::Lt(2), _, _))
            .WillRepeatedly(DoAll(SetArgReferee<2>(Variant::I4(8)), Return(S_OK)));
        ASSERT_EQ(stub.Invoke(dispid, zb::EncodeCallBatch(calls), out), S_OK);
        const size_t perResult = 2 * zb::kResultBlockNames.size();
        // The codes and Variants come first, then two results' pairs.
        ASSERT_EQ(out.size(), answers.size() + 2 * perResult) << dispid;
        EXPECT_EQ(std::vector<Variant>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(answers.size())), answers)
            << dispid;
        // The block's first entry is result 0's first code.
        EXPECT_EQ(out[answers.size()], Variant::I4(S_OK));
        EXPECT_EQ(out.back(), Variant::I4(8));
    }

    // A run that fails, or a batch ending otherwise, brings no block.
    EXPECT_CALL(core, CalculateRaw(_)).WillOnce(Return(E_FAIL));
    // The run fails with E_FAIL, so out holds only its code and its Variant, with no block.
    ASSERT_EQ(stub.Invoke(zb::DISPID_CallBatch, zb::EncodeCallBatch({{DISPID_CalculateRaw, {Variant()}}}), out), S_OK);
    EXPECT_EQ(out, (std::vector<Variant>{Variant::I4(E_FAIL), Variant()}));
}

// A batch with one malformed call makes none of its calls.
TEST_F(ZentrobaltCoreStubTest, AMalformedBatchMakesNoCall)
{
    // Every case starts with a valid ClearResults, so the whole batch must be checked before any
    // call runs.
    EXPECT_CALL(core, ClearResults(_)).Times(0);
    const std::vector<Variant> clear = zb::EncodeCallBatch({{DISPID_ClearResults, {Variant()}}});
    const auto after = [&clear](std::vector<Variant> tail) {
        std::vector<Variant> in = clear;
        in.insert(in.end(), tail.begin(), tail.end());
        return in;
    };
    // As the cases spell it, each batched call is its dispid, then its argument count, then the
    // arguments. A short count or a count that is not I4 gives a bad count, a wrong argument kind
    // gives a type mismatch, and GetResultBlock or a nested batch is an unknown member inside a
    // batch.
    const std::pair<std::vector<Variant>, HRESULT> cases[] = {
        {{}, DISP_E_BADPARAMCOUNT},
        {after({Variant::I4(DISPID_CalculateRaw)}), DISP_E_BADPARAMCOUNT},
        {after({Variant::I4(DISPID_CalculateRaw), Variant::I4(0)}), DISP_E_BADPARAMCOUNT},
        {after({Variant::I4(DISPID_CalculateRaw), Variant::I4(2), Variant()}), DISP_E_BADPARAMCOUNT},
        {after({Variant::Bstr("4"), Variant::I4(1), Variant()}), DISP_E_BADPARAMCOUNT},
        {after({Variant::I4(DISPID_CalculateRaw), Variant::Bstr("1"), Variant()}), DISP_E_BADPARAMCOUNT},
        {after({Variant::I4(DISPID_SetInputVariable), Variant::I4(2), Variant::I4(1), Variant()}), DISP_E_TYPEMISMATCH},
        {after({Variant::I4(DISPID_CalculateRaw), Variant::I4(2), Variant(), Variant()}), DISP_E_BADPARAMCOUNT},
        {after({Variant::I4(zb::DISPID_GetResultBlock), Variant::I4(2), Variant::I4(0), Variant::I4(1)}),
         DISP_E_MEMBERNOTFOUND},
        {after({Variant::I4(zb::DISPID_CallBatch), Variant::I4(1), Variant()}), DISP_E_MEMBERNOTFOUND},
    };
    // The index names the failing case.
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(stub.Invoke(zb::DISPID_CallBatch, cases[k].first, out), cases[k].second) << "case " << k;
}

}  // namespace
