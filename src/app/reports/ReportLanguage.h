#pragma once
// The language a report is made in: texts by number, the language code and
// its decimal separator. Taken from the running application, or set by tests.
#include <functional>
#include <string>

struct ReportLanguage {
    std::function<std::string(unsigned id)> text;
    std::string code = "en";
    char decimalSeparator = '.';

    std::string Text(unsigned id) const { return text ? text(id) : std::string(); }

    // The application's current language; English without texts when there
    // is no application object.
    static ReportLanguage OfApplication();
};
