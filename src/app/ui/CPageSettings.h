#pragma once
// The settings page (form 141).
#include "app/ui/CPage.h"

class CPageSettings : public CPage {
    Q_OBJECT
public:
    explicit CPageSettings(QWidget* parent);
};
