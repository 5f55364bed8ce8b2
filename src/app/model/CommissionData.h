#pragma once
// The customer data of a project.
#include <string>

class CommissionData {
public:
    // Empties all six texts.
    void Reset();

    std::string m_customer;  // multi-line
    std::string m_tagNo;
    std::string m_reference;
    std::string m_paNo;
    std::string m_vkNo;
    std::string m_pos;

    friend bool operator==(const CommissionData&, const CommissionData&) = default;
};
