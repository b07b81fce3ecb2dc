// The chat's fish and link alerts: what each view offers for its fish type, the tags the
// callers read back, and the link card's loading and loaded states; each is drawn to PNG.
#include <filesystem>

#include "EventCards.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

using namespace pf;

namespace {

std::shared_ptr<TDXLModeChatMoreFish> fishOf(uint32_t type, uint32_t weight,
                                             const std::string& desc = "") {
    auto f = std::make_shared<TDXLModeChatMoreFish>();
    f->fishType = type;
    f->fishWeight = weight;
    f->fishWeightMax = 1000;
    f->title = "鲫鱼";
    f->modeDesc = desc;
    return f;
}

UITextField* fieldOf(UIView& v, int64_t tag) {
    return dynamic_cast<UITextField*>(v.viewWithTag(tag));
}

class ChatAlertsTest : public EventCardsTest {
protected:
    std::shared_ptr<TDXVCChat> chatScreen = std::make_shared<TDXVCChat>();
    // Shows the view on a white sheet of the screen and draws the screen to a PNG.
    void render(const std::shared_ptr<UIView>& v, const std::string& name) {
        auto sheet = std::make_shared<UIView>(CGRect{52, 120, 270, v->frame().size.height});
        sheet->setBackgroundColor(UIColor::whiteColor());
        sheet->addSubview(v);
        screen->view()->addSubview(sheet);
        settle();
        auto path = (std::filesystem::temp_directory_path() / ("tdx_alert_" + name + ".png"));
        ASSERT_TRUE(driver->snapshot(path.string()));
        sheet->removeFromSuperview();
    }
};

TEST_F(ChatAlertsTest, FishSceneAskForMembersOrCountsByType) {
    struct Case {
        uint32_t type;
        const char* placeholder;
        const char* text;
        const char* unit;
    };
    for (const Case& c : {Case{175, "参加人数", "10", "人"}, Case{173, "输入条数", "", "20g/条"}}) {
        auto v = chatScreen->alertSendSence(fishOf(c.type, 20, "土豪任性，送鱼了"));
        ASSERT_TRUE(v);
        auto* count = fieldOf(*v, 1002);
        ASSERT_TRUE(count) << c.type;
        EXPECT_EQ(count->placeholder(), c.placeholder) << c.type;
        EXPECT_EQ(count->text(), c.text) << c.type;
        EXPECT_TRUE(shows(*v, c.unit)) << c.type;
        auto* greeting = dynamic_cast<TDXVTextLimitInput*>(v->viewWithTag(1001));
        ASSERT_TRUE(greeting);
        EXPECT_EQ(greeting->maxLength(), 100);
        EXPECT_EQ(greeting->frame(), CGRect(12, 67, 246, 45));
        EXPECT_DOUBLE_EQ(v->frame().size.height, 117 + count->frame().size.height + 5);
    }
    render(chatScreen->alertSendSence(fishOf(173, 20, "土豪任性，送鱼了")), "scene");
}

TEST_F(ChatAlertsTest, AwardAndFishGiftFields) {
    auto award = chatScreen->alertSendAward(fishOf(175, 0, "发颁奖鱼给报名者"));
    auto* grams = fieldOf(*award, 1001);
    ASSERT_TRUE(grams);
    EXPECT_EQ(grams->placeholder(), "每人获得鱼克数（默认10克）");
    EXPECT_TRUE(shows(*award, "克"));
    EXPECT_TRUE(shows(*award, "发颁奖鱼给报名者"));
    render(award, "award");

    // A plain gift starts at the fish's weight; a safety gift hides the icon and counts shares.
    auto gift = chatScreen->alertSendFish(fishOf(12, 30));
    ASSERT_TRUE(fieldOf(*gift, 1001));
    EXPECT_EQ(fieldOf(*gift, 1001)->text(), "30");
    EXPECT_TRUE(shows(*gift, "克"));
    EXPECT_FALSE(gift->subviews().at(0)->isHidden());
    render(gift, "gift");
    auto safe = chatScreen->alertSendFish(fishOf(50013, 10));
    EXPECT_TRUE(safe->subviews().at(0)->isHidden());
    EXPECT_TRUE(shows(*safe, "送平安所需鱼数(10g/份)"));
    EXPECT_EQ(fieldOf(*safe, 1001)->text(), "");
    EXPECT_EQ(fieldOf(*safe, 1001)->placeholder(), "输入送平安次数");
    EXPECT_TRUE(shows(*safe, "份"));
    render(safe, "gift_safe");
}

TEST_F(ChatAlertsTest, LinkCardLoadsThenOffersItsSendButton) {
    auto msg = TDXDataMsg::init();
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kLink, 0);
    media->urlLink = "http://example.com/page";
    msg->setMedia(media);

    auto loading = chatScreen->alertSendUrl(msg);
    EXPECT_TRUE(shows(*loading, "正在获取链接内容..."));
    auto* spinner = dynamic_cast<UIActivityIndicatorView*>(loading->viewWithTag(10002));
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    auto* desc = dynamic_cast<UILabel*>(loading->viewWithTag(1003));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->text(), "http://example.com/page") << "no description: the address";
    auto* send = dynamic_cast<UIButton*>(loading->viewWithTag(1005));
    ASSERT_TRUE(send);
    send->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(dynamic_cast<UIButton*>(loading->viewWithTag(1004))) << "cancel is there";
    render(loading, "link_loading");

    media->urlTitle =
        "一个很长很长的标题，一行放不下，要折成两行来显示，再长也只有两行而已，"
        "后面的字都不会显示出来";
    media->urlDesc = "页面的描述";
    media->mediaData = std::make_shared<const TDXBytes>(
        UIImage::imageWithColor(UIColor::colorWithRGB255(200, 80, 40), {45, 45}, 1)->pngData());
    auto loaded = chatScreen->alertSendUrl(msg);
    EXPECT_EQ(loaded->viewWithTag(10002), nullptr);
    auto* title = dynamic_cast<UILabel*>(loaded->viewWithTag(1001));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->numberOfLines(), 2);
    EXPECT_GT(title->frame().size.height, 20);
    auto* picture = loaded->viewWithTag(1002);
    EXPECT_DOUBLE_EQ(picture->frame().origin.y, title->frame().size.height + 17);
    EXPECT_DOUBLE_EQ(loaded->frame().size.height, picture->frame().origin.y + 55 + 40);
    render(loaded, "link_loaded");
}

TEST_F(ChatAlertsTest, OnlyALoneWebLinkIsALink) {
    struct Case {
        const char* text;
        bool link;
    };
    for (const Case& c : {Case{"www.example.com", true}, Case{" https://example.com/a?b=1 ", true},
                          Case{"example.org", true}, Case{"see www.example.com", false},
                          Case{"hello", false}, Case{"http://a.com http://b.com", false}})
        EXPECT_EQ(TDXVCChat::isWebLink(c.text), c.link) << c.text;
    EXPECT_EQ(TDXVCChat::chatLinkAddress(" www.example.com "), "http://www.example.com");
    EXPECT_EQ(TDXVCChat::chatLinkAddress("https://example.com"), "https://example.com");
}

}  // namespace
