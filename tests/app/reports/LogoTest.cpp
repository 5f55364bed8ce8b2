// The committed report logo: what the generator draws, and a 480 x 131
// baseline JPEG that djpeg decodes; built in as resource 146.
#include "ReportFixtures.h"

#include "LogoPicture.h"
#include "framework/ResourceData.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

TEST(LogoTest, CommittedLogoIsTheGeneratorsBaselineJpeg)
{
    const auto committedPath = zb::test::SourceDir() / "data" / "reports" / "logo.jpg";
    const std::vector<std::uint8_t> committed = zb::test::ReadWholeFileBytes(committedPath);
    EXPECT_EQ(zb::EncodeLogo(zb::DrawLogo()), committed)
        << "regenerate with: zentrobalt-make-logo data/reports/logo.jpg";

    const QByteArray resource = zb::LoadResourceData(146);
    EXPECT_EQ(resource,
              QByteArray(reinterpret_cast<const char*>(committed.data()), static_cast<qsizetype>(committed.size())));

    // SOF0 is the baseline frame; djpeg reports it and decodes the scan.
    const auto decoded = zb::test::RunCommand(
        {"sh", "-c", "djpeg -verbose -outfile /dev/null \"$0\" 2>&1; echo exit=$?", committedPath.string()});
    EXPECT_THAT(decoded.output, testing::HasSubstr("Start Of Frame 0xc0: width=480, height=131, components=3"));
    EXPECT_THAT(decoded.output, testing::HasSubstr("exit=0"));
}

}  // namespace
