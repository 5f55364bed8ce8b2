#pragma once
// A VARIANT value: a type tag and one value of that type.
//
// Types held: VT_EMPTY, VT_I2, VT_I4, VT_INT, VT_R8, VT_BOOL (VARIANT_TRUE -1,
// VARIANT_FALSE 0), VT_UI1, VT_BSTR (a UTF-8 std::string) and VT_ARRAY|VT_UI1
// (a one-dimensional byte array with lower bound 0, as std::vector<uint8_t>; a
// byte-array variant may also name no array at all, like a VARIANT whose
// SAFEARRAY pointer is null).
//
// Getters answer the value only for their exact type and a zero value
// otherwise; ChangeType converts between types by the rules of
// VariantChangeType and never reinterprets bytes. TakeBytes() moves the array
// out and leaves the variant empty: reading a byte array frees it. A copy
// holds its own string or array; moving hands it over, and the source keeps
// its type: a string becomes empty, an array variant names no array.
//
// A variant takes 16 bytes: the tag and an integer, a double or a pointer to
// its string or array on the heap. A message of many small values, two bytes
// each at the least, so holds at most 8 times its bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/com/HResult.h"

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_INT = 22;
constexpr VARTYPE VT_ARRAY = 0x2000;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

class Variant {
public:
    Variant() = default;  // VT_EMPTY
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept = default;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept = default;
    ~Variant() = default;

    static Variant I2(int16_t value);
    static Variant I4(int32_t value);
    static Variant Int(int32_t value);
    static Variant R8(double value);
    static Variant Bool(bool value);
    static Variant UI1(uint8_t value);
    static Variant Bstr(std::string value);
    static Variant Bytes(std::vector<uint8_t> value);
    // VT_ARRAY|VT_UI1 that names no array.
    static Variant NullBytes();

    // True when the type is one that this class can hold.
    static bool IsSupportedType(VARTYPE type);

    VARTYPE Type() const;
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }

    int16_t GetI2() const;
    int32_t GetI4() const;
    int32_t GetInt() const;
    double GetR8() const;
    VARIANT_BOOL GetBool() const;
    uint8_t GetUI1() const;
    const std::string& GetBstr() const;
    // The array of a VT_ARRAY|VT_UI1 variant; null for other types and for a
    // byte-array variant without array.
    const std::vector<uint8_t>* GetBytes() const;

    // Moves the array out of a VT_ARRAY|VT_UI1 variant, which becomes VT_EMPTY.
    // Nothing (and no change) for another type or a variant without array.
    std::optional<std::vector<uint8_t>> TakeBytes();

    // Back to VT_EMPTY.
    void Clear();

    // Converts to `target` into `out` (which may be *this). Answers S_OK,
    // DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW or DISP_E_BADVARTYPE; `out` is
    // unchanged on failure.
    HRESULT ChangeType(VARTYPE target, Variant& out) const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    // The integer kinds (I2, I4, INT, BOOL, UI1) share one alternative that
    // keeps their type.
    struct Integer {
        VARTYPE type;
        int32_t value;
        friend bool operator==(const Integer&, const Integer&) = default;
    };
    using Text = std::unique_ptr<std::string>;  // VT_BSTR; null: the empty string
    using Array = std::unique_ptr<std::vector<uint8_t>>;  // VT_ARRAY|VT_UI1; null: no array
    using Value = std::variant<std::monostate, Integer, double, Text, Array>;

    explicit Variant(Value value) : m_value(std::move(value)) { }

    int32_t IntegerOf(VARTYPE type) const;

    Value m_value;
};

static_assert(sizeof(Variant) == 16);

namespace zb {
using ::Variant;
}
