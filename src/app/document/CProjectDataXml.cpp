// The project document of CProjectData: SaveXml, LoadXml and the value elements.
#include "app/document/DocumentNumbers.h"
#include "app/document/HexCoding.h"
#include "app/document/XmlTreeText.h"
#include "app/model/CProjectData.h"
#include "app/sizing/MeterInputCheck.h"
#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "physical/PhysicalGlobals.h"
#include "physical/ProcessInputValues.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/MessageBoxService.h"
#include "platform/xml/XmlParse.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

using tinyxml2::XMLElement;

constexpr const char* kVersion = "0.1";

// A number the user entered or a unit's conversion: read back exactly.
void SetExactDouble(XMLElement* element, const char* name, double value)
{
    element->SetAttribute(name, FormatExactDocumentDouble(value).c_str());
}

void SetInt(XMLElement* element, const char* name, std::int32_t value)
{
    element->SetAttribute(name, FormatDocumentInt(value).c_str());
}

// A computed value, read back to 15 significant digits however small.
void SetInternalDouble(XMLElement* element, const char* name, double value)
{
    element->SetAttribute(name, FormatInternalDocumentDouble(value).c_str());
}

void SetLimit(XMLElement* element, const char* name, double value)
{
    if (value == DBL_MAX)
        element->SetAttribute(name, "none");
    else
        SetInternalDouble(element, name, value);
}

// A missing attribute reads as the empty text.
const char* Text(const XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// NaN where the text holds no finite number.
double Double(const XMLElement* element, const char* name)
{
    return ParseDocumentNumber(Text(element, name)).value_or(NAN);
}

// A number of the fluid without a unit: 0, as none entered, where an older
// file has none; NaN, with its text kept in found, where its text holds no
// number that a field can show (none, or one shown as INF).
double FluidNumber(const XMLElement* element, const char* name, unsigned nameId, CProjectData::FoundValues& found)
{
    const char* text = element->Attribute(name);
    if (!text)
        return 0.0;
    if (const std::optional<double> number = ParseDocumentNumber(text); number && IsWrittenAsNumber(*number))
        return *number;
    found[nameId] = {{name, text}};
    return NAN;
}

constexpr std::int32_t kStates[] = {0, AGGREGATE_LIQUID, AGGREGATE_GAS, AGGREGATE_LIQUID_STANDARD,
                                    AGGREGATE_GAS_STANDARD};

// The state: 0, none chosen, where the file has none; a state that names
// neither a liquid nor a gas (nor their standard media) is none too, with its
// text kept in found.
std::int32_t State(const XMLElement* substance, CProjectData::FoundValues& found)
{
    const char* text = Text(substance, "aggregate");
    const std::optional<double> number = ParseDocumentNumber(text);
    const auto isState = [&number](std::int32_t state) { return number == state; };
    if (*text == '\0' || std::any_of(std::begin(kStates), std::end(kStates), isState))
        return static_cast<std::int32_t>(number.value_or(0.0));
    found[IDS_VALUE_AGGREGATE] = {{"aggregate", text}};
    return 0;
}

std::int32_t Int(const XMLElement* element, const char* name)
{
    return ParseDocumentInt(Text(element, name));
}

// DBL_MAX for no limit; NaN where the text holds no finite number.
double Limit(const XMLElement* element, const char* name)
{
    const char* text = Text(element, name);
    return *text == '\0' || zb::EqualsIgnoreAsciiCase(text, "none") ? DBL_MAX : Double(element, name);
}

CProjectData::FoundAttributes AttributesOf(const XMLElement* element)
{
    CProjectData::FoundAttributes attributes;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        attributes.emplace_back(a->Name(), a->Value());
    return attributes;
}

const char* FoundText(const CProjectData::FoundAttributes& attributes, std::string_view name)
{
    for (const auto& [attribute, text] : attributes)
        if (attribute == name)
            return text.c_str();
    return "";
}

// The text of the element's first child when that child is a text.
const char* FirstText(const XMLElement* element)
{
    if (!element || !element->FirstChild())
        return nullptr;
    const tinyxml2::XMLText* text = element->FirstChild()->ToText();
    return text ? text->Value() : nullptr;
}

XMLElement* AppendValueElement(XMLElement* parent, XMLElement* scratch, const char* name, const UnitValue& value)
{
    CProjectData::WriteValueElement(scratch, name, value);
    XMLElement* copy = scratch->DeepClone(parent->GetDocument())->ToElement();
    parent->InsertEndChild(copy);
    return copy;
}

void AppendFoundElement(XMLElement* parent, const char* name, const CProjectData::FoundAttributes& attributes)
{
    XMLElement* element = parent->InsertNewChildElement(name);
    for (const auto& [attribute, text] : attributes)
        element->SetAttribute(attribute.c_str(), text.c_str());
}

void AppendTable(XMLElement* result, const char* type, const DataTable& table, const CGraphPicture& graph)
{
    XMLElement* element = result->InsertNewChildElement("table");
    element->SetAttribute("type", type);
    std::vector<std::uint8_t> bytes(table.SerializedSize());
    std::size_t size = bytes.size();
    table.Serialize(bytes.data(), size);
    element->InsertNewChildElement("data")->SetText(HexEncode(bytes.data(), size).c_str());
    element->InsertNewChildElement("graph")->SetText(graph.ToString().c_str());
}

// The file's bytes as UTF-8 text: a file that is not valid UTF-8 is an older
// Windows-1252 one.
zb::FileRead ReadDocumentText(const std::filesystem::path& path, std::string& text)
{
    const zb::FileRead read = zb::TryReadRegularFile(path, zb::kMaxUserFileBytes, text);
    if (read == zb::FileRead::Read && !zb::IsValidUtf8(text))
        text = zb::Cp1252ToUtf8(text);
    return read;
}

void ShowInvalidFileFormat(const zb::TextService& texts)
{
    zb::CurrentMessageBoxService().Show(texts.Text(IDS_ERROR_BAD_FILE_FORMAT), texts.Text(IDS_ERROR),
                                        MB_OK | MB_ICONERROR);
}

// "Density: 998.2 * kg/m3", "Maximum flow: 1e400 kg/h": the value as the
// file held it, for entering it again; a text that holds no number as it is.
std::string RefusedValueLine(const zb::TextService& texts, const CProjectData::RefusedValue& refused)
{
    const std::string number = IsWrittenAsNumber(refused.found.value)
        ? ShownNumberText(refused.found.value, texts.DecimalSeparator())
        : FoundText(refused.attributes, refused.attribute);
    std::string line = texts.Text(refused.nameId) + ": " + number;
    if (!refused.found.unitname.empty())
        line += " " + refused.found.unitname;
    return line + "\n";
}

// The one warning at opening: the values to enter again, and what became of
// a stored sizing that was not taken (sizingNote, 0 when none).
void ShowOpeningWarning(const zb::TextService& texts, const std::vector<CProjectData::RefusedValue>& values,
                        unsigned sizingNote)
{
    std::string text;
    for (const CProjectData::RefusedValue& refused : values)
        if (!refused.unused)
            text += RefusedValueLine(texts, refused);
    if (!text.empty())
        text = texts.Text(IDS_ERROR_UNREADABLE_UNITS) + "\n\n" + text;
    if (sizingNote != 0)
        text += (text.empty() ? "" : "\n") + texts.Text(sizingNote);
    if (!text.empty())
        zb::CurrentMessageBoxService().Show(text, texts.Caption(IDS_WARNING), MB_OK | MB_ICONEXCLAMATION);
}

// The value element of that name, read into value with its attributes kept
// in found; null when there is none.
const XMLElement* ReadValue(const XMLElement* substance, const char* name, unsigned nameId, UnitValue& value,
                            CProjectData::FoundValues& found)
{
    const XMLElement* element = substance->FirstChildElement(name);
    if (CProjectData::ReadValueElement(element, value))
        found[nameId] = AttributesOf(element);
    return element;
}

void ReadSubstance(const XMLElement* substance, SubstanceData& data, FlowValue& maxFlow,
                   CProjectData::FoundValues& found)
{
    // Reading stops at the first missing element; what was read stays.
    if (!substance)
        return;
    data.aggregate = State(substance, found);
    data.name = Text(substance, "name");
    data.formula = Text(substance, "formula");
    data.concentration = FluidNumber(substance, "concentration", IDS_VALUE_CONCENTRATION, found);
    const XMLElement* temperature = ReadValue(substance, "temperature", IDS_VALUE_TEMPERATURE, data.temperature, found);
    if (!temperature)
        return;
    data.temperatureEntered = *Text(temperature, "value") != '\0';
    const XMLElement* pressure = ReadValue(substance, "pressure", IDS_VALUE_PRESSURE, data.pressure, found);
    if (!pressure)
        return;
    data.pressureEntered = *Text(pressure, "value") != '\0';
    data.pressurereference = Int(pressure, "reference");
    const XMLElement* density = ReadValue(substance, "density", IDS_VALUE_DENSITY, data.density, found);
    if (!density)
        return;
    data.densityreference = Int(density, "reference");
    if (!ReadValue(substance, "viscosity", IDS_VALUE_VISCOSITY, data.viscosity, found))
        return;
    data.compressibilityfactor = FluidNumber(substance, "compressibilityfactor", IDS_VALUE_COMPFACTOR, found);
    data.rosh = FluidNumber(substance, "rosh", IDS_VALUE_ROSH, found);
    data.molecularweight = FluidNumber(substance, "molecularweight", IDS_VALUE_MOLWEIGHT, found);
    maxFlow.flowtype = Int(substance, "flowtype");
    maxFlow.volumereference = Int(substance, "volumereference");
    ReadValue(substance, "maxflow", IDS_VALUE_MAXFLOW, maxFlow, found);
}

// The first table flow that isSame takes for the limit; none when no flow is.
std::optional<double> TableFlowOf(double limit, const MeterResult& result, bool (*isSame)(double, double))
{
    for (const DataTable* table : {&result.m_pressureDropTable, &result.m_velocityTable, &result.m_errorTable}) {
        for (std::int32_t column = 0; table->RowCount() > 0 && column < table->ColumnCount(); ++column) {
            const double flow = table->Cell(0, column);
            if (isSame(limit, flow))
                return flow;
        }
    }
    return std::nullopt;
}

// Limits are saved to 15 significant digits (by older versions with six
// decimals), so a limit that was a table flow reads back as that flow or
// within half a unit of the last decimal of it: it takes that flow again, and
// the table walks cut at the same column as before the save.
double SnappedToTableFlow(double limit, const MeterResult& result)
{
    if (limit == DBL_MAX)
        return limit;
    if (const std::optional<double> flow = TableFlowOf(limit, result, IsSameToShownDigits))
        return *flow;
    return TableFlowOf(limit, result, IsSixDecimalsOf).value_or(limit);
}

// False when the result is broken (a flow or limit that is no number, numbers
// that no sizing gives (MeterResult::HoldsARange), a table whose data is not
// a whole table in hexadecimal or that has no graph text, or of an unknown
// type): such a result is dropped.
bool ReadResult(const XMLElement* element, MeterResult& result)
{
    result.m_dbId = Int(element, "dbid");
    result.m_meter = Text(element, "meter");
    result.m_maxValidFlow = Double(element, "maxflow");
    result.m_minValidFlow = Double(element, "minflow");
    result.m_chokedFlowLimit = Limit(element, "chokedflowlimit");
    result.m_maxVelocityLimit = Limit(element, "maxvelocitylimit");

    bool valid = true;
    for (const double number :
         {result.m_maxValidFlow, result.m_minValidFlow, result.m_chokedFlowLimit, result.m_maxVelocityLimit})
        valid = valid && !std::isnan(number);
    for (const XMLElement* table = element->FirstChildElement("table"); table;
         table = table->NextSiblingElement("table")) {
        DataTable data;
        const char* hex = FirstText(table->FirstChildElement("data"));
        const std::vector<std::uint8_t> bytes = HexDecode(hex ? hex : "");
        std::size_t size = bytes.size();
        const bool whole = data.Deserialize(bytes.data(), size) != 0;
        valid = valid && whole;
        CGraphPicture graph;
        if (const char* text = FirstText(table->FirstChildElement("graph")))
            graph.FromString(text);
        else
            valid = false;

        const std::string_view type = Text(table, "type");
        if (type == "error") {
            result.m_errorTable = std::move(data);
            result.m_errorGraph = std::move(graph);
        } else if (type == "velocity") {
            result.m_velocityTable = std::move(data);
            result.m_velocityGraph = std::move(graph);
        } else if (type == "pressuredrop") {
            result.m_pressureDropTable = std::move(data);
            result.m_pressureDropGraph = std::move(graph);
        } else {
            valid = false;
        }
    }
    result.m_chokedFlowLimit = SnappedToTableFlow(result.m_chokedFlowLimit, result);
    result.m_maxVelocityLimit = SnappedToTableFlow(result.m_maxVelocityLimit, result);
    return valid && result.HoldsARange();
}

}  // namespace

void CProjectData::WriteValueElement(XMLElement* element, const char* name, const UnitValue& value)
{
    element->DeleteChildren();
    while (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute())
        element->DeleteAttribute(attribute->Name());
    element->SetName(name);
    SetExactDouble(element, "value", value.value);
    // The internal value that is sized and compared, to its last digit; none
    // where a value it is reckoned from is not given.
    if (std::isnan(value.normvalue))
        element->SetAttribute("normvalue", "");
    else
        SetInternalDouble(element, "normvalue", value.normvalue);
    element->SetAttribute("unitname", value.unitname.c_str());
    SetInt(element, "unitindex", value.unitindex);
    SetInt(element, "conversionflags", value.conversionflags);
    SetExactDouble(element, "conversionfactor", value.conversionfactor);
    SetExactDouble(element, "conversionoffset", value.conversionoffset);
}

bool CProjectData::ReadValueElement(const XMLElement* element, UnitValue& value)
{
    if (!element)
        return false;
    // An empty field's value has no text.
    value.value = *Text(element, "value") == '\0' ? 0.0 : Double(element, "value");
    value.normvalue = Double(element, "normvalue");
    value.unitname = Text(element, "unitname");
    value.unitindex = Int(element, "unitindex");
    value.conversionflags = Int(element, "conversionflags");
    value.conversionfactor = Double(element, "conversionfactor");
    value.conversionoffset = Double(element, "conversionoffset");
    return true;
}

void CProjectData::AppendProcessValue(XMLElement* parent, XMLElement* scratch, const char* name, const UnitValue& value,
                                      unsigned nameId, const bool* entered, const std::int32_t* reference) const
{
    if (!HoldsNumber(value, entered)) {
        if (const RefusedValue* refused = Refused(nameId)) {
            AppendFoundElement(parent, name, refused->attributes);
            return;
        }
    }
    XMLElement* element = AppendValueElement(parent, scratch, name, value);
    // An empty temperature or pressure field stays empty, not 0 °C or 0 bar,
    // when the file is opened again.
    if (entered && !*entered)
        element->SetAttribute("value", "");
    if (reference)
        SetInt(element, "reference", *reference);
}

void CProjectData::SetFluidNumber(XMLElement* substance, const char* name, double value, unsigned nameId) const
{
    const RefusedValue* refused = std::isnan(value) || value == 0.0 ? Refused(nameId) : nullptr;
    if (refused)
        substance->SetAttribute(name, FoundText(refused->attributes, name));
    else
        SetExactDouble(substance, name, value);
}

void CProjectData::SetState(XMLElement* substance) const
{
    const RefusedValue* refused = m_substance.aggregate == 0 ? Refused(IDS_VALUE_AGGREGATE) : nullptr;
    if (refused)
        substance->SetAttribute("aggregate", FoundText(refused->attributes, "aggregate"));
    else
        SetInt(substance, "aggregate", m_substance.aggregate);
}

const CProjectData::RefusedValue* CProjectData::Refused(unsigned nameId) const
{
    for (const RefusedValue& refused : m_refusedValues)
        if (refused.nameId == nameId)
            return &refused;
    return nullptr;
}

bool CProjectData::SaveXml(const std::filesystem::path& path) const
{
    tinyxml2::XMLDocument document;
    XMLElement* root = document.NewElement("zentrobalt");
    document.InsertEndChild(root);
    root->SetAttribute("version", kVersion);

    XMLElement* commission = root->InsertNewChildElement("comission");
    commission->SetAttribute("tagno", m_commission.m_tagNo.c_str());
    commission->SetAttribute("reference", m_commission.m_reference.c_str());
    commission->SetAttribute("pano", m_commission.m_paNo.c_str());
    commission->SetAttribute("vkno", m_commission.m_vkNo.c_str());
    commission->SetAttribute("pos", m_commission.m_pos.c_str());
    commission->InsertEndChild(document.NewText(m_commission.m_customer.c_str()));

    XMLElement* substance = root->InsertNewChildElement("substance");
    SetState(substance);
    substance->SetAttribute("name", m_substance.name.c_str());
    substance->SetAttribute("formula", m_substance.formula.c_str());
    SetFluidNumber(substance, "concentration", m_substance.concentration, IDS_VALUE_CONCENTRATION);
    SetFluidNumber(substance, "compressibilityfactor", m_substance.compressibilityfactor, IDS_VALUE_COMPFACTOR);
    SetFluidNumber(substance, "rosh", m_substance.rosh, IDS_VALUE_ROSH);
    SetFluidNumber(substance, "molecularweight", m_substance.molecularweight, IDS_VALUE_MOLWEIGHT);
    SetInt(substance, "flowtype", m_maxFlow.flowtype);
    SetInt(substance, "volumereference", m_maxFlow.volumereference);
    XMLElement* scratch = document.NewElement("value");
    AppendProcessValue(substance, scratch, "temperature", m_substance.temperature, IDS_VALUE_TEMPERATURE,
                       &m_substance.temperatureEntered, nullptr);
    AppendProcessValue(substance, scratch, "pressure", m_substance.pressure, IDS_VALUE_PRESSURE,
                       &m_substance.pressureEntered, &m_substance.pressurereference);
    AppendProcessValue(substance, scratch, "density", m_substance.density, IDS_VALUE_DENSITY, nullptr,
                       &m_substance.densityreference);
    AppendProcessValue(substance, scratch, "viscosity", m_substance.viscosity, IDS_VALUE_VISCOSITY, nullptr, nullptr);
    AppendProcessValue(substance, scratch, "maxflow", m_maxFlow, IDS_VALUE_MAXFLOW, nullptr, nullptr);
    document.DeleteNode(scratch);

    SetInt(root->InsertNewChildElement("device"), "deviceid", m_deviceId);
    SetInt(root->InsertNewChildElement("preselection"), "metertype", m_meterType);

    // A result computed for other inputs is not saved as if it belonged to these.
    const MeterResult* selected = ValidSelectedResult();
    if (selected) {
        XMLElement* result = root->InsertNewChildElement("result");
        SetInt(result, "dbid", selected->m_dbId);
        result->SetAttribute("meter", selected->m_meter.c_str());
        SetInternalDouble(result, "maxflow", selected->m_maxValidFlow);
        SetInternalDouble(result, "minflow", selected->m_minValidFlow);
        SetLimit(result, "chokedflowlimit", selected->m_chokedFlowLimit);
        SetLimit(result, "maxvelocitylimit", selected->m_maxVelocityLimit);
        AppendTable(result, "error", selected->m_errorTable, selected->m_errorGraph);
        AppendTable(result, "velocity", selected->m_velocityTable, selected->m_velocityGraph);
        AppendTable(result, "pressuredrop", selected->m_pressureDropTable, selected->m_pressureDropGraph);
    }

    return zb::WriteSharedFileAtomically(path, XmlTreeText(*root), zb::LockDirectory(), zb::kMaxUserFileBytes);
}

bool CProjectData::LoadXml(const std::filesystem::path& path, const zb::TextService& texts,
                           const std::function<void()>& taken)
{
    std::string text;
    const zb::FileRead read = ReadDocumentText(path, text);
    if (read == zb::FileRead::TooLarge) {
        zb::CurrentMessageBoxService().Show(texts.Text(IDS_ERROR_FILE_TOO_LARGE), texts.Text(IDS_ERROR),
                                            MB_OK | MB_ICONERROR);
        return false;
    }
    tinyxml2::XMLDocument document;
    if (read != zb::FileRead::Read || zb::ParseXml(document, text) != tinyxml2::XML_SUCCESS) {
        ShowInvalidFileFormat(texts);
        return false;
    }

    CProjectData loaded;
    FoundValues found;
    bool resultUnreadable = false;
    if (!loaded.ReadDocument(document.FirstChildElement("zentrobalt"), found, resultUnreadable)) {
        ShowInvalidFileFormat(texts);
        return false;
    }
    loaded.m_programVersion = std::move(m_programVersion);
    loaded.m_coreVersion = std::move(m_coreVersion);
    loaded.m_deviceDbVersion = std::move(m_deviceDbVersion);
    loaded.m_unitsDbVersion = std::move(m_unitsDbVersion);
    *this = std::move(loaded);

    TakeSavedUnits(g_substanceDb, found);
    RegisterUserUnits();
    // A stored result belongs to these values only as the data page reckons
    // them: not beside a value that cannot be read, nor one that no sizing
    // takes (an empty density, a flow of 0, a gas's empty temperature; older
    // editions sized a liquid's empty), nor internal values that the numbers
    // do not give (a copy edited by hand), nor another maximum flow than the
    // one it was sized for.
    const bool fits = TakeReckonedInternalValues();
    const bool asked = std::any_of(m_refusedValues.begin(), m_refusedValues.end(),
                                   [](const RefusedValue& refused) { return !refused.unused; });
    const bool hadResult = !m_meterResults.empty();
    const bool isGas = (m_substance.aggregate & AGGREGATE_GAS) != 0;
    const bool sizable = !ProcessValuesRefusal(m_substance, m_maxFlow, texts, isGas);
    const MeterResult* stored = SelectedResult();
    if (asked || !fits || !sizable || (stored && !stored->IsSizedFor(m_maxFlow.value)))
        ClearResults();
    RememberCalculatedInput();
    if (taken)
        taken();
    // Values asked for again tell by themselves that the sizing must be made again.
    unsigned sizingNote = 0;
    if (resultUnreadable)
        sizingNote = IDS_STORED_SIZING_UNREADABLE;
    else if (hadResult && m_meterResults.empty() && !asked)
        sizingNote = IDS_STORED_SIZING_DOES_NOT_FIT;
    ShowOpeningWarning(texts, m_refusedValues, sizingNote);
    return true;
}

bool CProjectData::TakeReckonedInternalValues()
{
    ProcessInputValues page;
    page.m_substance = m_substance;
    page.m_maxFlow = m_maxFlow;
    page.ConvertToInternal();
    KeepInternalValuesNotReckoned(page, m_substance, m_maxFlow);
    if (page.m_substance.IsEqual(m_substance) && page.m_maxFlow.IsEqual(m_maxFlow))
        return true;
    m_substance = page.m_substance;
    m_maxFlow = page.m_maxFlow;
    return false;
}

bool CProjectData::ReadDocument(const XMLElement* root, FoundValues& found, bool& resultUnreadable)
{
    if (!root)
        return false;
    const char* version = root->Attribute("version");
    if (!version || *version == '\0' || std::strcmp(version, kVersion) > 0)
        return false;

    const XMLElement* commission = root->FirstChildElement("comission");
    if (!commission)
        return false;
    m_commission.m_tagNo = Text(commission, "tagno");
    m_commission.m_reference = Text(commission, "reference");
    m_commission.m_paNo = Text(commission, "pano");
    m_commission.m_vkNo = Text(commission, "vkno");
    m_commission.m_pos = Text(commission, "pos");
    if (const char* customer = FirstText(commission))
        m_commission.m_customer = customer;

    ReadSubstance(root->FirstChildElement("substance"), m_substance, m_maxFlow, found);

    const XMLElement* device = root->FirstChildElement("device");
    if (!device)
        return false;
    m_deviceId = Int(device, "deviceid");

    if (const XMLElement* element = root->FirstChildElement("result")) {
        MeterResult result;
        resultUnreadable = !ReadResult(element, result);
        if (!resultUnreadable) {
            m_meterResults.push_back(std::move(result));
            m_selectedResult = 0;
        }
    }

    if (const XMLElement* preselection = root->FirstChildElement("preselection"))
        m_meterType = Int(preselection, "metertype");
    return true;
}
