#pragma once
// Shared pieces of the logger tests: a temporary program folder with a fake
// executable path (which names the configuration file and the lock) and
// readers for the files the logger writes.
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zb::test {

// The lines of a file, split at line feeds; a text after the last one is a line too.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    const std::string text = zb::test::ReadWholeFile(path);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class LogTest : public ::testing::Test {
protected:
    // The fake program "Zentrobalt.exe" whose configuration file is
    // Zentrobalt.logcfg in the same folder.
    std::filesystem::path dir = MakeTempDir("log");
    std::string executable = (dir / "Zentrobalt.exe").string();
    std::filesystem::path configPath = dir / "Zentrobalt.logcfg";
    std::filesystem::path logPath = dir / "test.log";

    // A log opened on logPath with a line format that has no clock in it.
    std::unique_ptr<TraceLog> OpenPlainLog(TraceLevel level, const char* lineFormat = "[$LEVEL] $MESSAGE")
    {
        auto log = std::make_unique<TraceLog>(executable);
        EXPECT_TRUE(log->Open(logPath.c_str(), level));
        log->SetLineFormat(lineFormat);
        return log;
    }

    // The lines written after the START banner, the END banner left out.
    std::vector<std::string> BodyLines()
    {
        std::vector<std::string> lines = ReadLines(logPath);
        std::vector<std::string> body;
        for (const std::string& line : lines) {
            if (line.find("TraceLog START") == std::string::npos && line.find("TraceLog END") == std::string::npos)
                body.push_back(line);
        }
        return body;
    }
};

}  // namespace zb::test
