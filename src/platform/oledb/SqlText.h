#pragma once
// Names that have to be written into an SQL text (a table named by the data,
// which cannot be a parameter) are quoted, so they cannot change the command.
#include <string>
#include <string_view>

namespace zb {

// "name" with every '"' inside doubled.
std::string QuoteSqlIdentifier(std::string_view name);

}  // namespace zb
