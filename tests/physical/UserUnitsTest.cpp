/*
 * Tests CUserUnits, a list of user-defined units, each with a name, category, factor, offset and
 * flags. AddFromValue and Find locate units by those fields. GetAt answers an empty unit outside
 * the list. Save and Load round-trip the list through an XML file whose root and version Load
 * checks. RecordingBoxes stands in for the message box, so a test can assert which error Load
 * reports without a dialog appearing.
 */
#include "physical/CUserUnits.h"
#include "platform/oledb/TestDatabase.h"
#include "platform/ui/MessageBoxService.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects every message as "caption: text", so tests compare the exact error with its caption.
class RecordingBoxes : public zb::MessageBoxService {
public:
    int Show(std::string_view text, std::string_view caption, unsigned) override
    {
        shown.push_back(std::string(caption) + ": " + std::string(text));
        return 1;
    }
    std::vector<std::string> shown;
};

// A unit counts as the same only when name, category, factor, offset and flags all match; a
// leading "* " marker and leading blanks or tabs are ignored. Unusable units answer -1: an empty
// name, a factor that is zero, negative, NaN or infinite, or an infinite offset.
TEST(UserUnitsTest, AddsEachUsableUnitOnce)
{
    CUserUnits units;
    EXPECT_EQ(units.AddFromValue("kg/h", 2, 1.0, 0.0, 0), 0);
    const struct {
        const char* what;
        const char* name;
        int32_t category;
        double factor, offset;
        int32_t flags;
        int32_t position;
    } cases[] = {
        {"the same unit", "kg/h", 2, 1.0, 0.0, 0, 0},
        {"the same unit, marked", "* kg/h", 2, 1.0, 0.0, 0, 0},
        {"another factor", "kg/h", 2, 2.0, 0.0, 0, 1},
        {"another offset", "kg/h", 2, 1.0, 1.0, 0, 2},
        {"other flags", "kg/h", 2, 1.0, 0.0, 1, 3},
        {"another category", "kg/h", 1, 1.0, 0.0, 0, 4},
        {"leading blanks and tabs", " \t lb/min ", 2, 27.2, 0.0, 0, 5},
        {"empty name", "", 2, 1.0, 0.0, 0, -1},
        {"converts nothing", "x", 2, 0.0, 0.0, 0, -1},
        {"an offset alone gives every number one value", "y", 3, 0.0, 5.0, 0, -1},
        {"negative factor", "z", 2, -1.0, 0.0, 0, -1},
        {"factor not a number", "z", 2, std::nan(""), 0.0, 0, -1},
        {"infinite factor", "z", 2, HUGE_VAL, 0.0, 0, -1},
        {"infinite offset", "z", 3, 1.0, -HUGE_VAL, 0, -1},
        {"the smallest factor", "tiny", 2, DBL_TRUE_MIN, 0.0, 0, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units.AddFromValue(c.name, c.category, c.factor, c.offset, c.flags), c.position) << c.what;
    // Seven units in all: kg/h at 0, the five variants at 1 to 5, and "tiny" at 6. Refused and
    // duplicate calls add nothing.
    EXPECT_EQ(units.GetCount(), 7);
    // Leading blanks and tabs are stripped, but the trailing blank is kept, and the stored name
    // gains the "* " prefix.
    EXPECT_EQ(units.GetAt(5).name, "* lb/min ");
    EXPECT_EQ(units.GetAt(0).name, "* kg/h");
    EXPECT_EQ(units.Find("kg/h", 2, 1.0, 0.0, 0), 0);
    EXPECT_EQ(units.Find("KG/H", 2, 1.0, 0.0, 0), -1);
    EXPECT_EQ(units.Find("never", 2, 1.0, 0.0, 0), -1);
    // Indexes below 0, or at or past the count, give a default unit with empty name and zero
    // fields.
    for (int32_t outside : {-1, 7, 1000}) {
        const UserUnit empty = units.GetAt(outside);
        EXPECT_EQ(empty.category, 0) << outside;
        EXPECT_TRUE(empty.name.empty()) << outside;
        EXPECT_EQ(empty.factor, 0.0) << outside;
    }
}

// Seven units in six categories are saved and loaded again. Factors are compared with exact
// equality, so the saved text must give back each double bit for bit.
TEST(UserUnitsTest, SaveAndLoadKeepEveryUnitExactly)
{
    CUserUnits units;
    units.AddFromValue("t/d", USERUNIT_MASSFLOW, 1000.0 / 24.0, 0.0, 0);
    units.AddFromValue("µg/h", USERUNIT_MASSFLOW, 1e-9, 0.0, 0);  // "%f" would write 0.000000
    units.AddFromValue("°Ré", USERUNIT_TEMPERATURE, 1.25, 273.0, 0);
    units.AddFromValue("ft²/s", USERUNIT_VISCOSITY, 92903.04, 0.0, 1);
    units.AddFromValue("bbl/d", USERUNIT_VOLUMEFLOW, 158.987294928 / 24.0, 0.0, 0);
    units.AddFromValue("inHg", USERUNIT_PRESSURE, 0.0338638866667, 0.0, 0);
    units.AddFromValue("oz/in³", USERUNIT_DENSITY, 1.729994044, 0.0, 0);
    const auto file = zb::test::MakeTempDir("userunits") / "units.xml";
    ASSERT_EQ(units.Save(file.string()), 1);
    const std::string text = zb::test::ReadWholeFile(file);
    EXPECT_NE(text.find("<Pelluvor32-Units Version=\"0.1\">"), std::string::npos) << text;
    // Categories are written in a fixed order, not in the order the units were added.
    EXPECT_LT(text.find("<VolumeFlow>"), text.find("<MassFlow>"));
    EXPECT_LT(text.find("<Density>"), text.find("<Viscosity>"));

    CUserUnits loaded;
    ASSERT_EQ(loaded.Load(file.string()), 1);
    ASSERT_EQ(loaded.GetCount(), units.GetCount());
    // Loaded in category order, each unit exactly as it was.
    for (int32_t k = 0; k < units.GetCount(); ++k) {
        const UserUnit unit = units.GetAt(k);
        // Loading reorders the units, so each one is found by value rather than compared by index.
        const int32_t position = loaded.Find(unit);
        ASSERT_GE(position, 0) << unit.name;
        EXPECT_EQ(loaded.GetAt(position).factor, unit.factor) << unit.name;
    }
    // VolumeFlow was added fifth but loads first, and Viscosity loads last, at 6.
    EXPECT_EQ(loaded.GetAt(0).category, USERUNIT_VOLUMEFLOW);
    EXPECT_EQ(loaded.GetAt(6).category, USERUNIT_VISCOSITY);

    // The default file lives in the configuration folder.
    ASSERT_EQ(units.Save(""), 1);
    // Save("") writes the default file, and Load("") reads the same file back.
    EXPECT_TRUE(std::filesystem::exists(CUserUnits::DefaultFile()));
    CUserUnits fromDefault;
    EXPECT_EQ(fromDefault.Load(""), 1);
    EXPECT_EQ(fromDefault.GetCount(), 7);
}

// An older version is accepted, while a newer version, an empty version or a foreign root is
// refused with 0 and no message. Once the file parses, the list is replaced: "old" is gone even
// when the document is refused. Only text that is not XML shows a message and leaves the list
// untouched.
TEST(UserUnitsTest, LoadChecksTheDocument)
{
    const struct {
        const char* what;
        const char* text;
        int answer;
        int32_t count;
        bool box;
    } cases[] = {
        {"older version",
         "<Pelluvor32-Units Version=\"0.0.9\"><MassFlow><Unit UnitName=\"kg/h\" ConversionFactor=\"1\""
         " ConversionOffset=\"0\" ConversionFlags=\"0\"/></MassFlow></Pelluvor32-Units>",
         1, 1, false},
        {"newer version",
         "<Pelluvor32-Units Version=\"0.2\"><MassFlow><Unit UnitName=\"kg/h\"/></MassFlow>"
         "</Pelluvor32-Units>",
         0, 0, false},
        {"empty version", "<Pelluvor32-Units Version=\"\"/>", 0, 0, false},
        {"other root", "<Units Version=\"0.1\"/>", 0, 0, false},
        {"numbers as written by hand",
         "<Pelluvor32-Units Version=\"0.1\"><Pressure><Unit UnitName=\"  psi\" ConversionFactor=\"6.9e-2 bar\""
         " ConversionOffset=\"x\" ConversionFlags=\" 1z\"/></Pressure></Pelluvor32-Units>",
         1, 1, false},
        {"not XML", "<Pelluvor32-Units Version=\"0.1\"><MassFlow>", 0, 0, true},
    };
    for (const auto& c : cases) {
        const auto file = zb::test::MakeTempDir("userunits") / "units.xml";
        zb::test::WriteTextFile(file, c.text);
        RecordingBoxes boxes;
        const auto guard = zb::SetMessageBoxService(boxes);
        CUserUnits units;
        units.AddFromValue("old", 1, 1.0, 0.0, 0);
        EXPECT_EQ(units.Load(file.string()), c.answer) << c.what;
        EXPECT_EQ(units.GetCount(), c.box ? 1 : c.count) << c.what;  // an unparsed file leaves the list alone
        EXPECT_EQ(boxes.shown,
                  c.box ? std::vector<std::string>{"Error: Unable to open the file. Invalid file format."}
                        : std::vector<std::string>{})
            << c.what;
    }
    const auto file = zb::test::MakeTempDir("userunits") / "units.xml";
    zb::test::WriteTextFile(file,
                            "<Pelluvor32-Units Version=\"0.1\"><Pressure><Unit UnitName=\"  psi\""
                            " ConversionFactor=\"6.9e-2 bar\" ConversionOffset=\"x\" ConversionFlags=\" 1z\"/>"
                            "</Pressure></Pelluvor32-Units>");
    CUserUnits units;
    // Hand-written attributes are read by their leading number: "6.9e-2 bar" gives 0.069, "x"
    // gives 0 and " 1z" gives 1. The name loses its leading blanks.
    ASSERT_EQ(units.Load(file.string()), 1);
    const UserUnit psi = units.GetAt(0);
    EXPECT_EQ(psi.name, "* psi");
    EXPECT_EQ(psi.factor, 0.069);
    EXPECT_EQ(psi.offset, 0.0);
    EXPECT_EQ(psi.flags, 1);
    EXPECT_EQ(psi.category, USERUNIT_PRESSURE);
}

TEST(UserUnitsTest, AStrayAmpersandStaysAndAFifoIsRefusedAtOnce)
{
    const auto folder = zb::test::MakeTempDir("userunits");
    // "&amp;" is decoded to '&', while the '&' before "u" starts no entity and is kept as written.
    zb::test::WriteTextFile(folder / "units.xml",
                            "<Pelluvor32-Units Version=\"0.1\"><Pressure><Unit UnitName=\"R&amp;D &u\""
                            " ConversionFactor=\"1\"/></Pressure></Pelluvor32-Units>");
    CUserUnits units;
    ASSERT_EQ(units.Load((folder / "units.xml").string()), 1);
    EXPECT_EQ(units.GetAt(0).name, "* R&D &u");

    // Opening a FIFO for reading waits for a writer, and none ever comes here, so Load must refuse
    // this file without waiting. It reports the same error as text that is not XML.
    ASSERT_EQ(::mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
    RecordingBoxes boxes;
    const auto guard = zb::SetMessageBoxService(boxes);
    EXPECT_EQ(units.Load((folder / "fifo.xml").string()), 0);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Error: Unable to open the file. Invalid file format."});
}

}  // namespace
