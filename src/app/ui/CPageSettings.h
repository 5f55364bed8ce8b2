#pragma once
// The settings page (form 141): the user-interface language, saved at once
// and used from the next start, and the plain-digit unit labels, applied and
// saved when the page is left.
#include "app/ui/CPage.h"
#include "common/text/TextService.h"

class QCheckBox;
class QComboBox;

class CPageSettings : public CPage {
    Q_OBJECT
public:
    CPageSettings(zb::TextService texts, QWidget* parent);

    int OnPageEnter() override;
    int OnPageLeave() override;
    void OnLanguageChanged();

    QComboBox* LanguageList() const { return m_language; }
    QCheckBox* PlainUnitLabels() const { return m_plainUnitLabels; }

private:
    zb::TextService m_texts;
    QComboBox* m_language = nullptr;
    QCheckBox* m_plainUnitLabels = nullptr;
};
