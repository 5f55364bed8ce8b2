#pragma once
// Numbers in XML attributes are read like C's atoi: leading blanks, an
// optional sign, then digits up to the first other character. No digits give
// 0; values beyond the int range are clamped instead of overflowing.
namespace zb {

int ParseLeadingInteger(const char* text);

}  // namespace zb
