/*
 * Drives CReport::LoadFromFile end to end: each test writes a template, and sometimes picture
 * files, into a temporary folder, loads it, then checks the template pages, fonts, variables, load
 * error text and pictures. Pictures come either from files beside the template or from a resource
 * resolver keyed by number. Several tests check that identical sources give one shared decoded
 * QImage, compared through the shared_ptr each picture returns. The resolver is always set before
 * LoadFromFile, because the counts checked afterwards show that pictures are resolved while the
 * template loads.
 */
#include "ReportTestApplication.h"
#include "ReportXmlTestSupport.h"

#include "reports/lib/CReport.h"
#include "reports/lib/CReportPicture.h"
#include "reports/lib/CReportRectangle.h"
#include "reports/lib/CReportText.h"

#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace {

// Encodes a solid-colour image of the given size in the named Qt format into memory, giving file
// or resource bytes whose decoded size the tests can compare.
QByteArray EncodedImage(int width, int height, const char* format)
{
    zb::test::RequireGuiApplication();
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Concatenates part times times; zero or a negative count gives an empty string.
std::string Repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// at() throws std::out_of_range for a missing page or child, and a reference dynamic_cast throws
// std::bad_cast if the element is not a picture, so a template of the wrong shape fails loudly.
const CReportPicture& PictureOf(const CReport& report, std::size_t child = 0)
{
    return dynamic_cast<const CReportPicture&>(*report.GetTemplatePages().at(0)->GetChildren().at(child));
}

// The file name goes into the attribute unescaped, so it must not contain a double quote or an
// ampersand.
std::string PictureTemplate(const std::string& fileName)
{
    return "<report><page><picture filename=\"" + fileName + "\" width=\"100\" height=\"100\"/></page></report>";
}

// Each case must fail to load and leave a load error containing the given phrase: an unclosed page
// reports its line, a wrong root names the missing report element, and empty, bracket-only,
// NUL-filled or too deeply nested input counts as not well-formed.
TEST(ReportLoadingTest, BadTemplatesFailWithAReason)
{
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"<report><page></report>", "line 1"},
        {"<notreport><page/></notreport>", "no report element"},
        {"", "not well-formed"},
        {std::string(200, '<'), "not well-formed"},
        {std::string(5000, '\0'), "not well-formed"},
        // Nesting past the parser's depth limit is refused, not recursed into.
        {"<report><page>" + Repeated("<text>", 5000) + Repeated("</text>", 5000) + "</page></report>",
         "not well-formed"},
    };
    // A fresh report per case keeps one case's error text from carrying into the next.
    for (const auto& c : cases) {
        CReport report;
        EXPECT_FALSE(report.LoadFromFile(zb::test::WriteTemplateFile(c.text)));
        EXPECT_NE(report.GetLoadError().find(c.reason), std::string::npos) << report.GetLoadError();
    }
    // Paths that cannot be read as a file fail too: an empty path, a file that does not exist, and
    // a directory.
    CReport report;
    EXPECT_FALSE(report.LoadFromFile(""));
    EXPECT_FALSE(report.LoadFromFile((zb::test::MakeTempDir() / "missing.xml").string()));
    EXPECT_FALSE(report.LoadFromFile(zb::test::MakeTempDir().string()));  // a folder
}

// A file that parses but has the wrong root leaves the earlier pages and fonts in place, while the
// base folder has already moved to the new file's folder, with a trailing slash.
TEST(ReportLoadingTest, WrongRootLeavesTheReportAsItWas)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile("<report><page/><font fontname='F'/></report>")));
    const std::string otherFolder = zb::test::MakeTempDir("other").string() + "/";
    std::ofstream(otherFolder + "t.xml") << "<other/>";
    EXPECT_FALSE(report.LoadFromFile(otherFolder + "t.xml"));
    EXPECT_EQ(report.GetTemplatePages().size(), 1u);
    EXPECT_NE(report.FindFont("F"), nullptr);
    EXPECT_EQ(report.GetBaseFolder(), otherFolder);  // the folder has changed already
}

// Variables set before a successful load are gone afterwards, and GetRowCount for the prefix A
// reports zero.
TEST(ReportLoadingTest, LoadingClearsVariables)
{
    CReport report;
    report.SetVariable("A.3", "x");
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile("<report/>")));
    EXPECT_EQ(report.GetVariable("A.3"), "");
    EXPECT_EQ(report.GetRowCount("A"), 0);
}

TEST(ReportLoadingTest, LegacyWindows1252Templates)
{
    CReport report;
    // Bytes that are not valid UTF-8 are read as Windows-1252, giving the characters in the
    // expected string; the literal is split because a hex escape would otherwise swallow the
    // following e and C.
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile("<report><page><text>Gr\xF6\xDF"
                                                                "e \xB0"
                                                                "C</text></page></report>")));
    const auto& text = dynamic_cast<const CReportText&>(*report.GetTemplatePages()[0]->GetChildren()[0]);
    EXPECT_EQ(text.GetText(), "Gr\u00f6\u00dfe \u00b0C");

    // UTF-8 stays as it is.
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile("<report><page><text>\u00b0C</text></page></report>")));
    EXPECT_EQ(dynamic_cast<const CReportText&>(*report.GetTemplatePages()[0]->GetChildren()[0]).GetText(), "\u00b0C");
}

TEST(ReportLoadingTest, StrayAmpersandsReadAsWrittenAndSaveBack)
{
    CReport report;
    // The known entity &amp; is decoded, while ampersands that start no valid reference (&Co,
    // &#x;, &nbsp;) are kept literally instead of failing the load; writing through WriteXml and
    // reloading must return the same string.
    ASSERT_TRUE(report.LoadFromFile(
        zb::test::WriteTemplateFile("<report><page><text>R&amp;D C\u00f6ln &Co &#x; &nbsp;</text></page></report>")));
    const char* expected = "R&D C\u00f6ln &Co &#x; &nbsp;";
    EXPECT_EQ(dynamic_cast<const CReportText&>(*report.GetTemplatePages()[0]->GetChildren()[0]).GetText(), expected);

    tinyxml2::XMLDocument document;
    ASSERT_TRUE(report.WriteXml(document.InsertEndChild(document.NewElement("report"))->ToElement()));
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    CReport again;
    ASSERT_TRUE(again.LoadFromFile(zb::test::WriteTemplateFile(printer.CStr())));
    EXPECT_EQ(dynamic_cast<const CReportText&>(*again.GetTemplatePages()[0]->GetChildren()[0]).GetText(), expected);
}

// Out-of-range values are clamped to plus or minus kReportValueLimit instead of wrapping: a
// 20-digit width, a very negative border, a sum of two INT32_MAX values for x, a 501-digit width
// and a border of 2 to the 32nd.
TEST(ReportLoadingTest, HugeNumbersAreClamped)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(
        zb::test::WriteTemplateFile("<report><page width='99999999999999999999' leftborder='-99999999999999'>"
                                    "<rectangle x='2147483647+2147483647' width='1" +
                                    std::string(500, '0') +
                                    "' borderwidth='4294967296' angle='99999999999'/>"
                                    "</page></report>")));
    const CReportPage& page = *report.GetTemplatePages()[0];
    EXPECT_EQ(page.GetWidth(), kReportValueLimit);
    EXPECT_EQ(page.GetLeftBorder(), -kReportValueLimit);
    const auto& rectangle = dynamic_cast<const CReportRectangle&>(*page.GetChildren()[0]);
    EXPECT_EQ(rectangle.GetX(), kReportValueLimit);
    EXPECT_EQ(rectangle.GetWidth(), kReportValueLimit);
    EXPECT_EQ(rectangle.GetBorderWidth(), kReportValueLimit);
}

// Names of the form $#number or $$#number ask the resolver for that number, and 146 yields the
// JPEG. "$" and "$logo" give no picture, and "$#7" gets empty bytes, so all three end up in
// GetUnloadedPictures in template order.
TEST(ReportLoadingTest, PicturesFromResourcesByNumber)
{
    const QByteArray jpeg = EncodedImage(40, 12, "JPG");
    int askedFor = -1;
    const std::string path = zb::test::WriteTemplateFile(
        "<report><page><picture filename='$#146.jpg'/><picture filename='$$#146.jpg'/>"
        "<picture filename='$'/><picture filename='$logo'/><picture filename='$#7'/></page></report>");

    CReport report;
    report.SetResourceResolver([&](int number) {
        askedFor = number;
        return number == 146 ? jpeg : QByteArray();
    });
    ASSERT_TRUE(report.LoadFromFile(path));
    // Both the $# and the $$# forms decode to the 40 x 12 image, keeping its RGB888 format.
    for (std::size_t child = 0; child < 2; ++child) {
        const auto& picture = PictureOf(report, child);
        ASSERT_NE(picture.GetPicture(), nullptr) << child;
        EXPECT_EQ(picture.GetPicture()->size(), QSize(40, 12));
        EXPECT_EQ(picture.GetPicture()->format(), QImage::Format_RGB888);
    }
    for (std::size_t child = 2; child < 5; ++child) {
        EXPECT_EQ(PictureOf(report, child).GetPicture(), nullptr) << child;
    }
    // askedFor holds the last number requested, which is 7 from the final picture.
    EXPECT_EQ(askedFor, 7);
    EXPECT_EQ(report.GetUnloadedPictures(), (std::vector<std::string>{"$", "$logo", "$#7"}));

    // Without a resolver, a resource picture simply stays empty while the template still loads.
    CReport withoutResolver;
    ASSERT_TRUE(withoutResolver.LoadFromFile(path));
    EXPECT_EQ(PictureOf(withoutResolver).GetPicture(), nullptr);
}

// Within one load each resource number is requested once, even when several pictures on several
// pages use it. Both 146 pictures share one QImage, and number 9, which returns no bytes, is asked
// once while both of its pictures are listed as unloaded.
TEST(ReportLoadingTest, AResourcePictureIsDecodedOnce)
{
    const QByteArray logo = EncodedImage(30, 10, "JPG");
    const std::string path = zb::test::WriteTemplateFile(
        "<report><page><picture filename='$#146.jpg'/></page><page><picture filename='$$#146.jpg'/>"
        "<picture filename='$#9.jpg'/><picture filename='$#9.jpg'/></page></report>");
    const auto pictureOn = [](const CReport& report, std::size_t page) {
        return dynamic_cast<const CReportPicture&>(*report.GetTemplatePages().at(page)->GetChildren().at(0))
            .GetPicture();
    };

    std::map<int, int> asked;
    CReport report;
    report.SetResourceResolver([&](int number) {
        ++asked[number];
        return number == 146 ? logo : QByteArray();
    });
    ASSERT_TRUE(report.LoadFromFile(path));
    EXPECT_EQ(asked, (std::map<int, int>{{9, 1}, {146, 1}}));
    ASSERT_NE(pictureOn(report, 0), nullptr);
    EXPECT_EQ(pictureOn(report, 0), pictureOn(report, 1));
    EXPECT_EQ(report.GetUnloadedPictures(), (std::vector<std::string>{"$#9.jpg", "$#9.jpg"}));

    // A later report supplying the same bytes gets the same decoded picture;
    // one whose resolver supplies other bytes gets its own.
    CReport again;
    // A second report whose resolver returns the same bytes gets the very same QImage pointer as
    // the first report.
    again.SetResourceResolver([&](int) { return logo; });
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_EQ(pictureOn(again, 0), pictureOn(report, 0));
    // Different bytes for the same number give a separate image of their own size, 20 x 5.
    const QByteArray otherLogo = EncodedImage(20, 5, "JPG");
    CReport other;
    other.SetResourceResolver([&](int) { return otherLogo; });
    ASSERT_TRUE(other.LoadFromFile(path));
    ASSERT_NE(pictureOn(other, 0), nullptr);
    EXPECT_EQ(pictureOn(other, 0)->size(), QSize(20, 5));
}

// Two pictures naming one file share one image. After the file is rewritten, LoadPicture on the
// second returns 1 and shows the new 16 x 4 content, so an earlier result is not reused once the
// file changes.
TEST(ReportLoadingTest, AFilePictureIsReadOnceUntilItChanges)
{
    const std::filesystem::path folder = zb::test::MakeTempDir("read-once");
    const auto write = [&](const QByteArray& bytes) {
        std::ofstream(folder / "p.png", std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
    };
    write(EncodedImage(8, 4, "PNG"));
    std::ofstream(folder / "report.xml")
        << "<report><page><picture filename='p.png'/><picture filename='p.png'/></page></report>";
    CReport report;
    ASSERT_TRUE(report.LoadFromFile((folder / "report.xml").string()));
    ASSERT_NE(PictureOf(report, 0).GetPicture(), nullptr);
    EXPECT_EQ(PictureOf(report, 0).GetPicture(), PictureOf(report, 1).GetPicture());

    write(EncodedImage(16, 4, "PNG"));
    // A non-const reference is needed because LoadPicture reloads the element in place.
    auto& second = dynamic_cast<CReportPicture&>(*report.GetTemplatePages().at(0)->GetChildren().at(1));
    ASSERT_EQ(second.LoadPicture(), 1);
    EXPECT_EQ(second.GetPicture()->size(), QSize(16, 4));
}

TEST(ReportLoadingTest, PicturesBesideTheTemplate)
{
    const std::filesystem::path folder = zb::test::MakeTempDir("pictures");
    const struct {
        const char* file;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"logo.bmp", EncodedImage(400, 120, "BMP"), true},
        {"logo.gif",
         QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0"
                    "\x01\0\x01\0\0\x02\x02"
                    "D\x01\0;",
                    43),
         true},
        {"logo.ico", EncodedImage(16, 16, "ICO"), true},
        {"logo.png", EncodedImage(5, 6, "PNG"), true},
        {"empty.bmp", QByteArray(), false},
        {"garbage.jpg", QByteArray(1000, 'x'), false},
        {"metafile.wmf", QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\0\0", 12), false},
    };
    // The same folder is reused, so each case overwrites report.xml to name only its own file.
    // BMP, GIF, ICO and PNG decode, while an empty file, random bytes named .jpg and a WMF file
    // give no picture even though the template itself loads.
    for (const auto& c : cases) {
        std::ofstream(folder / c.file, std::ios::binary).write(c.bytes.constData(), c.bytes.size());
        std::ofstream(folder / "report.xml") << PictureTemplate(c.file);
        CReport report;
        ASSERT_TRUE(report.LoadFromFile((folder / "report.xml").string()));
        EXPECT_EQ(PictureOf(report).GetPicture() != nullptr, c.loads) << c.file;
    }
}

// Sources that could block a read or demand huge memory must give no picture while the template
// still loads: a named pipe with no writer, a file over 64 MiB, a BMP claiming 60000 x 60000
// pixels, /dev/zero and a directory.
TEST(ReportLoadingTest, HostilePicturesNeitherBlockNorExhaustMemory)
{
    const std::filesystem::path folder = zb::test::MakeTempDir("hostile");
    // mkfifo is POSIX, so this test needs a POSIX system.
    ASSERT_EQ(::mkfifo((folder / "fifo.jpg").c_str(), 0600), 0);
    {
        // Larger than any picture file is read.
        std::ofstream big(folder / "big.bmp", std::ios::binary);
        // Seeking past the end and writing one byte makes a file of 64 MiB plus one byte without
        // writing the bytes in between.
        big.seekp(64 * 1024 * 1024);
        big.put('\0');
    }
    {
        // A small BMP header announcing 60000 x 60000 pixels.
        QByteArray bomb = EncodedImage(2, 2, "BMP");
        const qint32 side = 60000;
        // Offsets 18 and 22 hold the width and height of the BMP info header, stored
        // little-endian, so copying a host-order qint32 assumes a little-endian machine; the pixel
        // data stays that of the 2 x 2 image.
        std::memcpy(bomb.data() + 18, &side, 4);
        std::memcpy(bomb.data() + 22, &side, 4);
        std::ofstream(folder / "bomb.bmp", std::ios::binary).write(bomb.constData(), bomb.size());
    }
    for (const char* file : {"fifo.jpg", "big.bmp", "bomb.bmp", "/dev/zero", "."}) {
        std::ofstream(folder / "report.xml") << PictureTemplate(file);
        CReport report;
        ASSERT_TRUE(report.LoadFromFile((folder / "report.xml").string()));
        EXPECT_EQ(PictureOf(report).GetPicture(), nullptr) << file;
    }
}

TEST(ReportLoadingTest, CopiesShareOnePicture)
{
    const std::filesystem::path folder = zb::test::MakeTempDir("shared");
    const QByteArray bmp = EncodedImage(8, 8, "BMP");
    std::ofstream(folder / "p.bmp", std::ios::binary).write(bmp.constData(), bmp.size());
    std::ofstream(folder / "report.xml") << PictureTemplate("p.bmp");
    CReport report;
    ASSERT_TRUE(report.LoadFromFile((folder / "report.xml").string()));
    report.BuildPrintPages();
    // The copy made by BuildPrintPages holds the same QImage as the template picture it came from.
    const auto& printed = dynamic_cast<const CReportPicture&>(*report.GetPrintPage(0)->GetChildren()[0]);
    EXPECT_EQ(printed.GetPicture().get(), PictureOf(report).GetPicture().get());
    const std::shared_ptr<const QImage> kept = printed.GetPicture();
    report.RemoveAll();
    // After RemoveAll, the pointer kept here is the only shared_ptr still owning the image.
    EXPECT_EQ(kept.use_count(), 1);
}

}  // namespace
