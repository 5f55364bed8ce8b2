#pragma once
// Where the program finds its files and where it may write.
//
// Read-only data (databases, templates, e-mail texts) lives in the program
// directory or in ../share/zentrobalt beside it. What the program writes goes
// to the XDG folders or to a private temporary folder, never into the program
// directory or the current directory.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Full path of the running executable (from /proc/self/exe); empty when unknown.
std::string ExecutablePath();

// The folder of the executable, with its last folder dropped when that
// folder's lower-cased name contains "debug" or "release" (build folders);
// the letter case is kept and the result always ends in '/'.
std::string ProgramDirectoryFromExecutable(std::string_view executablePath);

// ProgramDirectoryFromExecutable(ExecutablePath()).
std::string ProgramDirectory();

// The installed data folder of a program directory: ../share/zentrobalt/ beside it.
std::filesystem::path SharedDataDirectory(const std::string& programDirectory);

// Folders searched, in this order, for read-only data: the program directory,
// then its shared data folder.
std::vector<std::filesystem::path> DataSearchDirectories(const std::string& programDirectory);
std::vector<std::filesystem::path> DataSearchDirectories();

// $XDG_CONFIG_HOME/zentrobalt, by default ~/.config/zentrobalt.
std::filesystem::path ConfigDirectory();

// $XDG_STATE_HOME/zentrobalt, by default ~/.local/state/zentrobalt.
std::filesystem::path StateDirectory();

// $TMPDIR, by default /tmp.
std::filesystem::path TempDirectory();

// Where the user's sockets live: $XDG_RUNTIME_DIR when it names a private
// folder, a real folder (no link) of this user that nobody else may enter;
// else the user's own folder "zentrobalt-runtime-<uid>" in TempDirectory(),
// made with mode 0700 and used only when it is private too. Empty when
// neither serves.
std::filesystem::path RuntimeDirectory();

// A private folder for this user's lock files, where no other user may open
// one and so hold it: "zentrobalt-locks" in $XDG_RUNTIME_DIR when that names
// a private folder, else "locks" in $XDG_CACHE_HOME/zentrobalt (by default
// ~/.cache/zentrobalt). Made with mode 0700 when missing; empty when it
// cannot be made or is not private (a real folder of this user that nobody
// else may enter).
std::filesystem::path LockDirectory();

// The folder for a socket whose name has `nameLength` bytes, so that the
// whole path fits a socket address: RuntimeDirectory() when it does, else the
// user's own folder in TempDirectory() or, when that is too long as well, in
// /tmp. Empty when RuntimeDirectory() is, or when none of them serves.
std::filesystem::path SocketDirectory(size_t nameLength);

// A new folder with a unique name in TempDirectory(), mode 0700, for the
// temporary files of one task; empty when it cannot be made. The name,
// "zentrobalt-<process id>-XXXXXX", tells which process owns it.
std::filesystem::path CreatePrivateTempDirectory();

// A new folder "zentrobalt-mail-XXXXXX" in TempDirectory(), mode 0700, for
// the attachments of one e-mail; empty when it cannot be made. The mail
// program may read them after this program has ended, so the folder outlives
// it: RemoveOldMailAttachmentDirectories removes it at a later start.
std::filesystem::path CreateMailAttachmentDirectory();

// Removes the private temporary folders of this user whose process has ended
// without removing them (killed or crashed). Folders of running processes,
// and mail attachment folders, are left alone.
void RemoveStaleTempDirectories();

// Removes this user's mail attachment folders (real folders, no links) that
// were last changed more than a day ago.
void RemoveOldMailAttachmentDirectories();

}  // namespace zb
