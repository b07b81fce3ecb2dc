#include "client/account/ui/TDXVKeyboardNumberic.h"

#include "tests/client/account/ui/AccountFixture.h"

namespace {

struct Host : TDXVKeyboardNumbericDelegate {
    std::vector<std::string> got;
    void numberKeyboardInput(int64_t d) override { got.push_back(std::to_string(d)); }
    void numberKeyboardBackspace() override { got.push_back("<"); }
    void changeKeyboardType() override {}
    void numberKeyboardInputSpecial(const std::string& t) override { got.push_back(t); }
};

class KeypadTest : public AccountTest {
protected:
    std::shared_ptr<TDXVKeyboardNumberic> pad =
        TDXVKeyboardNumberic::initWithFrame(pf::CGRect(0, 0, 375, 216));
    std::shared_ptr<Host> host = std::make_shared<Host>();
    void SetUp() override {
        AccountTest::SetUp();
        pad->delegate = host;
    }
    void press(int64_t tag, unsigned events) { pad->key(tag)->sendActionsForControlEvents(events); }
};

TEST_F(KeypadTest, KeysSendTheirDigitAndTheSpecialKeyItsText) {
    for (int64_t tag : std::initializer_list<int64_t>{1, 9, TDXVKeyboardNumberic::kTagZero,
                                                      TDXVKeyboardNumberic::kTagSpecial})
        press(tag, pf::UIControlEventTouchUpInside);
    pad->setIsIDKeyBoard(true);
    EXPECT_EQ(pad->lblSpecial()->text(), "x");
    press(TDXVKeyboardNumberic::kTagSpecial, pf::UIControlEventTouchUpInside);
    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchUpInside);
    EXPECT_EQ(host->got, (std::vector<std::string>{"1", "9", "0", "*", "x", "<"}));
    host.reset();
    press(1, pf::UIControlEventTouchUpInside);  // no delegate left: nothing happens
}

TEST_F(KeypadTest, DeleteOnceOnATapAndRepeatedWhileHeld) {
    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchDown);
    advance(0.05);
    EXPECT_TRUE(host->got.empty()) << "a tap deletes at release";
    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchUpInside);
    EXPECT_EQ(host->got.size(), 1u);

    host->got.clear();
    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchDown);
    advance(0.35);
    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchUpOutside);
    EXPECT_EQ(host->got.size(), 3u);
    advance(1);
    EXPECT_EQ(host->got.size(), 3u) << "the repeat ends with the touch";

    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchDown);
    press(TDXVKeyboardNumberic::kTagDelete, pf::UIControlEventTouchCancel);
    advance(1);
    EXPECT_EQ(host->got.size(), 3u);
}

}  // namespace
