#pragma once
// The texts of one translated item, at most one per language code, in the
// order they were last set.
#include <string>
#include <string_view>
#include <vector>

struct CTranslatorText {
    std::string language;
    std::string text;
};

class CTranslatorTextArray {
public:
    // Replaces the text of that language; the new entry moves to the end.
    void Set(std::string_view language, std::string_view text);

    // The first entry of that language, null when there is none.
    const CTranslatorText* Find(std::string_view language) const;

    bool IsEmpty() const { return m_texts.empty(); }
    const std::vector<CTranslatorText>& Texts() const { return m_texts; }

private:
    std::vector<CTranslatorText> m_texts;
};
