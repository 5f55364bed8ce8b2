/*
 * Builds the meters page and runs the sizing from it. Ticked tube-material boxes give their names,
 * and Calculate hands them with the project and the graph size to the sizing run, whose results
 * refill the result list. Selecting a row makes that result the project's m_selectedResult, puts
 * the graph mode stored for it on the current tab into the combo, and shows its curve as a picture
 * or a thinned two-column table, with its ranges and base error in the details list. ShowResult
 * always resets m_selectedResult to -1 first and sets it only for a valid row, so the project's
 * selection follows what the page shows.
 */
#include "app/ui/CPageMeters.h"

#include "app/model/CProjectData.h"
#include "app/sizing/CoreInterface.h"
#include "app/sizing/DeviceChoices.h"
#include "app/sizing/MeterInputCheck.h"
#include "app/sizing/ResultCurves.h"
#include "app/sizing/ResultMarking.h"
#include "app/sizing/ResultTableThinning.h"
#include "app/ui/CResultListCtrl.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/DetailsList.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "common/graph/CGraphCtrl.h"
#include "common/logging/TraceLog.h"
#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"
#include "platform/text/Placeholder.h"
#include "platform/ui/MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Form number of this page, passed both to CPage and to the dialog translation.
constexpr int kDialogId = 9;
// A material box gets the control id material id + 1102, so material id 3 becomes control 1105.
constexpr int kFirstMaterialBox = 1102;
// Calculate reads the material name from this property rather than from the box text, so what the
// run receives is the database name stored at creation.
constexpr const char* kMaterialNameProperty = "zbMaterialName";

// QString::fromStdString reads the bytes as UTF-8.
QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Without a TraceLog instance the page gets a default TraceLogger, so it can be built when no log
// is set up.
TraceLogger PageLogger()
{
    TraceLog* log = TraceLog::Instance();
    return log ? log->CreateLogger("CPageMeters", LEVEL_PARENT) : TraceLogger();
}

}  // namespace

// m_run is constructed from m_texts and m_logger, which the header declares before it, so both are
// initialised when it is built.
CPageMeters::CPageMeters(zb::TextService texts, CDeviceDatabase& database, QWidget* parent)
    : CPage(kDialogId, parent),
      m_database(database),
      m_logger(PageLogger()),
      m_texts(std::move(texts)),
      m_run(m_texts, m_logger)
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildLeftHalf());
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    zb::SetControlId(line, 1062);
    layout->addWidget(line);
    // The right half gets stretch factor 1, so it takes any extra width and the left half keeps
    // its own size.
    layout->addWidget(BuildRightHalf(), 1);
    // Translation by form number happens before the material boxes exist and before the tab,
    // header and combo texts below are set from the text service.
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    CreateMaterialBoxes();

    // Tab order is pressure drop, velocity, error; CurveOfTab turns the tab index into the curve
    // that is drawn or tabulated.
    for (unsigned id : {IDS_TAB_PRESSUREDROP, IDS_TAB_VELOCITY, IDS_TAB_ERROR})
        m_tab->addTab(Utf8(m_texts.Text(id)));
    m_resultList->setHeaderLabels({Utf8(m_texts.Text(IDS_RESULTS_METER)), Utf8(m_texts.Text(IDS_RESULTS_FLOW_RANGE))});
    m_resultList->setColumnWidth(0, 150);
    m_resultList->setColumnWidth(1, 150);
    m_graphButton->setChecked(true);
    // Only the view: the page may be built after a file with a selected meter was opened.
    ShowGraphOrGrid();
    // The item data 0, 1 and 2 are the graph modes; SelectVariantOfResult finds entries by this
    // data, not by position.
    m_graphModeCombo->clear();
    m_graphModeCombo->addItem(Utf8(m_texts.Text(IDS_GRAPH_RANGE_DEFAULT)), 0);
    m_graphModeCombo->addItem(Utf8(m_texts.Text(IDS_GRAPH_RANGE_USER)), 1);
    m_graphModeCombo->addItem(Utf8(m_texts.Text(IDS_GRAPH_RANGE_NOMINAL)), 2);
    m_graphModeCombo->setCurrentIndex(0);

    connect(m_graphButton, &QRadioButton::clicked, this, &CPageMeters::OnGraphOrData);
    connect(m_dataButton, &QRadioButton::clicked, this, &CPageMeters::OnGraphOrData);
    connect(m_allButton, &QPushButton::clicked, this, &CPageMeters::OnAllMaterials);
    connect(m_tab, &QTabBar::currentChanged, this, &CPageMeters::OnTabChanged);
    // Only the user's choice stores a mode; selecting an entry from code does not.
    connect(m_graphModeCombo, &QComboBox::activated, this, &CPageMeters::OnVariantChanged);
    // Choosing a row first loads that result's stored mode into the combo, then shows the result;
    // modelChanged is sent only when the selected result really changed and no run is filling the
    // list.
    connect(m_resultList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_resultList->selectedItems();
        if (selected.isEmpty())
            return;
        const int row = m_resultList->indexOfTopLevelItem(selected.front());
        // Kept before the calls because ShowResult overwrites m_selectedResult.
        const int before = g_projectData.m_selectedResult;
        SelectVariantOfResult(row);
        ShowResult(row);
        if (g_projectData.m_selectedResult != before && !m_calculating)
            emit modelChanged();
    });
    InstallKeyHandling();
}

CPageMeters::~CPageMeters() = default;

QWidget* CPageMeters::BuildLeftHalf()
{
    auto* half = new QWidget(this);
    auto* column = new QVBoxLayout(half);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Meter selection"), half);
    zb::SetControlId(title, 1098);
    column->addWidget(title);
    auto* line = new QFrame(half);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    // The material group holds the boxes in m_materialLayout, filled later by CreateMaterialBoxes,
    // with the "all" button to their right at the top.
    m_materialGroup = new QGroupBox(QStringLiteral("Tube material"), half);
    zb::SetControlId(m_materialGroup, 1097);
    auto* groupRow = new QHBoxLayout(m_materialGroup);
    m_materialLayout = new QVBoxLayout;
    groupRow->addLayout(m_materialLayout, 1);
    m_allButton = new QPushButton(QStringLiteral("all"), m_materialGroup);
    zb::SetControlId(m_allButton, 1101);
    groupRow->addWidget(m_allButton, 0, Qt::AlignTop);
    column->addWidget(m_materialGroup);

    m_resultList = new CResultListCtrl(m_database, half);
    zb::SetControlId(m_resultList, 1058);
    m_resultList->setMinimumWidth(330);
    // The result list gets the stretch, so the title, material group and details list keep their
    // heights.
    column->addWidget(m_resultList, 1);

    m_detailsList = new zb::DetailsList(half);
    zb::SetControlId(m_detailsList, 1202);
    column->addWidget(m_detailsList);
    return half;
}

// Graph and grid go into the same grid cell (0, 0), so only the visibility that ShowGraphOrGrid
// sets decides which one is seen.
QWidget* CPageMeters::BuildRightHalf()
{
    auto* half = new QWidget(this);
    auto* column = new QVBoxLayout(half);
    column->setContentsMargins(0, 0, 0, 0);
    m_tab = new QTabBar(half);
    zb::SetControlId(m_tab, 1048);
    column->addWidget(m_tab);

    auto* modeRow = new QHBoxLayout;
    m_graphButton = new QRadioButton(QStringLiteral("Graph"), half);
    zb::SetControlId(m_graphButton, 1059);
    m_dataButton = new QRadioButton(QStringLiteral("Data"), half);
    zb::SetControlId(m_dataButton, 1060);
    m_graphModeCombo = new QComboBox(half);
    zb::SetControlId(m_graphModeCombo, 1219);
    modeRow->addWidget(m_graphButton);
    modeRow->addWidget(m_dataButton);
    modeRow->addStretch();
    modeRow->addWidget(m_graphModeCombo);
    column->addLayout(modeRow);

    auto* panes = new QWidget(half);
    auto* stack = new QGridLayout(panes);
    stack->setContentsMargins(0, 0, 0, 0);
    m_graph = new CGraphCtrl(panes);
    zb::SetControlId(m_graph, 1061);
    m_grid = new QTableWidget(panes);
    zb::SetControlId(m_grid, 1063);
    m_grid->verticalHeader()->hide();
    // The table is read-only; its cells are rebuilt by FillGrid each time.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stack->addWidget(m_graph, 0, 0);
    stack->addWidget(m_grid, 0, 0);
    column->addWidget(panes, 1);

    auto* back = new QPushButton(QStringLiteral("&Back to datapage"), half);
    zb::SetControlId(back, 1068);
    connect(back, &QPushButton::clicked, this, &CPageMeters::OnBackToData);
    column->addWidget(back, 0, Qt::AlignRight);
    return half;
}

// When the database gives no materials for the language, an error box is shown and no boxes are
// made, so Calculate then passes an empty material list.
void CPageMeters::CreateMaterialBoxes()
{
    const auto materials = MaterialsInLanguage(m_database, m_texts.Language());
    if (!materials) {
        zb::CurrentMessageBoxService().Show("No materials in the Database!", "Fatal Error", MB_ICONERROR);
        return;
    }
    for (const Material& material : *materials) {
        auto* box = new QCheckBox(Utf8(material.name), m_materialGroup);
        box->setProperty(kMaterialNameProperty, Utf8(material.name));
        zb::SetControlId(box, material.id + kFirstMaterialBox);
        // A click, ticking or unticking, starts a run; ticks made by code do not.
        connect(box, &QCheckBox::clicked, this, &CPageMeters::Calculate);
        m_materialLayout->addWidget(box);
        m_materialBoxes.push_back(box);
    }
}

// Ticking from code emits no clicked signal, so the boxes start no runs of their own and exactly
// one run follows.
void CPageMeters::OnAllMaterials()
{
    for (QCheckBox* box : m_materialBoxes)
        box->setChecked(true);
    Calculate();
}

// Collects the ticked names in box order, empties the list and panes, runs the sizing on the
// global project, refills the list from the new results and then always reports a model change.
void CPageMeters::Calculate()
{
    std::vector<std::string> materials;
    for (const QCheckBox* box : m_materialBoxes)
        if (box->isChecked())
            materials.push_back(box->property(kMaterialNameProperty).toString().toStdString());
    // The flag is set before anything clears or fills the list, so a selection change during the
    // run does not emit its own modelChanged.
    m_calculating = true;
    // The run drops every result first; nothing on screen may show one after that.
    {
        const QSignalBlocker blocker(m_resultList);
        m_resultList->clear();
    }
    ClearPanes();
    // The current graph size is passed so that the run's pictures fit the widget as it is now.
    m_run.Calculate(g_projectData, g_IZbt, materials, m_graph->width(), m_graph->height());
    FillResultList();
    m_calculating = false;
    emit modelChanged();
}

// Returns 1 after showing why the inputs do not allow meter sizing, 0 otherwise. With changed
// inputs the old results are not shown; otherwise the list is rebuilt from the project. The boxes
// are unticked on every entry, so they never show the materials of an earlier run.
int CPageMeters::OnPageEnter()
{
    if (const auto refusal = CheckInputsForMeters(g_projectData, m_texts)) {
        zb::CurrentMessageBoxService().Show(refusal->text, m_texts.Caption(refusal->kindId), MB_ICONERROR);
        return 1;
    }
    if (g_projectData.InputChanged()) {
        m_resultList->clear();
        ClearPanes();
    } else {
        FillResultList();
    }
    for (QCheckBox* box : m_materialBoxes)
        box->setChecked(false);
    return 0;
}

// Empties the picture, the table (rows and columns) and the details list; the result list and
// m_selectedResult stay as they are.
void CPageMeters::ClearPanes()
{
    m_graph->SetPicture(nullptr);
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    m_detailsList->clear();
}

// Rebuilds one row per project result under a signal blocker, with item data = result index. The
// row of m_selectedResult is made current, so ShowResult(-1) shows it. Example: five results and
// m_selectedResult 2 show row 2; m_selectedResult 7 selects no row, so the panes are cleared and
// m_selectedResult becomes -1.
void CPageMeters::FillResultList()
{
    const QSignalBlocker blocker(m_resultList);
    m_resultList->clear();
    QTreeWidgetItem* selected = nullptr;
    for (size_t i = 0; i < g_projectData.m_meterResults.size(); ++i) {
        const MeterResult& result = g_projectData.m_meterResults[i];
        auto* item = new QTreeWidgetItem(m_resultList);
        item->setText(0, Utf8(result.m_meter));
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setText(1, Utf8(FlowRangeText(result, g_projectData, g_projectData.m_maxFlow.unitname, m_texts)));
        if (static_cast<int32_t>(i) == g_projectData.m_selectedResult)
            selected = item;
    }
    if (selected) {
        m_resultList->setCurrentItem(selected);
        selected->setSelected(true);
        SelectVariantOfResult(m_resultList->indexOfTopLevelItem(selected));
    }
    ShowResult(-1);
}

// Example: with 3 rows, row 3 gives -1, and row 1 gives its item data only if that is below the
// number of project results.
int CPageMeters::ResultIndexOfRow(int row) const
{
    if (row == -1)
        row = m_resultList->SelectionMark();
    if (row < 0 || row >= m_resultList->topLevelItemCount())
        return -1;
    const int index = m_resultList->ItemData(row);
    if (index < 0 || index >= static_cast<int>(g_projectData.m_meterResults.size()))
        return -1;
    return index;
}

// The details list is cleared at once; for a valid row the result is drawn into whichever pane is
// visible, and ShowAccuracy then reads the m_selectedResult set just above.
void CPageMeters::ShowResult(int row)
{
    g_projectData.m_selectedResult = -1;
    m_detailsList->clear();
    const int index = ResultIndexOfRow(row);
    if (index < 0) {
        // Never leave a meter on screen that saving and the report no longer see.
        ClearPanes();
        return;
    }
    g_projectData.m_selectedResult = index;
    MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];
    // isVisibleTo is checked against the page, so the choice also holds while the page itself is
    // hidden.
    if (m_graph->isVisibleTo(this))
        ShowGraph(result);
    else
        FillGrid(result);
    ShowAccuracy(nullptr);
}

// A tab without a curve shows an empty graph. Otherwise the picture is drawn into the result's own
// picture member chosen by the curve, and the graph is given that member's address.
void CPageMeters::ShowGraph(MeterResult& result)
{
    const CurveTab* curve = CurveOfTab(m_tab->currentIndex());
    if (!curve) {
        m_graph->SetPicture(nullptr);
        return;
    }
    DrawResultGraph(result, *curve, g_projectData, &m_database, m_texts.Language(), m_texts.DecimalSeparator());
    m_graph->SetPicture(&(result.*curve->picture));
}

// Two columns: flow with its unit filled into the heading, and the curve's value heading, or "y"
// when the tab has no curve; without a curve the table has headings only.
void CPageMeters::FillGrid(const MeterResult& result)
{
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(2);
    const CurveTab* curve = CurveOfTab(m_tab->currentIndex());
    const std::string flow = zb::FillPlaceholder(m_texts.Text(IDS_TABLE_FLOW), g_projectData.m_maxFlow.unitname);
    m_grid->setHorizontalHeaderLabels({Utf8(flow), Utf8(curve ? ValueHeading(*curve, g_projectData, m_texts) : "y")});
    if (curve) {
        // The mode stored for this tab's curve is passed through EffectiveGraphMode before the
        // table is thinned with it.
        const std::int32_t mode = EffectiveGraphMode(*curve, result.m_graphMode[curve->modeEntry], g_projectData);
        std::vector<double> x;
        std::vector<double> y;
        ThinTable(mode, g_projectData.m_maxFlow.value, result.*curve->table, ResultFlowLimits(result, g_projectData), x,
                  y, 20);
        const char separator = m_texts.DecimalSeparator();
        m_grid->setRowCount(static_cast<int>(x.size()));
        for (size_t i = 0; i < x.size(); ++i) {
            const int row = static_cast<int>(i);
            // Column 0 holds the flow and column 1 the curve value of the same point.
            const std::pair<int, double> cells[] = {{0, x[i]}, {1, y[i]}};
            for (const auto& [column, value] : cells) {
                // A point without a value (-DBL_MAX) shows none, as in the report.
                const std::string text = IsWrittenAsNumber(value) ? ComputedNumberText(value, separator) : "";
                auto* cell = new QTableWidgetItem(Utf8(text));
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_grid->setItem(row, column, cell);
            }
        }
    }
    m_grid->resizeColumnsToContents();
    m_grid->resizeRowsToContents();
}

// With a null argument the project's selected result is used if its index is in range; without a
// result the details list stays empty. Rows: pressure-drop range in the substance's pressure unit,
// velocity range in the project's velocity unit, and the database base error followed by " % ".
void CPageMeters::ShowAccuracy(const MeterResult* result)
{
    if (!result) {
        const int32_t index = g_projectData.m_selectedResult;
        if (index >= 0 && index < static_cast<int32_t>(g_projectData.m_meterResults.size()))
            result = &g_projectData.m_meterResults[static_cast<size_t>(index)];
    }
    m_detailsList->clear();
    if (!result)
        return;
    const auto addRow = [this](unsigned keyId, const std::string& value) {
        auto* item = new QTreeWidgetItem(m_detailsList);
        item->setText(0, Utf8(m_texts.Text(keyId)));
        item->setText(1, Utf8(value));
    };
    const FlowLimits limits = ResultFlowLimits(*result, g_projectData);
    const auto range = [this, result, &limits](const DataTable& table, const std::string& unit) {
        double smallest = 0.0;
        double largest = 0.0;
        GetPositiveRange(table, 1, limits, smallest, largest);
        return ResultRangeText(*result, g_projectData, smallest, largest, unit, m_texts);
    };
    addRow(IDS_TAB_PRESSUREDROP, range(result->m_pressureDropTable, g_projectData.m_substance.pressure.unitname));
    addRow(IDS_TAB_VELOCITY, range(result->m_velocityTable, g_projectData.m_velocityUnit));
    // The gas flag is taken from the AGGREGATE_GAS bit of the substance's aggregate and decides
    // which base error is read.
    const bool gas = (g_projectData.m_substance.aggregate & AGGREGATE_GAS) != 0;
    const double baseError = BaseError(m_database.GetSession(), result->m_dbId, gas);
    addRow(IDS_DETAILS_ACCURACY, DoubleToText(baseError, m_texts.DecimalSeparator()) + " % ");
}

// A stored -1, no curve, or a mode equal to what EffectiveGraphMode gives for 0 all show entry 0.
// A mode outside 0 to 2 is not found, and setCurrentIndex(-1) leaves the combo blank. Selecting
// from code does not emit activated, so nothing is stored here.
void CPageMeters::SelectVariantOfResult(int row)
{
    const int index = ResultIndexOfRow(row);
    if (index < 0)
        return;
    const MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];
    const CurveTab* curve = CurveOfTab(m_tab->currentIndex());
    std::int32_t mode = curve ? result.m_graphMode[curve->modeEntry] : -1;
    if (mode == -1 || (curve && mode == EffectiveGraphMode(*curve, 0, g_projectData)))
        mode = 0;
    m_graphModeCombo->setCurrentIndex(m_graphModeCombo->findData(mode));
}

// Uses the current row; with no valid row or no curve for the tab nothing is stored. The combo's
// data is stored through EffectiveGraphMode in the result's slot for this tab's curve.
void CPageMeters::StoreVariantOfResult()
{
    const int index = ResultIndexOfRow(-1);
    const CurveTab* curve = CurveOfTab(m_tab->currentIndex());
    if (index < 0 || !curve)
        return;
    const std::int32_t chosen = m_graphModeCombo->currentData().toInt();
    MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];
    result.m_graphMode[curve->modeEntry] = EffectiveGraphMode(*curve, chosen, g_projectData);
}

void CPageMeters::ShowGraphOrGrid()
{
    const bool graph = m_graphButton->isChecked();
    m_graph->setVisible(graph);
    m_grid->setVisible(!graph);
}

// After the switch the result is shown again, so the newly visible pane is filled for the current
// row.
void CPageMeters::OnGraphOrData()
{
    ShowGraphOrGrid();
    ShowResult(-1);
}

// The combo is set to the new tab's stored mode before the redraw.
void CPageMeters::OnTabChanged()
{
    SelectVariantOfResult(-1);
    ShowResult(-1);
}

// The mode is stored in the result first, because ShowResult draws from the result and not from
// the combo.
void CPageMeters::OnVariantChanged()
{
    StoreVariantOfResult();
    ShowResult(-1);
}

// Nothing happens unless the parent widget is the view.
void CPageMeters::OnBackToData()
{
    if (auto* view = qobject_cast<CZentrobaltView*>(parentWidget()))
        view->OnShowData();
}
