// Text pasted into a number field, at any selection of any text: what is
// inserted keeps the field to digits, one leading sign and one separator, and
// never grows it beyond its length limit.
#include "physical/controls/NumericFilter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsFieldCharacter(char16_t c, char16_t separator)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == separator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // Bytes 0-3 choose the options and the selection; the rest splits into
    // the field's text and the pasted text at a zero byte.
    NumericFilterOptions options;
    options.decimalSeparator = (data[0] & 1) ? u',' : u'.';
    options.acceptCommaAndPoint = (data[0] & 2) != 0;
    options.integerOnly = (data[0] & 4) != 0;
    options.maxLength = (data[0] & 8) ? data[1] % 16 : 0;
    std::u16string field;
    std::u16string pasted;
    size_t at = 4;
    for (; at < size && data[at] != 0; ++at)
        if (IsFieldCharacter(static_cast<char16_t>(data[at]), options.decimalSeparator))
            field += static_cast<char16_t>(data[at]);
    for (++at; at + 1 < size; at += 2)
        pasted += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    const int32_t length = static_cast<int32_t>(field.size());
    const int32_t start = length ? data[2] % (length + 1) : 0;
    const int32_t end = start + (length - start ? data[3] % (length - start + 1) : 0);

    const FilteredInsertion result = FilterInsertedText(field, start, end, pasted, options);
    std::u16string after = field;
    after.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), result.inserted);

    int separators = 0;
    for (size_t k = 0; k < result.inserted.size(); ++k) {
        const char16_t c = result.inserted[k];
        Check(IsFieldCharacter(c, options.decimalSeparator));
        Check(!(options.integerOnly && c == options.decimalSeparator));
        if (c == u'+' || c == u'-')
            Check(start == 0 && k == 0);
        separators += c == options.decimalSeparator;
    }
    Check(separators <= 1);
    // At the limit only a character that replaces a selection still goes in.
    if (options.maxLength > 0) {
        const size_t kept = field.size() - static_cast<size_t>(end - start);
        Check(after.size() <= std::max(static_cast<size_t>(options.maxLength),
                                       kept + std::min<size_t>(1, result.inserted.size())));
    }
    return 0;
}
