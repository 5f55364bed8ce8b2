#pragma once
// The markup of an htmltext element as a list of styled runs for PDF output:
// Parse reads the small tag set (br, b, i, u, p with align, font with size,
// color and face), SplitWords makes one run per word, and LayoutLines places
// the words on lines with widths measured by the caller.
#include "pdf/CPdfHtmlRun.h"
#include "reports/lib/CReportHtmlPdfRuns.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

struct PdfRunSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t ascent = -1;  // of the baseline below the run's top; -1: the whole height
};

class CPdfHtmlText : public CReportHtmlPdfRuns {
public:
    CPdfHtmlText() = default;
    ~CPdfHtmlText() override = default;

    // Width and height in template units of text drawn in the run's style.
    using MeasureFunction = PdfRunSize (*)(const std::string& text, const CPdfHtmlRun* run, void* context);

    bool Parse(const std::string& markup);
    bool SplitWords();
    // Lines within width (template units); runs on lines that start below a
    // height above 0 are dropped. False when measure is null.
    bool LayoutLines(std::int32_t width, std::int32_t height, MeasureFunction measure, void* context);

    // Takes the next piece off the front of source: the text before the next
    // tag, the tag (lower-cased) and its attributes. False when source is empty.
    static bool NextTag(std::string& source, std::string& tag, std::string& attributes, std::string& text);
    // The same over a view, which loses what was read (no copy of the rest).
    static bool NextTag(std::string_view& source, std::string& tag, std::string& attributes, std::string& text);

    void ClearRuns();

    const std::list<CPdfHtmlRun>& Runs() const { return m_runs; }
    const std::string& Source() const { return m_source; }

    CPdfHtmlRun m_defaultStyle;

private:
    void ApplyFontAttributes(const std::string& attributes, CPdfHtmlRun& run) const;
    void RemoveEmptyRuns();

    std::string m_source;
    std::list<CPdfHtmlRun> m_runs;
};
