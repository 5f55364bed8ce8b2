/*
 * Shared helpers for the pdf tests: write a template with a generated picture beside it, pull page
 * content streams out of written PDF bytes, run outside commands, and give a fixed time. None of
 * them keeps state between calls. Each template lands in its own folder from MakeTempDir.
 */
#include "PdfExportSupport.h"

#include "support/TestEnvironment.h"

#include <QImage>

#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace zb::test {

std::filesystem::path WriteReportTemplate(const std::string& xml)
{
    const std::filesystem::path dir = MakeTempDir("report");
    std::ofstream(dir / "report.xml") << xml;
    // Odd width (rows are not 4-byte aligned) and noise that does not compress.
    QImage logo(61, 47, QImage::Format_RGB888);
    unsigned state = 7;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            // The fixed seed and the well-known rand() multiplier give the same pixels on every
            // run, which byte-for-byte comparisons of exported files depend on. The top three
            // bytes of each step give red, green and blue, with blue held at 255 in the first
            // eight columns.
            state = state * 1103515245u + 12345u;
            logo.setPixelColor(
                x, y, QColor(int(state >> 24), int((state >> 16) & 0xFF), x < 8 ? 255 : int((state >> 8) & 0xFF)));
        }
    logo.save(QString::fromStdString((dir / "logo.png").string()));
    return dir / "report.xml";
}

std::vector<std::string> PageContents(const std::string& pdf)
{
    std::vector<std::string> pages;
    const std::string marker = "/Filter /FlateDecode\n/Length ";
    // The marker is how the exporter opens a page's content stream dictionary. The data starts
    // after "stream\n" (seven bytes) and ends at "endstream\n".
    for (size_t at = pdf.find(marker); at != std::string::npos; at = pdf.find(marker, at + 1)) {
        const size_t start = pdf.find("stream\n", at) + 7;
        const size_t end = pdf.find("endstream\n", start);
        // Each stream is inflated into a 1 MiB buffer; uncompress leaves the inflated size in
        // length, and the buffer is cut to it.
        std::string inflated(1 << 20, '\0');
        uLongf length = static_cast<uLongf>(inflated.size());
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                       reinterpret_cast<const Bytef*>(pdf.data() + start), static_cast<uLong>(end - start)) != Z_OK)
            inflated.clear();
        inflated.resize(length);
        pages.push_back(inflated);
    }
    return pages;
}

std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    // Standard error is merged into the output, so checker warnings can be searched for. pclose as
    // the deleter closes the pipe on the early return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), n);
    // release takes the pipe from the deleter before pclose, so it is not closed twice. The status
    // is pclose's wait status, 0 for a clean exit.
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
    // -1 lets mktime decide whether daylight saving applies, so the given local fields are not
    // shifted by an hour.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace zb::test
