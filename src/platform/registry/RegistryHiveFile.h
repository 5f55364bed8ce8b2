#pragma once
// One hive file on disk. Reads take the file as it stands (writers replace it
// atomically, so it is always whole); updates run under the hive's lock file
// so that writers in several processes apply their changes one after another.
// A damaged or oversized file is reported to the event log with its name and
// the damaged line, and is never overwritten. Every write makes a new file
// and renames it over the old one, and first removes the temporary files
// that a killed writer left.
#include "platform/registry/RegistryKey.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zb {

class RegistryHiveFile {
public:
    enum class Edit { Changed, Unchanged, Refused };

    // The largest hive file read or written.
    static constexpr std::uintmax_t kMaxHiveSize = 32 * 1024 * 1024;

    explicit RegistryHiveFile(std::filesystem::path file);

    // The hive; an empty one when the file does not exist; nothing when the
    // file cannot be read or parsed, with the reason ("FILE:LINE: what") in
    // `problem` when given.
    std::optional<RegistryKey> Read(std::string* problem = nullptr) const;

    // Reads the hive, lets the edit change it and writes it back when it
    // changed. False when the hive cannot be read, locked or written, would
    // grow beyond kMaxHiveSize (the file is then left as it was) or when the
    // edit refuses.
    bool Update(const std::function<Edit(RegistryKey& root)>& edit) const;

    // Why an update fails now ("FILE: what"): the folder or the lock file
    // cannot be made, another writer holds the lock, the hive cannot be read
    // or no file can be made beside it. Nothing when none of these holds.
    // Changes nothing.
    std::optional<std::string> WriteProblem() const;

private:
    std::optional<RegistryKey> Parse(std::string* problem) const;

    std::filesystem::path m_file;
};

}  // namespace zb
