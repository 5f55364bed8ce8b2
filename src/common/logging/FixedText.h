#pragma once
// A text in a fixed array that is cut, never overrun, when it would exceed its
// room: Capacity - 1 characters and a terminating NUL. The logger composes
// every line in such buffers, so a line needs no allocation.
#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

template <std::size_t Capacity> class FixedText {
    static_assert(Capacity > 0);

public:
    static constexpr std::size_t kRoom = Capacity - 1;

    void Clear()
    {
        m_length = 0;
        m_text[0] = '\0';
    }

    void Assign(std::string_view text)
    {
        Clear();
        Append(text);
    }

    void Append(std::string_view text)
    {
        const std::size_t count = text.size() < kRoom - m_length ? text.size() : kRoom - m_length;
        if (count > 0)
            std::memcpy(m_text.data() + m_length, text.data(), count);
        m_length += count;
        m_text[m_length] = '\0';
    }

    void Append(char c) { Append(std::string_view(&c, 1)); }

    // Formats with the bounded vsnprintf; a longer result is cut at kRoom.
    // False, leaving the text empty, when the arguments cannot be formatted
    // (a wide text that has no multibyte form, for example).
    [[gnu::format(printf, 2, 0)]] bool AssignFormatted(const char* format, va_list args)
    {
        const int written = std::vsnprintf(m_text.data(), Capacity, format, args);
        if (written < 0) {
            Clear();
            return false;
        }
        // A "%c" of NUL ends the text there, as it would in any C string.
        m_length = ::strnlen(m_text.data(), kRoom);
        m_text[m_length] = '\0';
        return true;
    }

    std::string_view View() const { return {m_text.data(), m_length}; }
    const char* CStr() const { return m_text.data(); }
    std::size_t Length() const { return m_length; }

private:
    std::array<char, Capacity> m_text{};
    std::size_t m_length = 0;
};
