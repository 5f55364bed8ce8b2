/*
 * Parses recipient lists into CMailRecipient entries. AddRecipients cuts the text at separators,
 * and ParseRecipient splits each item into a display name and an address.
 */
#include "platform/mapi/CMailMessage.h"

#include "platform/text/Trim.h"

namespace {

CMailRecipient ParseRecipient(std::string_view item)
{
    std::string name;
    std::string address;
    if (const auto open = item.find('<'); open != std::string_view::npos) {
        name = zb::Trim(item.substr(0, open), " ");
        if (const auto close = item.find('>', open + 1); close != std::string_view::npos)
            address = zb::Trim(item.substr(open + 1, close - open - 1), " ");
    } else {
        address = zb::Trim(item, " ");
    }
    // A bare address, or an item such as "<x>", uses the address as its name. A "<" without a
    // closing ">" leaves the address empty.
    if (name.empty())
        name = address;
    return CMailRecipient(std::move(name), std::move(address));
}

}  // namespace

bool CMailMessage::AddRecipients(std::string_view text, int kind)
{
    std::vector<CMailRecipient>* list = kind == kTo ? &m_to : kind == kCc ? &m_cc : kind == kBcc ? &m_bcc : nullptr;
    if (!list)
        return true;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find_first_of(",;", start), text.size());
        // Consecutive or trailing separators give empty spans, which are skipped: "a;;b," adds two
        // recipients. Once no separator remains, end is the text size and start moves past it,
        // which ends the loop.
        if (end > start)
            list->push_back(ParseRecipient(text.substr(start, end - start)));
        start = end + 1;
    }
    return true;
}
