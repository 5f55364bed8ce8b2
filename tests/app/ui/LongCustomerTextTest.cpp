// Projects whose customer texts run for megabytes on one line, without a
// blank: the window opens them as promptly as any other, and keeps of them
// what it keeps of any text.
#include "WholeRoadFixture.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Ends the test program with a message when the step has not ended by the
// tests' deadline: a window that lays out a megabyte on one line would hold
// the test far longer.
class HangGuard {
public:
    explicit HangGuard(std::string step)
        : m_watch([this, step = std::move(step)] {
              std::unique_lock lock(m_mutex);
              if (!m_ended.wait_for(lock, zb::test::kStateDeadline, [this] { return m_done; })) {
                  std::fprintf(stderr, "hangs: %s\n", step.c_str());
                  std::abort();
              }
          })
    { }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;  // last: it starts once the others are there
};

std::string Repeated(std::string_view piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

constexpr size_t kMegabyte = 1024 * 1024;

// The customer texts of a project.
struct Texts {
    std::string customer, tagNo, reference, paNo, vkNo, pos;
};

// The hand-written project with these customer texts, written as its XML holds
// them, and meter type.
std::string ProjectWith(const Texts& texts, const char* meterType = "2")
{
    std::string text = zb::test::ReadWholeFile(zb::test::SourceDir() / "tests/app/data/handwritten.zbt");
    const std::string customer = "Müller &amp; Co.&#x0D;&#x0A;Hof 1";
    text.replace(text.find(customer), customer.size(), texts.customer);
    const std::pair<const char*, const std::string*> attributes[] = {{"tagno", &texts.tagNo},
                                                                     {"reference", &texts.reference},
                                                                     {"pano", &texts.paNo},
                                                                     {"vkno", &texts.vkNo},
                                                                     {"pos", &texts.pos}};
    for (const auto& [attribute, value] : attributes)
        text = WithAttribute(text, "comission", attribute, *value);
    return WithAttribute(text, "preselection", "metertype", meterType);
}

std::string CustomerEditText(CPageData& page)
{
    return static_cast<QPlainTextEdit*>(page.Control(datapage::IDC_CUSTOMER))->toPlainText().toStdString();
}

// The program started with a project on its command line, as the desktop
// opens one, shows its window with the data page, which takes what is typed.
TEST_F(WholeRoadTest, AProjectWithAMegabyteOnOneLineOpensInAWindowThatTakesInput)
{
    const std::string customer = Repeated("0123456789", kMegabyte / 10);
    const std::string tagNo = "FT-" + Repeated("7", 2 * kMegabyte);
    const fs::path file = zb::test::MakeTempDir("long") / "long.zbt";
    std::ofstream(file, std::ios::binary) << ProjectWith({customer, tagNo, "R", "PA", "VK", "3"});
    TestApp().ExitInstance();
    TestApp().SetCommandLine({file.string()});
    {
        const HangGuard guard("the window with the project");
        m_frame = StartMainWindow();
        TestApp().SetCommandLine({});
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->View();
        CPageData& page = *m_view->DataPage();
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();  // the page's second "enter"
        const QImage screen = m_frame->grab().toImage();
        zb::test::SaveScreenshot(screen, "long-customer-text");
        EXPECT_TRUE(m_frame->isVisible());
        EXPECT_FALSE(screen.isNull());
        EXPECT_EQ(CustomerEditText(page).substr(0, 511), customer.substr(0, 511));
        EXPECT_EQ(FieldText(page, datapage::IDC_TAG), tagNo.substr(0, 70));

        auto* edit = static_cast<QPlainTextEdit*>(page.Control(datapage::IDC_CUSTOMER));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("Dr. "));
        Retype(page, datapage::IDC_TEMPERATURE, "25");
        m_view->OnShowPreselection();
    }
    EXPECT_EQ(g_projectData.m_commission.m_customer, "Dr. " + customer.substr(0, 507));
    EXPECT_EQ(g_projectData.m_commission.m_tagNo, tagNo.substr(0, 70));
    EXPECT_EQ(g_projectData.m_substance.temperature.value, 25.0);
    EXPECT_TRUE(m_frame->Document()->IsModified());
    m_frame->Document()->SetModifiedFlag(false);
    m_meters = m_view->MetersPage();
}

// A project opened on the data page and saved keeps of each text the
// beginning that its field holds, counted in characters, a file's CR LF as one.
TEST_F(WholeRoadTest, ALongTextOpenedOnTheDataPageKeepsItsBeginning)
{
    const struct {
        const char* name;
        Texts file;
        Texts kept;
    } cases[] = {
        {"digits",
         {Repeated("0123456789", kMegabyte / 10), "T", "R", "PA", "VK", "3"},
         {Repeated("0123456789", 51) + "0", "T", "R", "PA", "VK", "3"}},
        {"two-byte letters",
         {Repeated("ä", kMegabyte / 2), Repeated("ü", kMegabyte / 2), Repeated("ö", 1000), Repeated("ß", 1000),
          Repeated("é", 1000), Repeated("9", 1000)},
         {Repeated("ä", 511), Repeated("ü", 70), Repeated("ö", 70), Repeated("ß", 9), Repeated("é", 9),
          Repeated("9", 4)}},
        {"three-byte signs",
         {Repeated("€", kMegabyte / 3), Repeated("€", kMegabyte / 3), Repeated("€", 1000), Repeated("€", 1000),
          Repeated("€", 1000), "1234"},
         {Repeated("€", 511), Repeated("€", 70), Repeated("€", 70), Repeated("€", 9), Repeated("€", 9), "1234"}},
        {"CR LF line breaks before the line",
         {Repeated("&#x0D;&#x0A;", 600) + Repeated("x", kMegabyte), "T", "R", "PA", "VK", "3"},
         {std::string(511, '\n'), "T", "R", "PA", "VK", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = zb::test::MakeTempDir("kept") / "project.zbt";
        std::ofstream(file, std::ios::binary) << ProjectWith(c.file);
        m_dialogs.path = QString::fromStdString(file.string());
        {
            const HangGuard guard(std::string("opening and saving ") + c.name);
            ASSERT_TRUE(m_frame->Document()->FileOpen());
            ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->DataPage()));
            QCoreApplication::processEvents();
            ASSERT_TRUE(m_frame->Document()->FileSave());
        }
        ASSERT_TRUE(g_projectData.LoadXml(file, ApplicationTexts()));
        const CommissionData& saved = g_projectData.m_commission;
        EXPECT_EQ(saved.m_customer, c.kept.customer);
        EXPECT_EQ(saved.m_tagNo, c.kept.tagNo);
        EXPECT_EQ(saved.m_reference, c.kept.reference);
        EXPECT_EQ(saved.m_paNo, c.kept.paNo);
        EXPECT_EQ(saved.m_vkNo, c.kept.vkNo);
        EXPECT_EQ(saved.m_pos, c.kept.pos);
    }
}

// A project without a meter type opens on the preselection page: its texts
// stay whole in the file saved unchanged, in the mailed project, and the
// report shows their beginnings.
TEST_F(WholeRoadTest, ALongTextOpenedOnThePreselectionPageStaysWholeAndIsReported)
{
    const std::string customer = "Kunde" + Repeated("0123456789", kMegabyte / 10);
    const std::string tagNo = "FT" + Repeated("7", kMegabyte);
    const std::string project = ProjectWith({customer, tagNo, "R", "PA", "VK", "3"}, "0");
    const fs::path file = zb::test::MakeTempDir("whole") / "project.zbt";
    std::ofstream(file, std::ios::binary) << project;
    m_dialogs.path = QString::fromStdString(file.string());
    {
        const HangGuard guard("opening and saving");
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->PreselectionPage()));
        ASSERT_TRUE(m_frame->Document()->FileSave());
    }
    EXPECT_TRUE(zb::test::ReadWholeFile(file) == project);
    const ReportOutputs outputs(*m_frame, m_dialogs);
    ReportTexts reported;
    {
        const HangGuard guard("the reports");
        reported = PrintExportAndMail(outputs);
    }
    // The mailed project holds graphs drawn anew.
    const std::string mailed = zb::test::ReadWholeFile(outputs.MailAttachment("Zentrobalt.zbt"));
    EXPECT_TRUE(ElementLine(mailed, "comission") == ElementLine(project, "comission"));
    ASSERT_EQ(reported.pdfs.size(), 3u);
    for (const std::string& pdf : reported.pdfs) {
        EXPECT_NE(pdf.find("Kunde0123456789"), std::string::npos);
        EXPECT_NE(pdf.find("FT777777"), std::string::npos);
    }
}

}  // namespace
