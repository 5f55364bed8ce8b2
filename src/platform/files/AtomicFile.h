#pragma once
// Replaces a file so that readers see either the old or the new contents,
// never a part: the text goes to a private temporary file in the same folder,
// which is flushed to disk and then renamed over the target.
//
// A symbolic link is followed: the file it names gets the new contents and
// the link stays a link. In a folder that everyone may write to and only
// owners may clean (sticky, like /tmp) a link is followed only when it is the
// user's or the folder owner's, as the kernel's protected_symlinks does; a
// write through any other link there fails. A replaced file keeps its
// permission bits; a new file gets 0666 less the umask, like any file the
// user creates.
#include <cstddef>
#include <filesystem>
#include <limits>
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

// No cap on what a write writes.
inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// Returns false (and leaves the old file untouched) on any failure. Contents
// longer than maxBytes, more than the file's reader takes, are not written:
// the call fails at once with errno EFBIG.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         HardLinks hardLinks = HardLinks::Keep, std::size_t maxBytes = kAnySize);

// The same for a file that other programs may save too (a document): this
// user's writes of files in one folder take turns under a lock file in
// lockFolder (a private folder of the user's, where no other user can hold
// it), and each first removes what a killed write of this file left behind.
// When the lock cannot be had, the file is written all the same.
bool WriteSharedFileAtomically(const std::filesystem::path& path, std::string_view contents,
                               const std::filesystem::path& lockFolder, std::size_t maxBytes = kAnySize);

// The lock file in lockFolder for the writes of files in `folder`, named
// after the folder's device and inode; empty when the folder is missing.
std::filesystem::path SaveLockFile(const std::filesystem::path& lockFolder, const std::filesystem::path& folder);

// Why a write of `path` cannot make its temporary file now ("FOLDER: what");
// empty when it can. Leaves nothing behind.
std::string TemporaryFileProblem(const std::filesystem::path& path);

// Removes the temporary files that writes of `path` left behind when their
// writer was killed: those of this user, named after the file with the
// program's mark (the user's and other tools' files stay). Only for a
// file whose writers take turns under a lock, called under it.
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace zb
