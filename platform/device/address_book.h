// The address book as the desktop keeps it: vCard files (*.vcf, any number of cards each) in the
// user's contacts folder ($XDG_DATA_HOME/contacts, else ~/.local/share/contacts), read afresh on
// every open. Access follows the platform's address-book permission.
//
//   pf::AddressBook book;                 // or AddressBook(folder) in tests
//   for (const auto& p : book.people()) use(p.familyName, p.givenName, p.phones);
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct AddressBookPerson {
    std::string familyName;
    std::string givenName;
    std::vector<std::string> phones;  // as written in the card, in card order
};

class AddressBook {
public:
    // The user's contacts folder.
    AddressBook();
    explicit AddressBook(std::string folder);
    static std::string defaultFolder();

    // Every person of every card file, files in name order, cards in file order. A folder
    // that is missing or unreadable gives none; a malformed card is skipped.
    std::vector<AddressBookPerson> people() const;
    const std::string& folder() const { return folder_; }

    // The cards of one vCard text.
    static std::vector<AddressBookPerson> parseVCards(std::string_view text);

private:
    std::string folder_;
};

}  // namespace pf
