/*
 * Tests CReport's named variables: SetVariable and GetVariable store text by name, GetRowCount
 * reports the highest row number set under a base name, and ExpandVariables and ExpandTemplateText
 * replace $NAME references in a text. The cases show that the row count is a running maximum that
 * clearing a value does not lower. They also show that expansion makes one pass from left to right
 * and never expands a value again. Template escapes act only on the template's own text, never on
 * the values put into it.
 */
#include "reports/lib/CReport.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportVariablesTest, RowCountsFollowTheHighestRowSet)
{
    CReport report;
    // Row 7 is set first, so the count is 7 even though rows 1 to 6 were never set.
    report.SetVariable("DataTable1.y.7", "2.5");
    EXPECT_EQ(report.GetRowCount("DataTable1.y"), 7);
    // A lower row leaves the count at its maximum.
    report.SetVariable("DataTable1.y.3", "1");
    EXPECT_EQ(report.GetRowCount("DataTable1.y"), 7);
    // Clearing row 7 empties its value, but the count stays at 7.
    report.SetVariable("DataTable1.y.7", "");
    EXPECT_EQ(report.GetVariable("DataTable1.y.7"), "");
    EXPECT_EQ(report.GetRowCount("DataTable1.y"), 7);

    // The base is the text before the last full stop, and the row comes from the digits after it.
    // None, a minus sign or a letter first gives 0; trailing letters and a leading blank are
    // passed over. A number too large for the range is held at kReportValueLimit.
    const struct {
        const char* name;
        const char* base;
        std::int32_t rows;
    } cases[] = {
        {"A.0", "A", 0},     {"A.-2", "A", 0},
        {"A.B", "A", 0},     {".5", "", 0},
        {"C.B.3", "C.B", 3}, {"D.3x", "D", 3},
        {"E. 4", "E", 4},    {"F.99999999999999999999", "F", kReportValueLimit},  // no overflow
    };
    // One report serves every case, so each base is chosen so that no earlier case raises its
    // count.
    for (const auto& c : cases) {
        report.SetVariable(c.name, "v");
        EXPECT_EQ(report.GetVariable(c.name), "v") << c.name;
        EXPECT_EQ(report.GetRowCount(c.base), c.rows) << c.name;
    }
}

TEST(ReportVariablesTest, EmptyNamesAndValues)
{
    CReport report;
    // An empty name keeps nothing: reading it back gives an empty text.
    report.SetVariable("", "x");
    EXPECT_EQ(report.GetVariable(""), "");
    report.SetVariable("A", "1");
    // Setting an empty value empties A, and a reference to it then expands to nothing.
    report.SetVariable("A", "");
    EXPECT_EQ(report.GetVariable("A"), "");
    EXPECT_EQ(report.ExpandVariables("[$A]"), "[]");
}

TEST(ReportVariablesTest, ExpansionIsOnePassLeftToRight)
{
    CReport report;
    report.SetVariable("NUM_PAGES", "2");
    report.SetVariable("APP_NAME", "Zentrobalt");
    report.SetVariable("A", "1");
    report.SetVariable("B", "2");
    report.SetVariable("FLOW_UNI", "kg/h");
    // SELF's value is its own reference, which would repeat forever if values were expanded again.
    report.SetVariable("SELF", "$SELF");
    // A doubled dollar gives one dollar sign, an unset name gives nothing, and "$A$B" expands only
    // its first reference. "$FLOW_UNI." gives nothing because the unset name "FLOW_UNI." includes
    // the full stop.
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"Page 1 of $NUM_PAGES", "Page 1 of 2"},
        {"$APP_NAME-Coremodule", "Zentrobalt-Coremodule"},
        {"Cost: 5$$", "Cost: 5$"},
        {"$UNSET!", "!"},
        {"$A$B", "1$B"},
        {"[$FLOW_UNI]", "[kg/h]"},
        {"$FLOW_UNI.", ""},  // the full stop belongs to the name
        {"$SELF", "$SELF"},  // values are not expanded again
        {"$", ""},
        {"no references", "no references"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report.ExpandVariables(c.text), c.expanded) << c.text;
    }
}

// The template's escapes belong to its own text; a value prints as typed.
TEST(ReportVariablesTest, EscapesApplyOnlyToTheTemplatesText)
{
    CReport report;
    // The value's backslashes must reach the output as typed, even the ones that look like
    // escapes.
    report.SetVariable("FOLDER", "C:\\new\\temp");
    report.SetVariable("A", "1");
    // Only a backslash written in the template itself is an escape. "\\$A" keeps its backslash
    // because the escape cannot reach into A's value.
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"Folder: $FOLDER\\nnext", "Folder: C:\\new\\temp\nnext"},
        {"$A\\t$A", "1\t1"},
        {"\\$A", "\\1"},  // an escape cannot reach into a value
        {"a\\\\nb", "a\\\nb"},  // a double backslash then n: a backslash and a line feed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report.ExpandTemplateText(c.text), c.expanded) << c.text;
    }
}

}  // namespace
