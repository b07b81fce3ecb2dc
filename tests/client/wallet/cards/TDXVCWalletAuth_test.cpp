// Real-name authentication: the form by the record's state, the identity-number and date
// checks, photos uploaded only when changed, and the spinner gone however the set-up read after
// a successful submission ends.
#include "client/wallet/TDXVCWalletAuth.h"

#include "client/wallet/TDXVWalletInfoCells.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITextField.h"
#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

std::shared_ptr<pf::UIImage> photo(uint8_t shade) {
    return pf::UIImage::imageWithColor(pf::UIColor::colorWithRGB255(shade, 40, 90),
                                       pf::CGSize{60, 40});
}

TDXBytes storedPhotos(const std::vector<std::pair<const char*, std::shared_ptr<pf::UIImage>>>& ps) {
    TLVBuilder list;
    for (const auto& [name, img] : ps) {
        TLVBuilder one;
        auto jpeg = img->jpegData(1.0);
        one.str(kTagFileName, name).data(kTagFile, TDXBytes(jpeg.begin(), jpeg.end()));
        list.data(kTagImage, one.bytes());
    }
    return list.bytes();
}

class AuthTest : public WalletCardsTest {
protected:
    std::shared_ptr<TDXVCWalletAuth> vc;
    std::shared_ptr<pf::UIImage> front = photo(10), back = photo(120), hand = photo(230);

    void record(uint8_t status) {
        auto& a = TDXWalletHelper::shareManager()->authInfo;
        a = TDXData::init<TDXDataWalletRNAuthInfo>();
        a->status = status;
        a->name = "张三";
        a->certificateType = "00";
        a->certificateNo = "11010519491231002X";
        a->duetime = "2015010120350101";
        a->address = "北京市朝阳区";
    }
    void openAuth() { vc = open(std::make_shared<TDXVCWalletAuth>()); }
    void fillNew() {
        vc->cellName->textFeild()->setText("张三");
        vc->cellCerType->lblContent()->setText("身份证");
        vc->cellCerID->textFeild()->setText("11010519491231002X");
        vc->cellCerStartDate->lblContent()->setText("2015-01-01");
        vc->cellCerEndDate->lblContent()->setText("2035-01-01");
        vc->cellAddr->textView()->setText("北京市朝阳区");
    }
};

TEST(AuthChecks, IdentityNumbers) {
    struct Case {
        const char* no;
        bool ok;
    } cases[] = {{"11010519491231002X", true},  {"110105194912310021", true},
                 {"110105491231002", true},     {"11010549123100x", true},
                 {"1101054912310021", false},   {"11010519491231002", false},
                 {"1101051949123100XX", false}, {"A10105194912310021", false}};
    for (const auto& c : cases) EXPECT_EQ(TDXVCWalletAuth::isValidIdentityNo(c.no), c.ok) << c.no;
    EXPECT_EQ(TDXVCWalletAuth::formatDate("20150101"), "2015-01-01");
    EXPECT_EQ(TDXVCWalletAuth::formatDate("2015011"), "");
}

TEST(AuthChecks, PhotosAreScaledToFourHundredPoints) {
    struct Case {
        double w, h, toW, toH;
    } cases[] = {{3000, 4000, 400, 4000 * 400.0 / 3000},
                 {4000, 3000, 4000 * 400.0 / 3000, 400},
                 {300, 1000, 150, 500},
                 {300, 400, 300, 400}};
    for (const auto& c : cases) {
        auto img = pf::UIImage::imageWithColor(pf::UIColor::whiteColor(), pf::CGSize{c.w, c.h});
        auto out = TDXVCWalletAuth::getImage(img);
        EXPECT_NEAR(out->size().width, c.toW, 1.0) << c.w << "x" << c.h;
        EXPECT_NEAR(out->size().height, c.toH, 1.0) << c.w << "x" << c.h;
    }
}

TEST_F(AuthTest, WithoutARecordTheFormIsEmptyAndTheChecksStopAtTheType) {
    TDXWalletHelper::shareManager()->authInfo.reset();
    openAuth();
    EXPECT_FALSE(vc->photoRows);
    EXPECT_TRUE(vc->lblAuthInfo()->isHidden());
    EXPECT_FALSE(vc->tableView()->tableFooterView());
    vc->didSelectRow(*vc->tableView(), pf::NSIndexPath{0, 1});
    settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    vc->cellName->textFeild()->setText("张三");
    vc->submitClick();
    EXPECT_EQ(hudText(), "请填选择证件类型");
}

TEST_F(AuthTest, StatesShowTheirBannerAndFooter) {
    record(0);
    openAuth();
    EXPECT_EQ(vc->lblAuthInfo()->text(), "您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待");
    EXPECT_FALSE(vc->photoRows);
    EXPECT_EQ(vc->cellCerStartDate->text(), "2015-01-01");
    EXPECT_EQ(vc->cellCerEndDate->text(), "2035-01-01");
    EXPECT_EQ(vc->cellCerType->text(), "身份证");
    nav->popToRootViewController(false);
    record(2);
    routed->script(_Cmd_Weel_Payment_GetFile, {{0, {}, 0}});
    openAuth();
    EXPECT_EQ(vc->lblAuthInfo()->text(), "你的实名认证申请没有通过审核");
    EXPECT_TRUE(vc->photoRows);
    EXPECT_TRUE(shows("更新认证资料"));
}

TEST_F(AuthTest, ChecksNameTheFirstProblem) {
    record(9);
    openAuth();
    fillNew();
    struct Case {
        std::function<void()> change;
        const char* hud;
    } cases[] = {
        {[&] { vc->cellCerID->textFeild()->setText("1101051949123100"); }, "无效的身份证号码"},
        {[&] { vc->cellCerEndDate->lblContent()->setText("2015-01-01"); },
         "证件结束日期必须大于起始日期"},
        {[&] { vc->cellCerStartDate->lblContent()->setText("请选择证件起始日期"); },
         "请选择证件起始日期"},
        {[&] { vc->cellAddr->textView()->setText(""); }, "请填写通信地址"},
        {[] {}, "请上传身份证照片"},
    };
    for (const auto& c : cases) {
        fillNew();
        c.change();
        vc->submitClick();
        EXPECT_EQ(hudText(), c.hud);
    }
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_RealName), 0u);
}

TEST_F(AuthTest, OnlyChangedPhotosAreUploadedBeforeTheRecordIsSent) {
    record(2);
    routed->script(
        _Cmd_Weel_Payment_GetFile,
        {{0, storedPhotos({{"iczmFile", front}, {"icfmFile", back}, {"hczmFile", hand}}), 0}});
    routed->script(_Cmd_Weel_Payment_Upload, {{0, {}, 0}});
    routed->script(_Cmd_Weel_Payment_RealName, {{0, {}, 0}});
    routed->script(_Cmd_Weel_Payment_Entry, {{0, {}, 0}});
    openAuth();
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(vc->isSlotEmpty(i));
    vc->cellCerType->lblContent()->setText("身份证");
    vc->submitClick();
    settle();
    advance(2);
    settle();
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_Upload), 0u);
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_RealName), 1u);
    tapText("确定");

    nav->popToRootViewController(false);
    settle();
    record(2);
    openAuth();
    vc->slots[1] = photo(60);
    vc->submitClick();
    settle();
    ASSERT_EQ(routed->count(_Cmd_Weel_Payment_Upload), 1u);
    TDXTLV upload{std::span<const uint8_t>(routed->last(_Cmd_Weel_Payment_Upload)->tlv)};
    EXPECT_EQ(upload.seekString(kTagFileName), "icfmFile");
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_RealName), 2u);
}

TEST_F(AuthTest, AFailedUploadStopsTheSubmission) {
    record(2);
    routed->script(
        _Cmd_Weel_Payment_GetFile,
        {{0, storedPhotos({{"iczmFile", front}, {"icfmFile", back}, {"hczmFile", hand}}), 0}});
    routed->script(_Cmd_Weel_Payment_Upload, {{0x10066, {}, 0}});
    openAuth();
    vc->slots[0] = photo(61);
    vc->submitClick();
    settle();
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_RealName), 0u);
}

TEST_F(AuthTest, AFailedSetUpReadAfterTheSubmissionStillEndsTheSpinner) {
    record(9);
    routed->script(_Cmd_Weel_Payment_Upload, {{0, {}, 0}});
    routed->script(_Cmd_Weel_Payment_RealName, {{0, {}, 0}});
    routed->script(_Cmd_Weel_Payment_Entry, {{0x10066, {}, 0}});
    openAuth();
    fillNew();
    vc->slots = {front, back, hand};
    vc->submitClick();
    settle();
    advance(2);
    settle();
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_Upload), 3u);
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_RealName), 1u);
    EXPECT_FALSE(TDXHUD::isVisible() && hudText() == "正在提交...");
    EXPECT_TRUE(shows("恭喜你提交成功！我们将在两到三个工作日内完成审核，请耐心等待。"));
    tapText("确定");
    EXPECT_EQ(nav->topViewController(), home);
    TDXTLV sent{std::span<const uint8_t>(routed->last(_Cmd_Weel_Payment_RealName)->tlv)};
    ASSERT_TRUE(sent.seekTag(kTagRealName));
    auto inner = sent.getAsData();
    ASSERT_TRUE(inner);
    TDXTLV rec{std::span<const uint8_t>(*inner)};
    EXPECT_EQ(rec.seekString(kTagCertDue), "2015010120350101");
    EXPECT_EQ(rec.seekString(kTagCertType), "00");
}

TEST(AuthIntro, TextsAndPicturesBySlot) {
    for (int64_t index : {0, 1, 2}) {
        auto intro = std::make_shared<TDXVCWalletIntro>();
        intro->index = index;
        intro->view();
        intro->viewDidLoad();
        EXPECT_EQ(intro->lblIntro()->text(),
                  index > 1 ? "证件正面头部照，把证件放在下巴处拍摄请确保证件上的姓名，号码清晰！"
                            : "请上传清晰彩色原件电子版，可以是扫描或者数码拍摄照片");
    }
}

}  // namespace
