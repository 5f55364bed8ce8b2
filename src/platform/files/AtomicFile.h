#pragma once
// Replaces a file so that readers see either the old or the new contents,
// never a part: the text goes to a private temporary file in the same folder,
// which is flushed to disk and then renamed over the target.
//
// A symbolic link is followed: the file it names gets the new contents and
// the link stays a link. A file with further hard links is rewritten in place
// (after its space is reserved), since a rename would split it from them.
// A replaced file keeps its permission bits; a new file gets 0666 less the
// umask, like any file the user creates.
#include <filesystem>
#include <string_view>

namespace zb {

// Returns false (and leaves the old file untouched) on any failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace zb
