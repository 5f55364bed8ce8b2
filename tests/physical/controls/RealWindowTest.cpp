// Checks that need a window the platform really shows and focuses; they run
// offscreen like the others and once more under Xvfb with the xcb platform.
#include "ProcessInputForm.h"
#include "WidgetTestSupport.h"

#include "framework/ApplicationTexts.h"
#include "physical/controls/CSelectSubstanceDlg.h"
#include "support/WaitUntil.h"

#include <QGroupBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using zb::test::LanguageScope;
using zb::test::ProcessInputForm;
using zb::test::RealUnitsDatabase;

// Runs in English and German: typing "25.5" must leave the Kelvin display empty, and only leaving
// the field with Tab fills it. 25.5 plus 273.15 gives the expected 298.65, which German writes
// with a comma.
TEST(RealWindowTest, ValueLeftWithTabUpdatesItsDisplay)
{
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        CUserUnits userUnits;
        ProcessInputForm form(RealUnitsDatabase(), userUnits);
        form.Initialise();
        CProcessInput& p = form.input;
        p.ConnectUserActions();
        p.SelectByItemData(p.m_convTemperatureUnitList, 2);  // K
        form.page.show();
        form.page.activateWindow();
        // Focus only sticks in an active window, so the wait has to come before setFocus and the
        // hasFocus assertion.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form.page, zb::test::kStateDeadlineMs));
        p.m_temperatureField->setFocus();
        ASSERT_TRUE(p.m_temperatureField->hasFocus());
        QTest::keyClicks(p.m_temperatureField, "25.5");
        EXPECT_EQ("", p.m_convTemperatureDisplay->text().toStdString());
        QTest::keyClick(p.m_temperatureField, Qt::Key_Tab);
        EXPECT_FALSE(p.m_temperatureField->hasFocus());
        EXPECT_EQ(std::string(language) == "de" ? "298,65" : "298.65",
                  p.m_convTemperatureDisplay->text().toStdString());
    }
}

// In each language, opens the substance dialog after its lookup and checks two things: the grab is
// not blank, and no two visible controls overlap.
TEST(RealWindowTest, DialogAfterALookupIsDrawn)
{
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        CSelectSubstanceDlg dialog(ApplicationTexts(), RealUnitsDatabase());
        dialog.SetValues("Medium", "wat", 1, 20.0, 1, 0.0, 2, 1, 100.0, 1.0, 18.0, 1.0);
        dialog.OnInitDialog();
        dialog.show();
        // Waiting for exposure makes sure the platform has mapped the window before it is grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, zb::test::kStateDeadlineMs));
        const QImage image = dialog.grab().toImage();
        zb::test::SaveScreenshot(image, std::string("select-substance-window-") + language);
        // Not blank: the list, texts and frames give many colours.
        std::set<QRgb> colours;
        // Every second pixel in both directions, a quarter of the image, is sampled; more than 20
        // distinct colours count as drawn content.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << language;
        std::vector<QWidget*> shown;
        // Only visible direct children are compared. Group boxes are left out because they frame
        // other controls and would overlap what they enclose.
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !qobject_cast<QGroupBox*>(child))
                shown.push_back(child);
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()));
    }
}

}  // namespace
