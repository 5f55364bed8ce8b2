#pragma once
// The one application object of the test program: a CWinAppEx on the
// offscreen platform, made before the first test and ended after the last.
#include "support/QtTestSupport.h"

class CWinAppEx;

namespace zb::test {

CWinAppEx& App();

}  // namespace zb::test
