/*
 * Empties the customer texts and makes copies cut to the lengths the data page keeps.
 */
#include "app/model/CommissionData.h"

#include "platform/text/Utf16Prefix.h"

void CommissionData::Reset()
{
    *this = CommissionData();
}

CommissionData CommissionData::KeptByTheDataPage() const
{
    // Keeps at most length UTF-16 units of the text; only the customer text counts CR LF as one
    // unit.
    const auto kept = [](const std::string& text, int length, bool crLfAsOne = false) {
        return std::string(zb::Utf16Prefix(text, static_cast<std::size_t>(length), crLfAsOne));
    };
    CommissionData data;
    data.m_customer = kept(m_customer, kCustomerLength, true);
    data.m_tagNo = kept(m_tagNo, kTagNoLength);
    data.m_reference = kept(m_reference, kReferenceLength);
    data.m_paNo = kept(m_paNo, kPaNoLength);
    data.m_vkNo = kept(m_vkNo, kVkNoLength);
    data.m_pos = kept(m_pos, kPosLength);
    return data;
}
