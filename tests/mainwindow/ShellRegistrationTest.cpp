// The document type's shell registration as installed: a valid .desktop
// file, and *.zbt known to the MIME database of the install prefix.
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <QMimeDatabase>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShellRegistrationTest, InstalledFilesRegisterTheDocumentType)
{
    const fs::path prefix = zb::test::MakeTempDir("prefix");
    const fs::path build = zb::test::BinDir().parent_path();
    ASSERT_EQ(zb::test::RunProgram({"/usr/bin/cmake", "--install", build.string(), "--prefix", prefix.string()})
                  .exitCode,
              0);
    const fs::path desktop = prefix / "share/applications/zentrobalt.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    const zb::test::ProgramRun validation = zb::test::RunProgram({"/usr/bin/desktop-file-validate", desktop.string()});
    EXPECT_EQ(validation.exitCode, 0) << validation.errorOutput;
    EXPECT_NE(ReadFile(desktop).find("Exec=zentrobalt %f"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefix / "bin/zentrobalt"));

    const fs::path mime = prefix / "share/mime";
    ASSERT_EQ(zb::test::RunProgram({"/usr/bin/update-mime-database", mime.string()}).exitCode, 0);
    // The MIME database reads its folders once, at its first use here.
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((prefix / "share").string()) + ":/usr/share");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.zbt"), QMimeDatabase::MatchExtension);
    EXPECT_EQ(type.name(), "application/x-zentrobalt-document");
    EXPECT_EQ(type.comment(), "Zentrobalt Files");
}

}  // namespace
