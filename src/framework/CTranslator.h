#pragma once
// The run-time text table of the user interface: dialog captions and control
// texts by dialog and control number, menu texts by menu, position and
// command number, and message strings by number and by name, in any number
// of languages. Loaded from an XML table (root element "translator"); lookups
// fall back to the fallback language, then to the first text of an entry.
// Widgets are addressed by the numbers of ControlIds.h.
#include "framework/CTranslatorDialog.h"
#include "framework/CTranslatorMenu.h"
#include "framework/CTranslatorTextArray.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class QWidget;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class CTranslator {
public:
    CTranslator() = default;
    ~CTranslator() { Clear(); }

    CTranslator(const CTranslator&) = delete;
    CTranslator& operator=(const CTranslator&) = delete;

    // 1 when loaded, 0 when the resource, file or text is missing or is not
    // XML (the table then stays as it was) or has no "translator" element
    // (the table is then empty unless merging). Without merge the table and
    // both languages are cleared first.
    int LoadFromResource(int resourceNumber, bool merge);
    int LoadFromFile(const std::string& path, bool merge);
    int LoadFromMemory(std::string_view bytes, bool merge);

    // Empties the table and both languages.
    void Clear();

    void SetLanguage(std::string_view language) { m_language = language; }
    const std::string& GetLanguage() const { return m_language; }
    void SetFallbackLanguage(std::string_view language) { m_fallbackLanguage = language; }
    const std::string& GetFallbackLanguage() const { return m_fallbackLanguage; }

    // An empty language means the current one. Empty text for a number the
    // table lacks; the name itself for a name it lacks.
    std::string GetString(int number, std::string_view language = {}) const;
    std::string GetStringByName(std::string_view name, std::string_view language = {}) const;

    // The window's title and the text of every control below it that carries
    // a control number of the dialog's entry (nested forms with a dialog
    // number of their own are left to their own translation).
    void TranslateDialog(int dialogNumber, QWidget* window) const;
    void TranslateControl(int dialogNumber, QWidget* control) const;
    // menu is a QMenuBar or a QMenu.
    void TranslateMenu(int menuNumber, QWidget* menu) const;

    // The text with its escapes replaced, one pass each in this order:
    // \n \t \r \b \f \v \' \" \? and two backslashes by one.
    static std::string UnescapeText(std::string_view text);

    static const char* GetRevision() { return "228"; }
    static const char* GetRevisionDate() { return "06/20/08 09:31:08"; }

private:
    int Parse(const tinyxml2::XMLDocument& document, bool merge);
    void ParseStringTable(const tinyxml2::XMLElement& table);
    static void ParseMenu(const tinyxml2::XMLElement& element, CTranslatorMenu& entry);
    static void ParseTexts(const tinyxml2::XMLElement* holder, CTranslatorTextArray& list);
    std::string LookupText(const CTranslatorTextArray* list, std::string_view language) const;
    void TranslateControls(const CTranslatorDialog& entry, QWidget* parent) const;
    void TranslateMenuItems(const CTranslatorMenu& entry, QWidget* menu) const;

    std::unordered_map<int, CTranslatorDialog> m_dialogs;
    std::unordered_map<int, CTranslatorMenu> m_menus;
    std::unordered_map<int, CTranslatorTextArray> m_strings;
    std::map<std::string, CTranslatorTextArray, std::less<>> m_stringsByName;
    std::string m_language;
    std::string m_fallbackLanguage;
};
