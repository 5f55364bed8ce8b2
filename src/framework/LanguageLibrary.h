#pragma once
// A loaded language library (LanguageResources.h): open from Load until the
// object is destroyed, which frees it.
#include "framework/LanguageResources.h"

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace zb {

class LanguageLibrary {
public:
    // Nothing when the file cannot be loaded or exports no resources.
    static std::unique_ptr<LanguageLibrary> Load(const std::string& path);
    ~LanguageLibrary();

    LanguageLibrary(const LanguageLibrary&) = delete;
    LanguageLibrary& operator=(const LanguageLibrary&) = delete;

    const std::string& Path() const { return m_path; }
    // The string of that number; nothing when the library has none.
    std::optional<std::string> String(unsigned id) const;
    // Gives the form and its numbered controls the library's texts for the dialog.
    void TranslateDialog(unsigned dialogId, QWidget& form) const;

private:
    LanguageLibrary(void* handle, const ZbLanguageResources& resources, std::string path);

    void* m_handle;
    const ZbLanguageResources& m_resources;
    std::string m_path;
};

}  // namespace zb
