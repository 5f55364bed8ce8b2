#pragma once
// A message handed to the user's e-mail program: recipients by kind,
// subject, body text and attached files with the names shown for them.
#include "platform/mapi/CMailRecipient.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMailMessage {
public:
    // The recipient kinds of AddRecipients.
    static constexpr int kTo = 0;
    static constexpr int kCc = 1;
    static constexpr int kBcc = 2;

    void Clear() { *this = CMailMessage(); }

    // Splits the text at every "," and ";" and adds one recipient per item
    // ("Name <address>" or a bare address) to the list of the kind; any
    // other kind adds nothing. Always true.
    bool AddRecipients(std::string_view text, int kind);

    std::vector<CMailRecipient> m_to;
    std::vector<CMailRecipient> m_cc;
    std::vector<CMailRecipient> m_bcc;
    std::string m_subject;
    std::string m_body;
    std::vector<std::string> m_attachmentPaths;
    std::vector<std::string> m_attachmentTitles;  // parallel to the paths; may be empty
    CMailRecipient m_originator;
    std::string m_dateReceived;
    std::string m_messageType;
    std::uint32_t m_flags = 0;
};
