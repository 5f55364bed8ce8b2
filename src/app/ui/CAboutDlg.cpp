/*
 * Builds the About box as a grid: one label per version kept in the global project data beside its
 * caption, two lines spanning both columns and an OK button, each carrying a control id. The
 * running application then translates the form by its dialog id.
 */
#include "app/ui/CAboutDlg.h"

#include "app/model/CProjectData.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kDialogId = 100;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    zb::SetDialogId(this, kDialogId);
    setWindowTitle(QStringLiteral("About Zentrobalt"));
    auto* grid = new QGridLayout(this);
    // Id 0 would leave a label without a control id; every label here passes one.
    const auto label = [this](const QString& text, int id) {
        auto* widget = new QLabel(text, this);
        if (id)
            zb::SetControlId(widget, id);
        return widget;
    };
    grid->addWidget(label(QStringLiteral("Software:"), 1078), 0, 0);
    const struct {
        int labelId;
        const char* label;
        int valueId;
        const std::string& value;
    } rows[] = {
        {1073, "Zentrobalt", 1064, g_projectData.m_programVersion},
        {1074, "Core module", 1065, g_projectData.m_coreVersion},
        {1075, "Database", 1066, g_projectData.m_deviceDbVersion},
        {1076, "Units", 1067, g_projectData.m_unitsDbVersion},
    };
    int row = 1;
    for (const auto& r : rows) {
        grid->addWidget(label(QString::fromUtf8(r.label), r.labelId), row, 0);
        // fromStdString copies the version text, so the label shows the value as it was when the
        // box was built.
        grid->addWidget(label(QString::fromStdString(r.value), r.valueId), row, 1);
        ++row;
    }
    grid->addWidget(label(QStringLiteral("Zentrobalt project"), 1071), row++, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Copyright the Zentrobalt authors"), 1077), row++, 0, 1, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    zb::SetControlId(ok, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, row, 1, Qt::AlignRight);
    // Translation runs last, after every control carries its id; without an application instance
    // the English texts stay.
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
}
