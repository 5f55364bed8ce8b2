#include "support/QtTestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <sys/stat.h>

#include <cstdlib>

namespace zb::test {

void PrepareQtPlatform()
{
    // The platform of the user's own session (QT_QPA_PLATFORM, DISPLAY) would
    // put the tests' windows on the user's screen.
    const QByteArray platform = qgetenv("ZB_TEST_QT_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        ::chmod(runtime, 0700);
}

void SaveScreenshot(const QImage& image, std::string_view name)
{
    if (const char* folder = std::getenv("ZB_SCREENSHOT_DIR"); folder && *folder)
        image.save(QString::fromUtf8(folder) + '/' +
                   QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png");
}

}  // namespace zb::test
