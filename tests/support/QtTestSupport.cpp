#include "support/QtTestSupport.h"

#include <QImage>
#include <QString>

#include <sys/stat.h>

#include <cstdlib>

namespace zb::test {

void PrepareQtPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
