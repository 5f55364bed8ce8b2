#pragma once
// The one project that the main program holds: customer data, the process
// fluid and maximum flow, the chosen meter type, the meter results of the last
// sizing run with the selected one, the velocity display unit, the version
// texts of the running system and a copy of the inputs of the last run.
//
// Its file is the project document (.zbt), an XML tree without declaration:
//
//   <zentrobalt version="0.1">
//       <comission tagno=".." reference=".." pano=".." vkno=".." pos="..">customer</comission>
//       <substance aggregate=".." name=".." ... flowtype=".." volumereference="..">
//           <temperature value=".." normvalue=".." unitname=".." unitindex=".."
//                        conversionflags=".." conversionfactor=".." conversionoffset=".."/>
//           <pressure ... reference=".."/> <density ... reference=".."/> <viscosity .../> <maxflow .../>
//       </substance>
//       <device deviceid=".."/>
//       <preselection metertype=".."/>
//       <result dbid=".." meter=".." maxflow=".." minflow=".." chokedflowlimit=".."|"none" maxvelocitylimit="..">
//           <table type="error"><data>HEX</data><graph>TEXT</graph></table> (and "velocity", "pressuredrop")
//       </result>
//   </zentrobalt>
//
// Numbers are "%f" and "%d" with a decimal point whatever the user's locale.
#include "app/model/CommissionData.h"
#include "app/model/MeterResult.h"
#include "common/text/TextService.h"
#include "physical/FlowValue.h"
#include "physical/SubstanceData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CSubstanceDatabase;

namespace tinyxml2 {
class XMLElement;
}

class CProjectData {
public:
    // The attributes of a value element as the file wrote them, in its order.
    using FoundAttributes = std::vector<std::pair<std::string, std::string>>;
    // The found attributes of the process values read from a file, by the
    // text number of their names.
    using FoundValues = std::map<unsigned, FoundAttributes>;

    // A process value of a file that could not be read in its unit: the text
    // number of its name, the value as read (a number that is not finite
    // where its text holds none) and its element's attributes as found; or
    // a number of the fluid element whose text holds none, with that one
    // attribute. attribute names the one that holds the number. A number
    // that the project's state does not use (a liquid's gas numbers, the
    // concentration, which no page shows) is unused: taken as not given and
    // written back as found, it is neither asked for nor drops the result.
    struct RefusedValue {
        unsigned nameId = 0;
        UnitValue found;
        FoundAttributes attributes;
        std::string attribute = "value";
        bool unused = false;
    };

    CProjectData() { Reset(); }
    virtual ~CProjectData() = default;

    CProjectData(const CProjectData&) = default;
    CProjectData(CProjectData&&) = default;
    CProjectData& operator=(const CProjectData&) = default;
    CProjectData& operator=(CProjectData&&) = default;

    // Back to a new project; the version texts stay.
    void Reset();
    // Drops every result, selects none and forgets the inputs of the last run.
    void ClearResults();
    // Takes the current fluid and maximum flow as those of the last run.
    void RememberCalculatedInput();
    // True when the fluid or the maximum flow differ (tolerantly) from those of
    // the last run, or the selected result was not sized for the maximum flow
    // (MeterResult::IsSizedFor), so the results no longer belong to the inputs.
    bool InputChanged() const;
    // True for the meter types that take only liquids.
    bool MeterTypeTakesOnlyLiquids() const;
    // True when such a meter type meets a gas: the project is then neither
    // shown as a liquid nor sized.
    bool GasForLiquidMeters() const;
    // The selected result while it belongs to the inputs: null when none is
    // selected or the inputs changed since the run. Saving and the report
    // commands take only this result.
    const MeterResult* ValidSelectedResult() const;
    MeterResult* ValidSelectedResult();
    // Offers the units that the unit database lacks (unit index 0 or below) to
    // the user-units list.
    void RegisterUserUnits();

    // Writes the document atomically: on false the old file is untouched. The
    // selected result is written only while it belongs to the inputs.
    bool SaveXml(const std::filesystem::path& path) const;
    // Reads the document into a fresh model and takes it over only when the
    // file is good (keeping the version texts); a refused file shows one error
    // box and leaves this project as it was. Each value takes the unit that its
    // saved index, label and conversion name (ResolveSavedUnit); values that
    // cannot be read in a unit, or only as no number the page can show (a
    // number, factor or offset whose text is none, or one shown as INF), are
    // left empty in the unit their label names, shown as found in one warning
    // box, and the result is dropped with them; a fluid number that the
    // project's state does not use is only kept to be written back; a state
    // that is neither liquid nor gas is named alike and taken as none. Until
    // such a field holds a number again, a save writes it as it was found. A
    // result whose flows or limits are no finite numbers ("none" or nothing
    // is no limit), or whose numbers no sizing gives (MeterResult::
    // HoldsARange, a table that is not whole), is dropped, as is one beside
    // values that sizing refuses (ProcessValuesRefusal; a liquid's empty
    // temperature and pressure, which older editions sized, aside), beside
    // internal values that the numbers do not give as the data page reckons
    // them within the program's tolerance (the model then takes the page's),
    // or beside a maximum flow it was not sized for (MeterResult::IsSizedFor).
    // The warning also says when a stored result was dropped or could not be
    // read; taken runs before it, once the project is taken, so that the
    // window shows what it speaks of.
    bool LoadXml(const std::filesystem::path& path, const zb::TextService& texts,
                 const std::function<void()>& taken = {});

    // Clears the element, names it and writes the seven attributes of the value.
    static void WriteValueElement(tinyxml2::XMLElement* element, const char* name, const UnitValue& value);
    // False for a null element; else reads the seven attributes. A value
    // without text reads as 0 (an empty field); a number whose text holds no
    // finite number (ParseDocumentNumber), or is missing, reads as NaN; a
    // missing label or integer as empty or 0.
    static bool ReadValueElement(const tinyxml2::XMLElement* element, UnitValue& value);

    CommissionData m_commission;
    SubstanceData m_substance;
    FlowValue m_maxFlow;
    std::int32_t m_deviceId = 0;
    std::int32_t m_meterType = 0;
    std::vector<MeterResult> m_meterResults;
    std::int32_t m_selectedResult = -1;
    double m_velocityFactor = 1.0;
    std::string m_velocityUnit = "m/s";
    std::string m_programVersion;
    std::string m_coreVersion;
    std::string m_deviceDbVersion;
    std::string m_unitsDbVersion;
    SubstanceData m_lastSubstance;
    FlowValue m_lastMaxFlow;

private:
    // The values refused when the file was opened, in the data page's order.
    std::vector<RefusedValue> m_refusedValues;

    static void RegisterUserUnit(const UnitValue& value, int category);
    // Whether the value holds a number: for the temperature and the pressure
    // (entered given) when one was entered, else when it is not 0.
    static bool HoldsNumber(const UnitValue& value, const bool* entered);
    // Gives each process value read from a file the unit that its saved
    // index, label and conversion name, and empties each one that cannot be
    // read in it, only as no finite number, or under a code that names
    // neither of its two (gauge or absolute, mass or volume flow, a gas's
    // standard or operating conditions), into m_refusedValues with its
    // found attributes. A value taken whose saved internal value is no
    // number gets the one its number has.
    void TakeSavedUnits(CSubstanceDatabase& database, const FoundValues& found);
    // Appends the element of a process value with its reference, where it
    // has one; one refused on opening that holds no number since is written
    // as it was found, its reference too.
    void AppendProcessValue(tinyxml2::XMLElement* parent, tinyxml2::XMLElement* scratch, const char* name,
                            const UnitValue& value, unsigned nameId, const bool* entered,
                            const std::int32_t* reference) const;
    // Writes a number of the fluid element; one refused on opening that holds
    // no number since (NaN, or 0 as an empty field reads) as it was found.
    void SetFluidNumber(tinyxml2::XMLElement* substance, const char* name, double value, unsigned nameId) const;
    // Writes the state; one refused on opening while none is chosen since as it was found.
    void SetState(tinyxml2::XMLElement* substance) const;
    // The value of that name refused on opening, or null.
    const RefusedValue* Refused(unsigned nameId) const;
    // The selected result, or null when none is selected.
    const MeterResult* SelectedResult() const;
    // The reading of LoadXml into this (fresh) model, the process values'
    // attributes into found; false for a refused file.
    bool ReadDocument(const tinyxml2::XMLElement* root, FoundValues& found, bool& resultUnreadable);
    // The internal values as the data page reckons them from the numbers, one
    // it cannot reckon (a value it needs is not given) kept as saved; false,
    // with the page's taken, when they differ from the saved ones beyond the
    // program's tolerance.
    bool TakeReckonedInternalValues();
};

extern CProjectData g_projectData;
