#pragma once
// Resource pictures decoded once per process. Resources never change while
// the program runs, but every report is built anew, so without this each
// report would decode the same logo again. Kept by the encoded bytes, not
// the resource number: a report with another resolver cannot receive a
// picture it did not supply. Tiny and bounded (a few small pictures; large
// ones are decoded each time) and guarded by a mutex, as reports may be
// built on more than one thread.
#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

namespace ReportResourcePictures {

using Picture = std::shared_ptr<const QImage>;

// The picture decoded from bytes: the one kept when the same bytes were
// decoded before, else decode(bytes), kept when it succeeded and is small.
Picture Decode(const QByteArray& bytes, const std::function<Picture(const QByteArray&)>& decode);

}  // namespace ReportResourcePictures
