#pragma once
// Replaces a file so that readers see either the old or the new contents,
// never a part: the text goes to a temporary file in the same folder, which is
// flushed to disk and then renamed over the target.
#include <filesystem>
#include <string_view>

namespace zb {

// The file keeps the permission bits of the file it replaces; a new file gets
// mode 0600. Returns false (and leaves the old file untouched) on any failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace zb
