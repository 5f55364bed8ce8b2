#include "app/model/CommissionData.h"

void CommissionData::Reset()
{
    *this = CommissionData();
}
