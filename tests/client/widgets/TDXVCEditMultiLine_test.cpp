#include "client/widgets/TDXVCEditMultiLine.h"

#include "client/core/TDXData.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class EditMultiLineTest : public WidgetsTest {
protected:
    void open(int8_t type, const std::string& initial = {}) {
        edit = std::make_shared<TDXVCEditMultiLine>();
        edit->setType(type);
        edit->text = initial;
        edit->handleConfirm(
            [this](bool, const std::vector<std::string>& t) { confirmed.push_back(t); });
        driver->showRoot(edit);
        driver->settle();
        edit->textView()->becomeFirstResponder();
    }
    void TearDown() override {
        TDXAlertView::sharedView()->clean();
        TDXAlertView::sharedView()->removeFromSuperview();
        edit.reset();
        WidgetsTest::TearDown();
    }
    std::string hud() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    std::shared_ptr<TDXVCEditMultiLine> edit;
    std::vector<std::vector<std::string>> confirmed;
};

TEST_F(EditMultiLineTest, ARoomRecordSetsTheSignaturePreset) {
    TDXVCEditMultiLine e;
    e.setAData(std::make_shared<TDXData>(), true);
    EXPECT_EQ(e.navTitle, "群签名");
    EXPECT_EQ(e.maxCharacter, 35u);
    EXPECT_EQ(e.hudText(), "群的字数不超过35个");
    TDXVCEditMultiLine other;
    other.setType(9);
    EXPECT_EQ(other.hudText(), TDXVCEditMultiLine::kDefaultHud);
    TDXVCEditMultiLine plain;
    EXPECT_EQ(plain.hudText(), TDXVCEditMultiLine::kDefaultHud) << "read while empty";
}

TEST_F(EditMultiLineTest, ANoticeTakesAThousandUnitsAndCountsThem) {
    open(5, std::string(999, 'a'));
    driver->typeText("b");
    EXPECT_EQ(edit->labLimit()->text(), "1000/1000");
    driver->typeText("c");
    EXPECT_EQ(hud(), "公告不能超过1000个字");
    EXPECT_EQ(edit->textView()->text().size(), 1000u);
}

TEST_F(EditMultiLineTest, WithoutALimitReturnBreaksTheLineAndTheCaptionMovesTheBox) {
    open(3);
    EXPECT_TRUE(edit->labLimit()->isHidden());
    driver->typeText("第一行");
    driver->pressReturn();
    driver->typeText("第二行");
    EXPECT_NE(edit->textView()->text().find('\n'), std::string::npos);
    ASSERT_NE(edit->labTop(), nullptr);
    CGRect top = edit->labTop()->frame();
    EXPECT_EQ(edit->viewContain()->frame().size.height, 80);
    EXPECT_EQ(edit->viewContain()->frame().origin.y, top.origin.y + top.size.height + 5);
}

TEST_F(EditMultiLineTest, AJoinRequestNeedsANameAndAMobileNumber) {
    open(4, "想加入");
    edit->clickRightNavItem();
    EXPECT_EQ(hud(), "请填写姓名");
    edit->txtFName()->setText("张三");
    edit->txtFPhone()->setText("12012345678");
    edit->clickRightNavItem();
    EXPECT_EQ(hud(), "请填写有效手机号");
    edit->txtFPhone()->setText("+8613912345678");
    edit->clickRightNavItem();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0], (std::vector<std::string>{"想加入", "张三", "+8613912345678"}));
}

TEST_F(EditMultiLineTest, AnEmptySignatureIsHandedOverAsIs) {
    open(1);
    edit->clickRightNavItem();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0], (std::vector<std::string>{""}));
}

TEST_F(EditMultiLineTest, LeavingWithABackBlockAsksAndHandsOverTheText) {
    open(5, "公告内容");
    std::vector<std::pair<bool, std::optional<std::string>>> heard;
    edit->handleBack(
        [&](bool f, const std::optional<std::string>& t) { heard.emplace_back(f, t); });
    edit->pullBack();
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByAccessibilityLabel("取消")));
    driver->settle();
    edit->pullBack();
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByAccessibilityLabel("确定")));
    driver->settle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (std::pair<bool, std::optional<std::string>>{false, std::nullopt}));
    EXPECT_EQ(heard[1], (std::pair<bool, std::optional<std::string>>{true, "公告内容"}));
    EXPECT_TRUE(edit->hadCleaned());
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
}

TEST(TDXIsMobileNumber, KnownRangesWithPrefixesAndTrailers) {
    for (const char* yes :
         {"13912345678", "+8613912345678", "013912345678", "1795115012345678", "14512345678",
          "17612345678", "18012345678", "13912345678*", "13912345678＊", "/13912345678|"})
        EXPECT_TRUE(TDXIsMobileNumber(yes)) << yes;
    for (const char* no : {"12012345678", "15412345678", "17512345678", "1391234567",
                           "139123456789", "", "+", "1391234567a", "14612345678"})
        EXPECT_FALSE(TDXIsMobileNumber(no)) << no;
}

}  // namespace
