/*
 * Holds a recipient as two public strings; Empty clears both, and two recipients compare equal
 * only when address and name both match.
 */
#pragma once
// One e-mail recipient: its address and its display name.
#include <string>

class CMailRecipient {
public:
    CMailRecipient() = default;
    // Takes the name first but stores the address first, in the order the members are declared.
    CMailRecipient(std::string name, std::string address) : address(std::move(address)), name(std::move(name)) { }
    explicit CMailRecipient(std::string address) : address(std::move(address)) { }

    void Empty()
    {
        address.clear();
        name.clear();
    }

    friend bool operator==(const CMailRecipient&, const CMailRecipient&) = default;

    std::string address;
    std::string name;
};
