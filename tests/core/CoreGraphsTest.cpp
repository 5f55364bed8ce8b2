/*
 * Runs sizing requests on the core server out of process and checks the graphs each result
 * carries. It checks the three graph texts per result, BMP and JPEG images at a requested size and
 * image files written into ImageDir. It also covers the cases where no image can be made, the
 * texts redrawn from the stored tables and a digest that pins the whole catalogue's texts. The
 * suite setup initialises COM and registers the modules and proxy once. Each test's SetUp
 * registers the server, creates a fresh core, loads the database and runs the water request,
 * leaving count results to read by index.
 */
#include "support/ChildProcess.h"
#include "support/Djpeg.h"
#include "support/SampleDatabase.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"

#include "common/datatable/DataTable.h"
#include "common/graph/CGraphPicture.h"
#include "common/graph/SimpleGraph.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "core/server/CoreGlobals.h"
#include "core/server/CoreRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "support/FileContents.h"

#include <QCryptographicHash>

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

using zb::ComPtr;

// Names of one graph kind's result variables: the image, its text and its stored table, plus the
// suffix its image files get and the kind passed to SimpleGraph.
struct GraphNames {
    const char* image;
    const char* data;
    const char* table;
    const char* fileSuffix;
    int32_t kind;
};
// Every test walks these three kinds in this order, and the catalogue digest depends on that
// order.
constexpr GraphNames kGraphs[] = {
    {"ErrorGraph", "ErrorGraphData", "ErrorTable", "_error", ERROR_GRAPH},
    {"VelocityGraph", "VelocityGraphData", "VelocityTable", "_velocity", VELOCITY_GRAPH},
    {"PressureDropGraph", "PressureDropGraphData", "PressureDropTable", "_pressuredrop", PRESSUREDROP_GRAPH},
};

class CoreGraphsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitialize();
        zb::test::RegisterModules();
        zb::RegisterCoreProxy();
    }

    void SetUp() override
    {
        RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string());
        ASSERT_EQ(CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core,
                                   core.PutVoid()),
                  S_OK);
        Variant unused;
        ASSERT_EQ(core->UpdateDatabase(unused), S_OK);
        const HRESULT hr = zb::test::RunSizing(*core, zb::test::WaterRequest());
        ASSERT_TRUE(SUCCEEDED(hr));
        // A successful run gives its number of results in the low 16 bits of the HRESULT; the
        // tests read result indices 0 to count - 1.
        count = hr & 0xFFFF;
        ASSERT_GT(count, 0);
    }

    // An ASSERT inside this void helper ends only the helper, not the calling test.
    void Set(const char* name, Variant value) { ASSERT_EQ(core->SetInputVariable(name, value), S_OK) << name; }

    Variant Get(int32_t index, const char* name)
    {
        Variant value;
        // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function and this helper
        // returns the Variant.
        EXPECT_EQ(core->GetResultVariable(index, name, value), S_OK) << name << " of " << index;
        return value;
    }

    static std::vector<uint8_t> Bytes(const Variant& value)
    {
        // An image answer is a byte-array VARIANT; one that holds no array gives an empty vector
        // here.
        EXPECT_EQ(value.Type(), VT_ARRAY | VT_UI1);
        const std::vector<uint8_t>* bytes = value.GetBytes();
        return bytes ? *bytes : std::vector<uint8_t>();
    }

    ComPtr<IZentrobalt_Core> core;
    int32_t count = 0;
};

// Every result comes with its three graph texts and its images as BMP and
// JPEG bytes of the requested size (small ones, to keep the test quick).
TEST_F(CoreGraphsTest, EveryResultHasItsGraphTextsAndImages)
{
    Set("ImageWidth", Variant::I4(120));
    Set("ImageHeight", Variant::I4(90));
    // 120 pixels at 3 bytes make 360, already a multiple of 4, so rows need no padding; the 54
    // bytes are the BMP file and info headers.
    const uint32_t bmpSize = 54 + 360 * 90;  // 24 bits, rows of 360 bytes
    for (int32_t index = 0; index < count; ++index) {
        const std::string device = Get(index, "DeviceId").GetBstr();
        for (const GraphNames& graph : kGraphs) {
            const Variant text = Get(index, graph.data);
            ASSERT_EQ(text.Type(), VT_BSTR);
            EXPECT_THAT(text.GetBstr(), testing::StartsWith("F|0|16|20|24|14~L|"));
            CGraphPicture picture;
            picture.FromString(text.GetBstr());
            // FromString followed by ToString must reproduce the text exactly, so the picture
            // format loses nothing.
            EXPECT_EQ(picture.ToString(), text.GetBstr());
            // The title is a text in font 3 that names the result's device.
            const bool titled = std::any_of(picture.Texts().begin(), picture.Texts().end(), [&](const GraphText& t) {
                return t.font == 3 && t.text.find(device) != std::string::npos;
            });
            EXPECT_TRUE(titled) << graph.data << " of " << device;
        }
    }
    Set("ImageType", Variant::Bstr("bmp"));
    for (int32_t index = 0; index < count; ++index) {
        for (const GraphNames& graph : kGraphs) {
            const std::vector<uint8_t> bmp = Bytes(Get(index, graph.image));
            ASSERT_EQ(bmp.size(), bmpSize) << graph.image;
            // 'B' is the first byte of a BMP file's "BM" signature.
            EXPECT_EQ(bmp[0], 'B');
        }
    }
    Set("ImageType", Variant::Bstr("JPG"));
    for (int32_t index = 0; index < count; ++index) {
        for (const GraphNames& graph : kGraphs) {
            const std::vector<uint8_t> jpeg = Bytes(Get(index, graph.image));
            ASSERT_GT(jpeg.size(), 625u) << graph.image;
            // A JPEG starts with the FF D8 marker and ends with FF D9; only index 0's images are
            // decoded to check their size.
            EXPECT_EQ(jpeg[1], 0xD8);
            EXPECT_EQ(jpeg.back(), 0xD9);
            if (index == 0) {
                EXPECT_EQ(zb::test::DjpegSize(jpeg), (std::pair{120, 90})) << graph.image;
            }
        }
    }
}

// With ImageDir the images land there under unique names, and the answer is
// the path with a closing zero byte.
TEST_F(CoreGraphsTest, ImagesLandInImageDirUnderUniqueNames)
{
    const std::filesystem::path dir = zb::test::MakeTempDir("images");
    Set("ImageDir", Variant::Bstr(dir.string()));
    for (const char* type : {"JPG", "BMP"}) {
        Set("ImageType", Variant::Bstr(type));
        for (const GraphNames& graph : kGraphs) {
            const std::vector<uint8_t> answer = Bytes(Get(0, graph.image));
            ASSERT_FALSE(answer.empty());
            // The answer is the path's bytes with one closing zero, which is cut off before the
            // path is compared.
            EXPECT_EQ(answer.back(), 0);
            const std::string path(answer.begin(), answer.end() - 1);
            const std::filesystem::path file(path);
            EXPECT_EQ(file.parent_path(), dir);
            // The name is 32 lowercase hex digits, then the graph's suffix, then the type exactly
            // as it was set, so JPG and BMP keep their upper case.
            EXPECT_TRUE(std::regex_match(file.filename().string(),
                                         std::regex("[0-9a-f]{32}" + std::string(graph.fileSuffix) + "\\." + type)))
                << path;
            const std::vector<uint8_t> bytes = zb::test::ReadWholeFileBytes(file);
            // The content matches the type: 'B' for BMP, 0xFF for the first byte of the JPEG
            // marker.
            EXPECT_EQ(bytes[0], type[0] == 'B' ? 'B' : 0xFF) << path;
        }
    }
    // Two types times three graphs make 6 files, so no name was reused and nothing else was
    // written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 6);
}

// Without an image to answer, the answer is still S_OK with a byte-array
// VARIANT that holds no array, and nothing is written.
TEST_F(CoreGraphsTest, ImagesThatCannotBeMadeAnswerNoArray)
{
    const std::filesystem::path folder = zb::test::MakeTempDir("images");
    const std::filesystem::path missing = folder / "missing";
    struct Case {
        const char* what;
        std::string imageDir;
        int32_t width;
        const char* type;
    };
    // Each case must fail to make an image: a directory that does not exist, width 0, width 2^30,
    // and a type holding path separators that would lead out of folder/inner.
    const Case cases[] = {
        {"folder that does not exist", missing.string(), 300, "JPG"},
        {"zero width", "", 0, "JPG"},
        {"absurd width", "", 1 << 30, "BMP"},
        {"a type that leads out of the folder", (folder / "inner").string(), 300, "/.."},
    };
    // inner is created before the loop, so its staying empty shows the last case wrote nothing
    // there.
    std::filesystem::create_directory(folder / "inner");
    for (const Case& c : cases) {
        Set("ImageDir", Variant::Bstr(c.imageDir));
        Set("ImageWidth", Variant::I4(c.width));
        Set("ImageType", Variant::Bstr(c.type));
        const Variant answer = Get(0, "ErrorGraph");
        EXPECT_EQ(answer.Type(), VT_ARRAY | VT_UI1) << c.what;
        EXPECT_EQ(answer.GetBytes(), nullptr) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "inner"));
    // folder must hold only inner, with missing never created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// The graph text is SimpleGraph's picture of the stored table with the
// request's units, limits and operating flow.
TEST_F(CoreGraphsTest, GraphTextIsTheResultTableDrawn)
{
    zb::test::ConnectSampleDatabase();
    for (const GraphNames& graph : kGraphs) {
        const std::vector<uint8_t> bytes = Bytes(Get(0, graph.table));
        DataTable table;
        size_t size = bytes.size();
        // Deserialize reports how many bytes it used; it must use the whole answer, so the table
        // answer holds exactly one table.
        ASSERT_EQ(table.Deserialize(bytes.data(), size), bytes.size());
        GraphRequest request;
        request.type = graph.kind;
        request.values = &table;
        request.database = &g_deviceDatabase;
        request.flowUnit = "kg/h";
        request.velocityUnit = "m/s";
        request.pressureDropUnit = "bar";
        request.titleArgument = Get(0, "DeviceId").GetBstr();
        request.language = "en";
        // The limits are read back from result 0, so the redraw uses the values the run computed.
        request.chokedFlowLimit = Get(0, "ChokedFlowLimitValue").GetR8();
        request.velocityLimit = Get(0, "MaxVelocityLimitValue").GetR8();
        request.operatingFlow = 1000.0;
        request.isLiquid = -1;  // a liquid
        SimpleGraph simpleGraph;
        simpleGraph.MakeGraph(request);
        // Equality holds only if the core draws each graph text from its stored table exactly as
        // SimpleGraph does here.
        EXPECT_EQ(Get(0, graph.data).GetBstr(), simpleGraph.Draw().ToString()) << graph.data;
    }
}

// The graph texts of the whole sample catalogue, for water and for air, stay
// byte for byte what they were: the layout may get faster, never different.
// (Water's digest last changed where four micro and straight meters' gap
// labels stood on the line of the y label "0.0" too close to read apart from
// it; they now start a label gap right of it.)
// The digest covers every result's three texts in reading order.
TEST_F(CoreGraphsTest, CatalogueGraphTextsStayTheSame)
{
    struct Case {
        const char* what;
        zb::test::SizingRequest request;
        int32_t results;
        const char* sha256;
    };
    const Case cases[] = {
        {"water", zb::test::WaterRequest(), 47, "97e2d3953bf74092876fbae2ba97003d2334c002e2099f0707aac86d12f9dc0d"},
        {"air", zb::test::AirRequest(), 27, "4fc64c0bb5a0b170fd401086dc3acf3b02a51e752550bec353e54a16a78f45e7"},
    };
    for (const Case& c : cases) {
        // Both requests run in turn on the same core, each checked for its result count and its
        // digest.
        const HRESULT hr = zb::test::RunSizing(*core, c.request);
        ASSERT_TRUE(SUCCEEDED(hr)) << c.what;
        const int32_t results = hr & 0xFFFF;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (int32_t index = 0; index < results; ++index) {
            for (const GraphNames& graph : kGraphs) {
                const std::string text = Get(index, graph.data).GetBstr();
                // size() + 1 hashes each text with its closing zero byte, so the boundary between
                // texts is part of the digest: "ab" then "c" hashes differently from "a" then
                // "bc".
                digest.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size() + 1)));
            }
        }
        // A change in the number of results shows here as well as in the digest.
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(digest.result().toHex().toStdString(), c.sha256) << c.what;
    }
}

}  // namespace
