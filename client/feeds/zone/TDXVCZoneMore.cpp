// The more-operations panel of a post: a sheet over the window with the operations the user may
// take on the post (a fish gift to the people who reacted, deleting it) and a cancel bar.
#include <any>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/feeds/zone/TDXVCircleAlertView.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
constexpr double kPanelHeight = 160;
constexpr double kEntryStep = 69;
constexpr double kEntryButton = 59;
constexpr uint32_t kGiftFish = 550, kGiftGrams = 5;
// The panel lies over the window the screen was loaded in, else over the one it shows in.
UIView* panelHost(TDXVCZone& zone) {
    if (auto w = zone.window.lock()) return w.get();
    UIView* own = zone.view().get();
    if (auto* w = own->window()) return w;
    return own;
}
}  // namespace

void TDXVCZone::toggleMoreOpr(const TDXCircle& post) {
    isBlur = !isBlur;
    if (isBlur) {
        if (!post) {
            isBlur = false;
            return;
        }
        msgAction = post;
        createMoreOprView(post);
    }
    const double h = panelHost(*this)->bounds().size.height;
    const double w = tdxw::screenWidth();
    const bool open = isBlur;
    std::weak_ptr<UIView> panel = toolBarView;
    std::weak_ptr<UIView> shade = frontView;
    auto weak = weakZone();
    UIView::animate(
        0.3,
        [panel, shade, open, h, w] {
            if (auto p = panel.lock())
                p->setFrame(CGRect{0, open ? h - kPanelHeight : h, w, kPanelHeight});
            if (auto s = shade.lock()) s->setAlpha(open ? 0.3 : 0);
        },
        [weak, panel, shade, open](bool) {
            if (open) return;
            if (auto p = panel.lock()) p->removeFromSuperview();
            if (auto s = shade.lock()) s->removeFromSuperview();
            if (auto z = weak.lock(); z && !z->isBlur) {
                z->frontView.reset();
                z->toolBarView.reset();
            }
        });
}

void TDXVCZone::createMoreOprView(const TDXCircle& post) {
    msgAction = post;
    UIView* host = panelHost(*this);
    const double h = host->bounds().size.height;
    const double w = tdxw::screenWidth();
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto weak = weakZone();

    auto shade = std::make_shared<UIView>(CGRect{0, 0, w, h});
    shade->setBackgroundColor(UIColor::blackColor());
    shade->setAlpha(0);
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto z = weak.lock()) z->cancelClick();
    });
    shade->addGestureRecognizer(tap);
    host->addSubview(shade);
    frontView = shade;

    auto panel = std::make_shared<UIView>(CGRect{0, h, w, kPanelHeight});
    panel->setBackgroundColor(theme.color_f8f8f8());
    host->addSubview(panel);
    toolBarView = panel;

    const auto entries = sendFishMoreArr(post);
    mArrMore.assign(entries.begin(), entries.end());
    auto scroll = std::make_shared<UIScrollView>(CGRect{0, 12, w, 95});
    scroll->setBackgroundColor(UIColor::clearColor());
    scroll->showsHorizontalScrollIndicator = false;
    scroll->setContentSize(CGSize{kEntryStep * static_cast<double>(entries.size()) + 20, 95});
    panel->addSubview(scroll);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const double x = static_cast<double>(i) * kEntryStep;
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setFrame(CGRect{12 + x, 0, kEntryButton, kEntryButton});
        b->layer().cornerRadius = 3;
        b->layer().borderWidth = 0.5;
        b->layer().borderColor = theme.color_Separate();
        b->setTag(static_cast<int64_t>(i));
        b->setImage(imageWithFileName(e.disabled ? "ic_circle_more" : e.imgName),
                    UIControlStateNormal);
        if (!e.disabled) {
            b->setBackgroundColor(UIColor::whiteColor());
            b->addAction(UIControlEventTouchUpInside, [weak, i](UIControl&) {
                if (auto z = weak.lock()) z->blurClick(i);
            });
        } else {
            b->setUserInteractionEnabled(false);
        }
        scroll->addSubview(b);
        auto label = std::make_shared<UILabel>(CGRect{10 + x, 64, kEntryStep, 20});
        label->setTextAlignment(NSTextAlignment::Center);
        label->setFont(theme.font_11());
        label->setTextColor(e.disabled ? colorWithARGBString("#a5a8ac") : theme.color_Title());
        label->setText(e.text);
        scroll->addSubview(label);
    }
    const double lineY = kPanelHeight - 49.5;
    panel->layer().addSublayer(lineWithFrame(CGRect{0, lineY, w, theme.height_Separate()}));
    auto cancel = UIButton::buttonWithType(UIButtonType::Custom);
    cancel->setFrame(CGRect{0, lineY + 0.5, w, 50});
    cancel->setTitle(std::string("取消"), UIControlStateNormal);
    cancel->setTitleColor(theme.color_Title(), UIControlStateNormal);
    cancel->setTitleColor(theme.color_Text(), UIControlStateHighlighted);
    cancel->setTitleFont(UIFont::systemFontOfSize(17));
    cancel->setBackgroundColor(UIColor::whiteColor());
    cancel->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto z = weak.lock()) z->cancelClick();
    });
    panel->addSubview(cancel);
}

void TDXVCZone::cancelClick() {
    if (isBlur) toggleMoreOpr(msgAction);
}

void TDXVCZone::blurClick(size_t index) {
    if (index >= mArrMore.size()) return;
    const auto* entry = std::any_cast<MoreEntry>(&mArrMore[index]);
    if (!entry || entry->disabled) return;
    auto post = msgAction;
    auto weak = weakZone();
    if (entry->text == "送鱼") {
        auto picker = std::make_shared<TDXVCircleAlertView>();
        auto content = picker->getSendFishAlertV("捧场鱼(5g)", sendFishArr);
        TDXAlertView::alertWithView(
            content, std::vector<std::string>{"取消", "确定"},
            [weak, picker, post](int64_t index, bool isCancel) {
                if (isCancel || index != 1) return;
                auto z = weak.lock();
                if (!z) return;
                if (picker->mArrSelectCodes.empty()) {
                    TDXHUD::showWithText(std::string("至少要选一个人"));
                    return;
                }
                TDXAlertView::dismissWhileComfirm(true);
                std::vector<uint64_t> codes;
                for (const auto& row : picker->mArrSelectCodes)
                    if (row) codes.push_back(row->code);
                z->selSendFishCodes(codes);
                z->msgAction = post;
                z->sendMsg(z->fishGiftPost(kGiftFish, kGiftGrams, z->mArrSendFish));
            });
        cancelClick();
        return;
    }
    if (entry->text == "删除") {
        TDXAlertView::alertWithTitle(
            std::string("删除该信息,后续将不再收到与此条信息有关的任何消息"),
            std::vector<std::string>{"取消", "确定"}, [weak, post](int64_t index, bool) {
                if (index != 1 || !post) return;
                TDXAlertView::dismissWhileComfirm(true);
                TDXLAPIMsg::msgDelete(
                    post, post->isSendBySelf(), [weak, post](const TDXDataErrorPtr& e) {
                        auto z = weak.lock();
                        if (!e || !e->succeed()) {
                            TDXHUD::showWithText(e ? e->errDesc() : std::string());
                            return;
                        }
                        if (!z) return;
                        if (typeid(*z) != typeid(TDXVCZone))
                            postNotification("kNotification_CircleDelete", post);
                        if (z->feed) z->feed->deelPrepared(post, TDXZoneFeed::kOprDelete);
                    });
            });
        cancelClick();
    }
}
