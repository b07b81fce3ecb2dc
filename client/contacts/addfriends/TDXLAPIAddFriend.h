// The command class through which screens find other players: a player code by the user-visible
// ID, by account name or by phone number. Every answer arrives on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "platform/device/address_book.h"

class TDXDataAddFriend;
using TDXAddFriendList = std::vector<std::shared_ptr<TDXDataAddFriend>>;

class TDXLAPIAddFriend : public TDXLAPI {
public:
    using CodeBlock = std::function<void(uint64_t code, const TDXDataErrorPtr& error)>;
    using PhoneBlock = std::function<void(uint64_t code, bool flag, const TDXDataErrorPtr& error)>;

    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIAddFriend>(), tlv, std::move(q), std::move(b));
    }
    static std::optional<std::string> parseMoreError(TDXDataError& e);

    // Command 305; a mainland mobile number is sent as "+86" and its 11 digits.
    static void getCodeWithID(const std::string& tidemarID, CodeBlock block);
    // Command 779.
    static void getCodeWithAccout(const std::string& account, CodeBlock block);
    // Command 5379; the flag is true when the answer's byte 679 is 0 or missing.
    static void getCodeWithPhone(const std::string& phone, PhoneBlock block);

    using BookBlock =
        std::function<void(const TDXAddFriendList& entries, const TDXDataErrorPtr& error)>;
    using ListBlock = std::function<void(const std::optional<TDXAddFriendList>& entries,
                                         const TDXDataErrorPtr& error)>;

    // Reads the address book on a background queue, asking for access when undecided; the
    // block runs once on the main queue (an empty list and status -100 when access is refused).
    static void getAddressBook(BookBlock block);
    // Entries from address-book people: named people with an accepted mainland number.
    static TDXAddFriendList entriesFromPeople(const std::vector<pf::AddressBookPerson>& people);
    // Command 5377: the entries for matching; `isNew` 1 replaces the kept list.
    static void updatePhoneBookToServer(const TDXAddFriendList& entries, uint8_t isNew,
                                        TDXResultBlock block);
    // Command 5378; answered twice for modes above 0 (the kept matches, then the server's).
    static void getPhoneBook(int32_t mode, uint8_t flag, const TDXAddFriendList& entries,
                             ListBlock block);
    // Where the address book is read from (the user's contacts folder unless set).
    static std::function<std::vector<pf::AddressBookPerson>()>& addressBookSource();

    // The ID as command 305 carries it: a text of digits (with an optional trailing "*") that
    // reads as a mainland mobile number loses a leading 0, 86 or 17951 and the "*", and gets
    // "+86" in front; any other text is sent as it is.
    static std::string idToSend(const std::string& text);
};
