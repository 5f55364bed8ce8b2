// Text pasted into a number field, at any selection of any text: what is
// taken is all of the pasted number or nothing, keeps the field to digits,
// one leading sign and one separator, and never grows it beyond its length
// limit.
#include "physical/NumericFilter.h"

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

    const WholeInsertion result = CheckWholeInsertion(field, start, end, pasted, options);
    Check(result.accepted != result.inserted.empty());
    if (!result.accepted)
        return 0;
    Check(pasted.find(result.inserted) != std::u16string::npos);
    std::u16string after = field;
    after.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), result.inserted);

    int separators = 0;
    int signs = 0;
    for (size_t k = 0; k < after.size(); ++k) {
        const char16_t c = after[k];
        Check(IsFieldCharacter(c, options.decimalSeparator));
        Check(!(options.integerOnly && c == options.decimalSeparator));
        if (c == u'+' || c == u'-') {
            Check(k == 0);
            ++signs;
        }
        separators += c == options.decimalSeparator;
    }
    Check(separators <= 1 && signs <= 1);
    if (options.maxLength > 0)
        Check(after.size() <= static_cast<size_t>(options.maxLength));
    return 0;
}
