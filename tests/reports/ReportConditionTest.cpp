#include "reports/lib/ReportCondition.h"
#include "reports/lib/CReport.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/CReportText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct ConditionCase {
    const char* condition;
    bool holds;
};

void ExpectConditions(const CReport& report, const std::vector<ConditionCase>& cases)
{
    for (const auto& c : cases) {
        EXPECT_EQ(EvaluateReportCondition(c.condition, report), c.holds) << '"' << c.condition << '"';
    }
}

TEST(ReportConditionTest, TermsAndOperators)
{
    CReport report;
    report.SetVariable("LANGUAGE", "de");
    report.SetVariable("GRAPH2_VALUE_CAPTION", "Velocity");
    report.SetVariable("THREE", "3");
    report.SetVariable("FIVE", "5");
    report.SetVariable("A>B", "x");
    ExpectConditions(report,
                     {
                         {"", true},
                         {"LANGUAGE==de", true},
                         {"LANGUAGE==en", false},
                         {"LANGUAGE!=en", true},
                         {"LANGUAGE == de", false},  // the name ends in a blank
                         {"LANGUAGE=de", false},  // one equals sign is no operator
                         {"GRAPH2_VALUE_CAPTION", true},
                         {"!GRAPH2_VALUE_CAPTION", false},
                         {"!!GRAPH2_VALUE_CAPTION", false},  // negated once
                         {"MISSING", false},
                         {"!MISSING", true},
                         {"MISSING==0", true},  // the empty text is the number 0
                         {"MISSING>=0", true},
                         {"MISSING>0", false},
                         {"MISSING==abc", false},
                         {"MISSING!=abc", true},
                         {"LANGUAGE==", true},  // nothing after the operator tests whether it is set
                         {"MISSING==", false},
                         {"THREE<5", true},
                         {"FIVE<5", false},
                         {"FIVE<=5", true},
                         {"FIVE>=10", false},  // numbers, not texts: "5" > "10" as text
                         {"FIVE>10", false},
                         {"LANGUAGE>da", true},  // byte order of texts
                         {"LANGUAGE<df", true},
                         {"A>B==x", true},  // "==" found first: the name is A>B
                         {"==de", false},  // an operator at the start does not count
                         {"THREE==1e3", false},
                     });
}

TEST(ReportConditionTest, JoinersWithoutPrecedence)
{
    CReport report;
    report.SetVariable("T", "1");
    report.SetVariable("LANGUAGE", "en");
    report.SetVariable("GRAPH2_VALUE_CAPTION", "x");
    ExpectConditions(report,
                     {
                         {"LANGUAGE==en AND GRAPH2_VALUE_CAPTION", true},
                         {"LANGUAGE==de AND GRAPH2_VALUE_CAPTION", false},
                         {"T AND F OR T", true},  // (T AND F) OR T
                         {"T OR F AND F", false},  // (T OR F) AND F
                         {"F AND T OR T", true},
                         {"F OR T", true},
                         {"T  AND T", false},  // the first name ends in a blank
                         {" OR F", true},  // an empty first term holds
                         {"F OR ", false},  // ends with the term before the joiner
                         {"T AND ", true},
                         {"T and F", false},  // joiners are upper-case only: one name
                     });
}

TEST(ReportConditionTest, LanguageDecimalSeparator)
{
    CReport report;
    report.SetDecimalSeparator(',');
    report.SetVariable("V", "1,5");
    report.SetVariable("P", "1.5");
    ExpectConditions(report,
                     {
                         {"V>1,25", true},  // numbers: 1.5 > 1.25
                         {"V<1,25", false},
                         {"P>1.25", true},  // texts now: "1.5" > "1.25" in byte order
                         {"P<1.25", false},
                         {"P==1.50", false},
                         {"V==1,50", true},
                     });
    report.SetDecimalSeparator('.');
    ExpectConditions(report, {{"P==1.50", true}, {"V==1,50", false}});
}

TEST(ReportConditionTest, ElementsAskTheirPagesOwner)
{
    CReport report;
    CReportPage page;
    auto text = std::make_unique<CReportText>();
    text->SetDisplayCondition("LANGUAGE==de");
    CReportText* element = text.get();
    page.AppendItem(std::move(text));

    EXPECT_EQ(element->IsDisplayed(), 1);  // a page without owner shows everything
    page.SetOwner(&report);
    EXPECT_EQ(element->IsDisplayed(), 0);
    report.SetVariable("LANGUAGE", "de");
    EXPECT_EQ(element->IsDisplayed(), 1);
    EXPECT_EQ(element->EvaluateTerm("LANGUAGE!=de"), 0);
    EXPECT_EQ(element->EvaluateTerm(""), 1);
}

}  // namespace
