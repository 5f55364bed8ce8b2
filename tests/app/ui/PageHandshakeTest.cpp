// The view's page switch with pages that record what they hear and answer
// as told.
#include "app/ui/CPage.h"
#include "app/ui/CZentrobaltView.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "framework/ApplicationTexts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The view's page switch is driven between two FakePages: each appends "name.enter" or
// "name.leave" to the shared g_heard and answers with its refuse field, where a nonzero answer
// stops the switch. Each Fixture starts with page a current and the record empty. The table test
// checks, per case, the calls heard, the current page and a's visibility.
std::vector<std::string> g_heard;

class FakePage : public CPage {
public:
    FakePage(const char* name, QWidget* parent) : CPage(0, parent), m_name(name) { hide(); }

    int OnPageEnter() override
    {
        g_heard.push_back(m_name + ".enter");
        // Zero lets the page become current; the "enter refused" case shows that nonzero sends the
        // view back to the old page.
        return refuseEnter;
    }
    int OnPageLeave() override
    {
        g_heard.push_back(m_name + ".leave");
        return refuseLeave;
    }

    int refuseEnter = 0;
    int refuseLeave = 0;

private:
    std::string m_name;
};

struct Fixture {
    CDeviceDatabase database;
    CZentrobaltView view{ApplicationTexts(), database};
    FakePage* a = new FakePage("a", &view);
    FakePage* b = new FakePage("b", &view);

    Fixture()
    {
        view.ShowPage(a);
        QCoreApplication::processEvents();
        // Clearing after processEvents drops a's own enters, queued one included, so each case
        // records only its switch.
        g_heard.clear();
    }
};

TEST(PageHandshakeTest, SwitchesFollowTheAnswersOfThePages)
{
    const struct {
        const char* name;
        int refuseLeaveA;
        int refuseEnterB;
        bool switchToNull;
        std::vector<std::string> heard;  // including the queued second "enter"
        char current;  // 'a', 'b' or '0'
        bool aVisible;
    } cases[] = {
        {"accepted", 0, 0, false, {"a.leave", "b.enter", "b.enter"}, 'b', false},
        {"leave refused", 1, 0, false, {"a.leave"}, 'a', true},
        {"enter refused re-enters the old page", 0, 1, false, {"a.leave", "b.enter", "a.enter"}, 'a', true},
        {"null only leaves", 0, 0, true, {"a.leave"}, 'a', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.a->refuseLeave = c.refuseLeaveA;
        f.b->refuseEnter = c.refuseEnterB;
        // A null target only makes a leave and hides it; a stays the current page.
        f.view.ShowPage(c.switchToNull ? nullptr : f.b);
        QCoreApplication::processEvents();
        EXPECT_EQ(g_heard, c.heard);
        CPage* expected = c.current == 'a' ? f.a : f.b;
        EXPECT_EQ(f.view.GetCurrentPage(), expected);
        EXPECT_EQ(f.a->isVisibleTo(&f.view), c.aVisible);
    }
}

TEST(PageHandshakeTest, SwitchingToTheCurrentPageSendsNothing)
{
    Fixture f;
    f.view.ShowPage(f.a);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_heard.empty());
    // With false, the current page is only told to leave; no page enters.
    f.view.NotifyCurrentPage(false);
    EXPECT_EQ(g_heard, std::vector<std::string>{"a.leave"});
}

}  // namespace
