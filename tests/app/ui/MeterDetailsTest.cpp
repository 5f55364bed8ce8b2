// The details list below the results on the meters page.
#include "WholeRoadFixture.h"

#include <QFontMetrics>

#include <gmock/gmock.h>

namespace {

// The texts of the details list that its cells do not show whole: a cell
// outside the list's viewport, or a text that needs more room than its cell
// gives when wrapped at blanks.
std::vector<std::string> DetailsNotShownWhole(QTreeWidget& details)
{
    std::vector<std::string> cut;
    const QRect viewport = details.viewport()->rect();
    // The margin the style leaves on either side of an item's text.
    const int margin = details.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &details) + 1;
    const QFontMetrics metrics(details.font());
    for (int row = 0; row < details.topLevelItemCount(); ++row) {
        for (int column = 0; column < details.columnCount(); ++column) {
            const QModelIndex index = details.model()->index(row, column);
            const QString text = index.data().toString();
            const QRect cell = details.visualRect(index);
            const QRect room = cell.adjusted(margin, 0, -margin, 0);
            const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
            if (!viewport.contains(cell) || needed.width() > room.width() || needed.height() > room.height())
                cut.push_back(text.toStdString());
        }
    }
    return cut;
}

// Every line of the details shows its whole range and unit, in English and
// German: water in the largest split tube, whose ranges fit on a line, and
// the same in a user's pressure unit of a kilobar, whose ranges need two.
TEST_F(WholeRoadTest, EveryDetailsLineShowsItsWholeRangeAndUnit)
{
    const struct {
        const char* name;
        double barPerUnit;  // 0: the page's bar
        std::vector<std::string> ranges;  // in English
    } cases[] = {
        {"bar", 0.0, {"0.0000658249 ... 0.890735 bar", "0.0630681 ... 12.755355 m/s"}},
        {"* kbar (plant standard)",
         1000.0,
         {"0.0000000658249 ... 0.000890735 * kbar (plant standard)", "0.0630681 ... 12.755355 m/s"}},
    };
    const fs::path file = zb::test::MakeTempDir("details") / "water.zbt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
        CPageData& page = *m_view->DataPage();
        TypeWater(page);
        if (c.barPerUnit > 0.0) {
            m_view->OnShowPreselection();
            UnitValue& pressure = g_projectData.m_substance.pressure;
            pressure.value = pressure.normvalue / c.barPerUnit;
            pressure.unitindex = 0;
            pressure.unitname = c.name;
            pressure.conversionfactor = c.barPerUnit;
            pressure.conversionoffset = 0.0;
            g_projectData.m_substance.pressurereference = PRESSURE_ABSOLUTE;
            ASSERT_TRUE(g_projectData.SaveXml(file));
            m_frame->Document()->SetModifiedFlag(false);
            m_dialogs.path = QString::fromStdString(file.string());
            ASSERT_TRUE(m_frame->Document()->FileOpen());
            QCoreApplication::processEvents();
        }
        ClickCalculateMeters(page);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        for (const char* language : {"en", "de"}) {
            SCOPED_TRACE(language);
            TestApp().SetLanguage(language);
            m_meters->FillResultList();
            ASSERT_GE(ClickRow([](const MeterResult& result) { return result.m_meter == "TM Split 80 316L"; }), 0);
            QCoreApplication::processEvents();
            QTreeWidget& details = *m_meters->DetailsList();
            ASSERT_EQ(details.topLevelItemCount(), 3);
            std::vector<std::string> ranges;
            for (int row = 0; row < 2; ++row)
                ranges.push_back(details.topLevelItem(row)->text(1).replace(',', '.').toStdString());
            EXPECT_EQ(ranges, c.ranges);
            EXPECT_THAT(DetailsNotShownWhole(details), testing::IsEmpty());
            zb::test::SaveScreenshot(m_frame->grab().toImage(),
                                     std::string("meters-page-details-") + c.name + "-" + language);
        }
        TestApp().SetLanguage("en");
        m_view->OnShowPreselection();
        m_frame->Document()->SetModifiedFlag(false);
    }
}

}  // namespace
