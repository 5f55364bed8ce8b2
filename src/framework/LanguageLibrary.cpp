/*
 * Wraps a language library opened with dlopen. Load looks up the exported resource function, calls
 * it once and keeps the table it returns by reference. That table lives inside the library, so its
 * strings and dialog texts stay valid only while the handle is open, which lasts until the
 * destructor closes it. String and TranslateDialog both search the table linearly.
 */
#include "framework/LanguageLibrary.h"

#include "framework/ControlIds.h"

#include <QWidget>

#include <dlfcn.h>

namespace zb {

std::unique_ptr<LanguageLibrary> LanguageLibrary::Load(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    // A missing symbol or a null table closes the handle again, so no library stays loaded without
    // an object that owns it.
    const auto function = reinterpret_cast<ZbGetLanguageResourcesFunction>(::dlsym(handle, kLanguageResourcesFunction));
    const ZbLanguageResources* resources = function ? function() : nullptr;
    if (!resources) {
        ::dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<LanguageLibrary>(new LanguageLibrary(handle, *resources, path));
}

LanguageLibrary::LanguageLibrary(void* handle, const ZbLanguageResources& resources, std::string path)
    : m_handle(handle), m_resources(resources), m_path(std::move(path))
{ }

LanguageLibrary::~LanguageLibrary()
{
    ::dlclose(m_handle);
}

std::optional<std::string> LanguageLibrary::String(unsigned id) const
{
    // The first entry with this id and a non-null text wins, so an entry whose text is null does
    // not hide a later one with the same id.
    for (size_t i = 0; i < m_resources.stringCount; ++i) {
        const ZbStringResource& entry = m_resources.strings[i];
        if (entry.id == id && entry.text)
            return std::string(entry.text);
    }
    return std::nullopt;
}

void LanguageLibrary::TranslateDialog(unsigned dialogId, QWidget& form) const
{
    // The controls are collected once before the loop. Each matching entry scans all of them, so
    // several controls that share an id all get the text.
    const auto controls = form.findChildren<QWidget*>();
    for (size_t i = 0; i < m_resources.dialogTextCount; ++i) {
        const ZbDialogText& entry = m_resources.dialogTexts[i];
        if (entry.dialogId != dialogId || !entry.text)
            continue;
        const QString text = QString::fromUtf8(entry.text);
        if (entry.controlId == 0) {
            form.setWindowTitle(text);
            continue;
        }
        for (QWidget* control : controls) {
            if (ControlId(control) == entry.controlId)
                SetWidgetText(control, text);
        }
    }
}

}  // namespace zb
