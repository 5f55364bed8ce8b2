/*
 * Tests the skin manager singleton and the skin bitmap reader. The tests cover colour parsing;
 * loading from memory, from files beside the definition and from numbered resources; refusing bad
 * XML and bad bitmaps; and detaching windows when a skin is reloaded or removed. Each fixture test
 * gets the same singleton, with a trace logger attached and a 24-bit bitmap of the fixture
 * picture. All skins are removed afterwards, so no state passes to the next test. Bad bitmaps are
 * made by patching single bytes of a valid file at fixed offsets of the standard BMP headers.
 */
#include "framework/CSkinManager.h"

#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "framework/CWinAppEx.h"
#include "framework/FrameworkTestApplication.h"
#include "framework/ResourceData.h"
#include "framework/SkinBitmap.h"
#include "framework/SkinFixture.h"
#include "framework/TestBitmaps.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

using zb::test::App;
using zb::test::SkinPicture;
using zb::test::SkinXml;

// Binary mode writes the bitmap bytes unchanged. The stream is a temporary, so the file is closed
// before the next statement reads it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class SkinManagerTest : public ::testing::Test {
protected:
    // Makes sure the test application exists before the manager is used.
    void SetUp() override
    {
        (void)App();
        // A fresh temp folder for each test means LogText sees only this test's lines.
        logPath = zb::test::MakeTempDir("skinlog") / "skin.log";
        log.Open(logPath.c_str(), LEVEL_TRACE);
        manager->SetLogger(&logger);
    }

    void TearDown() override
    {
        // The manager outlives the fixture, so its skins are cleared and it drops its pointer to
        // this fixture's logger, which is destroyed with the fixture.
        manager->RemoveAllSkins();
        manager->SetLogger(nullptr);
    }

    std::string LogText()
    {
        // The log is closed before its file is read, so a call to LogText belongs at the end of a
        // test.
        log.Close();
        return zb::test::ReadWholeFile(logPath);
    }

    CSkinManager* manager = CSkinManager::GetInstance();
    std::filesystem::path logPath;
    TraceLog log{"/nonexistent/test_framework"};
    // Needs log to be constructed first; members are initialised in declaration order, and log is
    // declared just above.
    TraceLogger logger = log.CreateLogger("CSkinManager", LEVEL_PARENT);
    // A bottom-up file, as the row-order test below treats it.
    const std::string bitmap = zb::test::MakeBitmapFile24(SkinPicture());
};

TEST(SkinColor, ReadsSixHexDigitsAsRedGreenBlue)
{
    struct Case {
        const char* text;
        ColorRef expected;
    };
    // ColorRef keeps red in its low byte, so "#0000FF" (blue) gives 0x00FF0000 and "#FF0000" gives
    // 0x000000FF. Leading spaces and tabs and a '#' are skipped, even with a tab after the '#'.
    // Three or eight digits, an empty string and null all give 0, while "FFGG00" keeps only the
    // red read before the bad digit.
    const Case cases[] = {
        {"#0000FF", 0x00FF0000},
        {"  0000FF", 0x00FF0000},
        {"0000ff \t", 0x00FF0000},
        {"#FF0000", 0x000000FF},
        {"ff00ff", 0x00FF00FF},
        {"00F", 0},
        {"FFGG00", 0x000000FF},
        {"", 0},
        {nullptr, 0},
        {"#12345678", 0},
        {"\t#0000FF", 0x00FF0000},
        {" \t#\tff00ff", 0x00FF00FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ParseSkinColor(c.text)) << (c.text ? c.text : "null");
}

TEST_F(SkinManagerTest, ReadsTheDefinitionInTheBitmapsRowOrder)
{
    ASSERT_EQ(1, manager->LoadSkinFromMemory("bottomup", SkinXml(), bitmap));
    ASSERT_EQ(1, manager->LoadSkinFromMemory("topdown", SkinXml(), zb::test::MakeBitmapFile8(SkinPicture())));
    const SkinDefinition* bottomUp = manager->FindSkin("bottomup");
    const SkinDefinition* topDown = manager->FindSkin("topdown");
    ASSERT_TRUE(bottomUp && topDown);

    // activey 0 and height 20 in a 48-row picture: rows 28 to 48 counted from the bottom.
    EXPECT_EQ((SkinRect{8, 28, 18, 48}), bottomUp->borders[TOP].activeRect);
    EXPECT_EQ((SkinRect{8, 0, 18, 20}), topDown->borders[TOP].activeRect);
    // ImageRect maps the bottom-up rectangle back to top-down QRect form: top 48 - 48 = 0 and
    // height 48 - 28 = 20.
    EXPECT_EQ(QRect(8, 0, 10, 20), bottomUp->ImageRect(bottomUp->borders[TOP].activeRect));
    EXPECT_EQ(bottomUp->image, topDown->image);

    EXPECT_EQ(10, topDown->borders[TOP].width);  // "top" in lower case
    EXPECT_EQ(8, topDown->borders[TOPRIGHT].width);  // "TopRight"
    EXPECT_EQ(8, topDown->borders[TOPLEFT].width);  // "Topleft2" skipped
    EXPECT_TRUE(topDown->buttons[MAX].hoverRect.IsEmpty());  // x -1: no picture
    EXPECT_FALSE(topDown->buttons[CLOSE].pressedRect.IsEmpty());
    // 1 comes from align="right" on CLOSE and 0 from align="LEFT" on ICON.
    EXPECT_EQ(1, topDown->buttons[CLOSE].align);
    EXPECT_EQ(0, topDown->buttons[ICON].align);
    // activecaption #FFFF00 is red plus green, which is 0x0000FFFF in the red-low ColorRef layout.
    EXPECT_EQ(0x0000FFFFu, topDown->caption.activeColor);
    // Bold comes from the default extraAttributes, captionbold="true".
    EXPECT_EQ(QFont::Bold, topDown->caption.font.weight());
    EXPECT_EQ(12, topDown->caption.font.pixelSize());

    // Piece shapes: magenta pixels left out.
    EXPECT_EQ(QRegion(0, 0, 8, 20) - QRegion(0, 0, 1, 1), topDown->borders[TOPLEFT].region);
    // TOP has no magenta pixel, so its region is the full 10 x 20 rectangle.
    EXPECT_EQ(QRegion(0, 0, 10, 20), topDown->borders[TOP].region);

    // A piece without a picture is its whole rectangle, in either row order.
    const std::string noPicture =
        R"(<borderelement name="TOP" width="10" height="20" activex="-1" activey="0" inactivex="8" inactivey="0"/>)";
    ASSERT_EQ(1, manager->LoadSkinFromMemory("nopicture", SkinXml({}, noPicture), bitmap));
    EXPECT_EQ(QRegion(0, 0, 10, 20), manager->FindSkin("nopicture")->borders[TOP].region);
    ASSERT_EQ(
        1, manager->LoadSkinFromMemory("nopicture8", SkinXml({}, noPicture), zb::test::MakeBitmapFile8(SkinPicture())));
    EXPECT_EQ(QRegion(0, 0, 10, 20), manager->FindSkin("nopicture8")->borders[TOP].region);

    // The value "yes" is not taken as bold.
    ASSERT_EQ(1, manager->LoadSkinFromMemory("normal", SkinXml("captionbold=\"yes\""), bitmap));
    EXPECT_EQ(QFont::Normal, manager->FindSkin("normal")->caption.font.weight());
}

TEST_F(SkinManagerTest, RefusesDefinitionsAndBitmapsItCannotUse)
{
    std::string notBitmap = bitmap;
    // Breaks the 'B' of the "BM" signature that opens a bitmap file.
    notBitmap[0] = 'X';
    std::string coreHeader = bitmap;
    // The info header's size field (file offset 14) is set to 12, the size of the older core
    // header.
    coreHeader[14] = 12;
    std::string compressed = bitmap;
    // The compression field (file offset 30) is set to 1, which is run-length encoding in BMP.
    compressed[30] = 1;
    std::string hugeColorTable = zb::test::MakeBitmapFile8(SkinPicture());
    // Patches the colour-count field of the info header (file offset 46) of the 8-bit file, so the
    // declared colour table is too large.
    hugeColorTable[46] = 0x7F;
    struct Case {
        const char* what;
        std::string xml;
        std::string bitmap;
    };
    // For "piece outside the picture", activex 60 plus width 10 runs past the 64-pixel width.
    const Case cases[] = {
        {"malformed XML", "<skindefinition bmpfile='x'", bitmap},
        {"other root", "<skin/>", bitmap},
        {"top piece of zero width", SkinXml({}, R"(<borderelement name="TOP" width="0" height="20"/>)"), bitmap},
        {"no top piece", SkinXml({}, "<!-- none -->"), bitmap},
        {"piece outside the picture", SkinXml({}, R"(<borderelement name="TOP" width="10" height="20" activex="60"/>)"),
         bitmap},
        {"piece of negative height",
         SkinXml({}, R"(<borderelement name="TOP" width="10" height="-20" activex="0" activey="30"/>)"), bitmap},
        {"not a bitmap", SkinXml(), notBitmap},
        {"truncated bitmap", SkinXml(), bitmap.substr(0, 200)},
        {"header only", SkinXml(), bitmap.substr(0, 14)},
        {"other header kind", SkinXml(), coreHeader},
        {"compressed bitmap", SkinXml(), compressed},
        {"colour table too large", SkinXml(), hugeColorTable},
    };
    for (const Case& c : cases) {
        // A refused load must also leave no skin registered under the name.
        EXPECT_EQ(0, manager->LoadSkinFromMemory("bad", c.xml, c.bitmap)) << c.what;
        EXPECT_EQ(nullptr, manager->FindSkin("bad")) << c.what;
    }
    // LogText closes the log, so this check must come after every load.
    EXPECT_NE(std::string::npos, LogText().find("skin 'bad' refused: a top or bottom piece without width"));
}

TEST_F(SkinManagerTest, LoadsFromFilesBesideTheDefinitionOnly)
{
    const auto folder = zb::test::MakeTempDir("skin");
    WriteFile(folder / "skin.bmp", bitmap);
    WriteFile(folder / "skin.xml", SkinXml());
    // The bmpfile name is looked up in the folder of skin.xml.
    EXPECT_EQ(1, manager->LoadSkinFromFile("file", (folder / "skin.xml").string()));
    ASSERT_NE(nullptr, manager->FindSkin("file"));
    EXPECT_EQ(SkinPicture(), manager->FindSkin("file")->image);

    std::filesystem::create_directories(folder / "sub");
    // 8 is the length of "skin.bmp", and its first occurrence is the bmpfile attribute.
    // "../skin.bmp" names a file that exists, yet the load is refused because the file is outside
    // the definition's folder.
    WriteFile(folder / "sub" / "up.xml", std::string(SkinXml()).replace(SkinXml().find("skin.bmp"), 8, "../skin.bmp"));
    EXPECT_EQ(0, manager->LoadSkinFromFile("up", (folder / "sub" / "up.xml").string()));
    // A bmpfile that does not exist fails the load.
    WriteFile(folder / "nobitmap.xml", std::string(SkinXml()).replace(SkinXml().find("skin.bmp"), 8, "none.bmp"));
    EXPECT_EQ(0, manager->LoadSkinFromFile("nobitmap", (folder / "nobitmap.xml").string()));
    EXPECT_EQ(0, manager->LoadSkinFromFile("missing", (folder / "missing.xml").string()));
    EXPECT_EQ(0, manager->LoadSkinFromResource("resource", 987654, 987655));
}

TEST_F(SkinManagerTest, ReloadingOrRemovingASkinDetachesItsWindows)
{
    ASSERT_EQ(1, manager->LoadSkinFromMemory("a", SkinXml(), bitmap));
    ASSERT_EQ(1, manager->LoadSkinFromMemory("b", SkinXml(), bitmap));
    QWidget first;
    QWidget second;
    QWidget third;
    // Attaching needs a loaded skin and a non-null window; each failure returns 0.
    EXPECT_EQ(0, manager->AttachWindow(&first, "unknown", false, false));
    EXPECT_EQ(0, manager->AttachWindow(nullptr, "a", false, false));
    ASSERT_EQ(1, manager->AttachWindow(&first, "a", false, false));
    ASSERT_EQ(1, manager->AttachWindow(&second, "a", false, false));
    ASSERT_EQ(1, manager->AttachWindow(&third, "b", false, false));

    EXPECT_EQ(0, manager->LoadSkinFromMemory("a", "<broken", bitmap));  // fails, still detaches
    EXPECT_EQ(nullptr, manager->FindWindow(&first));
    EXPECT_EQ(nullptr, manager->FindWindow(&second));
    EXPECT_NE(nullptr, manager->FindWindow(&third));

    manager->RemoveSkin("");  // an empty name detaches every window
    EXPECT_EQ(nullptr, manager->FindWindow(&third));
    // Detaching every window still leaves skin "b" loaded.
    EXPECT_NE(nullptr, manager->FindSkin("b"));

    auto doomed = std::make_unique<QWidget>();
    const QWidget* address = doomed.get();
    ASSERT_EQ(1, manager->AttachWindow(doomed.get(), "b", false, false));
    doomed.reset();  // a destroyed window leaves the table by itself
    EXPECT_EQ(nullptr, manager->FindWindow(address));
}

TEST_F(SkinManagerTest, LoadsFromResourcesByNumber)
{
    // The committed bitmap is the picture the tests draw.
    std::string error;
    // The reader's message goes into error and is printed if the assertion fails.
    const auto committed = zb::ReadSkinBitmap(zb::LoadResourceData(9003).toStdString(), error);
    ASSERT_TRUE(committed) << error;
    EXPECT_EQ(SkinPicture(), committed->image);

    // 9002 holds the definition and 9003 the bitmap, in that argument order.
    EXPECT_EQ(1, App().LoadSkinFromResource("resource", 9002, 9003));
    ASSERT_NE(nullptr, manager->FindSkin("resource"));
    EXPECT_EQ(SkinPicture(), manager->FindSkin("resource")->image);
    EXPECT_EQ(0, App().LoadSkinFromResource("resource", 9002, 9004));  // no file header: refused
    // A failed reload under the same name also removes the skin loaded before it.
    EXPECT_EQ(nullptr, manager->FindSkin("resource"));
    EXPECT_EQ(0, App().LoadSkinFromResource("resource", 987654, 9003));
}

TEST(SkinBitmap, ReadsEveryUncompressedDepth)
{
    const QImage picture = SkinPicture();
    std::string error;
    // Two 24-bit files that differ in the boolean argument, plus one 8-bit file, must all decode
    // to the same picture.
    for (const std::string& file : {zb::test::MakeBitmapFile24(picture, true),
                                    zb::test::MakeBitmapFile24(picture, false), zb::test::MakeBitmapFile8(picture)}) {
        const auto read = zb::ReadSkinBitmap(file, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(picture, read->image);
    }
    // A 1-bit, 2 x 2 top-down file: black/white and white/black.
    std::string mono = zb::test::MakeBitmapFile8(QImage(1, 1, QImage::Format_RGB32));
    mono.resize(14 + 40);
    // Width 2.
    mono[14 + 4] = 2;
    // The height bytes FE FF FF FF make -2, and a negative height marks a top-down file of two
    // rows.
    mono[14 + 8] = static_cast<char>(-2), mono[14 + 9] = mono[14 + 10] = mono[14 + 11] = static_cast<char>(0xFF);
    // One bit per pixel.
    mono[14 + 14] = 1;
    // Clears the low byte of the colour-count field (file offset 46).
    mono[14 + 32] = 0;
    mono += std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);  // two colours
    // Each row is padded to 4 bytes, and the high bits hold the pixels from the left: 0x40 is 01
    // (black, white) and 0x80 is 10 (white, black).
    mono += std::string("\x40\x00\x00\x00\x80\x00\x00\x00", 8);  // rows 01 and 10
    const auto read = zb::ReadSkinBitmap(mono, error);
    ASSERT_TRUE(read) << error;
    // The negative height is reported as a top-down file.
    EXPECT_FALSE(read->bottomUp);
    EXPECT_EQ(qRgb(0, 0, 0), read->image.pixel(0, 0));
    EXPECT_EQ(qRgb(255, 255, 255), read->image.pixel(1, 0));
    EXPECT_EQ(qRgb(255, 255, 255), read->image.pixel(0, 1));
}

}  // namespace
