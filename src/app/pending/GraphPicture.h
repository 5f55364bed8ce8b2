#pragma once
// STAND-IN, to be deleted when CGraphPicture of src/common/graph is merged:
// keeps a graph picture's text form as it came, which is all the project model,
// its document and the sizing run do with it.
#include <string>

class CGraphPicture {
public:
    void Clear() { m_text.clear(); }
    bool IsEmpty() const { return m_text.empty(); }
    void FromString(const std::string& text) { m_text = text; }
    std::string ToString() const { return m_text; }
    CGraphPicture& Assign(const CGraphPicture& other) { return *this = other; }

    friend bool operator==(const CGraphPicture&, const CGraphPicture&) = default;

private:
    std::string m_text;
};
