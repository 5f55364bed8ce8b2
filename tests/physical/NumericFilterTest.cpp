// The number fields' character filter, without a window.
#include "physical/NumericFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text after typing c into text with the selection [start, end).
std::u16string Typed(std::u16string text, int start, int end, char16_t c, const NumericFilterOptions& options,
                     TypedCharVerdict* verdict = nullptr)
{
    // FilterTypedChar only judges the keystroke; the helper applies the edit itself, and only for
    // an Insert verdict, so every Drop and Beep case expects the text exactly as it was.
    const TypedCharResult result = FilterTypedChar(text, start, end, c, options);
    // The verdict pointer is optional so a caller that checks only the resulting text may pass
    // nothing.
    if (verdict)
        *verdict = result.verdict;
    // A control character such as backspace gets Insert but is not written, which is why the
    // backspace case expects "1234" unchanged. Otherwise the selection [start, end) is replaced by
    // result.character, which may differ from c: typing ',' under the English options writes '.'.
    if (result.verdict == TypedCharVerdict::Insert && !IsControlCharacter(c))
        text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), 1, result.character);
    return text;
}

// In these cases maxLength 0 sets no limit, since the unlimited cases insert freely;
// acceptCommaAndPoint on lets either key stand for the field's own separator.
NumericFilterOptions Options(char16_t separator, bool accept = true, bool integerOnly = false, int maxLength = 0)
{
    NumericFilterOptions options;
    options.decimalSeparator = separator;
    options.acceptCommaAndPoint = accept;
    options.integerOnly = integerOnly;
    options.maxLength = maxLength;
    return options;
}

TEST(NumericFilterTest, TypedCharacters)
{
    const NumericFilterOptions english = Options(u'.');
    const NumericFilterOptions german = Options(u',');
    // Each case types one character at the selection [start, end) and expects both the text after
    // it and the verdict; what labels a failure.
    const struct {
        const char* what;
        std::u16string text;
        int start, end;
        char16_t c;
        NumericFilterOptions options;
        std::u16string expected;
        TypedCharVerdict verdict;
    } cases[] = {
        {"comma becomes the English point", u"12", 2, 2, u',', english, u"12.", TypedCharVerdict::Insert},
        {"point becomes the German comma", u"12", 2, 2, u'.', german, u"12,", TypedCharVerdict::Insert},
        {"second separator refused", u"1.5", 3, 3, u'.', english, u"1.5", TypedCharVerdict::Drop},
        {"second comma refused under German", u"1,5", 1, 1, u'.', german, u"1,5", TypedCharVerdict::Drop},
        {"separator replaces a selection holding one", u"1.5", 0, 3, u'.', english, u".", TypedCharVerdict::Insert},
        {"sign after a digit refused", u"5", 1, 1, u'-', english, u"5", TypedCharVerdict::Drop},
        {"sign at the start", u"5", 0, 0, u'-', english, u"-5", TypedCharVerdict::Insert},
        {"second sign refused", u"-5", 0, 0, u'+', english, u"-5", TypedCharVerdict::Drop},
        {"sign replacing the selected sign", u"-5", 0, 1, u'+', english, u"+5", TypedCharVerdict::Insert},
        {"digit in front of the sign", u"-5", 0, 0, u'3', english, u"3-5", TypedCharVerdict::Insert},
        {"letter refused without a beep", u"1", 1, 1, u'a', english, u"1", TypedCharVerdict::Drop},
        {"blank refused", u"1", 1, 1, u' ', english, u"1", TypedCharVerdict::Drop},
        {"integer only refuses the point", u"1", 1, 1, u'.', Options(u'.', true, true), u"1", TypedCharVerdict::Drop},
        {"integer only refuses the own separator", u"1", 1, 1, u',', Options(u',', true, true), u"1",
         TypedCharVerdict::Drop},
        {"integer only keeps signs", u"1", 0, 0, u'-', Options(u'.', true, true), u"-1", TypedCharVerdict::Insert},
        {"accept flag off: comma refused", u"1", 1, 1, u',', Options(u'.', false), u"1", TypedCharVerdict::Drop},
        {"accept flag off: own separator passes", u"1", 1, 1, u'.', Options(u'.', false), u"1.",
         TypedCharVerdict::Insert},
        {"full field beeps", u"1234", 4, 4, u'5', Options(u'.', true, false, 4), u"1234", TypedCharVerdict::Beep},
        {"full field beeps even for a letter", u"1234", 4, 4, u'x', Options(u'.', true, false, 4), u"1234",
         TypedCharVerdict::Beep},
        {"full field with a selection replaces it", u"1234", 1, 3, u'9', Options(u'.', true, false, 4), u"194",
         TypedCharVerdict::Insert},
        {"backspace passes a full field", u"1234", 4, 4, u'\b', Options(u'.', true, false, 4), u"1234",
         TypedCharVerdict::Insert},
    };
    // Worked cases: "separator replaces a selection holding one" selects all of "1.5", so the
    // typed point no longer meets the old one and the field becomes ".". In "full field beeps even
    // for a letter" the length limit gives Beep before the letter could be dropped, while a
    // two-character selection in a full field of four leaves room, "1234" becoming "194".
    for (const auto& c : cases) {
        TypedCharVerdict verdict{};
        EXPECT_EQ(c.expected, Typed(c.text, c.start, c.end, c.c, c.options, &verdict)) << c.what;
        EXPECT_EQ(c.verdict, verdict) << c.what;
    }
}

// CheckWholeInsertion judges pasted text as one piece: it goes in whole or is refused whole, never
// cut down to its acceptable characters.
TEST(NumericFilterTest, TextArrivingWholeIsTakenOnlyWhenWhollyANumberInTheFieldsForm)
{
    // Cases pair the field text and selection with the pasted text; inserted holds what goes in,
    // and limitReached tells a refusal for length apart from one for form.
    const struct {
        const char* what;
        std::u16string text;
        int start, end;
        std::u16string pasted;
        NumericFilterOptions options;
        std::u16string inserted;  // empty: refused
        bool limitReached;
    } cases[] = {
        {"number in English", u"", 0, 0, u"-1.5", Options(u'.'), u"-1.5", false},
        {"number in German", u"", 0, 0, u"1,013", Options(u','), u"1,013", false},
        {"blanks around it left out", u"", 0, 0, u" 12\n", Options(u'.'), u"12", false},
        {"comma number under English", u"", 0, 0, u"-1,5", Options(u'.'), u"", false},
        {"grouped number under German", u"", 0, 0, u"1.000,5", Options(u','), u"", false},
        {"point number under German", u"", 0, 0, u"1.013", Options(u','), u"", false},
        {"exponent", u"", 0, 0, u"1e30", Options(u'.'), u"", false},
        {"words", u"", 0, 0, u"12 kg", Options(u'.'), u"", false},
        {"nan and infinity", u"", 0, 0, u"nan", Options(u'.'), u"", false},
        {"lone sign", u"", 0, 0, u"-", Options(u'.'), u"", false},
        {"sign not at the start of the field", u"5", 1, 1, u"-3", Options(u'.'), u"", false},
        {"second separator in the field", u"1.5", 3, 3, u".25", Options(u'.'), u"", false},
        {"selection with the separator replaced", u"1.5", 1, 3, u".25", Options(u'.'), u".25", false},
        {"digits appended", u"5", 1, 1, u"1,25", Options(u','), u"1,25", false},
        {"integer field", u"", 0, 0, u"2.5", Options(u'.', true, true), u"", false},
        {"characters outside the basic plane", u"", 0, 0,
         u"4\U0001F600"
         u"2",
         Options(u'.'), u"", false},
        {"length limit", u"12", 2, 2, u"3456", Options(u'.', true, false, 4), u"", true},
        {"within the length limit", u"12", 2, 2, u"34", Options(u'.', true, false, 4), u"34", false},
    };
    for (const auto& c : cases) {
        // Trace of "length limit": "12" with the caret at 2 plus "3456" makes six characters
        // against maxLength 4, so inserted is empty and limitReached is set; "34" makes exactly
        // four and passes. " 12\n" comes back as "12", so inserted is the trimmed text, not the
        // pasted one.
        const WholeInsertion result = CheckWholeInsertion(c.text, c.start, c.end, c.pasted, c.options);
        EXPECT_EQ(c.inserted, result.inserted) << c.what;
        // accepted must agree with a non-empty inserted in every case.
        EXPECT_EQ(!c.inserted.empty(), result.accepted) << c.what;
        EXPECT_EQ(c.limitReached, result.limitReached) << c.what;
    }
}

}  // namespace
