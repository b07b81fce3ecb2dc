#include "client/contacts/qr/TDXVCQRCard.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "client/contacts/qr/TDXQRCode.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXRichTextView.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/graphics/image.h"
#include "platform/media/qr/ZBarImageScanner.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kOwnAccount = 0x1001;

class QRCardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount acc;
        acc.accountCode = kOwnAccount;
        TDXClientEnv::setLoginAccount(acc);
        TDXQRCode::downloadAddressSource() = [] { return std::string("https://dl.example"); };
    }
    void TearDown() override {
        if (card) card->cleanSelf();
        card.reset();
        nav.reset();
        TDXQRCode::downloadAddressSource() = nullptr;
        ShellTest::TearDown();
    }
    std::shared_ptr<TDXQRCode> open(std::shared_ptr<TDXData> data,
                                    std::map<std::string, std::any> params = {}) {
        card = std::make_shared<TDXVCQRCard>();
        card->aData = std::move(data);
        if (!params.empty())
            card->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        nav = std::make_shared<pf::UINavigationController>(card);
        driver->showRoot(nav);
        settle();
        return TDXQRCode::getQRCodeByStr(card->qrText());
    }
    std::shared_ptr<TDXVCQRCard> card;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(QRCardTest, ARoomCardCarriesTheRoomAndReadsBackFromItsPicture) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = (5ull << 34) | 42;
    auto qr = open(room);
    ASSERT_TRUE(qr);
    EXPECT_EQ(qr->qrType, 1);
    EXPECT_EQ(qr->qrCode, room->code);
    EXPECT_EQ(qr->playerCode, 0u);
    EXPECT_EQ(card->navTitle, "群二维码");
    // No owner given: no second line.
    auto cell = card->topCell.lock();
    ASSERT_TRUE(cell);
    auto second = cell->secondIfAny();
    EXPECT_TRUE(!second || !second->originalMsgText() ||
                second->originalMsgText()->showText().empty());
    auto picture = card->cardPicture();
    ASSERT_TRUE(picture);
    picture->writePNG((std::filesystem::temp_directory_path() / "qr35_room_card.png").string());
    pf::ZBarImageScanner scanner;
    auto found = scanner.scanImage(*picture);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].data, card->qrText());
}

TEST_F(QRCardTest, ARoomOwnerIsShownByIDNeverByPhone) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = (5ull << 34) | 43;
    TDXTLV t;
    t.addTagWithString(3, std::string_view("owner_id"));
    t.addTagWithString(4, std::string_view("13800138000"));
    auto owner = TDXData::initWithTlv<TDXDataPlayer>(&t);
    owner->phone = "13800138000";
    open(room, {{"roomOwn", owner}});
    auto cell = card->topCell.lock();
    ASSERT_TRUE(cell && cell->secondIfAny());
    auto text = cell->secondIfAny()->originalMsgText();
    ASSERT_TRUE(text);
    EXPECT_NE(text->showText().find("owner_id"), std::string::npos);
    EXPECT_EQ(text->showText().find("13800138000"), std::string::npos);
}

TEST_F(QRCardTest, PersonalAndCompanyCardsCarryTheirCodes) {
    auto player = TDXData::init<TDXDataPlayer>();
    player->playerCode = 0x2002;
    auto personal = open(player);
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->qrCode, 0x2002u);
    card->cleanSelf();

    auto company = open(nullptr, {{"cardType", int64_t(2)}, {"code", uint64_t(0x3003)}});
    ASSERT_TRUE(company);
    EXPECT_EQ(company->qrType, 2);
    EXPECT_EQ(company->qrCode, 0x3003u);
    EXPECT_EQ(company->playerCode, kOwnAccount);
    EXPECT_EQ(card->navTitle, "二维码");
}

}  // namespace
