/*
 * Evaluates display conditions against the report's string variables: EvaluateReportCondition
 * splits the text at " AND " and " OR " and hands each term to EvaluateReportTerm, which compares
 * one variable with a literal, as numbers when both read as numbers with the report's decimal
 * separator and as bytes otherwise.
 */
#include "reports/lib/ReportCondition.h"

#include "reports/lib/CReport.h"
#include "reports/lib/ReportValueForms.h"

#include <array>
#include <string>

namespace {

enum class Joiner { And, Or };

// Maps a three-way order to the operator's truth; any operator not matched earlier is treated as
// "<".
bool Compare(std::string_view op, int order)
{
    if (op == "!=") {
        return order != 0;
    }
    if (op == "==") {
        return order == 0;
    }
    if (op == ">=") {
        return order >= 0;
    }
    if (op == ">") {
        return order > 0;
    }
    if (op == "<=") {
        return order <= 0;
    }
    return order < 0;
}

int NumberOrder(double a, double b)
{
    if (a < b) {
        return -1;
    }
    return a > b ? 1 : 0;  // NaN cannot occur: the texts are plain numbers
}

}  // namespace

bool EvaluateReportCondition(std::string_view condition, const CReport& report)
{
    bool result = true;
    Joiner pending = Joiner::And;
    std::string_view rest = condition;
    while (!rest.empty()) {
        const std::size_t andAt = rest.find(" AND ");
        const std::size_t orAt = rest.find(" OR ");
        std::string_view term;
        Joiner next = pending;
        if (andAt == std::string_view::npos && orAt == std::string_view::npos) {
            term = rest;
            rest = {};
        } else if (andAt != std::string_view::npos && (orAt == std::string_view::npos || orAt > andAt)) {
            term = rest.substr(0, andAt);
            rest.remove_prefix(andAt + 5);
            next = Joiner::And;
        } else {
            term = rest.substr(0, orAt);
            rest.remove_prefix(orAt + 4);
            next = Joiner::Or;
        }
        // A term is evaluated only when it can change the result: after AND while the result is
        // true, after OR while it is false. "a OR b AND c" thus means (a OR b) AND c, and an empty
        // condition is true.
        if (pending == Joiner::And ? result : !result) {
            result = EvaluateReportTerm(term, report);
        }
        pending = next;
    }
    return result;
}

bool EvaluateReportTerm(std::string_view term, const CReport& report)
{
    if (term.empty()) {
        return true;
    }
    static constexpr std::array<std::string_view, 6> kOperators = {"!=", "==", ">=", ">", "<=", "<"};
    std::string_view op;
    std::size_t opAt = std::string_view::npos;
    // The first operator in this list found past position 0 wins, so ">=" is taken before ">" and
    // "<=" before "<".
    for (const std::string_view candidate : kOperators) {
        const std::size_t at = term.find(candidate);
        if (at != std::string_view::npos && at > 0) {
            op = candidate;
            opAt = at;
            break;
        }
    }
    bool negate = false;
    std::string_view name;
    std::string_view value;
    if (opAt != std::string_view::npos) {
        name = term.substr(0, opAt);
        value = term.substr(opAt + op.size());
    } else {
        name = term;
        // Without an operator, leading '!'s negate once; "!!x" is also just the negation of x.
        negate = name.front() == '!';
        while (!name.empty() && name.front() == '!') {
            name.remove_prefix(1);
        }
    }
    const std::string variable = report.GetVariable(std::string(name));
    bool result = false;
    // An empty literal, as in "x==" or a bare name, tests only that the variable is non-empty.
    if (value.empty()) {
        result = !variable.empty();
    } else {
        const char separator = report.GetDecimalSeparator();
        if (IsReportNumber(variable, separator) && IsReportNumber(value, separator)) {
            result =
                Compare(op, NumberOrder(ReportNumberValue(variable, separator), ReportNumberValue(value, separator)));
        } else {
            result = Compare(op, std::string_view(variable).compare(value));
        }
    }
    return negate ? !result : result;
}
