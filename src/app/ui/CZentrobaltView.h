#pragma once
// The main view: holds the four pages, exactly one shown, and switches them
// with the page handshake (see CPage).
#include "common/text/TextService.h"

#include <QWidget>

class CPage;
class CPagePreselection;
class CPageData;
class CPageMeters;
class CPageSettings;
class CDeviceDatabase;

class CZentrobaltView : public QWidget {
    Q_OBJECT
public:
    // The database is the program's own device database, which the pages query.
    CZentrobaltView(zb::TextService texts, CDeviceDatabase& database, QWidget* parent = nullptr);
    ~CZentrobaltView() override;

    // Switches to the page (null: only leaves the current one). See the steps
    // in the source.
    void ShowPage(CPage* page);
    // Sends "enter" or "leave" to the page, or to the current one when null;
    // the answer is not used.
    void NotifyCurrentPage(bool enter, CPage* page = nullptr);
    // Takes what the shown page holds into the project as leaving it does,
    // the page staying shown; false when the page refuses. Every command
    // that reads the project runs it first.
    bool CommitCurrentPage();
    CPage* GetCurrentPage() const { return m_currentPage; }

    // Shows the preselection page on the first call; later calls (after New
    // and Open) show the data page when a meter type is chosen, else the
    // preselection.
    void OnInitialUpdate();

    void OnShowPreselection();
    void OnShowData();
    void OnShowMeters();
    void OnShowSettings();

    // Each page is built when it is first shown or asked for: at start only
    // the first page is seen.
    CPagePreselection* PreselectionPage();
    CPageData* DataPage();
    CPageMeters* MetersPage();
    CPageSettings* SettingsPage();

    // The toolbar command of the page: 16132, 16133, 16134, 16138; 0 for another page.
    int CommandOfPage(const CPage* page) const;

signals:
    // The toolbar button of the current page is to be checked.
    void checkPageButton(int commandId);
    // Forwarded from the pages.
    void modelChanged();

private:
    template <class Page> Page* AddPage(Page* page);

    zb::TextService m_texts;
    CDeviceDatabase& m_database;
    bool m_initialised = false;
    CPagePreselection* m_pagePreselection = nullptr;
    CPageData* m_pageData = nullptr;
    CPageMeters* m_pageMeters = nullptr;
    CPageSettings* m_pageSettings = nullptr;
    CPage* m_currentPage = nullptr;
};
