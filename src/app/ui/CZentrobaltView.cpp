/*
 * Holds the pages in one shared cell of a margin-less grid, builds each page when it is first
 * asked for, and keeps only the current page visible. ShowPage runs the handshake: the current
 * page must answer 0 to OnPageLeave before it is hidden, and the new page must answer 0 to
 * OnPageEnter to become current. The new page then gets a second, queued enter, and the view emits
 * checkPageButton with the page's toolbar command. OnInitialUpdate chooses the page after start,
 * New and Open. The view forwards each page's modelChanged.
 */
#include "app/ui/CZentrobaltView.h"

#include "app/model/CProjectData.h"
#include "app/ui/CPageData.h"
#include "app/ui/CPageMeters.h"
#include "app/ui/CPagePreselection.h"
#include "app/ui/CPageSettings.h"
#include "app/ui/CommandIds.h"
#include "framework/CWinAppEx.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>

CZentrobaltView::CZentrobaltView(zb::TextService texts, CDeviceDatabase& database, QWidget* parent)
    : QWidget(parent), m_texts(std::move(texts)), m_database(database)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CZentrobaltView::~CZentrobaltView() = default;

void CZentrobaltView::ShowPage(CPage* page)
{
    // Choosing the page already shown does nothing, so it is not asked to leave and enter again.
    if (page == m_currentPage)
        return;
    // A page that refuses to leave stays shown and current, and the switch does not happen.
    if (!CommitCurrentPage())
        return;
    if (m_currentPage)
        m_currentPage->hide();
    if (!page)
        return;
    // If the new page refuses, the previous page stays current and is shown again below. On the
    // very first call there is no previous page, so nothing is shown.
    if (page->OnPageEnter() == 0)
        m_currentPage = page;
    if (!m_currentPage)
        return;
    m_currentPage->show();
    m_currentPage->setFocus();
    // The page hears "enter" once more after the switch, through the queue.
    QPointer<CPage> entered = m_currentPage;
    QMetaObject::invokeMethod(
        m_currentPage,
        [entered] {
            if (entered)
                entered->OnPageEnter();
        },
        Qt::QueuedConnection);
    // A page without a toolbar command gives 0, and then no signal is sent.
    if (const int command = CommandOfPage(m_currentPage))
        emit checkPageButton(command);
}

void CZentrobaltView::NotifyCurrentPage(bool enter, CPage* page)
{
    CPage* target = page ? page : m_currentPage;
    if (!target)
        return;
    if (enter)
        target->OnPageEnter();
    else
        target->OnPageLeave();
}

bool CZentrobaltView::CommitCurrentPage()
{
    return !m_currentPage || m_currentPage->OnPageLeave() == 0;
}

int CZentrobaltView::CommandOfPage(const CPage* page) const
{
    if (!page)
        return 0;
    if (page == m_pagePreselection)
        return ID_SHOW_PRESELECTION;
    if (page == m_pageData)
        return ID_SHOW_DATA;
    if (page == m_pageMeters)
        return ID_SHOW_METERS;
    if (page == m_pageSettings)
        return ID_SHOW_SETTINGS;
    return 0;
}

namespace {

// An edit field may grow with the window but not shrink below the width it
// asks for, so that the smallest window still shows what is typed.
void KeepEditsAtTheirWidth(QWidget& page)
{
    for (QLineEdit* edit : page.findChildren<QLineEdit*>()) {
        QSizePolicy policy = edit->sizePolicy();
        // Only the horizontal policy changes: Minimum makes the size hint the smallest width while
        // still letting the field grow. The vertical policy is kept.
        policy.setHorizontalPolicy(QSizePolicy::Minimum);
        edit->setSizePolicy(policy);
    }
}

}  // namespace

template <class Page> Page* CZentrobaltView::AddPage(Page* page)
{
    KeepEditsAtTheirWidth(*page);
    // All pages share cell (0, 0) and overlap, so which one is seen depends only on show and hide.
    static_cast<QGridLayout*>(layout())->addWidget(page, 0, 0);
    page->hide();
    // The view re-emits each page's modelChanged as its own signal, so listeners connect to the
    // view only once.
    connect(page, &CPage::modelChanged, this, &CZentrobaltView::modelChanged);
    return page;
}

CPagePreselection* CZentrobaltView::PreselectionPage()
{
    // The page is built once, with the view as its Qt parent, and the stored pointer is reused on
    // every later call.
    if (!m_pagePreselection)
        m_pagePreselection = AddPage(new CPagePreselection(m_database, this));
    return m_pagePreselection;
}

CPageData* CZentrobaltView::DataPage()
{
    if (!m_pageData)
        m_pageData = AddPage(new CPageData(m_texts, this));
    return m_pageData;
}

CPageMeters* CZentrobaltView::MetersPage()
{
    if (!m_pageMeters)
        m_pageMeters = AddPage(new CPageMeters(m_texts, m_database, this));
    return m_pageMeters;
}

CPageSettings* CZentrobaltView::SettingsPage()
{
    if (!m_pageSettings)
        m_pageSettings = AddPage(new CPageSettings(m_texts, this));
    return m_pageSettings;
}

void CZentrobaltView::OnInitialUpdate()
{
    // Later calls set the current page to null before switching. This way the old page is not
    // asked to leave, and ShowPage does not skip a target that was already shown.
    if (m_initialised) {
        if (m_currentPage)
            m_currentPage->hide();
        m_currentPage = nullptr;
        // The data page writes what it shows into the project on leaving:
        // it starts from nothing of the project before (a page not built yet
        // starts so anyway).
        if (m_pageData)
            m_pageData->RestoreStartControls();
        ShowPage(g_projectData.m_meterType > 0 ? static_cast<CPage*>(DataPage())
                                               : static_cast<CPage*>(PreselectionPage()));
        // A data page that refuses the project leaves the meter type to be chosen.
        if (!m_currentPage)
            ShowPage(PreselectionPage());
        // The chosen page gets one more direct enter, on top of the one in ShowPage and the queued
        // one.
        NotifyCurrentPage(true);
        return;
    }
    ShowPage(PreselectionPage());
    // The splash screen is hidden only on the first call, after the first page is shown.
    if (CWinAppEx* app = CWinAppEx::Instance())
        app->HideSplashScreen();
    m_initialised = true;
}

void CZentrobaltView::OnShowPreselection()
{
    ShowPage(PreselectionPage());
}

void CZentrobaltView::OnShowData()
{
    ShowPage(DataPage());
}

void CZentrobaltView::OnShowMeters()
{
    ShowPage(MetersPage());
}

void CZentrobaltView::OnShowSettings()
{
    ShowPage(SettingsPage());
}
