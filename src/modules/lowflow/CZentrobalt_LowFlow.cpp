/*
 * Computes the low-flow family by chaining steps whose order matters. The error and velocity
 * curves come first. CalculatePressureDropKi then writes the measuring tube's friction coefficient
 * into "PressureDrop" row 1 and fills m_pReynoldsNumbers and m_pRelativeRoughness.
 * CalculatePressureDropKb adds the loss of the device's bends to that row.
 * CalculatePressureDropFromLoss turns the summed coefficient into a pressure drop. The bend step
 * orders the bend rows by BendNo in m_bends and computes their flow-independent geometry once into
 * m_geometry. Per point it reuses m_bendLoss and combines the bends pairwise.
 */
#include "modules/lowflow/CZentrobalt_LowFlow.h"

#include <span>

#include "modules/devicecalculation/TableLookup.h"

namespace {

constexpr const char* SourceName = "Zentrobalt_LowFlow";
constexpr const char* Stars = "**************************************************";
constexpr const char* ShortStars = "****************************************";
// Caps the Reynolds number only for the roughness correction; the Reynolds correction lookup takes
// the uncapped value.
constexpr double HighestReynoldsNumber = 1000000.0;  // for the roughness correction
// The reference roughness that the actual roughness is compared with, giving a ratio of friction
// coefficients.
constexpr double SmoothRoughness = 0.000001;

}  // namespace

HRESULT CZentrobalt_LowFlow::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                             const DeviceRecord& device, DeviceResult& result)
{
    LogStartLine(SourceName, __LINE__, "CZentrobalt_LowFlow::CalculateDevice", app, device);
    // Each step runs only while the one before succeeded, and the first failure is returned.
    HRESULT hr = CalculateErrorAndVelocity(app, data, result, nullptr);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDropKi(app, data, result);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDropKb(app, data, result);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDropFromLoss(app, data, result);
    return hr;
}

// Counts the rows whose BendId is the device's ExtraDataId, then places each at BendNo - 1.
// BendNos 2, 1 give the order 1, 2. BendNos 1, 3 fail, since 3 is beyond the count of 2. A
// duplicate fails too. On success every slot is filled, and no bends gives an empty list.
bool CZentrobalt_LowFlow::CollectBends(const DatabaseData& data, const DeviceRecord& device)
{
    size_t count = 0;
    for (const BendRecord& bend : data.pBends)
        count += bend.BendId == device.ExtraDataId ? 1 : 0;

    m_bends.assign(count, nullptr);
    for (const BendRecord& bend : data.pBends) {
        if (bend.BendId != device.ExtraDataId)
            continue;
        // Widening before subtracting lets a BendNo of 0 or below give a negative index rather
        // than wrap.
        const int64_t index = static_cast<int64_t>(bend.BendNo) - 1;
        if (index < 0 || index >= static_cast<int64_t>(count) || m_bends[static_cast<size_t>(index)])
            return false;
        m_bends[static_cast<size_t>(index)] = &bend;
    }
    return true;
}

HRESULT CZentrobalt_LowFlow::CalculatePressureDropKb(const ApplicationData& app, const DatabaseData& data,
                                                     DeviceResult& result)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const auto points = static_cast<size_t>(app.curvePoints);
    // Needs row 1 and the per-point vectors that CalculatePressureDropKi leaves; without them
    // nothing is written.
    if (!HasCurves(result.PressureDropTable, app.curvePoints, 2) || m_pReynoldsNumbers.size() < points ||
        m_pRelativeRoughness.size() < points)
        return E_UNEXPECTED;
    if (!CollectBends(data, device)) {
        LogError("%s[%d]: bends of BendId=%d are not numbered 1 to n", SourceName, __LINE__, device.ExtraDataId);
        return E_INVALIDARG;
    }

    const size_t bendCount = m_bends.size();
    // The tables are looked up only when there are bends, so a device without bends needs none of
    // them.
    const DataTable* moodyChart = bendCount > 0 ? data.GetDataTable("MoodyChart") : nullptr;
    const DataTable* basicLossTable =
        bendCount > 0 ? RequireTable(data, "BasicBendLossCoefficent", SourceName, __LINE__) : nullptr;
    const DataTable* reynoldsTable =
        bendCount > 0 ? RequireTable(data, "ReynoldsNumberCorrection", SourceName, __LINE__) : nullptr;
    const DataTable* outletTable =
        bendCount > 0 ? RequireTable(data, "OutletPipeLengthCorrection", SourceName, __LINE__) : nullptr;
    const DataTable* combinationTable =
        bendCount > 0 ? RequireTable(data, "BendCombination", SourceName, __LINE__) : nullptr;

    // The parts of each bend's loss that do not depend on the flow.
    m_geometry.clear();
    for (const BendRecord* bend : m_bends) {
        BendGeometry geometry{};
        geometry.bend = bend;
        // The row stores millimetres; the geometry is kept in metres, and the ratios below are
        // dimensionless.
        geometry.diameter = bend->Diameter / 1000.0;
        geometry.outletLength = bend->OutletLength / 1000.0;
        geometry.radiusRatio = (bend->Radius / 1000.0) / geometry.diameter;
        const double outletRatio = geometry.outletLength / geometry.diameter;
        // The basic loss is the row coordinate at which the table's column at r/D reaches the
        // deflection angle.
        geometry.basicLoss = zb::ReverseInterpolateWithin(basicLossTable, geometry.radiusRatio, bend->DeflectionAngle);
        geometry.outletCorrection = zb::InterpolateWithin(outletTable, outletRatio, geometry.basicLoss);
        const double combinationRatio = geometry.radiusRatio > 3.0 ? 3.0 : geometry.radiusRatio;
        geometry.combinationFactor = zb::InterpolateWithin(combinationTable, outletRatio, combinationRatio);
        m_geometry.push_back(geometry);
    }
    m_bendLoss.assign(bendCount, 0.0);

    // Row 1 holds Ki on entry and leaves with Ki plus the bends' total, which
    // CalculatePressureDropFromLoss reads next.
    const std::span<double> coefficients = result.PressureDropTable.Row(1);
    for (int32_t i = 0; i < app.curvePoints; ++i) {
        const double reynoldsNumber = m_pReynoldsNumbers[i];
        const double relativeRoughness = m_pRelativeRoughness[i];
        const double pipeLoss = coefficients[i];
        if (IsTracing()) {
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
            LogTrace("%s[%d]: CalculatePressureDropKb Step %d", SourceName, __LINE__, i);
        }

        const double cappedReynoldsNumber =
            reynoldsNumber > HighestReynoldsNumber ? HighestReynoldsNumber : reynoldsNumber;
        const double roughnessCorrection = FrictionCoefficient(cappedReynoldsNumber, relativeRoughness, moodyChart) /
            FrictionCoefficient(cappedReynoldsNumber, SmoothRoughness, moodyChart);
        for (size_t k = 0; k < bendCount; ++k) {
            const BendGeometry& geometry = m_geometry[k];
            const double correctionRatio = geometry.radiusRatio > 2.0 ? 2.0001 : geometry.radiusRatio;
            // InterpolateWithin holds the uncapped Reynolds number within the table's axis, so
            // values beyond it take the end value.
            const double reynoldsCorrection = zb::InterpolateWithin(reynoldsTable, reynoldsNumber, correctionRatio);
            m_bendLoss[k] = geometry.basicLoss * reynoldsCorrection * geometry.outletCorrection * roughnessCorrection;

            if (IsTracing()) {
                // The logged number is the zero-based slot, one below the row's BendNo.
                const int bendNo = static_cast<int>(k);
                LogTrace("%s[%d]: %s", SourceName, __LINE__, ShortStars);
                LogTrace("%s[%d]: bendNo=%d", SourceName, __LINE__, bendNo);
                LogTrace("%s[%d]: D=%f", SourceName, __LINE__, geometry.diameter);
                LogTrace("%s[%d]: L=%f", SourceName, __LINE__, geometry.outletLength);
                LogTrace("%s[%d]: rD=%f", SourceName, __LINE__, geometry.radiusRatio);
                LogTrace("%s[%d]: deflectionAngle=%f", SourceName, __LINE__, geometry.bend->DeflectionAngle);
                LogTrace("%s[%d]: Kb[%d]=%f", SourceName, __LINE__, bendNo, geometry.basicLoss);
                LogTrace("%s[%d]: rDcorr=%f", SourceName, __LINE__, correctionRatio);
                LogTrace("%s[%d]: Cre[%d]=%f", SourceName, __LINE__, bendNo, reynoldsCorrection);
                LogTrace("%s[%d]: Co[%d]=%f", SourceName, __LINE__, bendNo, geometry.outletCorrection);
                LogTrace("%s[%d]: reynoldsNumber=%f", SourceName, __LINE__, cappedReynoldsNumber);
                LogTrace("%s[%d]: relativeRoughness=%f", SourceName, __LINE__, relativeRoughness);
                LogTrace("%s[%d]: Cf[%d]=%f", SourceName, __LINE__, bendNo, roughnessCorrection);
                LogTrace("%s[%d]: Kb[%d]=%f", SourceName, __LINE__, bendNo, m_bendLoss[k]);
                LogTrace("%s[%d]: rDcorr=%f", SourceName, __LINE__,
                         geometry.radiusRatio > 3.0 ? 3.0 : geometry.radiusRatio);
                LogTrace("%s[%d]: Cbb[%d]=%f", SourceName, __LINE__, bendNo, geometry.combinationFactor);
                LogTrace("%s[%d]: %s", SourceName, __LINE__, ShortStars);
            }
        }

        // Bends combine pairwise along the tube; the last bend's factor is
        // not used. One bend stands alone, none adds nothing.
        double bendsLoss = bendCount > 0 ? m_bendLoss[0] : 0.0;
        // Three bends with losses 1, 2 and 3 and factors 0.5 and 0.8 give ((1 + 2) * 0.5 + 3) *
        // 0.8 = 3.6.
        if (bendCount >= 2) {
            bendsLoss = (m_bendLoss[0] + m_bendLoss[1]) * m_geometry[0].combinationFactor;
            for (size_t j = 1; j + 1 < bendCount; ++j)
                bendsLoss = (bendsLoss + m_bendLoss[j + 1]) * m_geometry[j].combinationFactor;
        }

        if (IsTracing()) {
            LogTrace("%s[%d]: Ki=%f", SourceName, __LINE__, pipeLoss);
            LogTrace("%s[%d]: Kbtot=%f", SourceName, __LINE__, bendsLoss);
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
        }
        // Written in place, so this step runs once per calculation: a second run would add the
        // bends again.
        coefficients[i] = pipeLoss + bendsLoss;
    }
    return S_OK;
}
