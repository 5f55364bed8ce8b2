/*
 * Reads, writes and draws a picture element whose image is decoded once into a shared RGB888
 * QImage. LoadPicture resolves the file name either to a numbered resource of the owning report or
 * to a file under the report's base folder. It looks each source up in the report's picture cache
 * first and stores the outcome afterwards, failures included. DecodePicture bounds the pixel count
 * and flattens transparency onto white. GetDrawRect turns the box, mode and alignment into the
 * rectangle that both UpdateHitRegion and Draw use.
 */
#include "reports/lib/CReportPicture.h"

#include "reports/lib/ReportDrawing.h"

#include "reports/lib/CReport.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/ReportFile.h"
#include "reports/lib/ReportResourcePictures.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <tinyxml2.h>

#include <algorithm>
#include <string>

#include <sys/stat.h>

namespace {

// Picture files are small; a larger one is refused before it is read.
constexpr std::size_t kMaxPictureFileBytes = 32u * 1024u * 1024u;
// Decoded pictures above this many pixels are refused (decompression bombs).
constexpr qint64 kMaxPicturePixels = 16LL * 1024 * 1024;

const char* ModeName(std::int32_t mode)
{
    // Any mode other than STRETCH is written as BEST_FIT, matching ReadXml, which reads anything
    // but STRETCH as BEST_FIT.
    return mode == CReportPicture::STRETCH ? "STRETCH" : "BEST_FIT";
}

const char* AlignXName(std::int32_t align)
{
    switch (align) {
    case CReportPicture::RIGHT: return "RIGHT";
    case CReportPicture::CENTER: return "CENTER";
    default: return "LEFT";
    }
}

const char* AlignYName(std::int32_t align)
{
    switch (align) {
    // MIDDLE is written as "CENTER", the word ReadXml maps back to MIDDLE. Any value other than
    // MIDDLE or BOTTOM, including the member's initial 0, is written as TOP.
    case CReportPicture::MIDDLE: return "CENTER";
    case CReportPicture::BOTTOM: return "BOTTOM";
    default: return "TOP";
    }
}

// "#146.jpg" is resource number 146; names without "#" and a number name
// no numbered resource.
bool ResourceNumber(const std::string& name, int& number)
{
    // At least "#" and one digit are required, so "#", "#x" and "146.jpg" all fail and leave
    // number untouched.
    if (name.size() < 2 || name[0] != '#' || name[1] < '0' || name[1] > '9') {
        return false;
    }
    number = ParseReportInt(std::string_view(name).substr(1));
    return true;
}

QImage ToRgb888(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB888);
    }
    // Transparent parts show the paper.
    QImage flat(image.size(), QImage::Format_RGB888);
    // The image is painted over a white fill, so alpha blends against white; the painter is ended
    // before flat is returned.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

std::shared_ptr<const QImage> DecodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The header size is checked before any pixels are decoded. Products are taken in 64 bits so
    // that, for example, 70000 by 70000 does not wrap; 4096 by 4096 is exactly the limit and
    // passes.
    if (size.isValid() && qint64{size.width()} * size.height() > kMaxPicturePixels) {
        return nullptr;
    }
    QImage image;
    // The size is checked again after decoding, because the reader may not have given a valid size
    // up front.
    if (!reader.read(&image) || image.isNull() || image.width() < 1 || image.height() < 1 ||
        qint64{image.width()} * image.height() > kMaxPicturePixels) {
        return nullptr;
    }
    return std::make_shared<const QImage>(ToRgb888(image));
}

// A file picture's source is its path, size and modification time, so a file
// replaced between two reads is not taken for the one read before. Empty for
// anything but an existing regular file (never kept).
std::string FileSource(const std::string& path)
{
    struct stat status { };
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    // The key is "file <path>", a newline, then the size followed by "<seconds>.<nanoseconds>" of
    // the modification time.
    return "file " + path + '\n' + std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
        std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

CReportPicture::CReportPicture() : CReportBox("picture")
{ }

CReportPicture::CReportPicture(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               std::string fileName, std::int32_t mode, std::int32_t alignX, std::int32_t alignY)
    : CReportBox("picture", width, height),
      m_fileName(std::move(fileName)),
      m_mode(mode),
      m_alignX(alignX),
      m_alignY(alignY)
{
    SetPosition(x, y);
}

int CReportPicture::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    SetIntAttribute(node, "height", m_height);
    node->SetAttribute("filename", m_fileName.c_str());
    node->SetAttribute("mode", ModeName(m_mode));
    node->SetAttribute("alignx", AlignXName(m_alignX));
    node->SetAttribute("aligny", AlignYName(m_alignY));
    return 1;
}

int CReportPicture::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_height = ReadCoordinateAttribute(node, "height");
    m_fileName = ReadTextAttribute(node, "filename");
    // Mode and alignment words are compared ignoring letter case; unknown or missing words give
    // BEST_FIT, LEFT and TOP.
    m_mode = AsciiToUpper(ReadTextAttribute(node, "mode")) == "STRETCH" ? STRETCH : BEST_FIT;
    const std::string alignX = AsciiToUpper(ReadTextAttribute(node, "alignx"));
    m_alignX = alignX == "RIGHT" ? RIGHT : (alignX == "CENTER" ? CENTER : LEFT);
    const std::string alignY = AsciiToUpper(ReadTextAttribute(node, "aligny"));
    m_alignY = alignY == "BOTTOM" ? BOTTOM : (alignY == "CENTER" ? MIDDLE : TOP);
    // A picture that fails to load is noted to the owning report, if there is one, but the read
    // still returns 1.
    if (LoadPicture() == 0) {
        if (CReport* report = OwnerReport(); report != nullptr) {
            report->NoteUnloadedPicture(m_fileName);
        }
    }
    // The hit region is built after loading, because it depends on the picture's size.
    UpdateHitRegion(1.0);
    return 1;
}

void CReportPicture::CopyTo(CReportElement* target) const
{
    CReportBox::CopyTo(target);
    auto* picture = dynamic_cast<CReportPicture*>(target);
    if (picture == nullptr) {
        return;
    }
    picture->m_fileName = m_fileName;
    picture->m_mode = m_mode;
    picture->m_alignX = m_alignX;
    picture->m_alignY = m_alignY;
    // The decoded image is shared rather than decoded again, so the copy draws the same pixels.
    picture->m_picture = m_picture;
    picture->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportPicture::Clone() const
{
    return CloneAs<CReportPicture>();
}

int CReportPicture::LoadPicture()
{
    // The picture is cleared first, so every failing path below leaves no picture.
    m_picture.reset();
    CReport* report = OwnerReport();
    if (!m_fileName.empty() && m_fileName[0] == '$') {
        // All leading '$' are skipped: "$#146.jpg" and "$$#146.jpg" both give "#146.jpg". A name
        // of only '$' gives an empty name, which ResourceNumber refuses.
        const std::size_t nameStart = m_fileName.find_first_not_of('$');
        const std::string name = nameStart == std::string::npos ? std::string() : m_fileName.substr(nameStart);
        int number = 0;
        if (report == nullptr || !ResourceNumber(name, number)) {
            return 0;
        }
        const std::string source = "resource " + std::to_string(number);
        // A cached entry may hold null for a source that failed before; it is taken as it is and
        // not retried.
        if (const auto* kept = report->GetPictureCache().Find(source); kept != nullptr) {
            m_picture = *kept;
        } else {
            const QByteArray bytes = report->LoadResourceData(number);
            if (!bytes.isEmpty()) {
                m_picture = ReportResourcePictures::Decode(bytes, DecodePicture);
            }
            // The result is cached even when it is null, so a failing resource is not loaded
            // again.
            report->GetPictureCache().Add(source, m_picture);
        }
        return m_picture != nullptr ? 1 : 0;
    }
    // With an owner, the name is appended directly to the base folder, so the folder string must
    // end with its own separator.
    const std::string path = report != nullptr ? report->GetBaseFolder() + m_fileName : m_fileName;
    const std::string source = FileSource(path);
    // The cache is used only with an owner and a non-empty key, that is, only for an existing
    // regular file.
    if (report != nullptr && !source.empty()) {
        if (const auto* kept = report->GetPictureCache().Find(source); kept != nullptr) {
            m_picture = *kept;
            return m_picture != nullptr ? 1 : 0;
        }
    }
    std::string content;
    if (ReadRegularFile(path, kMaxPictureFileBytes, content)) {
        m_picture = DecodePicture(QByteArray(content.data(), static_cast<qsizetype>(content.size())));
    }
    if (report != nullptr && !source.empty()) {
        report->GetPictureCache().Add(source, m_picture);
    }
    return m_picture != nullptr ? 1 : 0;
}

int CReportPicture::LoadFromMemory(const QByteArray& bytes)
{
    // Decodes directly, with the same pixel limits but without the cache, and leaves the file name
    // unchanged.
    m_picture = DecodePicture(bytes);
    return m_picture != nullptr ? 1 : 0;
}

int CReportPicture::GetPictureSize(std::int32_t& width, std::int32_t& height) const
{
    if (m_picture == nullptr) {
        return 0;
    }
    width = m_picture->width();
    height = m_picture->height();
    return 1;
}

void CReportPicture::GetDrawRect(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const
{
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    if (GetPictureSize(pictureWidth, pictureHeight) == 0) {
        return;
    }
    if (m_mode == STRETCH) {
        width = m_width;
        height = m_height;
    } else {
        // BEST_FIT keeps the aspect ratio with the smaller factor. A 400 by 200 box and an 800 by
        // 200 picture give min(0.5, 1) = 0.5, so the picture is drawn 400 by 100.
        const double factor =
            std::min(static_cast<double>(m_width) / pictureWidth, static_cast<double>(m_height) / pictureHeight);
        width = ClampReportValue(TruncToInt(factor * pictureWidth));
        height = ClampReportValue(TruncToInt(factor * pictureHeight));
    }
    // The anchor is the point the alignment names. RIGHT moves x left by the full width and CENTER
    // by half; MIDDLE and BOTTOM subtract half or all of the height from y.
    if (m_alignX == RIGHT) {
        x = ClampReportValue(std::int64_t{x} - width);
    } else if (m_alignX == CENTER) {
        x = ClampReportValue(std::int64_t{x} - width / 2);
    }
    if (m_alignY == MIDDLE) {
        y = ClampReportValue(std::int64_t{y} - height / 2);
    } else if (m_alignY == BOTTOM) {
        y = ClampReportValue(std::int64_t{y} - height);
    }
}

void CReportPicture::UpdateHitRegion(double zoom)
{
    if (m_picture == nullptr) {
        // Without a picture the hit region is empty, so the element cannot be hit.
        SetHitRegion({});
        return;
    }
    std::int32_t x = GetX();
    std::int32_t y = GetY();
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDrawRect(x, y, width, height);
    SetBoxHitRegion(x, y, width, height, zoom);
}

void CReportPicture::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    if (dc == nullptr || m_picture == nullptr || IsDisplayed() == 0 || m_width < 1 || m_height < 1) {
        return;
    }
    std::int32_t x = GetX();
    std::int32_t y = GetY();
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDrawRect(x, y, width, height);
    // In MM_LOMETRIC template units are logical units: the picture is drawn at
    // its template size, scaled by the zoom, upright.
    const std::int32_t left = ScaleX(x, zoom);
    const std::int32_t top = ScaleY(y, zoom);
    const std::int32_t right = TruncToInt(static_cast<double>(left) + TruncToInt(width * zoom + 0.5));
    // The bottom lies the scaled height below the top by subtraction, as in the page's background
    // fill; both sizes are rounded by adding 0.5.
    const std::int32_t bottom = TruncToInt(static_cast<double>(top) - TruncToInt(height * zoom + 0.5));
    dc->DrawImage(zb::Rect{left, top, right, bottom}, *m_picture);
    // Markers sit on the corners of the drawn picture, not on the template box.
    if (showMarkers != 0) {
        DrawMarker(dc, left, top);
        DrawMarker(dc, right, top);
        DrawMarker(dc, right, bottom);
        DrawMarker(dc, left, bottom);
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}
