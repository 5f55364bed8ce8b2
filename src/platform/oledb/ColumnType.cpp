/*
 * Derives an OLE DB column type, with size, precision and scale, from a declared SQL type or,
 * failing that, from the values fetched. A declaration is normalized and first matched exactly
 * against the name table, then by substrings. Its parenthesized numbers then set a string size or
 * a numeric precision and scale. ResultColumnType uses the declaration whenever it yields a type
 * and otherwise scans the rows.
 */
#include "platform/oledb/ColumnType.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "platform/text/AsciiCase.h"

namespace zb {
namespace {

// Sizes and precision used when a declaration gives none; a precision is clamped to 1 through
// kMaximumPrecision.
constexpr DBLENGTH kDefaultStrSize = 8000;
constexpr DBLENGTH kDefaultWstrSize = 4000;
constexpr uint8_t kDefaultPrecision = 18;
constexpr uint8_t kMaximumPrecision = 38;

struct NamedType {
    std::string_view name;
    DBTYPE type;
};

// Exact names, tried before any substring rule: "tinyint" is unsigned here, and "real" is
// eight-byte.
constexpr NamedType kNamedTypes[] = {
    {"smallint", DBTYPE_I2},
    {"short", DBTYPE_I2},
    {"int2", DBTYPE_I2},
    {"integer", DBTYPE_I4},
    {"int", DBTYPE_I4},
    {"long", DBTYPE_I4},
    {"int4", DBTYPE_I4},
    {"mediumint", DBTYPE_I4},
    {"counter", DBTYPE_I4},
    {"bigint", DBTYPE_I8},
    {"int8", DBTYPE_I8},
    {"int1", DBTYPE_I1},
    {"tinyint", DBTYPE_UI1},
    {"byte", DBTYPE_UI1},
    {"uint2", DBTYPE_UI2},
    {"uint4", DBTYPE_UI4},
    {"uint8", DBTYPE_UI8},
    {"single", DBTYPE_R4},
    {"float4", DBTYPE_R4},
    {"real", DBTYPE_R8},
    {"double", DBTYPE_R8},
    {"double precision", DBTYPE_R8},
    {"float", DBTYPE_R8},
    {"float8", DBTYPE_R8},
    {"currency", DBTYPE_CY},
    {"money", DBTYPE_CY},
    {"datetime", DBTYPE_DATE},
    {"date", DBTYPE_DBDATE},
    {"time", DBTYPE_DBTIME},
    {"timestamp", DBTYPE_DBTIMESTAMP},
    {"boolean", DBTYPE_BOOL},
    {"bool", DBTYPE_BOOL},
    {"bit", DBTYPE_BOOL},
    {"yesno", DBTYPE_BOOL},
    {"logical", DBTYPE_BOOL},
    {"char", DBTYPE_STR},
    {"varchar", DBTYPE_STR},
    {"character", DBTYPE_STR},
    {"text", DBTYPE_WSTR},
    {"nvarchar", DBTYPE_WSTR},
    {"nchar", DBTYPE_WSTR},
    {"ntext", DBTYPE_WSTR},
    {"clob", DBTYPE_WSTR},
    {"string", DBTYPE_WSTR},
    {"memo", DBTYPE_WSTR},
    {"numeric", DBTYPE_NUMERIC},
    {"decimal", DBTYPE_NUMERIC},
    {"blob", DBTYPE_IUNKNOWN},
    {"longbinary", DBTYPE_IUNKNOWN},
    {"binary", DBTYPE_IUNKNOWN},
    {"varbinary", DBTYPE_IUNKNOWN},
    {"image", DBTYPE_IUNKNOWN},
};

// Lower case, blanks collapsed and trimmed.
std::string NormalizeName(std::string_view text)
{
    // "Double \t Precision " becomes "double precision".
    std::string name;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (!name.empty() && name.back() != ' ')
                name += ' ';
        } else {
            name += AsciiToLower(c);
        }
    }
    if (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// The numbers in "(a)" or "(a,b)"; missing ones stay as they are.
void ReadSizes(std::string_view arguments, std::optional<size_t>& first, std::optional<size_t>& second)
{
    std::optional<size_t>* target = &first;
    size_t pos = 0;
    while (pos < arguments.size() && target) {
        // Every non-digit is skipped, so "(10, 2)" reads 10 and 2, and "(-5)" reads 5.
        while (pos < arguments.size() && (arguments[pos] < '0' || arguments[pos] > '9'))
            ++pos;
        size_t value = 0;
        const auto [end, error] = std::from_chars(arguments.data() + pos, arguments.data() + arguments.size(), value);
        // With no digit left, from_chars fails and the reading stops, leaving that number unset.
        if (error != std::errc())
            break;
        *target = value;
        pos = static_cast<size_t>(end - arguments.data());
        // After the second number the target becomes null, which ends the loop.
        target = target == &first ? &second : nullptr;
    }
}

// Checks run in this order, so "bigint unsigned" becomes I4 rather than I8, and "character
// varying" becomes WSTR rather than STR.
DBTYPE TypeByAffinity(const std::string& name)
{
    if (name.find("int") != std::string::npos)
        return DBTYPE_I4;
    if (name.find("char") != std::string::npos || name.find("clob") != std::string::npos ||
        name.find("text") != std::string::npos)
        return DBTYPE_WSTR;
    if (name.find("blob") != std::string::npos)
        return DBTYPE_IUNKNOWN;
    if (name.find("real") != std::string::npos || name.find("floa") != std::string::npos ||
        name.find("doub") != std::string::npos)
        return DBTYPE_R8;
    // No match gives DBTYPE_EMPTY, which ResultColumnType reads as no usable declaration.
    return DBTYPE_EMPTY;
}

ColumnType WithDefaults(DBTYPE type)
{
    ColumnType column;
    column.type = type;
    if (type == DBTYPE_STR)
        column.size = kDefaultStrSize;
    else if (type == DBTYPE_WSTR)
        column.size = kDefaultWstrSize;
    else if (type == DBTYPE_NUMERIC)
        column.precision = kDefaultPrecision;
    return column;
}

}  // namespace

ColumnType ColumnTypeFromDeclaration(std::string_view declaredType)
{
    const auto open = declaredType.find('(');
    // The name stops at "(": "varchar(20)" is looked up as "varchar".
    const std::string name = NormalizeName(declaredType.substr(0, open));
    // A blank declaration returns a value-initialized ColumnType.
    if (name.empty())
        return {};
    const auto* named = std::find_if(std::begin(kNamedTypes), std::end(kNamedTypes),
                                     [&](const NamedType& entry) { return entry.name == name; });
    ColumnType column = WithDefaults(named != std::end(kNamedTypes) ? named->type : TypeByAffinity(name));
    if (open == std::string_view::npos)
        return column;

    std::optional<size_t> first, second;
    ReadSizes(declaredType.substr(open + 1), first, second);
    // A size of 0 keeps the default: "varchar(0)" stays at 8000.
    if ((column.type == DBTYPE_STR || column.type == DBTYPE_WSTR) && first && *first > 0)
        column.size = *first;
    if (column.type == DBTYPE_NUMERIC) {
        // "numeric(50,60)" gives precision 38 and scale 38. "decimal(0)" gives precision 1, and
        // "numeric()" gives 18 with scale 0.
        column.precision =
            static_cast<uint8_t>(std::clamp<size_t>(first.value_or(kDefaultPrecision), 1, kMaximumPrecision));
        column.scale = static_cast<uint8_t>(std::min<size_t>(second.value_or(0), column.precision));
    }
    return column;
}

ColumnType ColumnTypeFromValues(const std::vector<DbRow>& rows, size_t column)
{
    // Later checks rank the kinds: a single text value outweighs any BLOB, a BLOB outweighs a
    // real, and a real outweighs an integer.
    bool text = false, blob = false, real = false, integer = false, wide = false;
    for (const DbRow& row : rows) {
        // at() throws for a row shorter than the column index.
        const DbValue& value = row.at(column);
        text |= std::holds_alternative<std::string>(value);
        blob |= std::holds_alternative<DbBlob>(value);
        real |= std::holds_alternative<double>(value);
        if (const auto* number = std::get_if<int64_t>(&value)) {
            integer = true;
            // One integer outside int32_t, such as 3000000000, makes the whole column I8.
            wide |= *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max();
        }
    }
    if (text)
        return WithDefaults(DBTYPE_WSTR);
    if (blob)
        return WithDefaults(DBTYPE_IUNKNOWN);
    if (real)
        return WithDefaults(DBTYPE_R8);
    if (integer)
        return WithDefaults(wide ? DBTYPE_I8 : DBTYPE_I4);
    // No rows, or only NULLs, fall back to a wide string of 4000.
    return WithDefaults(DBTYPE_WSTR);
}

ColumnType ResultColumnType(const RowSet& rowset, size_t column)
{
    const ColumnType declared = ColumnTypeFromDeclaration(rowset.Columns().at(column).declaredType);
    // DBTYPE_EMPTY also comes from an unknown name with no matching substring, so such columns are
    // typed by their values.
    return declared.type != DBTYPE_EMPTY ? declared : ColumnTypeFromValues(rowset.Rows(), column);
}

}  // namespace zb
