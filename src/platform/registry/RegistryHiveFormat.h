#pragma once
// The text form of a hive file. One record per line, fields separated by tabs:
//
//   ZENTROBALT-REGISTRY 1          header
//   K <key path>                   a key (segments joined by '\'); later
//                                  values belong to it
//   V <value name> <value data>    a value (before any K: of the hive root)
//   END                            closes the file, so a cut file is noticed
//
// Lines end in LF; a reader also takes CRLF and a last line without its end.
// Names and data longer than the limits of RegistryKey.h are damage.
//
// Keys are written parents first, in their order. In names and data the
// bytes below 0x20, 0x7F and '%' are written as %XX, so any byte string
// round-trips and a field never holds a tab or a line break.
#include "platform/registry/RegistryKey.h"

#include <optional>
#include <string>
#include <string_view>

namespace zb {

class RegistryHiveFormat {
public:
    // Where and why a text is not a hive file; line 0 for the file as a whole.
    struct Damage {
        size_t line = 0;
        std::string reason;
    };

    static std::string Write(const RegistryKey& root);

    // The hive, or nothing when the text is not a whole, well-formed hive file.
    static std::optional<RegistryKey> Read(std::string_view text);

    // As Read; on failure `damage` tells the first damaged line.
    static std::optional<RegistryKey> Read(std::string_view text, Damage& damage);

    static std::string Escape(std::string_view raw);
    static std::optional<std::string> Unescape(std::string_view escaped);
};

}  // namespace zb
