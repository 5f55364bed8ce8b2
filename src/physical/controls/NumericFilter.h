#pragma once
// The character filter of the number fields, without a window: which typed
// character a field accepts, and what is left of text that arrives another
// way (pasted, dropped, committed by an input method).
//
// A field holds digits, one sign as its first character and one decimal
// separator; a typed "," or "." becomes the separator. Nothing else is
// checked: the text may stay empty, hold a lone sign or separator, or get
// digits typed in front of its sign.
#include <cstdint>
#include <string>
#include <string_view>

struct NumericFilterOptions {
    char16_t decimalSeparator = u'.';
    bool acceptCommaAndPoint = true;  // "," and "." become the separator
    bool integerOnly = false;         // no separator at all
    int32_t maxLength = 0;            // 0 or less: no limit
};

enum class TypedCharVerdict {
    Insert,  // insert TypedCharResult::character
    Drop,    // refuse silently
    Beep,    // refuse with a warning sound: the field is full
};

struct TypedCharResult {
    TypedCharVerdict verdict = TypedCharVerdict::Drop;
    char16_t character = 0;
};

// Control characters (below 32, and DEL) edit the text rather than enter it.
constexpr bool IsControlCharacter(char16_t c)
{
    return c < 32 || c == 127;
}

// One character typed into text whose selection is [selectionStart,
// selectionEnd): control characters always pass; a full field (at the
// maximum length, nothing selected) beeps; characters inside the selection
// do not count, as typing replaces them.
TypedCharResult FilterTypedChar(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd, char16_t c,
                                const NumericFilterOptions& options);

struct FilteredInsertion {
    std::u16string inserted;    // what goes in place of the selection
    bool limitReached = false;  // characters were left out for the length limit
};

// Text inserted in place of the selection, filtered as if its characters had
// been typed one after the other; control characters are left out.
FilteredInsertion FilterInsertedText(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd,
                                     std::u16string_view inserted, const NumericFilterOptions& options);
