/*
 * Gives ApplicationData its default constructor and a reset to those defaults.
 */
#include "core/records/ApplicationData.h"

ApplicationData::ApplicationData() = default;

void ApplicationData::SetDefaults()
{
    *this = ApplicationData();
}
