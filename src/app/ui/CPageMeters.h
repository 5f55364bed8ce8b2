#pragma once
// The meters page (form 9): tube-material boxes that start the sizing run,
// the result list, and for the selected meter its curves as a graph or a
// thinned table on three tabs, with its ranges and accuracy in the details list.
#include "app/sizing/CSizingRun.h"
#include "app/ui/CPage.h"
#include "common/logging/TraceLogger.h"
#include "common/text/TextService.h"

#include <vector>

class CDeviceDatabase;
class CGraphCtrl;
class CResultListCtrl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;

class CPageMeters : public CPage {
    Q_OBJECT
public:
    CPageMeters(zb::TextService texts, CDeviceDatabase& database, QWidget* parent);
    ~CPageMeters() override;

    int OnPageEnter() override;
    int OnPageLeave() override { return 0; }

    void CreateMaterialBoxes();
    void FillResultList();
    void Calculate();
    void ShowResult(int row);
    void SelectVariantOfResult(int row);
    void StoreVariantOfResult();
    void ShowAccuracy(const MeterResult* result);

    void OnAllMaterials();
    void ShowGraphOrGrid();
    void OnGraphOrData();
    void OnTabChanged();
    void OnVariantChanged();
    void OnBackToData();

    const std::vector<QCheckBox*>& MaterialBoxes() const { return m_materialBoxes; }
    CResultListCtrl* ResultList() const { return m_resultList; }
    CGraphCtrl* Graph() const { return m_graph; }
    QTableWidget* Grid() const { return m_grid; }
    QTreeWidget* DetailsList() const { return m_detailsList; }
    QTabBar* Tabs() const { return m_tab; }
    QComboBox* GraphModeCombo() const { return m_graphModeCombo; }
    QRadioButton* GraphButton() const { return m_graphButton; }
    QRadioButton* DataButton() const { return m_dataButton; }
    QPushButton* AllButton() const { return m_allButton; }

private:
    QWidget* BuildLeftHalf();
    QWidget* BuildRightHalf();
    void ClearPanes();
    void ShowGraph(MeterResult& result);
    void FillGrid(const MeterResult& result);
    // The result index of a row (-1 for the selection mark), or -1 when invalid.
    int ResultIndexOfRow(int row) const;

    CDeviceDatabase& m_database;
    TraceLogger m_logger;
    zb::TextService m_texts;
    CSizingRun m_run;
    QTabBar* m_tab = nullptr;
    CGraphCtrl* m_graph = nullptr;
    CResultListCtrl* m_resultList = nullptr;
    QTableWidget* m_grid = nullptr;
    std::vector<QCheckBox*> m_materialBoxes;
    QTreeWidget* m_detailsList = nullptr;
    QComboBox* m_graphModeCombo = nullptr;
    QGroupBox* m_materialGroup = nullptr;
    QVBoxLayout* m_materialLayout = nullptr;
    QPushButton* m_allButton = nullptr;
    QRadioButton* m_graphButton = nullptr;
    QRadioButton* m_dataButton = nullptr;
    bool m_calculating = false;
};
