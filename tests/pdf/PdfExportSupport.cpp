#include "PdfExportSupport.h"

#include "support/TestEnvironment.h"

#include <QImage>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace zb::test {

std::filesystem::path WriteReportTemplate(const std::string& xml)
{
    const std::filesystem::path dir = MakeTempDir("report");
    std::ofstream(dir / "report.xml") << xml;
    QImage logo(7, 5, QImage::Format_RGB888);  // odd width: rows are not 4-byte aligned
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixelColor(x, y, QColor(40 * x, 50 * y, 200));
    logo.save(QString::fromStdString((dir / "logo.png").string()));
    return dir / "report.xml";
}

std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), n);
    status = pclose(pipe.release());
    return output;
}

std::time_t FixedTime()
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace zb::test
