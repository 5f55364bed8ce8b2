/*
 * Tests the Registry facade against real hive files. Each test points ZENTROBALT_REGISTRY_DIR at a
 * fresh temporary folder, calls Registry's static methods on one hive, and checks the result
 * through queries, enumeration and the file's raw bytes. The tests fix the rules callers see:
 * names compare without case but keep their first spelling, entries list in creation order, empty
 * path segments are skipped, keys nest at most 512 deep, size limits hold, and ClassesRoot lays
 * the user's Software\Classes over the machine's. They also fix the file handling: odd or damaged
 * hive files are reported through Problem and never rewritten, unchanged writes leave the file
 * alone, changed writes replace it, and concurrent processes neither lose writes nor see partial
 * files.
 */
#include "platform/registry/Registry.h"
#include "../ScopedEnvironmentVariable.h"
#include "platform/registry/RegistryHiveFile.h"
#include "platform/registry/RegistryHiveFormat.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using zb::Registry;
using zb::RegistryHive;

// The hive most tests use. Its file lies in the per-test folder.
constexpr auto kUser = RegistryHive::CurrentUser;

// Every test gets a registry folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so m_folder already holds its path when
    // m_override copies it into the environment for the test's lifetime.
    std::filesystem::path m_folder = zb::test::MakeTempDir("registry");
    zb::test::ScopedEnvironmentVariable m_override{"ZENTROBALT_REGISTRY_DIR", m_folder.string()};
};

// Names and data holding tabs, newlines, percent signs, backslashes, non-ASCII text and an
// embedded NUL must come back byte for byte. A backslash in a value name is part of the name,
// while in a key path it separates segments.
TEST_F(RegistryTest, ValuesRoundTripWhateverTheyHold)
{
    struct Case {
        const char* key;
        std::string name;
        std::string value;
    };
    const Case cases[] = {
        {"Software\\Zentrobalt", "", "default value"},
        {"Software\\Zentrobalt", "Path", "/opt/zentrobalt/share"},
        {"Software\\Zentrobalt", "Empty", ""},
        {"Software\\Zentrobalt", "tab\tand\nnewline\r", "100% \"quoted\"\t\n%41"},
        {"Software\\Zentrobalt", "name with \\ backslash", "C:\\Windows\\Fonts"},
        {"Software\\Zentrobalt", "Grüße ∑", "Ärger → 中文 😀"},
        {"Software\\Zentrobalt", "bytes", std::string("\x01\x7F\xFF\x80 \0 end", 10)},
        {"Software\\Zentrobalt\\Tab\tKey %20", "v", "key with a tab and a percent"},
        {"Software\\Zentrobalt\\Ünïcödé", "v", "unicode key"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(Registry::SetString(kUser, c.key, c.name, c.value)) << c.name;
    for (const Case& c : cases)
        EXPECT_EQ(Registry::QueryString(kUser, c.key, c.name), c.value) << c.name;

    // The two keys below Software\Zentrobalt list in creation order with their exact bytes. The
    // last line checks that the stored file still parses.
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "Software\\Zentrobalt"), ElementsAre("Tab\tKey %20", "Ünïcödé"));
    EXPECT_TRUE(zb::RegistryHiveFormat::Read(zb::test::ReadWholeFile(Registry::HiveFile(kUser))).has_value());
}

// Anything absent reads as nullopt, false or an empty list. "A" has no "Present" because a value
// belongs only to its own key, not to the key's parents. Deleting what is not there returns false
// and leaves the present value alone.
TEST_F(RegistryTest, MissingKeysAndValuesAreReportedAsMissing)
{
    ASSERT_TRUE(Registry::SetString(kUser, "A\\B", "Present", "1"));

    EXPECT_EQ(Registry::QueryString(kUser, "A\\B", "Absent"), std::nullopt);
    EXPECT_EQ(Registry::QueryString(kUser, "A\\B", ""), std::nullopt);
    EXPECT_EQ(Registry::QueryString(kUser, "A\\C", "Present"), std::nullopt);
    EXPECT_EQ(Registry::QueryString(kUser, "A", "Present"), std::nullopt);
    EXPECT_FALSE(Registry::KeyExists(kUser, "A\\B\\C"));
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "Nowhere"), IsEmpty());
    EXPECT_THAT(Registry::EnumerateValues(kUser, "Nowhere"), IsEmpty());
    EXPECT_FALSE(Registry::DeleteValue(kUser, "A\\B", "Absent"));
    EXPECT_FALSE(Registry::DeleteTree(kUser, "A\\C"));
    EXPECT_EQ(Registry::QueryString(kUser, "A\\B", "Present"), "1");
}

// The second call reaches the same key and value through different case and replaces the data with
// "/two". Enumeration still shows the spellings written first: "TALVEN", "Zentrobalt-Core",
// "Path".
TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstCase)
{
    ASSERT_TRUE(Registry::SetString(kUser, "Software\\TALVEN\\Zentrobalt-Core", "Path", "/one"));
    ASSERT_TRUE(Registry::SetString(kUser, "SOFTWARE\\talven\\ZENTROBALT-CORE", "PATH", "/two"));

    EXPECT_EQ(Registry::QueryString(kUser, "software\\Talven\\zentrobalt-core", "path"), "/two");
    EXPECT_TRUE(Registry::KeyExists(kUser, "sOFTWARE\\TALVEN"));
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "software"), ElementsAre("TALVEN"));
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "Software\\TALVEN"), ElementsAre("Zentrobalt-Core"));
    EXPECT_THAT(Registry::EnumerateValues(kUser, "Software\\TALVEN\\Zentrobalt-Core"),
                ElementsAre(zb::RegistryValue{"Path", "/two"}));

    // Only ASCII letters fold; other bytes must match exactly.
    ASSERT_TRUE(Registry::CreateKey(kUser, "Ä"));
    EXPECT_FALSE(Registry::KeyExists(kUser, "ä"));
}

// Leading, trailing and doubled backslashes are dropped, so the created path is three keys deep.
// The empty path names the hive root, which always exists.
TEST_F(RegistryTest, KeyPathsIgnoreEmptySegments)
{
    ASSERT_TRUE(Registry::CreateKey(kUser, "\\CLSID\\\\{0001}\\InprocServer32\\"));

    EXPECT_TRUE(Registry::KeyExists(kUser, "CLSID\\{0001}\\InprocServer32"));
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, ""), ElementsAre("CLSID"));
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "CLSID\\"), ElementsAre("{0001}"));
    EXPECT_TRUE(Registry::KeyExists(kUser, ""));
}

// CreateKey makes missing parents and keeps existing keys and values. "a\\b" matches A\B, so A
// still has a single child.
TEST_F(RegistryTest, CreateKeyMakesIntermediateKeysAndKeepsExistingContent)
{
    ASSERT_TRUE(Registry::SetString(kUser, "A", "Keep", "me"));
    ASSERT_TRUE(Registry::CreateKey(kUser, "A\\B\\C\\D"));
    ASSERT_TRUE(Registry::CreateKey(kUser, "a\\b"));

    for (const char* path : {"A", "A\\B", "A\\B\\C", "A\\B\\C\\D"})
        EXPECT_TRUE(Registry::KeyExists(kUser, path)) << path;
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "A"), ElementsAre("B"));
    EXPECT_THAT(Registry::EnumerateValues(kUser, "A\\B\\C\\D"), IsEmpty());
    EXPECT_EQ(Registry::QueryString(kUser, "A", "Keep"), "me");
}

// pathOfDepth(n) gives n "k\\" segments; the trailing backslash is ignored. 512 is accepted and
// 513 refused for both CreateKey and SetString, and the refused calls leave no key behind.
TEST_F(RegistryTest, KeysNestAtMost512Deep)
{
    const auto pathOfDepth = [](size_t depth) {
        std::string path;
        for (size_t i = 0; i < depth; ++i)
            path += "k\\";
        return path;
    };
    EXPECT_TRUE(Registry::CreateKey(kUser, pathOfDepth(512)));
    EXPECT_TRUE(Registry::SetString(kUser, pathOfDepth(512), "v", "deepest"));
    EXPECT_FALSE(Registry::CreateKey(kUser, pathOfDepth(513)));
    EXPECT_FALSE(Registry::SetString(kUser, pathOfDepth(513), "v", "too deep"));

    EXPECT_EQ(Registry::QueryString(kUser, pathOfDepth(512), "v"), "deepest");
    EXPECT_FALSE(Registry::KeyExists(kUser, pathOfDepth(513)));
}

// Enumeration follows creation order, not alphabetical or case-folded order: Zeta, alpha, Mid, and
// for values z, then the default, then A.
TEST_F(RegistryTest, SubkeysAndValuesEnumerateInCreationOrder)
{
    for (const char* name : {"Zeta", "alpha", "Mid"})
        ASSERT_TRUE(Registry::CreateKey(kUser, std::string("Root\\") + name));
    for (const char* name : {"z", "", "A"})
        ASSERT_TRUE(Registry::SetString(kUser, "Root", name, std::string("v") + name));

    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "Root"), ElementsAre("Zeta", "alpha", "Mid"));
    EXPECT_THAT(Registry::EnumerateValues(kUser, "Root"),
                ElementsAre(zb::RegistryValue{"z", "vz"}, zb::RegistryValue{"", "v"}, zb::RegistryValue{"A", "vA"}));
}

// DeleteTree matches without case and removes the key with every descendant. "{A}x" survives, so
// matching is by whole segment, not by prefix.
TEST_F(RegistryTest, DeleteTreeRemovesTheWholeSubtreeAndNothingElse)
{
    ASSERT_TRUE(Registry::SetString(kUser, "CLSID\\{A}", "", "Module A"));
    ASSERT_TRUE(Registry::SetString(kUser, "CLSID\\{A}\\InprocServer32", "ThreadingModel", "Both"));
    ASSERT_TRUE(Registry::CreateKey(kUser, "CLSID\\{A}\\ProgID\\Deeper\\Still"));
    ASSERT_TRUE(Registry::SetString(kUser, "CLSID\\{A}x", "", "a sibling with a longer name"));
    ASSERT_TRUE(Registry::SetString(kUser, "CLSID\\{B}", "", "Module B"));

    ASSERT_TRUE(Registry::DeleteTree(kUser, "clsid\\{a}"));

    EXPECT_FALSE(Registry::KeyExists(kUser, "CLSID\\{A}"));
    EXPECT_FALSE(Registry::KeyExists(kUser, "CLSID\\{A}\\ProgID\\Deeper"));
    EXPECT_EQ(Registry::QueryString(kUser, "CLSID\\{A}\\InprocServer32", "ThreadingModel"), std::nullopt);
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "CLSID"), ElementsAre("{A}x", "{B}"));
    EXPECT_EQ(Registry::QueryString(kUser, "CLSID\\{B}", ""), "Module B");

    // Recreating the key starts it empty.
    ASSERT_TRUE(Registry::CreateKey(kUser, "CLSID\\{A}"));
    EXPECT_THAT(Registry::EnumerateSubkeys(kUser, "CLSID\\{A}"), IsEmpty());
    EXPECT_THAT(Registry::EnumerateValues(kUser, "CLSID\\{A}"), IsEmpty());
}

// The root cannot be deleted, whether named as "" or as separators only, and its content stays.
TEST_F(RegistryTest, TheHiveRootItselfCannotBeDeleted)
{
    ASSERT_TRUE(Registry::CreateKey(kUser, "Keep"));
    EXPECT_FALSE(Registry::DeleteTree(kUser, ""));
    EXPECT_FALSE(Registry::DeleteTree(kUser, "\\\\"));
    EXPECT_TRUE(Registry::KeyExists(kUser, "Keep"));
}

// DeleteValue ignores case in both key and value name, and returns false once the value is gone.
// Deleting the default value leaves the key in place with no values.
TEST_F(RegistryTest, DeleteValueRemovesOnlyThatValue)
{
    ASSERT_TRUE(Registry::SetString(kUser, "K", "", "default"));
    ASSERT_TRUE(Registry::SetString(kUser, "K", "Other", "other"));

    EXPECT_TRUE(Registry::DeleteValue(kUser, "k", "OTHER"));
    EXPECT_FALSE(Registry::DeleteValue(kUser, "K", "Other"));
    EXPECT_EQ(Registry::QueryString(kUser, "K", ""), "default");
    EXPECT_TRUE(Registry::DeleteValue(kUser, "K", ""));
    EXPECT_TRUE(Registry::KeyExists(kUser, "K"));
    EXPECT_THAT(Registry::EnumerateValues(kUser, "K"), IsEmpty());
}

// A key written through ClassesRoot or LocalMachine does not appear at the same path in
// CurrentUser, and those two hives use different files.
TEST_F(RegistryTest, HivesAreSeparate)
{
    ASSERT_TRUE(Registry::SetString(RegistryHive::ClassesRoot, "Key", "", "classes"));
    ASSERT_TRUE(Registry::SetString(RegistryHive::LocalMachine, "Key", "", "machine"));

    EXPECT_EQ(Registry::QueryString(RegistryHive::ClassesRoot, "Key", ""), "classes");
    EXPECT_EQ(Registry::QueryString(RegistryHive::LocalMachine, "Key", ""), "machine");
    EXPECT_FALSE(Registry::KeyExists(RegistryHive::CurrentUser, "Key"));
    EXPECT_NE(Registry::HiveFile(RegistryHive::ClassesRoot), Registry::HiveFile(RegistryHive::LocalMachine));
}

// ClassesRoot has no file of its own in these tests. With ZENTROBALT_MACHINE_REGISTRATION set,
// writes go to LocalMachine under Software\Classes; otherwise they go to CurrentUser under
// Software\Classes. Reads merge both, with the user's data winning.
TEST_F(RegistryTest, ClassesRootReadsTheUsersClassesOverTheMachines)
{
    constexpr auto kClasses = RegistryHive::ClassesRoot;
    constexpr const char* kServer = "CLSID\\{A}\\InprocServer32";
    // Outside an installation the machine hive lies in the registry folder.
    EXPECT_EQ(Registry::MachineDirectory(), m_folder);
    {
        // Scoped so that the variable is gone again after these three writes.
        zb::test::ScopedEnvironmentVariable machine{"ZENTROBALT_MACHINE_REGISTRATION", "1"};
        ASSERT_TRUE(Registry::SetString(kClasses, kServer, "", "/machine/a.so"));
        ASSERT_TRUE(Registry::SetString(kClasses, kServer, "ThreadingModel", "Both"));
        ASSERT_TRUE(Registry::SetString(kClasses, "CLSID\\{B}", "", "machine only"));
    }
    EXPECT_EQ(Registry::QueryString(RegistryHive::LocalMachine, std::string("Software\\Classes\\") + kServer, ""),
              "/machine/a.so");
    EXPECT_FALSE(Registry::KeyExists(kUser, "Software"));
    EXPECT_EQ(Registry::QueryString(kClasses, kServer, ""), "/machine/a.so");

    // A user's registration goes to the user's hive and wins, value by value.
    ASSERT_TRUE(Registry::SetString(kClasses, "clsid\\{a}\\InprocServer32", "", "/user/a.so"));
    ASSERT_TRUE(Registry::SetString(kClasses, "CLSID\\{C}", "", "user only"));
    EXPECT_EQ(Registry::QueryString(kUser, std::string("Software\\Classes\\") + kServer, ""), "/user/a.so");
    EXPECT_EQ(Registry::QueryString(kClasses, kServer, ""), "/user/a.so");
    EXPECT_EQ(Registry::QueryString(kClasses, kServer, "ThreadingModel"), "Both");
    // The user's subkeys come first in the user's spelling ("{a}"), then subkeys only the machine
    // has. The machine's "{A}" is merged into the user's "{a}".
    EXPECT_THAT(Registry::EnumerateSubkeys(kClasses, "CLSID"), ElementsAre("{a}", "{C}", "{B}"));
    // The user's default value comes first. The machine's ThreadingModel still shows, since the
    // user's key does not hold that name.
    const auto values = Registry::EnumerateValues(kClasses, kServer);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].data, "/user/a.so");
    EXPECT_EQ(values[1].name, "ThreadingModel");

    // Removing the user's registration uncovers the machine's, which the user cannot remove.
    EXPECT_TRUE(Registry::DeleteTree(kClasses, "CLSID\\{A}"));
    EXPECT_EQ(Registry::QueryString(kClasses, kServer, ""), "/machine/a.so");
    EXPECT_FALSE(Registry::DeleteTree(kClasses, "CLSID\\{B}"));
    EXPECT_TRUE(Registry::KeyExists(kClasses, "CLSID\\{B}"));
    EXPECT_FALSE(Registry::DeleteTree(kClasses, ""));
    EXPECT_TRUE(Registry::KeyExists(kClasses, "CLSID\\{C}"));
}

// Apply runs an array of RegistryChange through ClassesRoot. It changes only the user's hive and
// applies either every change or none.
TEST_F(RegistryTest, ABatchActsOnTheWrittenHiveAloneAndWholeOrNotAtAll)
{
    using zb::RegistryChange;
    constexpr auto kClasses = RegistryHive::ClassesRoot;
    {
        zb::test::ScopedEnvironmentVariable machine{"ZENTROBALT_MACHINE_REGISTRATION", "1"};
        ASSERT_TRUE(Registry::SetString(kClasses, "CLSID\\{A}\\InprocServer32", "", "/machine/a.so"));
    }
    // A byte snapshot proves later that the machine file was never touched.
    const std::string machineHive = zb::test::ReadWholeFile(Registry::HiveFile(RegistryHive::LocalMachine));

    // The user's registration replaces only what the user's hive holds.
    const RegistryChange registration[] = {
        RegistryChange::RemoveTree("CLSID\\{A}"),
        RegistryChange::SetDefault("CLSID\\{A}\\InprocServer32", "/user/a.so"),
        RegistryChange::CreateKey("TypeLib\\{L}"),
    };
    EXPECT_TRUE(Registry::Apply(kClasses, registration));
    EXPECT_EQ(Registry::QueryString(kClasses, "CLSID\\{A}\\InprocServer32", ""), "/user/a.so");
    EXPECT_TRUE(Registry::KeyExists(kUser, "Software\\Classes\\TypeLib\\{L}"));

    // Removing what only the machine's hive holds is no error and changes nothing there.
    const RegistryChange removals[] = {RegistryChange::RemoveTree("CLSID\\{A}"),
                                       RegistryChange::RemoveTree("TypeLib\\{L}")};
    // Inside a batch, removing an absent tree is no error, unlike DeleteTree, which returns false.
    // Applying the same batch twice shows that a repeat is harmless.
    EXPECT_TRUE(Registry::Apply(kClasses, removals));
    EXPECT_TRUE(Registry::Apply(kClasses, removals));
    EXPECT_EQ(Registry::QueryString(kClasses, "CLSID\\{A}\\InprocServer32", ""), "/machine/a.so");
    EXPECT_FALSE(Registry::KeyExists(kUser, "Software\\Classes\\TypeLib\\{L}"));
    EXPECT_EQ(zb::test::ReadWholeFile(Registry::HiveFile(RegistryHive::LocalMachine)), machineHive);

    // One refused change leaves the whole batch unwritten.
    const std::string userHive = zb::test::ReadWholeFile(Registry::HiveFile(kUser));
    const struct {
        const char* name;
        RegistryChange refused;
    } cases[] = {
        {"value too large", RegistryChange::SetDefault("K", std::string(zb::kMaxRegistryValueDataLength + 1, 'x'))},
        {"key name too long", RegistryChange::CreateKey(std::string(zb::kMaxRegistryKeyNameLength + 1, 'k'))},
        {"the hive itself removed", RegistryChange::RemoveTree("\\")},
    };
    // Each batch pairs a valid change with a refused one. Apply must fail without the valid change
    // becoming visible and without the user's file changing.
    for (const auto& c : cases) {
        const RegistryChange batch[] = {RegistryChange::SetDefault("CLSID\\{B}", "b"), c.refused};
        EXPECT_FALSE(Registry::Apply(kClasses, batch)) << c.name;
        EXPECT_FALSE(Registry::KeyExists(kClasses, "CLSID\\{B}")) << c.name;
        EXPECT_EQ(zb::test::ReadWholeFile(Registry::HiveFile(kUser)), userHive) << c.name;
    }
}

// A damaged hive reads as empty, every write fails, and the file keeps its damaged bytes. whole
// minus 4 bytes cuts off "END\n".
TEST_F(RegistryTest, CorruptHiveReadsAsEmptyAndIsNeverOverwritten)
{
    ASSERT_TRUE(Registry::SetString(kUser, "Software\\Zentrobalt", "Path", "/x"));
    const auto file = Registry::HiveFile(kUser);
    const std::string whole = zb::test::ReadWholeFile(file);

    const std::string corruptions[] = {
        whole.substr(0, whole.size() - 4),  // cut before the end record
        "garbage\n",
        "ZENTROBALT-REGISTRY 1\nV\tonly two fields\nEND\n",
        "ZENTROBALT-REGISTRY 1\nK\tbad %ZZ escape\nEND\n",
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& corrupt : corruptions) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the registry reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << corrupt;

        EXPECT_EQ(Registry::QueryString(kUser, "Software\\Zentrobalt", "Path"), std::nullopt);
        EXPECT_FALSE(Registry::KeyExists(kUser, "Software"));
        EXPECT_THAT(Registry::EnumerateSubkeys(kUser, ""), IsEmpty());
        EXPECT_FALSE(Registry::SetString(kUser, "New", "v", "1"));
        EXPECT_FALSE(Registry::CreateKey(kUser, "New"));
        EXPECT_FALSE(Registry::DeleteTree(kUser, "Software"));
        EXPECT_EQ(zb::test::ReadWholeFile(file), corrupt);
    }
}

// Opening a FIFO for reading blocks until a writer opens it, so refusing it at once keeps the test
// from hanging. A symlink to /dev/zero is refused as well, and the symlink itself stays in place.
TEST_F(RegistryTest, AFifoOrADeviceAsHiveIsRefusedAtOnce)
{
    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "x"));
    const auto file = Registry::HiveFile(kUser);
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(Registry::QueryString(kUser, "K", "v"), std::nullopt);
    EXPECT_TRUE(Registry::Problem(kUser).has_value());
    EXPECT_FALSE(Registry::SetString(kUser, "K", "v", "y"));

    std::filesystem::remove(file);
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_EQ(Registry::QueryString(kUser, "K", "v"), std::nullopt);
    EXPECT_FALSE(Registry::SetString(kUser, "K", "v", "y"));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

TEST_F(RegistryTest, ADamagedHiveIsReportedWithFileAndLine)
{
    const auto file = Registry::HiveFile(kUser);
    std::filesystem::create_directories(file.parent_path());
    EXPECT_EQ(Registry::Problem(kUser), std::nullopt);  // no file yet: an empty hive
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "ZENTROBALT-REGISTRY 1\nK\tA\nbroken\nEND\n";
    const auto problem = Registry::Problem(kUser);
    ASSERT_TRUE(problem.has_value());
    EXPECT_THAT(*problem, HasSubstr(file.string() + ":3:"));
}

// A CRLF file with no newline after END reads normally. A later write keeps the existing value.
TEST_F(RegistryTest, CrlfHiveReadsNormally)
{
    const auto file = Registry::HiveFile(kUser);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "ZENTROBALT-REGISTRY 1\r\nK\tSoftware\\Zentrobalt\r\nV\tPath\t/x\r\nEND";
    EXPECT_EQ(Registry::QueryString(kUser, "Software\\Zentrobalt", "Path"), "/x");
    EXPECT_EQ(Registry::Problem(kUser), std::nullopt);
    EXPECT_TRUE(Registry::SetString(kUser, "Software\\Zentrobalt", "Other", "y"));
    EXPECT_EQ(Registry::QueryString(kUser, "Software\\Zentrobalt", "Path"), "/x");
}

// One byte over each name or data limit is refused and the file stays unchanged. Exactly the limit
// is accepted, since longKey.substr(1) has kMaxRegistryKeyNameLength bytes.
TEST_F(RegistryTest, OversizedNamesDataAndHivesAreRefused)
{
    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "kept"));
    const auto file = Registry::HiveFile(kUser);
    const std::string before = zb::test::ReadWholeFile(file);
    const std::string longKey(zb::kMaxRegistryKeyNameLength + 1, 'k');
    EXPECT_FALSE(Registry::CreateKey(kUser, "K\\" + longKey));
    EXPECT_FALSE(Registry::SetString(kUser, longKey, "", "x"));
    EXPECT_FALSE(Registry::SetString(kUser, "K", std::string(zb::kMaxRegistryValueNameLength + 1, 'n'), "x"));
    EXPECT_FALSE(Registry::SetString(kUser, "K", "v", std::string(zb::kMaxRegistryValueDataLength + 1, 'd')));
    EXPECT_EQ(zb::test::ReadWholeFile(file), before);
    EXPECT_TRUE(Registry::CreateKey(kUser, "K\\" + longKey.substr(1)));

    // A hive file beyond the size limit is refused, never rewritten.
    std::string huge = "ZENTROBALT-REGISTRY 1\n";
    // Each line is 1005 bytes: 4 for the record letter, tabs and name, 1000 of data and a newline.
    // Lines are added until the text passes kMaxHiveSize.
    const std::string line = "V\tv\t" + std::string(1000, 'd') + "\n";
    while (huge.size() <= zb::RegistryHiveFile::kMaxHiveSize)
        huge += line;
    huge += "END\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << huge;
    EXPECT_EQ(Registry::QueryString(kUser, "", "v"), std::nullopt);
    ASSERT_TRUE(Registry::Problem(kUser).has_value());
    EXPECT_THAT(*Registry::Problem(kUser), HasSubstr("larger than"));
    EXPECT_FALSE(Registry::SetString(kUser, "K", "v", "x"));
    EXPECT_EQ(std::filesystem::file_size(file), huge.size());
}

// Writes that change nothing leave the inode unchanged. Since a changed write puts a new file in
// place, an unchanged inode shows the file was not rewritten.
TEST_F(RegistryTest, UnchangedWritesLeaveTheFileAlone)
{
    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "same"));
    const auto file = Registry::HiveFile(kUser);
    // Calls stat again on each call, so it sees whichever file is at the path at that moment.
    const auto inode = [&] {
        struct stat info { };
        ::stat(file.c_str(), &info);
        return info.st_ino;
    };
    const auto before = inode();

    EXPECT_TRUE(Registry::SetString(kUser, "k", "V", "same"));
    EXPECT_TRUE(Registry::CreateKey(kUser, "K"));
    EXPECT_EQ(inode(), before);
}

// The write puts a new file in the hive's place instead of editing the shared inode. The hive's
// link count drops to 1, and the second link keeps the old bytes.
TEST_F(RegistryTest, AHardLinkedHiveIsReplacedNotRewrittenInPlace)
{
    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "old"));
    const auto file = Registry::HiveFile(kUser);
    const auto link = m_folder / "backup.hive";
    std::filesystem::create_hard_link(file, link);
    const std::string before = zb::test::ReadWholeFile(file);

    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "new"));
    EXPECT_EQ(Registry::QueryString(kUser, "K", "v"), "new");
    EXPECT_EQ(std::filesystem::hard_link_count(file), 1u);
    EXPECT_EQ(zb::test::ReadWholeFile(link), before);
}

// Only regular files named like the entries of stale are removed: a dot, this hive's file name and
// the same marker with exactly six characters after it. Seven characters, no leading dot, another
// hive's name, other suffixes and a directory with a matching name are kept.
TEST_F(RegistryTest, AWriteRemovesTheTemporaryFilesOfAKilledWriter)
{
    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "1"));
    const auto file = Registry::HiveFile(kUser);
    const std::string hive = file.filename().string();
    const std::vector<std::string> stale = {"." + hive + ".zentrobalt-aB3xYz", "." + hive + ".zentrobalt-000000"};
    // Not temporary files of this hive: other names, another hive's, other
    // tools' and the user's, a folder.
    const std::vector<std::string> others = {"." + hive + ".lock",
                                             "." + hive + ".zentrobalt-aB3xYz7",
                                             hive + ".zentrobalt-aB3xYz",
                                             ".HKEY_LOCAL_MACHINE.hive.zentrobalt-aB3xYz",
                                             "." + hive + ".aB3xYz",
                                             "." + hive + ".backup",
                                             "notes.txt"};
    for (const auto& name : stale)
        std::ofstream(m_folder / name) << "ZENTROBALT-REGISTRY 1\nK\tcut";
    for (const auto& name : others)
        std::ofstream(m_folder / name) << "kept";
    std::filesystem::create_directory(m_folder / ("." + hive + ".zentrobalt-Folder"));

    ASSERT_TRUE(Registry::SetString(kUser, "K", "v", "2"));
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(m_folder / name)) << name;
    for (const auto& name : others)
        EXPECT_EQ(zb::test::ReadWholeFile(m_folder / name), "kept") << name;
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / ("." + hive + ".zentrobalt-Folder")));
}

// With the override unset or empty, the folder is the zentrobalt/registry folder under
// XDG_CONFIG_HOME. Once the scopes end, the per-test override applies again and "Where" is not
// visible there.
TEST_F(RegistryTest, WithoutOverrideTheHivesLiveInTheConfigFolder)
{
    const auto config = zb::test::MakeTempDir("config");
    zb::test::ScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", config.string());
    {
        zb::test::ScopedEnvironmentVariable unset("ZENTROBALT_REGISTRY_DIR", std::nullopt);
        EXPECT_EQ(Registry::Directory(), config / "zentrobalt" / "registry");
        ASSERT_TRUE(Registry::SetString(kUser, "Where", "", "config"));
        EXPECT_TRUE(std::filesystem::is_regular_file(Registry::HiveFile(kUser)));
    }
    {
        zb::test::ScopedEnvironmentVariable empty("ZENTROBALT_REGISTRY_DIR", "");
        EXPECT_EQ(Registry::QueryString(kUser, "Where", ""), "config");
    }
    EXPECT_EQ(Registry::Directory(), m_folder);
    EXPECT_FALSE(Registry::KeyExists(kUser, "Where"));
    EXPECT_EQ(Registry::HiveFile(kUser).parent_path(), m_folder);
}

// Four forked processes each write 12 keys under one parent. All 48 keys and the initial value
// must survive, so overlapping read-modify-write cycles of the file must not overwrite one
// another.
TEST_F(RegistryTest, ConcurrentWritersInSeveralProcessesLoseNothing)
{
    constexpr int kProcesses = 4;
    constexpr int kKeysEach = 12;
    ASSERT_TRUE(Registry::SetString(kUser, "Shared", "Initial", "kept"));
    const auto keyName = [](int process, int key) { return "P" + std::to_string(process) + "K" + std::to_string(key); };

    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k)
                ok = Registry::SetString(kUser, "Shared\\" + keyName(p, k), "Owner", std::to_string(p)) && ok;
            ::_exit(ok ? 0 : 1);
        }
        // _exit in the child skips the atexit handlers and stdio flushing it inherited from the
        // parent.
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    EXPECT_EQ(Registry::EnumerateSubkeys(kUser, "Shared").size(), size_t{kProcesses * kKeysEach});
    EXPECT_EQ(Registry::QueryString(kUser, "Shared", "Initial"), "kept");
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(Registry::QueryString(kUser, "Shared\\" + keyName(p, k), "Owner"), std::to_string(p))
                << keyName(p, k);
    }
}

// A forked writer runs 40 writes whose data grows by 40 bytes each (0 to 1560 bytes) and deletes
// Churn after every tenth. Meanwhile the parent parses the raw file and queries Stable, and counts
// every failure.
TEST_F(RegistryTest, ReadersAlwaysSeeAWholeFileWhileAnotherProcessWrites)
{
    ASSERT_TRUE(Registry::SetString(kUser, "Stable", "v", "present"));
    // The parent closes its write end, so the read end turns readable with end of file only once
    // the writer has closed its own write end at the end of its work.
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(done[0]);
        bool ok = true;
        for (int i = 0; i < 40; ++i) {
            ok = Registry::SetString(kUser, "Churn\\K" + std::to_string(i % 7), "v", std::string(i * 40, 'x')) && ok;
            if (i % 10 == 9)
                ok = Registry::DeleteTree(kUser, "Churn") && ok;
        }
        ::close(done[1]);
        ::_exit(ok ? 0 : 1);
    }
    ::close(done[1]);

    // Read until the writer has finished (end of file on the pipe).
    const auto file = Registry::HiveFile(kUser);
    int reads = 0;
    int broken = 0;
    for (;;) {
        ++reads;
        if (!zb::RegistryHiveFormat::Read(zb::test::ReadWholeFile(file)))
            ++broken;
        if (Registry::QueryString(kUser, "Stable", "v") != "present")
            ++broken;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(done[0], &set);
        timeval noWait{};
        // A zero timeout makes select a poll: the loop keeps reading until the writer's end of
        // file shows.
        if (::select(done[0] + 1, &set, nullptr, nullptr, &noWait) > 0)
            break;
    }
    ::close(done[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Every read during the churn must have seen a complete file that still holds Stable.
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
}

}  // namespace
