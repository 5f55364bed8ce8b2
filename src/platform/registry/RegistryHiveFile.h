#pragma once
// One hive file on disk. Reads take the file as it stands (writers replace it
// atomically, so it is always whole); updates run under the hive's lock file
// so that writers in several processes apply their changes one after another.
#include "platform/registry/RegistryKey.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace zb {

class RegistryHiveFile {
public:
    enum class Edit { Changed, Unchanged, Refused };

    explicit RegistryHiveFile(std::filesystem::path file);

    // The hive; an empty one when the file does not exist; nothing when the
    // file cannot be read or parsed.
    std::optional<RegistryKey> Read() const;

    // Reads the hive, lets the edit change it and writes it back when it
    // changed. False when the hive cannot be read, locked or written (the
    // file is then left as it was) or when the edit refuses.
    bool Update(const std::function<Edit(RegistryKey& root)>& edit) const;

private:
    std::filesystem::path m_file;
};

}  // namespace zb
