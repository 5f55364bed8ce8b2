/*
 * Keeps two user settings from the settings page. The language combo is filled on every entry with
 * index 0 for "en" and 1 for "de"; a choice by the user is saved at once, while the unit-label box
 * is saved and applied only when the page is left. When saving fails, the setting and its control
 * go back to the previous value and an error box is shown.
 */
#include "app/ui/CPageSettings.h"

#include "app/settings/CAppSettings.h"
#include "common/text/TextIds.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"
#include "physical/PhysicalGlobals.h"
#include "platform/ui/MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kDialogId = 141;

// A settings file that could not be written is said so: the choice would
// otherwise look saved but be lost at the next start.
void ShowSaveFailed(const zb::TextService& texts)
{
    zb::CurrentMessageBoxService().Show(texts.Text(IDS_ERROR_FILE_SAVE), texts.Caption(IDS_ERROR), MB_ICONERROR);
}

}  // namespace

CPageSettings::CPageSettings(zb::TextService texts, QWidget* parent)
    : CPage(kDialogId, parent), m_texts(std::move(texts))
{
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("Language:"), this);
    zb::SetControlId(label, 1099);
    m_language = new QComboBox(this);
    zb::SetControlId(m_language, 1070);
    m_plainUnitLabels = new QCheckBox(QStringLiteral("do not use superscript in units"), this);
    zb::SetControlId(m_plainUnitLabels, 1223);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_language, 0, 1);
    grid->addWidget(m_plainUnitLabels, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    connect(m_language, &QComboBox::activated, this, &CPageSettings::OnLanguageChanged);
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    InstallKeyHandling();
}

// The selected language comes from the running text service, so after a switch that was saved but
// not yet in effect, the combo shows the running language again.
int CPageSettings::OnPageEnter()
{
    m_language->clear();
    m_language->addItem(QStringLiteral("English"));
    m_language->addItem(QStringLiteral("Deutsch"));
    m_language->setCurrentIndex(m_texts.Language() == "de" ? 1 : 0);
    m_plainUnitLabels->setChecked(g_appSettings.m_convertUnitLabels);
    return 0;
}

// An empty combo (index -1) and an unchanged choice do nothing. On success the user is only told
// about the switch; the running texts stay as they are.
void CPageSettings::OnLanguageChanged()
{
    const int index = m_language->currentIndex();
    if (index < 0)
        return;
    const std::string code = index == 1 ? "de" : "en";
    if (code == g_appSettings.m_language)
        return;
    // The old code is kept so that a failed save can restore both the setting and the combo.
    const std::string stored = g_appSettings.m_language;
    g_appSettings.m_language = code;
    if (!g_appSettings.Save()) {
        g_appSettings.m_language = stored;
        m_language->setCurrentIndex(stored == "de" ? 1 : 0);
        ShowSaveFailed(m_texts);
        return;
    }
    zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_SWITCH_LANGUAGE), m_texts.Caption(IDS_INFO),
                                        MB_ICONINFORMATION);
}

// Always returns 0, so a failed save does not hold the user on the page.
int CPageSettings::OnPageLeave()
{
    const bool plain = m_plainUnitLabels->isChecked();
    if (plain == g_appSettings.m_convertUnitLabels)
        return 0;
    g_appSettings.m_convertUnitLabels = plain;
    if (!g_appSettings.Save()) {
        g_appSettings.m_convertUnitLabels = !plain;
        m_plainUnitLabels->setChecked(!plain);
        ShowSaveFailed(m_texts);
        return 0;
    }
    // The substance database gets the new labels only after the setting was saved.
    g_substanceDb.SetPlainUnitLabels(plain ? 1 : 0);
    return 0;
}
