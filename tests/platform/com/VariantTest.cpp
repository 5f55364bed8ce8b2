/*
 * Checks Variant's conversions through ChangeType against tables of cases, and its getters,
 * byte-array handling, copying and moving. Each conversion case gives an input, a target type, the
 * expected HRESULT and, on success, the expected result. ExpectConversions runs every row and
 * checks both the result and what was written. The tables pin down range checks, halves rounding
 * to even, booleans as -1 and 0, C-locale text parsing and fifteen-digit formatting. They also
 * show which type pairs are refused with DISP_E_TYPEMISMATCH and which targets are refused with
 * DISP_E_BADVARTYPE.
 */
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The type tag of a byte array: the array flag combined with the unsigned byte element type. It is
// the one array type that a case here converts successfully.
constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

// One row of a conversion table; name is printed with each failed expectation so that the broken
// row can be found.
struct Conversion {
    const char* name;
    Variant input;
    VARTYPE target;
    HRESULT result;
    Variant expected;  // compared only on success
};

void ExpectConversions(const std::vector<Conversion>& cases)
{
    for (const auto& c : cases) {
        // Preset to a value that no case expects, so any write to out by a failing conversion
        // shows up as a difference.
        Variant out = Variant::Bstr("untouched");
        // Source and output are separate variants here; ConvertsInPlace covers the case where they
        // are the same object.
        const HRESULT hr = c.input.ChangeType(c.target, out);
        EXPECT_EQ(hr, c.result) << c.name;
        if (SUCCEEDED(hr))
            EXPECT_EQ(out, c.expected) << c.name;
        else
            EXPECT_EQ(out, Variant::Bstr("untouched")) << c.name << ": output changed on failure";
    }
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range check
// comes after rounding, so 32767.4 fits I2, while 32767.5 rounds to 32768, one past the I2
// maximum, and overflows. NaN and infinity have no integer value and also report overflow.
TEST(Variant, NumbersConvertWithRangeChecksAndEvenRounding)
{
    ExpectConversions({
        {"I4 to I2", Variant::I4(123), VT_I2, S_OK, Variant::I2(123)},
        {"I4 above I2", Variant::I4(40000), VT_I2, DISP_E_OVERFLOW, {}},
        {"I4 below I2", Variant::I4(-32769), VT_I2, DISP_E_OVERFLOW, {}},
        {"negative to UI1", Variant::I4(-1), VT_UI1, DISP_E_OVERFLOW, {}},
        {"255 to UI1", Variant::I4(255), VT_UI1, S_OK, Variant::UI1(255)},
        {"256 to UI1", Variant::I2(256), VT_UI1, DISP_E_OVERFLOW, {}},
        {"INT to I4", Variant::Int(-7), VT_I4, S_OK, Variant::I4(-7)},
        {"I4 to INT", Variant::I4(7), VT_INT, S_OK, Variant::Int(7)},
        {"I2 to R8", Variant::I2(-5), VT_R8, S_OK, Variant::R8(-5.0)},
        {"2.5 rounds down to even", Variant::R8(2.5), VT_I4, S_OK, Variant::I4(2)},
        {"3.5 rounds up to even", Variant::R8(3.5), VT_I4, S_OK, Variant::I4(4)},
        {"-2.5 rounds to -2", Variant::R8(-2.5), VT_I4, S_OK, Variant::I4(-2)},
        {"2.4999 rounds down", Variant::R8(2.4999), VT_INT, S_OK, Variant::Int(2)},
        {"-0.6 rounds to -1", Variant::R8(-0.6), VT_I2, S_OK, Variant::I2(-1)},
        {"32767.4 fits I2", Variant::R8(32767.4), VT_I2, S_OK, Variant::I2(32767)},
        {"32767.5 rounds past I2", Variant::R8(32767.5), VT_I2, DISP_E_OVERFLOW, {}},
        {"1e10 past I4", Variant::R8(1e10), VT_I4, DISP_E_OVERFLOW, {}},
        {"NaN to I4", Variant::R8(std::nan("")), VT_I4, DISP_E_OVERFLOW, {}},
        {"infinity to I4", Variant::R8(std::numeric_limits<double>::infinity()), VT_I4, DISP_E_OVERFLOW, {}},
        {"I4 max stays", Variant::R8(2147483647.0), VT_I4, S_OK, Variant::I4(2147483647)},
    });
}

// True is -1 for every numeric target, so it overflows UI1, whose range is 0 to 255, and formats
// as "-1". Any nonzero number, even 0.1, becomes true. Text is trimmed and matched against true
// and false without regard to case, and is otherwise parsed as a number, so "3" is true and "yes"
// is a type mismatch.
TEST(Variant, BooleansAreMinusOneAndZero)
{
    ExpectConversions({
        {"true to I4", Variant::Bool(true), VT_I4, S_OK, Variant::I4(-1)},
        {"true to R8", Variant::Bool(true), VT_R8, S_OK, Variant::R8(-1.0)},
        {"false to INT", Variant::Bool(false), VT_INT, S_OK, Variant::Int(0)},
        {"true to UI1", Variant::Bool(true), VT_UI1, DISP_E_OVERFLOW, {}},
        {"true to text", Variant::Bool(true), VT_BSTR, S_OK, Variant::Bstr("-1")},
        {"zero to bool", Variant::I4(0), VT_BOOL, S_OK, Variant::Bool(false)},
        {"-5 to bool", Variant::I2(-5), VT_BOOL, S_OK, Variant::Bool(true)},
        {"0.1 to bool", Variant::R8(0.1), VT_BOOL, S_OK, Variant::Bool(true)},
        {"text true", Variant::Bstr(" True "), VT_BOOL, S_OK, Variant::Bool(true)},
        {"text FALSE", Variant::Bstr("FALSE"), VT_BOOL, S_OK, Variant::Bool(false)},
        {"text 0", Variant::Bstr("0"), VT_BOOL, S_OK, Variant::Bool(false)},
        {"text 3", Variant::Bstr("3"), VT_BOOL, S_OK, Variant::Bool(true)},
        {"text yes", Variant::Bstr("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
    });
    // GetBool returns the VARIANT_BOOL form, VARIANT_TRUE or VARIANT_FALSE, not a C++ bool.
    EXPECT_EQ(Variant::Bool(true).GetBool(), VARIANT_TRUE);
    EXPECT_EQ(Variant::Bool(false).GetBool(), VARIANT_FALSE);
}

// Apart from surrounding blanks, the whole text must be one decimal number in C-locale form. A
// decimal comma, trailing or embedded characters, a lone or doubled sign, inf, nan and hex each
// give a type mismatch. Text that parses but does not fit is an overflow instead: 1e400 exceeds
// the largest double and 70000 exceeds the I2 maximum of 32767.
TEST(Variant, TextParsesAsWholeCLocaleNumber)
{
    ExpectConversions({
        {"decimal point", Variant::Bstr("12.5"), VT_R8, S_OK, Variant::R8(12.5)},
        {"blanks around", Variant::Bstr(" 7 "), VT_I4, S_OK, Variant::I4(7)},
        {"exponent", Variant::Bstr("1e3"), VT_I4, S_OK, Variant::I4(1000)},
        {"plus sign", Variant::Bstr("+4"), VT_I2, S_OK, Variant::I2(4)},
        {"minus", Variant::Bstr("-0.25"), VT_R8, S_OK, Variant::R8(-0.25)},
        {"leading point", Variant::Bstr(".5"), VT_R8, S_OK, Variant::R8(0.5)},
        {"half rounds to even", Variant::Bstr("2.5"), VT_I4, S_OK, Variant::I4(2)},
        {"decimal comma", Variant::Bstr("1,5"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"trailing text", Variant::Bstr("12abc"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"blank inside", Variant::Bstr("1 2"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"empty text", Variant::Bstr(""), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"only sign", Variant::Bstr("-"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"double sign", Variant::Bstr("--1"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"infinity", Variant::Bstr("inf"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"not a number", Variant::Bstr("nan"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"hexadecimal", Variant::Bstr("0x10"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"too large for R8", Variant::Bstr("1e400"), VT_R8, DISP_E_OVERFLOW, {}},
        {"too large for I2", Variant::Bstr("70000"), VT_I2, DISP_E_OVERFLOW, {}},
    });
}

// Doubles keep at most fifteen significant digits, so one third prints as fifteen threes after the
// point, and large values use a capital E with a signed exponent, as in 1E+20. The INT minimum is
// written as -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(Variant, NumbersFormatWithPointAndFifteenDigits)
{
    ExpectConversions({
        {"R8 12.5", Variant::R8(12.5), VT_BSTR, S_OK, Variant::Bstr("12.5")},
        {"R8 0.1", Variant::R8(0.1), VT_BSTR, S_OK, Variant::Bstr("0.1")},
        {"R8 -3", Variant::R8(-3.0), VT_BSTR, S_OK, Variant::Bstr("-3")},
        {"R8 third", Variant::R8(1.0 / 3.0), VT_BSTR, S_OK, Variant::Bstr("0.333333333333333")},
        {"R8 1e20", Variant::R8(1e20), VT_BSTR, S_OK, Variant::Bstr("1E+20")},
        {"I2 -7", Variant::I2(-7), VT_BSTR, S_OK, Variant::Bstr("-7")},
        {"UI1 200", Variant::UI1(200), VT_BSTR, S_OK, Variant::Bstr("200")},
        {"INT min", Variant::Int(-2147483647 - 1), VT_BSTR, S_OK, Variant::Bstr("-2147483648")},
    });
}

// Empty converts to the zero of each scalar type and to an empty string, but not to a byte array.
// Byte arrays convert only to their own type. Targets outside the supported set, such as VT_R4 or
// an array of I4, give DISP_E_BADVARTYPE rather than a type mismatch.
TEST(Variant, EmptyAndByteArraysConvertOnlyWhereMeaningful)
{
    const std::vector<uint8_t> bytes = {1, 2, 3};
    ExpectConversions({
        {"empty to I4", Variant(), VT_I4, S_OK, Variant::I4(0)},
        {"empty to R8", Variant(), VT_R8, S_OK, Variant::R8(0)},
        {"empty to text", Variant(), VT_BSTR, S_OK, Variant::Bstr("")},
        {"empty to bool", Variant(), VT_BOOL, S_OK, Variant::Bool(false)},
        {"empty to bytes", Variant(), kByteArray, DISP_E_TYPEMISMATCH, {}},
        {"bytes to text", Variant::Bytes(bytes), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {"bytes to I4", Variant::Bytes(bytes), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"text to bytes", Variant::Bstr("abc"), kByteArray, DISP_E_TYPEMISMATCH, {}},
        {"bytes to bytes", Variant::Bytes(bytes), kByteArray, S_OK, Variant::Bytes(bytes)},
        {"number to empty", Variant::I4(1), VT_EMPTY, DISP_E_TYPEMISMATCH, {}},
        {"unknown target", Variant::I4(1), 4 /* VT_R4 */, DISP_E_BADVARTYPE, {}},
        {"array of I4", Variant::I4(1), VT_ARRAY | VT_I4, DISP_E_BADVARTYPE, {}},
    });
}

// The variant is passed as its own output. The conversion must read the source before overwriting
// it, and a failed conversion must leave the shared object unchanged.
TEST(Variant, ConvertsInPlace)
{
    Variant value = Variant::Bstr("42.75");
    ASSERT_EQ(value.ChangeType(VT_R8, value), S_OK);
    EXPECT_EQ(value, Variant::R8(42.75));
    EXPECT_EQ(value.ChangeType(VT_ARRAY | VT_UI1, value), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(value, Variant::R8(42.75));
}

// Each getter returns its type's zero, an empty string or nullptr when the variant holds another
// type, so no getter converts.
TEST(Variant, GettersAnswerOnlyTheirOwnType)
{
    const Variant i2 = Variant::I2(-3);
    EXPECT_EQ(i2.Type(), VT_I2);
    EXPECT_EQ(i2.GetI2(), -3);
    EXPECT_EQ(i2.GetI4(), 0);
    EXPECT_EQ(i2.GetBool(), 0);
    const Variant i4 = Variant::I4(5);
    EXPECT_EQ(i4.GetInt(), 0);  // VT_INT is another type
    EXPECT_EQ(Variant::R8(1.5).GetR8(), 1.5);
    EXPECT_EQ(Variant::I4(1).GetR8(), 0.0);
    EXPECT_EQ(Variant::Bstr("x").GetBstr(), "x");
    EXPECT_EQ(Variant::I4(1).GetBstr(), "");
    EXPECT_EQ(Variant::Bstr("x").GetBytes(), nullptr);
    // Equality compares the type as well as the value.
    EXPECT_NE(Variant::I2(1), Variant::Bool(true));  // same bits, other types
    EXPECT_NE(Variant::I4(1), Variant::Int(1));
}

// TakeBytes moves the vector out and leaves the variant empty, so a second call returns nothing.
// An empty array still yields a present, empty vector. A variant of another type yields nothing
// and is left as it was.
TEST(Variant, TakingTheBytesEmptiesTheVariant)
{
    Variant value = Variant::Bytes({7, 8, 9});
    ASSERT_NE(value.GetBytes(), nullptr);
    EXPECT_EQ(value.Type(), kByteArray);

    const auto taken = value.TakeBytes();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_FALSE(value.TakeBytes());  // a second read finds nothing

    Variant empty = Variant::Bytes({});
    const auto none = empty.TakeBytes();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    Variant text = Variant::Bstr("abc");
    EXPECT_FALSE(text.TakeBytes());
    EXPECT_EQ(text, Variant::Bstr("abc"));
}

// NullBytes has the byte-array type but no array behind it. It is not empty, has no bytes to get
// or take, keeps its type after a failed take and differs from an empty array; only Clear makes it
// empty.
TEST(Variant, ByteArrayWithoutArrayIsNeitherEmptyNorAnArray)
{
    Variant value = Variant::NullBytes();
    EXPECT_EQ(value.Type(), kByteArray);
    EXPECT_FALSE(value.IsEmpty());
    EXPECT_EQ(value.GetBytes(), nullptr);
    EXPECT_FALSE(value.TakeBytes());
    EXPECT_EQ(value.Type(), kByteArray);
    EXPECT_NE(value, Variant::Bytes({}));
    value.Clear();
    EXPECT_TRUE(value.IsEmpty());
}

// A copy holds its own string or array; moving hands it over without copying
// it and leaves the source of its type, without string or array.
TEST(Variant, CopiesOwnTheirValueAndMovingHandsItOver)
{
    // One of each storage kind: empty, scalars, short and long strings, empty and long arrays, and
    // the array type without an array.
    const Variant values[] = {Variant(),
                              Variant::I2(-2),
                              Variant::R8(-0.25),
                              Variant::Bstr(""),
                              Variant::Bstr(std::string(100, 'q')),
                              Variant::Bytes({}),
                              Variant::Bytes(std::vector<uint8_t>(100, 5)),
                              Variant::NullBytes()};
    for (const Variant& original : values) {
        Variant source = original;
        Variant copy = source;
        const Variant& self = copy;
        // Self-assignment through a const reference must leave the copy intact.
        copy = self;
        // Overwriting the source after the copy shows that the copy holds its own string or array.
        source = Variant::Bstr("overwritten");
        EXPECT_EQ(copy, original) << original.Type();

        // These pointers are taken before the move; the moved-to variant must hold the very same
        // buffers.
        const char* text = copy.GetBstr().data();
        const std::vector<uint8_t>* array = copy.GetBytes();
        Variant moved = std::move(copy);
        EXPECT_EQ(moved, original) << original.Type();
        EXPECT_EQ(moved.GetBstr().data(), text) << original.Type();
        EXPECT_EQ(moved.GetBytes(), array) << original.Type();
        // NOLINTBEGIN(bugprone-use-after-move)
        EXPECT_EQ(copy.Type(), original.Type());
        EXPECT_EQ(copy.GetBstr(), "") << original.Type();
        EXPECT_EQ(copy.GetBytes(), nullptr) << original.Type();
        // NOLINTEND(bugprone-use-after-move)
        copy = std::move(moved);
        EXPECT_EQ(copy, original) << original.Type();
    }
    // An empty string variant is the same however it is built, and it differs from Variant()
    // because the types differ.
    EXPECT_EQ(Variant::Bstr(""), Variant::Bstr(std::string()));
    EXPECT_NE(Variant::Bstr(""), Variant());
    EXPECT_EQ(Variant::Bstr("").GetBstr(), "");
}

}  // namespace
