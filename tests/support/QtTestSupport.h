#pragma once
// What every test program with a Qt application needs around it.
#include <string_view>

class QImage;

namespace zb::test {

// The offscreen platform unless the test entry names another in
// ZB_TEST_QT_PLATFORM (the Xvfb runs give xcb), and a private runtime folder,
// as Qt wants it (the scratch one is 0755).
void PrepareQtPlatform();

// Saves a picture of a window as NAME.png into $ZB_SCREENSHOT_DIR when that
// is set, so that it can be looked at; does nothing otherwise.
void SaveScreenshot(const QImage& image, std::string_view name);

}  // namespace zb::test
