#include "platform/device/address_book.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/device/sms_composer.h"

namespace {

namespace fs = std::filesystem;

TEST(AddressBook, ReadsNamesAndNumbersOfEveryCard) {
    const auto people = pf::AddressBook::parseVCards(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;三;;;\r\nFN:张三\r\n"
        "TEL;TYPE=CELL:+86 138 0013 8000\r\nitem1.TEL:010-12345678\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\nFN:Only Formatted\nTEL:tel:13900139000\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Long;Na\n me\\;x\nEND:VCARD\n"
        "N:outside;card\n"
        "BEGIN:VCARD\nN:Broken\n");
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0].familyName, "张");
    EXPECT_EQ(people[0].givenName, "三");
    EXPECT_EQ(people[0].phones, (std::vector<std::string>{"+86 138 0013 8000", "010-12345678"}));
    EXPECT_EQ(people[1].givenName, "Only Formatted");
    EXPECT_EQ(people[1].phones, (std::vector<std::string>{"13900139000"}));
    EXPECT_EQ(people[2].givenName, "Name;x");
}

TEST(AddressBook, ReadsTheCardFilesOfItsFolderInNameOrder) {
    const fs::path dir = fs::temp_directory_path() / ("ab_" + std::to_string(getpid()));
    fs::remove_all(dir);
    EXPECT_TRUE(pf::AddressBook(dir.string()).people().empty());
    fs::create_directories(dir);
    std::ofstream(dir / "b.vcf") << "BEGIN:VCARD\nN:B;\nEND:VCARD\n";
    std::ofstream(dir / "a.VCF") << "BEGIN:VCARD\nN:A;\nEND:VCARD\n";
    std::ofstream(dir / "c.txt") << "BEGIN:VCARD\nN:C;\nEND:VCARD\n";
    auto people = pf::AddressBook(dir.string()).people();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].familyName, "A");
    EXPECT_EQ(people[1].familyName, "B");
    fs::remove_all(dir);
}

TEST(SMSComposer, CannotSendWithoutAHandlerAndRecordsWhatItSends) {
    pf::SMSComposer::reset();
    EXPECT_FALSE(pf::SMSComposer::canSendText());
    EXPECT_EQ(pf::SMSComposer::send({"hi", {"1"}}), pf::MessageComposeResult::Failed);
    EXPECT_TRUE(pf::SMSComposer::sent().empty());
    pf::SMSComposer::setHandler(
        [](const pf::SMSMessage&) { return pf::MessageComposeResult::Sent; });
    EXPECT_TRUE(pf::SMSComposer::canSendText());
    EXPECT_EQ(pf::SMSComposer::send({"hi", {"1"}}), pf::MessageComposeResult::Sent);
    ASSERT_EQ(pf::SMSComposer::sent().size(), 1u);
    EXPECT_EQ(pf::SMSComposer::sent()[0].recipients[0], "1");
    pf::SMSComposer::reset();
}

}  // namespace
