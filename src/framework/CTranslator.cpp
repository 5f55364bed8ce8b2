/*
 * Fills four maps from an XML table. Parse walks the dialog, stringtable and menu elements under
 * the translator root, and ParseTexts turns each holder's child elements into language-to-text
 * pairs. Every lookup goes through LookupText, which picks a language and unescapes the result.
 * The Translate methods walk a widget tree or a menu's actions and match the numbers that
 * ControlIds.h attaches against the maps. Texts are looked up on each call, so a language change
 * takes effect at the next translation.
 */
#include "framework/CTranslator.h"

#include "framework/ControlIds.h"
#include "framework/ResourceData.h"
#include "framework/XmlDocumentBytes.h"
#include "platform/text/LeadingInteger.h"
#include "platform/text/ReplaceAll.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <tinyxml2.h>

#include <array>
#include <utility>

using tinyxml2::XMLElement;

namespace {

// Repeated elements with the same id land in the same map slot, so their texts are combined.
int IdAttribute(const XMLElement& element)
{
    return zb::ParseLeadingInteger(element.Attribute("id"));
}

// Text content is read with white space condensed, as the table's format asks.
std::unique_ptr<tinyxml2::XMLDocument> NewDocument()
{
    // The first argument makes tinyxml2 decode entities. Whitespace collapsing trims the text and
    // turns inner runs into single spaces, so line breaks in the XML do not reach the widgets.
    return std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::COLLAPSE_WHITESPACE);
}

}  // namespace

int CTranslator::LoadFromResource(int resourceNumber, bool merge)
{
    const QByteArray data = zb::LoadResourceData(resourceNumber);
    if (data.isNull())
        return 0;
    return LoadFromMemory(std::string_view(data.constData(), static_cast<size_t>(data.size())), merge);
}

int CTranslator::LoadFromFile(const std::string& path, bool merge)
{
    const auto document = NewDocument();
    if (!zb::LoadXmlFile(*document, path))
        return 0;
    return Parse(*document, merge);
}

int CTranslator::LoadFromMemory(std::string_view bytes, bool merge)
{
    const auto document = NewDocument();
    if (!zb::ParseXmlBytes(*document, bytes))
        return 0;
    return Parse(*document, merge);
}

void CTranslator::Clear()
{
    m_fallbackLanguage.clear();
    m_language.clear();
    m_dialogs.clear();
    m_menus.clear();
    m_strings.clear();
    m_stringsByName.clear();
}

int CTranslator::Parse(const tinyxml2::XMLDocument& document, bool merge)
{
    // Clearing comes before the root check, so a document without a translator element empties the
    // table when not merging.
    if (!merge)
        Clear();
    const XMLElement* root = document.FirstChildElement("translator");
    if (!root)
        return 0;

    for (const XMLElement* dialog = root->FirstChildElement("dialog"); dialog;
         dialog = dialog->NextSiblingElement("dialog")) {
        // operator[] creates the entry the first time its number appears; with merge, texts are
        // added into an existing entry of the same number.
        CTranslatorDialog& entry = m_dialogs[IdAttribute(*dialog)];
        ParseTexts(dialog->FirstChildElement("caption"), entry.caption);
        for (const XMLElement* control = dialog->FirstChildElement("control"); control;
             control = control->NextSiblingElement("control"))
            ParseTexts(control, entry.controls[IdAttribute(*control)]);
    }
    // Only the first stringtable element is read.
    if (const XMLElement* table = root->FirstChildElement("stringtable"))
        ParseStringTable(*table);
    for (const XMLElement* menu = root->FirstChildElement("menu"); menu; menu = menu->NextSiblingElement("menu")) {
        CTranslatorMenu& entry = m_menus[IdAttribute(*menu)];
        ParseTexts(menu->FirstChildElement("caption"), entry.caption);
        ParseMenu(*menu, entry);
    }
    return 1;
}

void CTranslator::ParseStringTable(const XMLElement& table)
{
    const char* attribute = table.Attribute("defaultlanguage");
    const std::string defaultLanguage = attribute ? attribute : "";
    for (const XMLElement* string = table.FirstChildElement("string"); string;
         string = string->NextSiblingElement("string")) {
        // Every string is stored by number, whether or not it also has a name.
        ParseTexts(string, m_strings[IdAttribute(*string)]);

        const char* strid = string->Attribute("strid");
        if (!strid || !*strid)
            continue;
        // Escaped \n, \r and \t in the name become real characters, so the key matches a name
        // passed from code.
        const std::string name =
            zb::ReplaceAll(zb::ReplaceAll(zb::ReplaceAll(strid, "\\n", "\n"), "\\r", "\r"), "\\t", "\t");
        CTranslatorTextArray& list = m_stringsByName[name];
        ParseTexts(string, list);
        // With a two-letter default language, the name itself becomes that language's text when no
        // such child exists. For example, strid "Open" with defaultlanguage "en" and only a de
        // child yields the en text "Open".
        if (defaultLanguage.size() == 2 && !list.Find(defaultLanguage))
            list.Set(defaultLanguage, name);
    }
}

void CTranslator::ParseMenu(const XMLElement& element, CTranslatorMenu& entry)
{
    // Caption children and unknown element names are skipped here. Submenus recurse, so nesting in
    // the table mirrors the nesting of the menus.
    for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string_view kind = child->Name();
        if (kind == "submenu") {
            CTranslatorMenu& submenu = entry.Child(IdAttribute(*child));
            ParseTexts(child->FirstChildElement("caption"), submenu.caption);
            ParseMenu(*child, submenu);
        } else if (kind == "item") {
            // An item's language children sit directly in the item element, not in a caption.
            ParseTexts(child, entry.Child(IdAttribute(*child)).caption);
        }
    }
}

void CTranslator::ParseTexts(const XMLElement* holder, CTranslatorTextArray& list)
{
    if (!holder)
        return;
    for (const XMLElement* language = holder->FirstChildElement(); language;
         language = language->NextSiblingElement()) {
        // Each child element's name is the language code; elements with no text, or with only
        // child elements, add nothing.
        const char* text = language->GetText();
        if (text && *text)
            list.Set(language->Name(), text);
    }
}

std::string CTranslator::LookupText(const CTranslatorTextArray* list, std::string_view language) const
{
    if (!list || list->IsEmpty())
        return {};
    // The fallback chain is the requested or current language, then the fallback language, then
    // the entry's first text. For example, current fr with fallback en on an entry holding de and
    // en gives en. A first text always exists here because empty lists returned above.
    if (language.empty())
        language = m_language;
    const CTranslatorText* found = list->Find(language);
    if (!found)
        found = list->Find(m_fallbackLanguage);
    if (!found)
        found = &list->Texts().front();
    return UnescapeText(found->text);
}

std::string CTranslator::UnescapeText(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kEscapes = {{
        {"\\n", "\n"},
        {"\\t", "\t"},
        {"\\r", "\r"},
        {"\\b", "\b"},
        {"\\f", "\f"},
        {"\\v", "\v"},
        {"\\'", "'"},
        {"\\\"", "\""},
        {"\\?", "?"},
        {"\\\\", "\\"},
    }};
    // Each escape is replaced across the whole string before the next one. Because the double
    // backslash comes last, the sequence backslash, backslash, n turns into a backslash followed
    // by a newline.
    std::string result(text);
    for (const auto& [from, to] : kEscapes)
        result = zb::ReplaceAll(std::move(result), from, to);
    return result;
}

std::string CTranslator::GetString(int number, std::string_view language) const
{
    const auto found = m_strings.find(number);
    // A missing number gives a null list and so an empty string.
    return LookupText(found == m_strings.end() ? nullptr : &found->second, language);
}

std::string CTranslator::GetStringByName(std::string_view name, std::string_view language) const
{
    // The transparent comparator lets the view be searched without building a std::string.
    const auto found = m_stringsByName.find(name);
    if (found == m_stringsByName.end())
        return std::string(name);
    return LookupText(&found->second, language);
}

void CTranslator::TranslateDialog(int dialogNumber, QWidget* window) const
{
    if (!window)
        return;
    const auto found = m_dialogs.find(dialogNumber);
    if (found == m_dialogs.end())
        return;
    // A dialog entry without caption texts sets an empty title.
    window->setWindowTitle(QString::fromStdString(LookupText(&found->second.caption, {})));
    TranslateControls(found->second, window);
}

void CTranslator::TranslateControls(const CTranslatorDialog& entry, QWidget* parent) const
{
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Such children are skipped together with their whole subtree. Widgets without a control
        // number are still searched below.
        if (!child || child->isWindow() || zb::DialogId(child) != 0)
            continue;  // separate windows and nested forms are translated by their own numbers
        const int controlNumber = zb::ControlId(child);
        if (controlNumber != 0) {
            const auto list = entry.controls.find(controlNumber);
            if (list != entry.controls.end())
                zb::SetWidgetText(child, QString::fromStdString(LookupText(&list->second, {})));
        }
        TranslateControls(entry, child);
    }
}

// Translates this one widget only, without its children.
void CTranslator::TranslateControl(int dialogNumber, QWidget* control) const
{
    const int controlNumber = zb::ControlId(control);
    if (!control || controlNumber == 0)
        return;
    const auto dialog = m_dialogs.find(dialogNumber);
    if (dialog == m_dialogs.end())
        return;
    const auto list = dialog->second.controls.find(controlNumber);
    if (list != dialog->second.controls.end())
        zb::SetWidgetText(control, QString::fromStdString(LookupText(&list->second, {})));
}

void CTranslator::TranslateMenu(int menuNumber, QWidget* menu) const
{
    if (!menu)
        return;
    const auto found = m_menus.find(menuNumber);
    if (found != m_menus.end())
        TranslateMenuItems(found->second, menu);
}

void CTranslator::TranslateMenuItems(const CTranslatorMenu& entry, QWidget* menu) const
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype position = 0; position < actions.size(); ++position) {
        QAction* action = actions[position];
        const int command = zb::CommandId(action);
        if (command == 0 || command < -1)
            continue;  // separators and actions without a number keep their text
        // Command -1 marks a submenu found by its position among all actions, separators included.
        // A submenu that is the third action looks up child 2 and then recurses into its menu.
        // Other numbers are looked up as commands.
        const int key = command == -1 ? static_cast<int>(position) : command;
        const CTranslatorMenu* child = entry.FindChild(key);
        if (!child)
            continue;
        action->setText(QString::fromStdString(LookupText(&child->caption, {})));
        if (command == -1)
            TranslateMenuItems(*child, action->menu());
    }
}
