#pragma once
// The one application object of the test program: a CWinAppEx on the
// offscreen platform, made before the first test and ended after the last.
#include <string_view>

class CWinAppEx;
class QImage;

namespace zb::test {

CWinAppEx& App();

// Saves a picture of a window as NAME.png into $ZB_SCREENSHOT_DIR when that
// is set, so that it can be looked at; does nothing otherwise.
void SaveScreenshot(const QImage& image, std::string_view name);

}  // namespace zb::test
