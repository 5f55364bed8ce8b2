/*
 * Derives a program's log configuration path, default log file stem and lock file path from its
 * executable path. Each function works on the text after the last '/' and adds fixed suffixes.
 */
#include "common/logging/TraceLogPaths.h"

#include "platform/paths/ProgramPaths.h"

namespace zb {
namespace {

std::string_view FileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view WithoutExtension(std::string_view fileName)
{
    // Without a dot, rfind gives npos and substr(0, npos) keeps the whole name, so "app.v2.bin"
    // gives "app.v2" and "app" stays "app".
    return fileName.substr(0, fileName.rfind('.'));
}

}  // namespace

std::string TraceConfigPath(std::string_view executablePath)
{
    constexpr size_t kExtensionLength = 4;  // ".exe"
    const std::string_view fileName = FileNameOf(executablePath);
    // The dot must stand fourth from the end of a name longer than four characters, so "tool.bin"
    // gives "tool.logcfg", while ".exe" alone and "a.b" get ".logcfg" appended.
    const bool hasExtension = fileName.size() > kExtensionLength && fileName[fileName.size() - kExtensionLength] == '.';
    const std::string_view base =
        hasExtension ? executablePath.substr(0, executablePath.size() - kExtensionLength) : executablePath;
    return std::string(base) + ".logcfg";
}

std::string TraceLogFileStem(std::string_view executablePath, std::string_view subfolder)
{
    // Joined as text: the subfolder is inserted, never allowed to replace the folder.
    std::string stem = StateDirectory().string() + '/';
    if (!subfolder.empty())
        stem.append(subfolder).append("/");
    return stem.append(WithoutExtension(FileNameOf(executablePath)));
}

std::filesystem::path TraceLockPath(std::string_view executablePath)
{
    // Unlike the stem, the extension stays in the lock name, so "app.exe" locks on
    // "app.exe.log.lock".
    return StateDirectory() / (std::string(FileNameOf(executablePath)) + ".log.lock");
}

}  // namespace zb
