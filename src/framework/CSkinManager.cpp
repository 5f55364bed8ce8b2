/*
 * Keeps the loaded skins by name and the windows attached to them, behind one lazily created
 * instance. Each load from a resource, a file or memory first removes any skin of that name, which
 * detaches its windows. Register then reads the bitmap and the elements before storing the
 * definition. AttachWindow wraps a widget in a CSkinnedWindow for a loaded skin, and DetachWindow
 * removes the entry and restores the widget. Removing a skin detaches its windows before the
 * definition is erased.
 */
#include "framework/CSkinManager.h"

#include "common/logging/TraceLogger.h"
#include "framework/CSkinnedWindow.h"
#include "framework/ResourceData.h"
#include "framework/SkinBitmap.h"
#include "framework/XmlDocumentBytes.h"

#include <QWidget>

#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::unique_ptr<CSkinManager>& Singleton()
{
    // A function-local static: GetInstance fills it on first use and DestroyInstance empties it.
    static std::unique_ptr<CSkinManager> instance;
    return instance;
}

std::string_view View(const QByteArray& bytes)
{
    // Views the array's bytes without copying, so the view is valid only while the QByteArray
    // lives.
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The bitmap named by the definition, always below the definition's folder.
bool BitmapPath(const std::string& xmlPath, const std::string& bitmapFile, std::filesystem::path& path)
{
    // relative_path strips any root, so "/skins/a.bmp" becomes "skins/a.bmp", while an empty
    // remainder, as from "/", is refused.
    const std::filesystem::path relative = std::filesystem::path(bitmapFile).relative_path();
    if (relative.empty())
        return false;
    // Any ".." part is refused, so the result cannot climb out of the definition's folder.
    for (const auto& part : relative) {
        if (part == "..")
            return false;
    }
    // The folder runs up to the last '/', so "skins/blue.xml" with "img/b.bmp" gives
    // "skins/img/b.bmp". With no slash, or only a leading one, the bitmap stays relative to the
    // working directory.
    const size_t slash = xmlPath.rfind('/');
    path = (slash != std::string::npos && slash > 0) ? std::filesystem::path(xmlPath.substr(0, slash + 1)) / relative
                                                     : relative;
    return true;
}

}  // namespace

CSkinManager* CSkinManager::GetInstance()
{
    auto& instance = Singleton();
    // After DestroyInstance, the next call makes a fresh, empty manager.
    if (!instance)
        instance.reset(new CSkinManager());
    return instance.get();
}

void CSkinManager::DestroyInstance()
{
    Singleton().reset();
}

CSkinManager::~CSkinManager()
{
    // The skins go first, each detaching its windows. The empty name then matches and detaches any
    // window still attached.
    RemoveAllSkins();
    DetachWindows({});
}

int CSkinManager::Refuse(const std::string& name, const std::string& reason) const
{
    if (m_logger)
        m_logger->Warn("%s[%d] skin '%s' refused: %s", __FILE_NAME__, __LINE__, name.c_str(), reason.c_str());
    // Returns 0 so the load functions can return a refusal directly; the warning is logged only
    // when a logger is set.
    return 0;
}

int CSkinManager::LoadSkinFromResource(const std::string& name, int xmlResourceNumber, int bitmapResourceNumber)
{
    // The old skin of this name goes before any check, so a failed load leaves no skin under the
    // name and its windows detached.
    RemoveSkin(name);
    const QByteArray xml = zb::LoadResourceData(xmlResourceNumber);
    if (xml.isNull())
        return Refuse(name, "no definition resource " + std::to_string(xmlResourceNumber));
    const QByteArray bitmap = zb::LoadResourceData(bitmapResourceNumber);
    if (bitmap.isNull())
        return Refuse(name, "no bitmap resource " + std::to_string(bitmapResourceNumber));
    return LoadSkinFromMemory(name, View(xml), View(bitmap));
}

int CSkinManager::LoadSkinFromFile(const std::string& name, const std::string& xmlPath)
{
    RemoveSkin(name);
    tinyxml2::XMLDocument document;
    if (!zb::LoadXmlFile(document, xmlPath))
        return Refuse(name, "cannot read the definition " + xmlPath);
    auto skin = CreateSkin(document);
    if (!skin)
        return Refuse(name, "no skindefinition element");
    std::filesystem::path bitmapPath;
    if (!BitmapPath(xmlPath, skin->bitmapFile, bitmapPath))
        return Refuse(name, "bad bitmap file name '" + skin->bitmapFile + "'");
    std::ifstream in(bitmapPath, std::ios::binary);
    // Reads the whole file as bytes. A file that cannot be opened leaves the stream failed, which
    // is refused just below.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return Refuse(name, "cannot read the bitmap " + bitmapPath.string());
    return Register(name, document, bytes, std::move(skin));
}

int CSkinManager::LoadSkinFromMemory(const std::string& name, std::string_view xml, std::string_view bitmapFile)
{
    RemoveSkin(name);
    tinyxml2::XMLDocument document;
    // In the memory form the bitmap bytes are passed in directly, so the definition's bitmapFile
    // is not used.
    if (!zb::ParseXmlBytes(document, xml))
        return Refuse(name, "malformed definition");
    auto skin = CreateSkin(document);
    if (!skin)
        return Refuse(name, "no skindefinition element");
    return Register(name, document, bitmapFile, std::move(skin));
}

int CSkinManager::Register(const std::string& name, const tinyxml2::XMLDocument& document, std::string_view bitmapFile,
                           std::unique_ptr<SkinDefinition> skin)
{
    std::string error;
    // The bitmap is read before the elements, so a bad bitmap refuses the skin before
    // ParseSkinElements runs.
    auto bitmap = zb::ReadSkinBitmap(bitmapFile, error);
    if (!bitmap)
        return Refuse(name, error);
    skin->image = std::move(bitmap->image);
    skin->bottomUp = bitmap->bottomUp;
    if (!ParseSkinElements(document, *skin, error))
        return Refuse(name, error);
    // The skin is stored only after both reads succeed. A refused skin is dropped along with its
    // unique_ptr.
    m_skins[name] = std::move(skin);
    return 1;
}

void CSkinManager::RemoveSkin(const std::string& name)
{
    DetachWindows(name);
    if (const auto found = m_skins.find(name); found != m_skins.end())
        m_skins.erase(found);
}

void CSkinManager::RemoveAllSkins()
{
    // Passes a copy of the first key rather than a reference into the map entry that RemoveSkin
    // erases.
    while (!m_skins.empty())
        RemoveSkin(std::string(m_skins.begin()->first));
}

void CSkinManager::DetachWindows(const std::string& name)
{
    // The windows are collected first because DetachWindow erases from m_windows, which would
    // break this loop's iteration.
    std::vector<QWidget*> windows;
    for (const auto& [window, entry] : m_windows) {
        if (name.empty() || entry->SkinName() == name)
            windows.push_back(entry->Widget());
    }
    for (QWidget* window : windows)
        DetachWindow(window);
}

const SkinDefinition* CSkinManager::FindSkin(const std::string& name) const
{
    const auto found = m_skins.find(name);
    return found == m_skins.end() ? nullptr : found->second.get();
}

CSkinnedWindow* CSkinManager::FindWindow(const QWidget* window) const
{
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

int CSkinManager::AttachWindow(QWidget* window, const std::string& skinName, bool showPinButtons, bool showRollupButton)
{
    // Any earlier attachment of the window is undone and restored first, even when the new skin is
    // not found.
    DetachWindow(window);
    const SkinDefinition* skin = FindSkin(skinName);
    if (!window || !skin)
        return 0;
    // A window that is destroyed only leaves the table; there is nothing left to restore.
    auto forget = [this, window] { m_windows.erase(window); };
    // The definition is passed by reference, and RemoveSkin detaches the windows before it erases
    // the definition.
    m_windows[window] =
        std::make_unique<CSkinnedWindow>(*window, skinName, *skin, showPinButtons, showRollupButton, m_logger, forget);
    return 1;
}

int CSkinManager::DetachWindow(QWidget* window)
{
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return 0;
    // The entry is moved out and erased before Restore, so the table no longer lists the window
    // while it is being restored.
    std::unique_ptr<CSkinnedWindow> entry = std::move(found->second);
    m_windows.erase(found);
    entry->Restore();
    return 1;
}
