#pragma once
// A picture placed by an anchor point and a box. The image is decoded when
// the template is read into one RGB888 image that every copy of the element,
// and every element of the report naming the same source, shares.
#include "reports/lib/CReportBox.h"

#include <QImage>

#include <memory>
#include <string>

class QByteArray;

class CReportPicture : public CReportBox {
public:
    enum Mode { STRETCH = 0, BEST_FIT = 1 };
    enum AlignX { LEFT = 0, RIGHT = 1, CENTER = 2 };
    enum AlignY { TOP = 3, MIDDLE = 2, BOTTOM = 4 };  // MIDDLE is the template's "CENTER"

    CReportPicture();
    CReportPicture(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::string fileName,
                   std::int32_t mode, std::int32_t alignX, std::int32_t alignY);

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;
    void UpdateHitRegion(double zoom) override;

    // Loads the picture that the file name names: "$#146.jpg" is RCDATA
    // resource 146 (through the report's resource resolver), any other name a
    // file beside the template. 1 when a picture was loaded. A source the
    // report loaded before is not read again.
    int LoadPicture();
    int LoadFromMemory(const QByteArray& bytes);
    // The picture's size in pixels; 1 when a picture is loaded.
    int GetPictureSize(std::int32_t& width, std::int32_t& height) const;
    // Where the picture is drawn for the anchor (x, y) passed in; nothing is
    // computed without a picture.
    void GetDrawRect(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const;

    const std::string& GetFileName() const { return m_fileName; }
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetAlignX() const { return m_alignX; }
    std::int32_t GetAlignY() const { return m_alignY; }
    // The decoded picture (Format_RGB888, rows top-down), or null.
    const std::shared_ptr<const QImage>& GetPicture() const { return m_picture; }

private:
    std::string m_fileName;
    std::int32_t m_mode = STRETCH;
    std::int32_t m_alignX = LEFT;
    std::int32_t m_alignY = 0;
    std::shared_ptr<const QImage> m_picture;
};
