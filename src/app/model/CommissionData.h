#pragma once
// The customer data of a project.
#include <string>

class CommissionData {
public:
    // The most characters (UTF-16 units) the data page keeps of each text;
    // the customer text counts a line break as one.
    static constexpr int kCustomerLength = 511;
    static constexpr int kTagNoLength = 70;
    static constexpr int kReferenceLength = 70;
    static constexpr int kPaNoLength = 9;
    static constexpr int kVkNoLength = 9;
    static constexpr int kPosLength = 4;

    // Empties all six texts.
    void Reset();

    // The texts cut to what the data page keeps of them: a file may hold
    // megabytes that no one entered, and what shows them needs no more.
    CommissionData KeptByTheDataPage() const;

    std::string m_customer;  // multi-line
    std::string m_tagNo;
    std::string m_reference;
    std::string m_paNo;
    std::string m_vkNo;
    std::string m_pos;

    friend bool operator==(const CommissionData&, const CommissionData&) = default;
};
