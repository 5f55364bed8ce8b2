#pragma once
// What the program's layers ask of the running application's language:
// texts by number, the language code and its decimal separator. The
// application hands one down from the top; each question is asked when it
// is needed, so a change of language is seen at once. A default service
// stands for "no application": no texts, English and the decimal point.
#include <functional>
#include <string>

namespace zb {

class TextService {
public:
    struct Source {
        std::function<std::string(unsigned id)> text;
        std::function<std::string()> language;
        std::function<char()> decimalSeparator;
    };

    TextService() = default;
    explicit TextService(Source source) : m_source(std::move(source)) { }

    // The text of that number; empty when there is none.
    std::string Text(unsigned id) const;
    // The two-letter language code.
    std::string Language() const;
    char DecimalSeparator() const;
    // A message box caption: "<program name>: <kind>", e.g. "Zentrobalt: Error".
    std::string Caption(unsigned kindId) const;

private:
    Source m_source;
};

}  // namespace zb
