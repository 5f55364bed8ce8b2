#include "app/model/CProjectData.h"

#include "physical/PhysicalGlobals.h"

#include <utility>

CProjectData g_projectData;

void CProjectData::Reset()
{
    m_commission.Reset();
    m_substance.Reset();
    m_maxFlow.Reset();
    m_deviceId = 0;
    m_velocityFactor = 1.0;
    m_velocityUnit = "m/s";
    ClearResults();
    m_meterType = 0;
}

void CProjectData::ClearResults()
{
    m_meterResults.clear();
    m_selectedResult = -1;
    m_lastMaxFlow.Reset();
    m_lastSubstance.Reset();
}

void CProjectData::RememberCalculatedInput()
{
    m_lastMaxFlow.CopyFrom(m_maxFlow);
    m_lastSubstance.CopyFrom(m_substance);
}

bool CProjectData::InputChanged() const
{
    return !m_maxFlow.IsEqual(m_lastMaxFlow) || !m_substance.IsEqual(m_lastSubstance);
}

bool CProjectData::MeterTypeTakesOnlyLiquids() const
{
    return m_meterType == 2 || m_meterType == 3;
}

bool CProjectData::GasForLiquidMeters() const
{
    return MeterTypeTakesOnlyLiquids() && (m_substance.aggregate & AGGREGATE_GAS) != 0;
}

void CProjectData::RegisterUserUnits()
{
    RegisterUserUnit(m_maxFlow, m_maxFlow.flowtype == FLOWTYPE_MASS ? USERUNIT_MASSFLOW : USERUNIT_VOLUMEFLOW);
    RegisterUserUnit(m_substance.temperature, USERUNIT_TEMPERATURE);
    RegisterUserUnit(m_substance.pressure, USERUNIT_PRESSURE);
    RegisterUserUnit(m_substance.density, USERUNIT_DENSITY);
    RegisterUserUnit(m_substance.viscosity, USERUNIT_VISCOSITY);
}

void CProjectData::RegisterUserUnit(const UnitValue& value, int category)
{
    if (category < USERUNIT_VOLUMEFLOW || category > USERUNIT_VISCOSITY || value.unitindex > 0)
        return;
    g_userUnits.AddFromValue(value.unitname, category, value.conversionfactor, value.conversionoffset,
                             value.conversionflags);
}

const MeterResult* CProjectData::ValidSelectedResult() const
{
    return InputChanged() ? nullptr : SelectedResult();
}

MeterResult* CProjectData::ValidSelectedResult()
{
    return const_cast<MeterResult*>(std::as_const(*this).ValidSelectedResult());
}

const MeterResult* CProjectData::SelectedResult() const
{
    if (m_selectedResult < 0 || static_cast<std::size_t>(m_selectedResult) >= m_meterResults.size())
        return nullptr;
    return &m_meterResults[static_cast<std::size_t>(m_selectedResult)];
}
