#pragma once
// Case handling for names that compare without regard to ASCII letter case
// (registry keys, file-name parts, markup words); bytes outside ASCII are left
// as they are.
#include <string>
#include <string_view>

namespace zb {

constexpr char AsciiToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiToLower(std::string_view text);

std::string AsciiToUpper(std::string_view text);

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix);

}  // namespace zb
