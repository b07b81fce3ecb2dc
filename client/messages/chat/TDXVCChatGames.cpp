// The chat screen's game alerts: the content views of the room poker's start and result.
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/shell/web/TDXWebShared.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<pf::UIView> TDXVCChat::alertPokerStart(const std::string& title, uint8_t level) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto view = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, 69));
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(12, 12, 45, 45));
    icon->setImage(TDXChatArt::imageNamed("ic_board_poker_fish"));
    view->addSubview(icon);
    const double lTitle = lineHeightUsed(t.font_Title()),
                 lDesc = lineHeightUsed(t.font_Chat_Desc());
    auto name = std::make_shared<pf::UILabel>(pf::CGRect(62, 12, 196, lTitle));
    name->setText(title);
    name->setFont(t.font_Title());
    name->setTextColor(t.color_333333());
    view->addSubview(name);
    if (level != 0) {
        auto round = std::make_shared<pf::UILabel>(pf::CGRect(62, 12 + lTitle + 5, 166, lDesc));
        round->setText(TDXBoardDraw::format("当前局数：%d", level));
        round->setFont(t.font_Chat_Desc());
        round->setTextColor(t.color_666666());
        view->addSubview(round);
    }
    // The rules link is drawn underlined; the rules page opens from the screen's web pages.
    pf::TextAttributes attrs;
    attrs.font = t.font_Chat_Desc();
    attrs.foregroundColor = t.color_666666();
    attrs.underlineStyle = pf::NSUnderlineStyleSingle;
    auto rules = std::make_shared<pf::UILabel>(pf::CGRect(178, 12, 80, lDesc));
    rules->setAttributedText(std::make_shared<pf::NSAttributedString>("规则说明", attrs));
    rules->setTextAlignment(pf::NSTextAlignment::Right);
    view->addSubview(rules);
    auto tap = std::make_shared<pf::UIButton>(rules->frame());
    std::weak_ptr<TDXVCChat> weak = self();
    tap->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        auto s = weak.lock();
        if (!s) return;
        TDXAlertView::dismiss();
        auto web = std::make_shared<TDXVCWeb>();
        web->setWebUrl(TDXWebShared::portalBase() + "/resources/page/rule_introduction.html");
        auto nav = std::make_shared<TDXNavigationController>(web);
        s->presentViewController(nav, true);
    });
    view->addSubview(tap);
    return view;
}

std::shared_ptr<pf::UIView> TDXVCChat::alertPokerResult(const TDXDataPokerDetail& detail) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto view = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, 239));
    view->setBackgroundColor(t.color_ffffff());
    view->layer().cornerRadius = 5;
    view->setClipsToBounds(true);
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(24, 12, 45, 45));
    icon->setImage(TDXChatArt::imageNamed("ic_board_poker_fish"));
    view->addSubview(icon);
    auto title = TDXDataText::initWithText("十三水");
    title->addText(TDXBoardDraw::format("（第%u局）", detail.pokerCycle),
                   tdxColorFromColor(t.color_Content()));
    view->addSubview(TDXRichTextView::initWithTDXDataText(title, nullptr, {81, 25.5, 120, 18}));
    auto line = [](pf::UIView& parent, const pf::CGRect& r) {
        auto v = std::make_shared<pf::UIView>(r);
        v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Separate());
        parent.addSubview(v);
    };
    line(*view, {0, 69, 270, 0.5});
    const bool large = TDXChatMetrics::isLargeScreen();
    const uint64_t own = TDXClientEnv::loginAccountCode();
    bool full = true;
    uint8_t myType = 255;
    for (size_t i = 0; i < 4; ++i) {
        auto cell =
            std::make_shared<pf::UIView>(pf::CGRect((i % 2) * 135.0, 69 + (i / 2) * 85.0, 135, 85));
        view->addSubview(cell);
        std::shared_ptr<TDXDataPokerPlayer> seat;
        if (i < detail.mArrPlayers.size()) seat = detail.mArrPlayers[i];
        if (seat && seat->playerCode != 0) {
            auto who = TDXDataText::initWithCode(seat->playerCode, "");
            auto avatar = std::make_shared<pf::UIImageView>(large ? pf::CGRect(46, 5, 43, 43)
                                                                  : pf::CGRect(47.5, 5, 40, 40));
            setImageDataText(*avatar, who);
            cell->addSubview(avatar);
            auto name = TDXRichTextView::initWithTDXDataText(nullptr, nullptr,
                                                             {0, large ? 53.0 : 50.0, 135, 15});
            name->textAlignment = 1;
            name->font = t.font_Content();
            name->redrawViewWithTDXDataText(who);
            cell->addSubview(name);
            auto state =
                std::make_shared<pf::UILabel>(pf::CGRect(0, name->frame().maxY() + 2, 135, 15));
            state->setText(seat->strPlayerStatus);
            state->setTextAlignment(pf::NSTextAlignment::Center);
            state->setTextColor(t.color_Content());
            state->setFont(t.font_10());
            cell->addSubview(state);
            if (own != 0 && seat->playerCode == own) myType = seat->playerType;
        } else {
            full = false;
        }
        if (i < 2) line(*cell, {5, 84.5, 125, 0.5});
        if (i % 2 == 0) line(*cell, {134.5, 5, 0.5, 75});
    }
    std::string action;
    int64_t tag = 0;
    if (!detail.hasSelf) {
        if (!full) {
            action = "抢位";
            tag = 1001;
        }
    } else if (myType == 2) {
        action = "查看";
        tag = 1002;
    } else {
        action = "出牌";
        tag = 1003;
    }
    if (tag == 0) return view;
    auto button = std::make_shared<pf::UIButton>(pf::CGRect(-1, 239, 272, 41));
    button->setTag(tag);
    button->layer().borderWidth = 0.5;
    button->layer().borderColor = t.color_Separate();
    button->setClipsToBounds(true);
    auto rob = std::make_shared<pf::UIImageView>(pf::CGRect(95, 8, 24, 24));
    rob->setImage(TDXChatArt::imageNamed("ic_extend_poker_rob"));
    button->addSubview(rob);
    auto label = std::make_shared<pf::UILabel>(pf::CGRect(130, 0, 135, 40));
    label->setText(action);
    label->setTextColor(t.color_Title());
    label->setFont(t.font_Title());
    button->addSubview(label);
    std::weak_ptr<TDXVCChat> weak = self();
    button->addAction(pf::UIControlEventTouchUpInside, [weak, tag](pf::UIControl&) {
        if (auto s = weak.lock()) s->btnPokerRobClicked(tag);
    });
    view->addSubview(button);
    view->setFrame({0, 0, 270, 279});
    return view;
}
