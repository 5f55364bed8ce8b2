#pragma once
// The row record and command of ZBT_DATA_TESSALINE. Data of the Tessaline family.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CDataTessalineAccessor {
public:
    int32_t DataId = 0;
    double InletLength = 0.0;
    double StraightSection = 0.0;
    double Kb1 = 0.0;
    double Kb2 = 0.0;
    double Cf1 = 0.0;
    double Cbb = 0.0;
    double CalculatedLossCoeff = 0.0;
    double Qf_a = 0.0;
    double Qf_b = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;

    static std::string_view DefaultCommand()
    {
        return "SELECT DataId, InletLength, StraightSection, Kb1, Kb2, Cf1, Cbb, CalculatedLossCoeff, "
               "Qf_a, Qf_b, a, b, c, d FROM ZBT_DATA_TESSALINE ORDER BY DataId";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, DataId);
        map.Column(2, InletLength);
        map.Column(3, StraightSection);
        map.Column(4, Kb1);
        map.Column(5, Kb2);
        map.Column(6, Cf1);
        map.Column(7, Cbb);
        map.Column(8, CalculatedLossCoeff);
        map.Column(9, Qf_a);
        map.Column(10, Qf_b);
        map.Column(11, a);
        map.Column(12, b);
        map.Column(13, c);
        map.Column(14, d);
    }

    void ClearRecord() { *this = CDataTessalineAccessor(); }
};
