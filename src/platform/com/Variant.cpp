/*
 * Implements Variant over a std::variant of five alternatives: nothing, a typed integer shared by
 * VT_I2, VT_I4, VT_INT, VT_BOOL and VT_UI1, a double, an owned string pointer and an owned
 * byte-vector pointer. Type derives the VARTYPE from the alternative held. The factories build
 * each kind, and the getters answer zero, empty or null for any other type. Copies duplicate
 * strings and arrays. ChangeType converts between the supported types with parsing, formatting,
 * half-to-even rounding and range checks.
 */
#include "platform/com/Variant.h"

#include "platform/text/Trim.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

// VT_BOOL and VT_UI1 count here because they live in the same Integer alternative.
bool IsIntegerType(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_INT || type == VT_BOOL || type == VT_UI1;
}

struct IntegerRange {
    double min;
    double max;
};

// VT_I4 and VT_INT take the default int32 range. VT_BOOL never gets here, because ChangeType
// returns before its range check.
IntegerRange RangeOf(VARTYPE type)
{
    switch (type) {
    case VT_I2: return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case VT_UI1: return {0, std::numeric_limits<uint8_t>::max()};
    default: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    }
}

// Conversions to integers round to the nearest value, halves to the even one.
double RoundHalfToEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    // A tie picks the even neighbour: 2.5 gives 2 and 3.5 gives 4; for -2.5 the floor -3 is odd
    // (fmod answers -1), so -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

constexpr std::string_view kBlanks = " \t\r\n";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // ASCII letters only; other bytes compare as they are.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A decimal number in the C locale's form, blanks allowed around it; the
// whole text must be the number.
HRESULT ParseNumber(std::string_view text, double& value)
{
    text = zb::Trim(text, kBlanks);
    bool negative = false;
    // std::from_chars accepts no '+', so the sign is taken off here and applied after parsing.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits or a decimal point must follow the sign: no "inf", "nan" or a second sign.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return DISP_E_TYPEMISMATCH;
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Text such as "1e400" answers DISP_E_OVERFLOW rather than a type mismatch.
    if (error == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    // Trailing text, as in "12abc", refuses the whole string.
    if (error != std::errc() || end != text.data() + text.size())
        return DISP_E_TYPEMISMATCH;
    value = negative ? -parsed : parsed;
    return S_OK;
}

// 15 significant digits, C locale decimal point, exponent as "E+20".
std::string FormatDouble(double value)
{
    char buffer[64];
    // For example, 1e20 comes out as "1e+20" and becomes "1E+20", while 0.1 stays "0.1"; to_chars
    // does not depend on the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

// A copy of a variant's value: a string or an array is copied, not shared.
template <typename T> T CopyOf(const T& value)
{
    return value;
}

template <typename T> std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& value)
{
    // A null pointer copies as null, so a null array stays null instead of becoming an empty one.
    return value ? std::make_unique<T>(*value) : nullptr;
}

}  // namespace

Variant::Variant(const Variant& other)
    : m_value(std::visit([](const auto& value) -> Value { return CopyOf(value); }, other.m_value))
{ }

Variant& Variant::operator=(const Variant& other)
{
    // Copies into a temporary first and then assigns it, so assigning a variant to itself still
    // works.
    return *this = Variant(other);
}

bool operator==(const Variant& a, const Variant& b)
{
    const VARTYPE type = a.Type();
    if (type != b.Type())
        return false;
    // The string and the array compare by what they hold, not where.
    if (type == VT_BSTR)
        return a.GetBstr() == b.GetBstr();
    if (type == kByteArray) {
        const std::vector<uint8_t>* first = a.GetBytes();
        const std::vector<uint8_t>* second = b.GetBytes();
        // Two null arrays are equal, but a null array and an empty one are not.
        return first && second ? *first == *second : first == second;
    }
    // Doubles compare with ==, so a NaN variant is unequal to itself.
    return a.m_value == b.m_value;
}

VARTYPE Variant::Type() const
{
    struct TypeOf {
        VARTYPE operator()(std::monostate) const { return VT_EMPTY; }
        VARTYPE operator()(const Integer& integer) const { return integer.type; }
        VARTYPE operator()(double) const { return VT_R8; }
        VARTYPE operator()(const Text&) const { return VT_BSTR; }
        VARTYPE operator()(const Array&) const { return kByteArray; }
    };
    return std::visit(TypeOf(), m_value);
}

Variant Variant::I2(int16_t value)
{
    return Variant(Integer{VT_I2, value});
}

Variant Variant::I4(int32_t value)
{
    return Variant(Integer{VT_I4, value});
}

Variant Variant::Int(int32_t value)
{
    return Variant(Integer{VT_INT, value});
}

Variant Variant::R8(double value)
{
    return Variant(value);
}

Variant Variant::Bool(bool value)
{
    return Variant(Integer{VT_BOOL, value ? VARIANT_TRUE : VARIANT_FALSE});
}

Variant Variant::UI1(uint8_t value)
{
    return Variant(Integer{VT_UI1, value});
}

Variant Variant::Bstr(std::string value)
{
    // An empty string is stored as null text. It still reports VT_BSTR, and GetBstr answers empty.
    return Variant(value.empty() ? Text() : std::make_unique<std::string>(std::move(value)));
}

Variant Variant::Bytes(std::vector<uint8_t> value)
{
    return Variant(std::make_unique<std::vector<uint8_t>>(std::move(value)));
}

Variant Variant::NullBytes()
{
    // A null array reports the same type as Bytes({}), but GetBytes answers null for it.
    return Variant(Array());
}

bool Variant::IsSupportedType(VARTYPE type)
{
    return type == VT_EMPTY || IsIntegerType(type) || type == VT_R8 || type == VT_BSTR || type == kByteArray;
}

int32_t Variant::IntegerOf(VARTYPE type) const
{
    const Integer* integer = std::get_if<Integer>(&m_value);
    // A type mismatch answers 0: GetI4 on a VT_INT variant gives 0, not its value.
    return integer && integer->type == type ? integer->value : 0;
}

int16_t Variant::GetI2() const
{
    return static_cast<int16_t>(IntegerOf(VT_I2));
}

int32_t Variant::GetI4() const
{
    return IntegerOf(VT_I4);
}

int32_t Variant::GetInt() const
{
    return IntegerOf(VT_INT);
}

VARIANT_BOOL Variant::GetBool() const
{
    return static_cast<VARIANT_BOOL>(IntegerOf(VT_BOOL));
}

uint8_t Variant::GetUI1() const
{
    return static_cast<uint8_t>(IntegerOf(VT_UI1));
}

double Variant::GetR8() const
{
    const double* real = std::get_if<double>(&m_value);
    return real ? *real : 0.0;
}

const std::string& Variant::GetBstr() const
{
    static const std::string kEmpty;
    const Text* text = std::get_if<Text>(&m_value);
    return text && *text ? **text : kEmpty;
}

const std::vector<uint8_t>* Variant::GetBytes() const
{
    const Array* array = std::get_if<Array>(&m_value);
    return array ? array->get() : nullptr;
}

std::optional<std::vector<uint8_t>> Variant::TakeBytes()
{
    Array* array = std::get_if<Array>(&m_value);
    // If the value is not an array, or is a null one, this answers nothing and leaves the variant
    // as it was; otherwise the vector moves out and the variant becomes VT_EMPTY.
    if (!array || !*array)
        return std::nullopt;
    Array taken = std::move(*array);
    Clear();
    return std::move(*taken);
}

void Variant::Clear()
{
    m_value = std::monostate();
}

HRESULT Variant::ChangeType(VARTYPE target, Variant& out) const
{
    const VARTYPE type = Type();
    // An unsupported source or target fails before any other rule is checked.
    if (!IsSupportedType(target) || !IsSupportedType(type))
        return DISP_E_BADVARTYPE;
    if (target == type) {
        out = *this;
        return S_OK;
    }
    // Arrays convert only to themselves, and nothing converts to VT_EMPTY.
    if (target == VT_EMPTY || target == kByteArray || type == kByteArray)
        return DISP_E_TYPEMISMATCH;

    // An integer type, VT_BOOL included, becomes the decimal text of its stored integer: VT_I2 -7
    // gives "-7".
    if (target == VT_BSTR) {
        if (type == VT_EMPTY)
            out = Bstr("");
        else if (type == VT_R8)
            out = Bstr(FormatDouble(GetR8()));
        else
            out = Bstr(std::to_string(IntegerOf(type)));
        return S_OK;
    }

    // From here the target is a number or a boolean.
    double number = 0;
    // VT_EMPTY matches no branch and leaves number at 0, so it converts to 0 or to false.
    if (type == VT_R8) {
        number = GetR8();
    } else if (IsIntegerType(type)) {
        number = IntegerOf(type);
    } else if (type == VT_BSTR) {
        const std::string_view text = zb::Trim(GetBstr(), kBlanks);
        // "true" and "false" are accepted only when the target is VT_BOOL; for VT_I4 the text
        // "true" goes to ParseNumber and fails.
        if (target == VT_BOOL && (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false"))) {
            out = Bool(EqualsIgnoringCase(text, "true"));
            return S_OK;
        }
        if (const HRESULT hr = ParseNumber(text, number); FAILED(hr))
            return hr;
    }

    if (target == VT_BOOL) {
        out = Bool(number != 0);
        return S_OK;
    }
    if (target == VT_R8) {
        out = R8(number);
        return S_OK;
    }
    // NaN fails every comparison, so the range check below would pass it; infinities fail that
    // check instead.
    if (std::isnan(number))
        return DISP_E_OVERFLOW;
    const double rounded = RoundHalfToEven(number);
    const IntegerRange range = RangeOf(target);
    // Rounding comes before the check: 254.5 fits VT_UI1 as 254, but 255.5 rounds to 256 and
    // overflows.
    if (rounded < range.min || rounded > range.max)
        return DISP_E_OVERFLOW;
    out = Variant(Integer{target, static_cast<int32_t>(rounded)});
    return S_OK;
}
