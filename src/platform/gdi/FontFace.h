#pragma once
// A LogFont resolved to an installed font file at an exact em height in logical
// units. Metrics and advances come from the font's design units scaled
// linearly (no hinting, no device pixels), so a text measures the same on
// every device and at every resolution. Windows face names resolve to their
// metric-compatible Liberation fonts. Needs a QGuiApplication (font database).
#include <QRawFont>
#include <QString>

#include "platform/gdi/LogFont.h"
#include "platform/gdi/TextMetrics.h"

namespace zb {

class FontFace {
public:
    // defaultEm: the em height in logical units used for a height of 0.
    FontFace(const LogFont& font, double defaultEm);

    // The family that a face name resolves to ("Arial" -> "Liberation Sans").
    static QString ResolveFamily(const std::string& faceName);
    // The family that stands in for a face that is not installed.
    static QString FallbackFamily();

    const LogFont& Font() const { return m_font; }
    const QRawFont& Raw() const { return m_raw; }  // pixel size = em height
    double Em() const { return m_em; }
    double Ascent() const { return m_ascent; }
    double Descent() const { return m_descent; }
    double Angle() const { return m_font.escapement / 10.0; }
    const TextMetrics& Metrics() const { return m_metrics; }
    // Distances below the baseline (underline) and above it (strike-out), and thicknesses.
    double UnderlinePosition() const { return m_underlinePosition; }
    double UnderlineThickness() const { return m_underlineThickness; }
    double StrikeOutPosition() const { return m_strikeOutPosition; }
    double StrikeOutThickness() const { return m_strikeOutThickness; }

    // Glyphs and their baseline positions for a text, starting at 0; returns the advance width.
    double Layout(const QString& text, QList<quint32>& glyphs, QList<QPointF>& positions) const;
    double Width(const QString& text) const;

private:
    double WeightedAverageWidth() const;

    LogFont m_font;
    QRawFont m_raw;
    double m_em = 0;
    double m_ascent = 0;
    double m_descent = 0;
    double m_underlinePosition = 0;
    double m_underlineThickness = 0;
    double m_strikeOutPosition = 0;
    double m_strikeOutThickness = 0;
    TextMetrics m_metrics;
};

}  // namespace zb
