#pragma once
// The decoded pictures of one report by their source ("resource 146", or a
// file's path, size and modification time), so a picture that several
// elements or pages name is read and decoded once per load. A source that
// did not load is kept as a null picture and not tried again.
#include <QImage>

#include <map>
#include <memory>
#include <string>

class ReportPictureCache {
public:
    using Picture = std::shared_ptr<const QImage>;

    // The picture kept for the source, or null when the source is not kept.
    const Picture* Find(const std::string& source) const;
    void Add(const std::string& source, Picture picture);
    void Clear() { m_pictures.clear(); }

private:
    std::map<std::string, Picture, std::less<>> m_pictures;
};
