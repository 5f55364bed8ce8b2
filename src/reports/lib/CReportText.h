#pragma once
// A box of text filled from the report variables, optionally word-wrapped,
// aligned and turned about its top-left corner. A text that shrinks to fit
// is drawn in a smaller font where its widest line would pass its box's
// width, so that no character is lost at the edge; wrapped, where its lines
// would pass its box's height (see WrappedTextFit).
#include "reports/lib/CReportBox.h"

#include <array>
#include <string>

class CReportText : public CReportBox {
public:
    enum Align { LEFT = 0, RIGHT = 1, CENTER = 2 };

    CReportText();

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;
    void UpdateHitRegion(double zoom) override;

    // The four corners in drawing coordinates at the zoom (top-left,
    // top-right, bottom-right, bottom-left), turned by the angle.
    void ComputeCorners(double zoom);
    const std::array<ReportPoint, 4>& GetCorners() const { return m_corners; }
    // Offset of a line of textWidth in the box; a negative boxWidth is the
    // element's width.
    std::int32_t GetAlignOffset(std::int32_t textWidth, std::int32_t boxWidth) const;
    // The GDI escapement of the angle, in tenths of a degree.
    std::int32_t GetEscapement() const;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    bool IsMultiline() const { return m_multiline; }
    void SetMultiline(bool multiline) { m_multiline = multiline; }
    bool IsShrinkToFit() const { return m_shrinkToFit; }
    void SetShrinkToFit(bool shrink) { m_shrinkToFit = shrink; }
    std::int32_t GetAlign() const { return m_align; }
    void SetAlign(std::int32_t align) { m_align = align; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }
    void SetSize(std::int32_t width, std::int32_t height);
    const std::string& GetFontName() const { return m_fontName; }
    void SetFontName(std::string name) { m_fontName = std::move(name); }
    ReportColor GetColor() const { return m_color; }
    void SetColor(ReportColor color) { m_color = color; }

private:
    void DrawBody(zb::DeviceContext& dc, const CReport& report, const std::string& text, double zoom);

    std::string m_text;
    bool m_multiline = false;
    bool m_shrinkToFit = false;
    std::int32_t m_align = LEFT;
    double m_angle = 0.0;
    std::string m_fontName;
    ReportColor m_color = 0;
    std::array<ReportPoint, 4> m_corners{};
};
