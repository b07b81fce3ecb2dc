// A settings-style screen built only from the theme, its fonts and colours, the edition's
// pictures and the colour and string extensions, rendered headless to a PNG to look at.
#include <cstdlib>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXWeather.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/foundation/Fixture.h"

namespace {

using namespace pf;

class ThemeScreen : public UIViewController {
public:
    void viewDidLoad() override {
        auto& t = TDXThemeConfig::sharedInstance();
        auto root = view();
        root->setBackgroundColor(t.color_Bg_VC());
        double w = root->bounds().size.width;

        auto nav = UIView::make();
        nav->setFrame({0, 0, w, 64});
        nav->setBackgroundColor(t.color_Bg_Nav());
        root->addSubview(nav);
        auto title = UIView::make<UILabel>();
        title->setFrame({0, 20, w, 44});
        title->setText(t.issuer()->nameApp);
        title->setFont(t.font_Title());
        title->setTextColor(t.color_NavTitle());
        title->setTextAlignment(NSTextAlignment::Center);
        nav->addSubview(title);

        // Weather card: the edition's icons and the forecast texts.
        auto card = UIView::make();
        card->setFrame({12, 76, w - 24, 96});
        card->setBackgroundColor(t.color_ffffff());
        card->layer().cornerRadius = 8;
        root->addSubview(card);
        const char* codes[] = {"0", "4", "14"};
        for (int i = 0; i < 3; ++i) {
            auto day =
                TDXDataWeatherDaily::parseWithDict({{"fa", codes[i]}, {"fe", "3"}, {"fg", "1"}});
            auto icon = UIView::make<UIImageView>();
            icon->setFrame({16.0 + i * 116, 10, 40, 40});
            icon->setImage(imageWithFileNameIssuer(day->imageName()));
            card->addSubview(icon);
            auto text = UIView::make<UILabel>();
            text->setFrame({8.0 + i * 116, 54, 108, 18});
            text->setText(day->dayWeather.value_or("") + " " + day->dayWindDirect.value_or(""));
            text->setFont(t.font_Content());
            text->setTextColor(t.color_Text());
            card->addSubview(text);
            auto sub = UIView::make<UILabel>();
            sub->setFrame({8.0 + i * 116, 74, 108, 16});
            sub->setText(day->dayWindGrading.value_or(""));
            sub->setFont(t.font_Sign());
            sub->setTextColor(t.color_Content());
            card->addSubview(sub);
        }

        // Rows of the chat "more" panel with separators of the theme's thickness.
        const char* rows[][2] = {{"ic_chat_more_pic", "strMorePic"},
                                 {"ic_chat_more_video", "strMoreVideo"},
                                 {"ic_chat_more_map", "strMoreMap"},
                                 {"ic_chat_more_game", "strMoreGame"},
                                 {"ic_chat_more_collect", "strMoreCollect"}};
        double y = 184;
        auto section = UIView::make<UILabel>();
        section->setFrame({16, y, w - 32, 24});
        section->setText(t.issuer()->nameMsg);
        section->setFont(t.font_Section());
        section->setTextColor(t.color_Section_Text());
        root->addSubview(section);
        y += 28;
        for (auto& r : rows) {
            auto row = UIView::make();
            row->setFrame({0, y, w, 52});
            row->setBackgroundColor(t.color_Bg_TabVCell());
            root->addSubview(row);
            auto icon = UIView::make<UIImageView>();
            icon->setFrame({16, 10, 32, 32});
            icon->setImage(imageWithFileNameIssuer(r[0]));
            row->addSubview(icon);
            auto label = UIView::make<UILabel>();
            label->setFrame({60, 0, w - 120, 52});
            label->setText(TDXBundle::localizedString(r[1], "Localizable_Mirel"));
            label->setFont(t.font_Chat_Title());
            label->setTextColor(t.color_Title());
            row->addSubview(label);
            auto line = UIView::make();
            line->setFrame({60, 52 - t.height_Separate(), w - 60, t.height_Separate()});
            line->setBackgroundColor(t.color_Separate());
            row->addSubview(line);
            y += 52;
        }
        auto badge = UIView::make<UILabel>();
        badge->setFrame({w - 44, 212 + 52 * 3 + 16, 22, 20});
        badge->setText("3");
        badge->setFont(t.font_Notify());
        badge->setTextColor(t.color_Notify());
        badge->setTextAlignment(NSTextAlignment::Center);
        badge->setBackgroundColor(t.color_Badge());
        badge->layer().cornerRadius = 10;
        root->addSubview(badge);

        // Expressions of the chat board.
        y += 16;
        for (int i = 1; i <= 7; ++i) {
            auto face = UIView::make<UIImageView>();
            face->setFrame({16.0 + (i - 1) * 50, y, 36, 36});
            face->setImage(imageWithFileNameOutBundle(TDXBundle::mainBundlePath() +
                                                      "/Expression.bundle/Expression/df" +
                                                      std::to_string(i)));
            root->addSubview(face);
        }
        y += 52;
        auto fishRow = UIView::make<UIImageView>();
        fishRow->setFrame({16, y, 48, 48});
        fishRow->setImage(imageWithFileName("ic_animate002"));
        root->addSubview(fishRow);
        // A strip tiled with a fish, and a round profile picture with an add badge.
        auto strip = UIView::make();
        strip->setFrame({76, y + 8, w - 160, 32});
        strip->setBackgroundColor(colorTiledWithImageName("ic_animate001", 1));
        strip->layer().cornerRadius = 4;
        root->addSubview(strip);
        auto avatar = UIView::make<UIImageView>();
        avatar->setFrame({w - 72, y - 4, 56, 56});
        if (auto pic = imageWithFileNameIssuer("ic_chat_more_pic"))
            if (auto round = TDXImageDraw::cutToCircle(*pic, true, 0, t.color_ffffff(), 2, {1, 1}))
                avatar->setImage(TDXImageDraw::imageAddShape(*round, 0, {16, 16}, t.color_ffffff(),
                                                             t.color_Btn_Blue(), 8, false));
        root->addSubview(avatar);

        // A button in the app's blue with its pressed colour from the colour pair.
        auto colors = colorsWithARGBString(colorToString(t.color_Btn_Blue()));
        auto button = UIView::make<UIButton>();
        button->setFrame({16, y + 64, w - 32, 44});
        button->setTitle(t.issuerNameLaw(), 0);
        button->setTitleColor(t.color_ffffff(), 0);
        button->setTitleFont(t.font_Button());
        button->setBackgroundColorForState(colors[0], 0);
        button->setBackgroundColorForState(colors[1], 1);
        button->layer().cornerRadius = 6;
        button->setTag(77);
        root->addSubview(button);
    }
};

}  // namespace

using ThemeScreenTest = FoundationTest;

TEST_F(ThemeScreenTest, RendersWithTheEditionsLook) {
    UITestDriver driver;
    auto screen = std::make_shared<ThemeScreen>();
    driver.showRoot(screen);
    driver.settle();
    EXPECT_TRUE(driver.isVisible(driver.findByText("潮码")));
    EXPECT_TRUE(driver.isVisible(driver.findByText("晴 东南风")));
    EXPECT_TRUE(driver.isVisible(driver.findByText("照片")));
    const char* env = std::getenv("TIDEMAR_THEME_PNG");
    std::string path = env ? env : root + "/theme_screen.png";
    ASSERT_TRUE(driver.snapshot(path));
    // The navigation bar is drawn in the theme's dark slot, the badge in its red.
    UIColor nav = driver.colorAt({10, 10});
    EXPECT_EQ(colorToString(nav), "#21292C");
    auto sunny = driver.colorAt({12 + 16 + 20, 76 + 10 + 20});
    EXPECT_GT(sunny.red, 0.9) << "the sunny icon is drawn from the edition's pictures";
    EXPECT_GT(driver.colorAt({76 + 2, 540 + 8 + 2}).alpha, 0.0) << "the tiled strip is drawn";

    // A screenshot sees the same screen.
    auto shot = TDXImageDraw::imageWithScreenShoot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->size(), UIScreen::mainScreen().bounds().size);
    EXPECT_EQ(colorToString(shot->pixelColor(int(10 * shot->scale()), int(10 * shot->scale()))),
              "#21292C");
}
