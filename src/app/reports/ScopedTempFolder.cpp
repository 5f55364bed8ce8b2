/*
 * Makes a private temporary folder on construction and removes it with all its contents on
 * destruction, unless Release has handed the path to the caller.
 */
#include "app/reports/ScopedTempFolder.h"

#include "platform/paths/ProgramPaths.h"

#include <utility>

ScopedTempFolder::ScopedTempFolder() : m_path(zb::CreatePrivateTempDirectory())
{ }

ScopedTempFolder::~ScopedTempFolder()
{
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::filesystem::path ScopedTempFolder::Release()
{
    return std::exchange(m_path, {});
}
