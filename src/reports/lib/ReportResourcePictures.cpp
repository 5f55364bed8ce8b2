#include "reports/lib/ReportResourcePictures.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace ReportResourcePictures {

namespace {

constexpr std::size_t kMaxEntries = 4;
// Encoded and decoded bytes above this are not kept (a logo is far smaller).
constexpr qsizetype kMaxEntryBytes = 2 * 1024 * 1024;

struct Entry {
    QByteArray bytes;
    Picture picture;
};

std::mutex g_mutex;
std::vector<Entry> g_entries;  // most recently used first

bool Keepable(const QByteArray& bytes, const Picture& picture)
{
    return picture != nullptr && bytes.size() <= kMaxEntryBytes && picture->sizeInBytes() <= kMaxEntryBytes;
}

}  // namespace

Picture Decode(const QByteArray& bytes, const std::function<Picture(const QByteArray&)>& decode)
{
    {
        const std::lock_guard lock(g_mutex);
        const auto found =
            std::find_if(g_entries.begin(), g_entries.end(), [&](const Entry& entry) { return entry.bytes == bytes; });
        if (found != g_entries.end()) {
            std::rotate(g_entries.begin(), found, found + 1);
            return g_entries.front().picture;
        }
    }
    // Decoded outside the lock: another thread's report need not wait for it.
    Picture picture = decode(bytes);
    if (!Keepable(bytes, picture)) {
        return picture;
    }
    const std::lock_guard lock(g_mutex);
    const auto found =
        std::find_if(g_entries.begin(), g_entries.end(), [&](const Entry& entry) { return entry.bytes == bytes; });
    if (found != g_entries.end()) {
        return found->picture;  // decoded meanwhile on another thread
    }
    if (g_entries.size() == kMaxEntries) {
        g_entries.pop_back();
    }
    g_entries.insert(g_entries.begin(), Entry{bytes, picture});
    return picture;
}

}  // namespace ReportResourcePictures
