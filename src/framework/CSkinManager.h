#pragma once
// The process-wide registry of skins and of the windows that wear them. A
// skin is a "skindefinition" XML text with a Windows bitmap, from built-in
// resources (ResourceData.h) or from files; AttachWindow gives a window
// (top-level or child) the skin's frame (see CSkinnedWindow). Definitions that cannot be
// drawn, malformed XML and bad bitmaps are refused with a log line.
#include "framework/SkinDefinition.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class CSkinnedWindow;
class QWidget;
class TraceLogger;

class CSkinManager {
public:
    static CSkinManager* GetInstance();
    static void DestroyInstance();

    ~CSkinManager();

    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // Not owned; null means no logging.
    void SetLogger(TraceLogger* logger) { m_logger = logger; }

    // 1 when the skin is registered under the name, 0 when refused. Any skin
    // of that name is removed first, whether the load succeeds or not.
    int LoadSkinFromResource(const std::string& name, int xmlResourceNumber, int bitmapResourceNumber);
    // The bitmap is the definition's "bmpfile", relative to its folder.
    int LoadSkinFromFile(const std::string& name, const std::string& xmlPath);
    int LoadSkinFromMemory(const std::string& name, std::string_view xml, std::string_view bitmapFile);

    // Detaches the windows of that skin (every window for an empty name) and
    // unregisters it.
    void RemoveSkin(const std::string& name);
    void RemoveAllSkins();

    // 1 when the window now wears the skin; 0 for no window or an unknown skin.
    int AttachWindow(QWidget* window, const std::string& skinName, bool showPinButtons, bool showRollupButton);
    // 1 when the window was attached.
    int DetachWindow(QWidget* window);

    const SkinDefinition* FindSkin(const std::string& name) const;
    CSkinnedWindow* FindWindow(const QWidget* window) const;
    TraceLogger* Logger() const { return m_logger; }

private:
    CSkinManager() = default;

    int Register(const std::string& name, const tinyxml2::XMLDocument& document, std::string_view bitmapFile,
                 std::unique_ptr<SkinDefinition> skin);
    int Refuse(const std::string& name, const std::string& reason) const;
    void DetachWindows(const std::string& name);

    TraceLogger* m_logger = nullptr;
    std::map<std::string, std::unique_ptr<SkinDefinition>, std::less<>> m_skins;
    std::map<const QWidget*, std::unique_ptr<CSkinnedWindow>> m_windows;
};
