// The own profile and its editors: what the rows show, what each change sends, and what stays
// unchanged when a change fails or is not confirmed.
#include "client/contacts/players/ui/TDXVCPlayerInfo.h"

#include <gtest/gtest.h>

#include "PlayerScreensFixture.h"
#include "client/contacts/TDXPlayerChanged.h"
#include "client/contacts/players/ui/TDXHeadPicture.h"
#include "client/contacts/players/ui/TDXVCPlayerInfoCard.h"
#include "client/contacts/players/ui/TDXVCPlayerInfoEditors.h"
#include "client/contacts/qr/TDXQRCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXDataPickView.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"

namespace {

class PlayerInfoTest : public PlayerScreensTest {
protected:
    std::shared_ptr<TDXVCPlayerInfo> openInfo() {
        return show(std::make_shared<TDXVCPlayerInfo>());
    }
    template <class T>
    std::shared_ptr<T> openEditor(const std::string& title = "") {
        auto vc = std::make_shared<T>();
        vc->mDicParam =
            std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
                {TDXPlayerScreens::kParamData, std::shared_ptr<TDXDataPlayer>(account)}});
        vc->navTitle = title;
        return show(vc);
    }
    static std::shared_ptr<pf::UIImage> picture(int w, int h) {
        pf::UIGraphicsImageContext ctx(pf::CGSize{double(w), double(h)}, true, 1.0);
        ctx.context().setFillColor(pf::UIColor{0.1, 0.6, 0.9, 1});
        ctx.context().fillRect(pf::CGRect{0, 0, double(w), double(h)});
        return ctx.image();
    }
};

TEST_F(PlayerInfoTest, AnUnsetIdShowsInTheRowOnlyAndOpensTheIdEditor) {
    auto vc = openInfo();
    EXPECT_EQ(vc->shownValue("号"), "未设置");
    EXPECT_TRUE(vc->rowWithTitle("号")->hasSecondVC);
    EXPECT_EQ(account->tidemarID, "");
    render("player_info");

    account->tidemarID = "velto";
    vc->refreshTableView();
    EXPECT_EQ(vc->shownValue("号"), "velto");
    EXPECT_FALSE(vc->rowWithTitle("号")->hasSecondVC);
}

TEST_F(PlayerInfoTest, ChoosingASexWritesTheSexOnly) {
    account->birthday = 19900101;
    auto vc = openInfo();
    vc->alterPickerViewWith({"男", "女"}, TDXVCPlayerInfo::kPickSex);
    auto* panel = vc->picker(TDXVCPlayerInfo::kPickSex);
    ASSERT_TRUE(panel);
    panel->setSelRow(1);
    panel->didSelectRow(*panel->pickView(), 1, 0);
    engine->script(_Cmd_Set_PlayerInfo, {{0, {}}});
    panel->clickBtn();
    settle();
    const auto* sent = engine->last(_Cmd_Set_PlayerInfo);
    ASSERT_TRUE(sent);
    TDXTLV t{std::span<const uint8_t>(sent->tlv)};
    EXPECT_EQ(t.seekByte(268), 2);
    EXPECT_FALSE(TDXTLV{std::span<const uint8_t>(sent->tlv)}.seekTag(267));
    EXPECT_EQ(account->gender, 2);
    EXPECT_EQ(account->birthday, 19900101u);
    EXPECT_EQ(vc->shownValue("性别"), "女");
}

TEST_F(PlayerInfoTest, ARegionWithoutTextSendsNothingAndAChosenOneIsShown) {
    auto vc = openInfo();
    auto panel = TDXRegionPickerView::initWithFrame(pf::CGRect{0, 0, 375, 244});
    vc->pickerViewGetRegionStr(*panel, "", nullptr, nullptr);
    EXPECT_EQ(engine->count(_Cmd_Set_PlayerInfo), 0u);
    auto city = TDXData::init<TDXdataRegion>();
    city->regionCode = 330100;
    city->reginName = "杭州";
    engine->script(_Cmd_Set_PlayerInfo, {{0, {}}});
    vc->pickerViewGetRegionStr(*panel, "浙江杭州", nullptr, city);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Set_PlayerInfo), 1u);
    EXPECT_EQ(vc->shownValue("地区"), "浙江杭州");
    EXPECT_EQ(account->city()->regionCode, 330100u);
}

TEST_F(PlayerInfoTest, TheNameEditorSendsOneSaveAndTellsTheAppAboutANewNickname) {
    record(TDXPlayerChanged::kName);
    record(kNotifyRefreshData);
    auto vc = openEditor<TDXVCPlayerInfoName>("昵称");
    EXPECT_EQ(vc->limit(), 8);
    vc->limitTextLimitInputText(*vc->input(), "");
    vc->navRightItemClicked();
    EXPECT_EQ(hudText(), "昵称不能为空");
    EXPECT_EQ(engine->count(_Cmd_Acct_Player_Set_System), 0u);

    engine->script(_Cmd_Acct_Player_Set_System, {{0, {}, 0.2}});
    vc->limitTextLimitInputText(*vc->input(), "新名字");
    vc->navRightItemClicked();
    vc->navRightItemClicked();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Acct_Player_Set_System), 1u);
    advance(0.3);
    EXPECT_EQ(account->nickName(), "新名字");
    EXPECT_EQ(posted, (std::vector<std::string>{kNotifyRefreshData, TDXPlayerChanged::kName}));
    render("player_info_name");

    auto surname = openEditor<TDXVCPlayerInfoName>("姓氏");
    EXPECT_EQ(surname->limit(), 6);
}

TEST_F(PlayerInfoTest, TheSignatureCounterCountsCharactersAndTheEditorSavesOnce) {
    account->signature = "今天去海边钓鱼了真开心啊!";
    auto vc = openEditor<TDXVCPlayerInfoSign>();
    EXPECT_EQ(vc->labInputNum()->text(), "13/35");
    engine->script(_Cmd_Acct_Player_Set_System, {{0x10080, {}}});
    vc->navRightItemClicked();
    settle();
    vc->navRightItemClicked();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Acct_Player_Set_System), 1u);
    EXPECT_EQ(account->signature, "今天去海边钓鱼了真开心啊!");
    render("player_info_sign");
}

TEST_F(PlayerInfoTest, OnlyAnIdTheServiceDoesNotKnowCanBeConfirmed) {
    auto vc = openEditor<TDXVCPlayerInfoNumber>();
    vc->limitTextLimitInputText(*vc->input(), "1abc");
    vc->checkBtn();
    EXPECT_EQ(hudText(), "号必须以英文开头");
    EXPECT_EQ(engine->count(_Cmd_Set_PlayerInfo), 0u);

    vc->limitTextLimitInputText(*vc->input(), "velto_1");
    engine->script(_Cmd_Set_PlayerInfo, {{0, {}}});  // somebody holds it
    vc->checkBtn();
    settle();
    EXPECT_EQ(hudText(), "当前号不可用");
    EXPECT_FALSE(vc->isVaild());

    engine->script(_Cmd_Set_PlayerInfo, {{522, {}}});
    vc->checkBtn();
    settle();
    EXPECT_TRUE(vc->isVaild());
    EXPECT_FALSE(vc->checkButton()->isEnabled());
    vc->limitTextLimitInputText(*vc->input(), "other");
    render("player_info_number");
    engine->script(_Cmd_Set_PlayerInfo, {{0, {}}});
    vc->navRightItemClicked();
    pressAlert(1);
    settle();
    EXPECT_EQ(account->tidemarID, "velto_1");
}

TEST_F(PlayerInfoTest, ANewHeadPictureGoesUpAsThumbnailAndMediumAndFailsWithoutChange) {
    auto vc = openInfo();
    record(TDXPlayerChanged::kName);
    engine->script(_Cmd_Acct_Player_Set_System, {{0x10080, {}}});
    vc->didPhotoPickerSendImage(picture(800, 800));
    settle();
    EXPECT_TRUE(posted.empty());

    engine->script(_Cmd_Acct_Player_Set_System, {{0, {}}});
    vc->didPhotoPickerSendImage(picture(800, 800));
    settle();
    const auto* sent = engine->last(_Cmd_Acct_Player_Set_System);
    ASSERT_TRUE(sent);
    EXPECT_GT(sent->tlv.size(), 1000u);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(PlayerInfoTest, TheHeadPictureRowOpensThePickerSheetWithTheRoundCrop) {
    auto vc = openInfo();
    engine->script(_Cmd_Acct_Player_Set_System, {{0, {}}});
    vc->pickHeadPicture();
    settle();
    auto sheet = std::dynamic_pointer_cast<TDXViewController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->mDicParam);
    const auto& p = *sheet->mDicParam;
    EXPECT_EQ(std::any_cast<int64_t>(p.at("cropType")), 1);
    EXPECT_EQ(std::any_cast<int64_t>(p.at("maxSelectCount")), 1);
    EXPECT_TRUE(std::any_cast<bool>(p.at("isPickImage")));
    // What the sheet hands back goes up as the new head picture.
    auto block = std::any_cast<TDXVCChat::PhotoBlock>(p.at(TDXVCChat::kPickerBlock));
    TDXChatPicked film;
    film.videoPath = "film&ext=mp4";
    TDXChatPicked one;
    one.image = picture(300, 300);
    block({film, one});
    settle();
    EXPECT_TRUE(engine->last(_Cmd_Acct_Player_Set_System));
    EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(PlayerInfoTest, TheCardCyclesItsStylesAndEncodesTheOwnAccount) {
    auto card = openEditor<TDXVCPlayerInfoCard>();
    auto qr = TDXQRCode::getQRCodeByStr(TDXVCPlayerInfoCard::qrText());
    ASSERT_TRUE(qr);
    EXPECT_EQ(qr->qrCode, kMe);
    EXPECT_EQ(card->qrImageView()->frame().size.width, 120);
    render("player_info_card");
    const double sides[] = {103, 120, 72, 77, 120, 103};
    for (double side : sides) {
        card->menuSelected(1);
        EXPECT_EQ(card->qrImageView()->frame().size.width, side);
    }
}

}  // namespace
