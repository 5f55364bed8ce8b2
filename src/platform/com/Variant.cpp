#include "platform/com/Variant.h"

#include "platform/text/Trim.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

bool IsIntegerType(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_INT || type == VT_BOOL || type == VT_UI1;
}

struct IntegerRange {
    double min;
    double max;
};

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
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

constexpr std::string_view kBlanks = " \t\r\n";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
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
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits or a decimal point must follow the sign: no "inf", "nan" or a second sign.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return DISP_E_TYPEMISMATCH;
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    if (error != std::errc() || end != text.data() + text.size())
        return DISP_E_TYPEMISMATCH;
    value = negative ? -parsed : parsed;
    return S_OK;
}

// 15 significant digits, C locale decimal point, exponent as "E+20".
std::string FormatDouble(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

}  // namespace

Variant::Variant(const Variant& other) : m_type(other.m_type), m_payload(other.m_payload)
{
    if (m_type == VT_BSTR && other.m_payload.text)
        m_payload.text = new std::string(*other.m_payload.text);
    else if (m_type == kByteArray && other.m_payload.bytes)
        m_payload.bytes = new std::vector<uint8_t>(*other.m_payload.bytes);
}

Variant::Variant(Variant&& other) noexcept : m_type(other.m_type), m_payload(other.m_payload)
{
    other.m_type = VT_EMPTY;
    other.m_payload = {};
}

Variant& Variant::operator=(const Variant& other)
{
    Variant(other).Swap(*this);
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    Variant(std::move(other)).Swap(*this);
    return *this;
}

Variant::~Variant()
{
    if (m_type == VT_BSTR)
        delete m_payload.text;
    else if (m_type == kByteArray)
        delete m_payload.bytes;
}

void Variant::Swap(Variant& other) noexcept
{
    std::swap(m_type, other.m_type);
    std::swap(m_payload, other.m_payload);
}

bool operator==(const Variant& a, const Variant& b)
{
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case VT_EMPTY: return true;
    case VT_R8: return a.m_payload.real == b.m_payload.real;
    case VT_BSTR: return a.GetBstr() == b.GetBstr();
    case kByteArray: {
        const std::vector<uint8_t>* first = a.GetBytes();
        const std::vector<uint8_t>* second = b.GetBytes();
        return first && second ? *first == *second : first == second;
    }
    default: return a.m_payload.integer == b.m_payload.integer;
    }
}

Variant Variant::I2(int16_t value)
{
    return Variant(VT_I2, {.integer = value});
}

Variant Variant::I4(int32_t value)
{
    return Variant(VT_I4, {.integer = value});
}

Variant Variant::Int(int32_t value)
{
    return Variant(VT_INT, {.integer = value});
}

Variant Variant::R8(double value)
{
    return Variant(VT_R8, {.real = value});
}

Variant Variant::Bool(bool value)
{
    return Variant(VT_BOOL, {.integer = value ? VARIANT_TRUE : VARIANT_FALSE});
}

Variant Variant::UI1(uint8_t value)
{
    return Variant(VT_UI1, {.integer = value});
}

Variant Variant::Bstr(std::string value)
{
    return Variant(VT_BSTR, {.text = value.empty() ? nullptr : new std::string(std::move(value))});
}

Variant Variant::Bytes(std::vector<uint8_t> value)
{
    return Variant(kByteArray, {.bytes = new std::vector<uint8_t>(std::move(value))});
}

Variant Variant::NullBytes()
{
    return Variant(kByteArray, {.bytes = nullptr});
}

bool Variant::IsSupportedType(VARTYPE type)
{
    return type == VT_EMPTY || IsIntegerType(type) || type == VT_R8 || type == VT_BSTR || type == kByteArray;
}

int32_t Variant::IntegerOf(VARTYPE type) const
{
    return m_type == type ? m_payload.integer : 0;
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
    return m_type == VT_R8 ? m_payload.real : 0.0;
}

const std::string& Variant::GetBstr() const
{
    static const std::string kEmpty;
    return m_type == VT_BSTR && m_payload.text ? *m_payload.text : kEmpty;
}

const std::vector<uint8_t>* Variant::GetBytes() const
{
    return m_type == kByteArray ? m_payload.bytes : nullptr;
}

std::optional<std::vector<uint8_t>> Variant::TakeBytes()
{
    if (!GetBytes())
        return std::nullopt;
    std::vector<uint8_t> taken = std::move(*m_payload.bytes);
    Clear();
    return taken;
}

void Variant::Clear()
{
    Variant().Swap(*this);
}

HRESULT Variant::ChangeType(VARTYPE target, Variant& out) const
{
    if (!IsSupportedType(target) || !IsSupportedType(m_type))
        return DISP_E_BADVARTYPE;
    if (target == m_type) {
        out = *this;
        return S_OK;
    }
    if (target == VT_EMPTY || target == kByteArray || m_type == kByteArray)
        return DISP_E_TYPEMISMATCH;

    if (target == VT_BSTR) {
        if (m_type == VT_EMPTY)
            out = Bstr("");
        else if (m_type == VT_R8)
            out = Bstr(FormatDouble(GetR8()));
        else
            out = Bstr(std::to_string(m_payload.integer));
        return S_OK;
    }

    // From here the target is a number or a boolean.
    double number = 0;
    if (m_type == VT_R8) {
        number = GetR8();
    } else if (IsIntegerType(m_type)) {
        number = m_payload.integer;
    } else if (m_type == VT_BSTR) {
        const std::string_view text = zb::Trim(GetBstr(), kBlanks);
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
    if (std::isnan(number))
        return DISP_E_OVERFLOW;
    const double rounded = RoundHalfToEven(number);
    const IntegerRange range = RangeOf(target);
    if (rounded < range.min || rounded > range.max)
        return DISP_E_OVERFLOW;
    out = Variant(target, {.integer = static_cast<int32_t>(rounded)});
    return S_OK;
}
