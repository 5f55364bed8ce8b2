#pragma once
// Replaces a file so that readers see either the old or the new contents,
// never a part: the text goes to a private temporary file in the same folder,
// which is flushed to disk and then renamed over the target.
//
// A symbolic link is followed: the file it names gets the new contents and
// the link stays a link. A replaced file keeps its permission bits; a new file
// gets 0666 less the umask, like any file the user creates.
#include <filesystem>
#include <string>
#include <string_view>

namespace zb {

// What a write does to a file with further hard links.
enum class HardLinks {
    // Rewritten in place (after its space is reserved), so that every name
    // sees the new contents; a kill during the write leaves it cut.
    Keep,
    // Replaced by rename like any other file: this name gets the new file,
    // the other names keep the old one.
    Split,
};

// Returns false (and leaves the old file untouched) on any failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         HardLinks hardLinks = HardLinks::Keep);

// The same for a file that other programs may save too (a document): the
// writes of files in one folder take turns under a lock on the folder, and
// each first removes what a killed write of this file left behind. When the
// lock cannot be had, the file is written all the same.
bool WriteSharedFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Why a write of `path` cannot make its temporary file now ("FOLDER: what");
// empty when it can. Leaves nothing behind.
std::string TemporaryFileProblem(const std::filesystem::path& path);

// Removes the temporary files that writes of `path` left behind when their
// writer was killed: those of this user, named after the file. Only for a
// file whose writers take turns under a lock, called under it.
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace zb
