#include "client/shell/TDXNavigationItem.h"

#include <algorithm>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavButton.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace TDXNavigationItem {

namespace {

struct Extra {
    UINavigationItem* item = nullptr;
    std::shared_ptr<TDXDataText> dataText;
    bool isLoading = false;
};

std::shared_ptr<Extra> extraOf(UINavigationItem& item) {
    auto e = std::static_pointer_cast<Extra>(item.extra);
    if (!e) {
        e = std::make_shared<Extra>();
        item.extra = e;
    }
    e->item = &item;
    return e;
}

const Extra* peek(const UINavigationItem& item) {
    return static_cast<const Extra*>(item.extra.get());
}

TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}
double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}
double screenScale() {
    return UIScreen::mainScreen().scale();
}

double itemWidth(const std::vector<std::shared_ptr<UIBarButtonItem>>& items) {
    if (items.empty() || !items.front()->customView) return 0;
    return std::max<double>(0, items.front()->customView->frame().size.width);
}

double widerItem(const UINavigationItem& item) {
    return std::max(itemWidth(item.leftBarButtonItems), itemWidth(item.rightBarButtonItems));
}

void setItem(UINavigationItem& item, bool isLeft, std::shared_ptr<UIView> view) {
    auto bar = UIBarButtonItem::withCustomView(std::move(view));
    if (isLeft)
        item.setLeftBarButtonItem(bar);
    else
        item.setRightBarButtonItem(bar);
    item.notifyChanged();
}

void blink(std::weak_ptr<UIView> dotRef, UINavigationItem* item, std::weak_ptr<Extra> alive) {
    auto dot = dotRef.lock();
    if (!dot) return;
    UIView::animate(
        2.0, 0, UIViewAnimationOptionCurveEaseInOut,
        [dot] { dot->setAlpha(dot->alpha() == 1.0 ? 0.2 : 1.0); },
        [item, alive](bool) {
            if (!alive.lock()) return;
            UIView* left = leftView(*item);
            UIView* next = left ? left->viewWithTag(kTagDot) : nullptr;
            if (!next) return;
            blink(next->sharedView(), item, alive);
        });
}

}  // namespace

std::shared_ptr<TDXDataText> dataText(const UINavigationItem& item) {
    auto* e = peek(item);
    return e ? e->dataText : nullptr;
}

bool isLoading(const UINavigationItem& item) {
    auto* e = peek(item);
    return e && e->isLoading;
}

UIView* leftView(const UINavigationItem& item) {
    return item.leftBarButtonItems.empty() ? nullptr
                                           : item.leftBarButtonItems.front()->customView.get();
}

UIView* rightView(const UINavigationItem& item) {
    return item.rightBarButtonItems.empty() ? nullptr
                                            : item.rightBarButtonItems.front()->customView.get();
}

double titleWidthForBuild(const UINavigationItem& item) {
    double margin = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad ? 80
                    : screenScale() > 2                                                         ? 60
                                        : 50;
    return screenWidth() - 2 * widerItem(item) - margin;
}

double titleWidthForConfig(const UINavigationItem& item) {
    CGSize s = UIScreen::mainScreen().bounds().size;
    bool plus = s.width * screenScale() == 1242 && s.height * screenScale() == 2208;
    return screenWidth() - 2 * widerItem(item) - (plus ? 60 : 40);
}

void setNewTitle(UINavigationItem& item, const std::optional<std::string>& title) {
    setNewTitle(item, title, isLoading(item));
}

void setNewTitleWithDataText(UINavigationItem& item, const std::shared_ptr<TDXDataText>& text) {
    setNewTitleDataText(item, text, isLoading(item));
}

void setNewTitle(UINavigationItem& item, const std::optional<std::string>& title, bool loadView) {
    setNewTitleDataText(item, TDXDataText::initWithText(title.value_or("")), loadView);
}

void setNewTitleDataText(UINavigationItem& item, const std::shared_ptr<TDXDataText>& text,
                         bool loadView) {
    auto e = extraOf(item);
    e->dataText = text ? text : TDXDataText::initWithText("");
    e->dataText->textAlignment = 1;
    auto f = theme().font_Title_Big();
    e->dataText->font = TDXFontSpec{"", f.pointSize(), f.isBold()};
    e->dataText->color = 0xFFFFFFFFu;
    e->isLoading = loadView;
    if (!item.titleView) {
        setNewTitleDelay(item);
        return;
    }
    std::weak_ptr<Extra> weak = e;
    UIHelper::delayDoingWithAsyc(kTitleDelay, nullptr, [weak](std::shared_ptr<void>) {
        if (auto x = weak.lock()) setNewTitleDelay(*x->item);
    });
}

void setNewTitleDelay(UINavigationItem& item) {
    auto e = extraOf(item);
    auto text = e->dataText;
    if (!text) return;
    double y = 0;
    if (item.titleView) {
        y = item.titleView->frame().origin.y;
        for (auto sub : std::vector<std::shared_ptr<UIView>>(item.titleView->subviews()))
            sub->removeFromSuperview();
    }
    double A = titleWidthForBuild(item);
    if (!text->hadAnalyzed()) TDXRichTextView::sizeOfTDXDataText(*text, A);
    double u = text->widthUsed, v = text->heightUsed;
    double x = (A - u) / 2;

    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    spinner->setFrame(CGRect(x - 18 - 5, 7, 18, 18));
    spinner->setHidden(true);
    spinner->setTag(kTagSpinner);
    if (text->isEmpty() || text->showText().empty()) spinner->setCenter(CGPoint{A / 2, 15});

    auto label = TDXRichTextView::initWithTDXDataText(nullptr, nullptr,
                                                      CGRect(x, (kTitleHeight - v) / 2, u, 0));
    label->font = theme().font_Title_Big();
    label->textColor = theme().color_NavTitle();
    label->isAutoPullRefuse = true;
    label->setTag(kTagTitle);
    label->redrawViewWithTDXDataText(text);

    if (text->needPullText()) {
        std::weak_ptr<Extra> weak = e;
        text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>& t) {
            auto x2 = weak.lock();
            if (x2 && t && t == x2->dataText) setNewTitleWithDataText(*x2->item, t);
        });
    }

    auto container = std::make_shared<UIView>(CGRect(0, y, A, kTitleHeight));
    container->setAutoresizesSubviews(true);
    container->addSubview(label);
    container->addSubview(spinner);
    item.titleView = container;
    item.title = text->showText();
    setLoading(item, e->isLoading);
    item.notifyChanged();
}

void setNewTitleConfig(UINavigationItem& item) {
    auto e = extraOf(item);
    auto text = e->dataText;
    if (!text || !item.titleView) return;
    double A = titleWidthForConfig(item);
    if (A != text->widthSupport()) TDXRichTextView::sizeOfTDXDataText(*text, A);
    double u = text->widthUsed, v = text->heightUsed;
    double x = (A - u) / 2;
    if (auto* label = dynamic_cast<TDXRichTextView*>(item.titleView->viewWithTag(kTagTitle))) {
        label->setRFrame(CGRect(x, (kTitleHeight - v) / 2, u, label->frame().size.height));
        label->redrawViewWithTDXDataText(text);
    }
    if (auto* spinner = item.titleView->viewWithTag(kTagSpinner)) {
        CGRect f = spinner->frame();
        f.origin.x = x - 23;
        spinner->setFrame(f);
    }
}

void setNewTitle(UINavigationItem& item, const std::string& title, const std::string& tagImg) {
    setNewTitle(item, title, true);
    if (tagImg.empty() || !item.titleView) return;
    auto img = imageWithFileName(tagImg);
    if (!img) return;
    UIView* label = item.titleView->viewWithTag(kTagTitle);
    double x = label ? label->frame().origin.x + label->frame().size.width + 2 : 0;
    auto iv = std::make_shared<UIImageView>(CGRect(x, 8, 16, 16));
    iv->setImage(img);
    item.titleView->addSubview(iv);
}

void setNewTitleView(UINavigationItem& item, std::shared_ptr<UIView> view) {
    item.titleView = std::move(view);
    item.notifyChanged();
}

void setLoading(UINavigationItem& item, bool loading) {
    extraOf(item)->isLoading = loading;
    auto* spinner =
        item.titleView
            ? dynamic_cast<UIActivityIndicatorView*>(item.titleView->viewWithTag(kTagSpinner))
            : nullptr;
    if (!spinner) return;
    if (loading) {
        spinner->startAnimating();
        spinner->setHidden(false);
        spinner->setAlpha(1);
        return;
    }
    spinner->stopAnimating();
    std::weak_ptr<UIView> weak = spinner->sharedView();
    UIView::animate(
        0.5, 0.5, UIViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto s = weak.lock()) s->setAlpha(0);
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->setHidden(true);
        });
}

void setItemWithTarget(UINavigationItem& item, bool isLeft, Action action,
                       const std::optional<std::string>& title,
                       const std::optional<std::string>& imageNor) {
    if (!action && !title && !imageNor) {
        // Nothing to show: the item goes.
        if (isLeft)
            item.leftBarButtonItems.clear();
        else
            item.rightBarButtonItems.clear();
        item.notifyChanged();
        return;
    }
    TDXNavButtonConfig c;
    bool hasTitle = title && !title->empty();
    bool hasImage = imageNor && !imageNor->empty();
    if (hasTitle) {
        c.title = title;
        c.isBack = isLeft;
    }
    if (hasImage) c.imgName = imageNor;
    double w = hasTitle && !hasImage ? 80 : 40;
    auto b = std::make_shared<TDXNavButton>(CGRect(0, 0, w, 44), isLeft ? 0 : 1, c);
    if (action) b->addAction(UIControlEventTouchUpInside, [action](UIControl&) { action(); });
    b->setTag(isLeft ? kTagLeftButton : 0);
    setItem(item, isLeft, b);
    if (auto t = dataText(item))
        setNewTitleWithDataText(item, t);
    else if (!item.title.empty())
        setNewTitle(item, item.title);
}

void setBackItemWithTarget(UINavigationItem& item, Action action,
                           const std::optional<std::string>& title) {
    setItemWithTarget(item, true, std::move(action), title, std::string("ic_navi_back"));
}

void setItemWithView(UINavigationItem& item, std::shared_ptr<UIView> view, bool isLeft) {
    CGRect f = view->frame();
    view->setFrame(CGRect(0, 0, f.size.width, 44));
    setItem(item, isLeft, std::move(view));
}

void setWebLeftItemWithTarget(UINavigationItem& item, Action back, Action close) {
    auto& t = theme();
    auto holder = std::make_shared<UIView>(CGRect(0, 0, 80, 44));
    holder->setBackgroundColor(UIColor::clearColor());
    TDXNavButtonConfig c;
    c.title = TDXBundle::localizedString("actBack");
    c.isBack = true;
    c.imgName = std::string("ic_navi_back");
    auto b = std::make_shared<TDXNavButton>(CGRect(0, 0, 40, 44), 0, c);
    if (back) b->addAction(UIControlEventTouchUpInside, [back](UIControl&) { back(); });
    b->setTag(kTagLeftButton);
    holder->addSubview(b);
    auto x = std::make_shared<UIButton>(CGRect(screenScale() > 2 ? 58 : 48, 10, 24, 24));
    x->setTitle(std::string("关闭"), UIControlStateNormal);
    x->setTitleFont(t.font_9());
    x->layer().borderWidth = t.height_Separate();
    x->layer().borderColor = t.color_ffffff();
    x->layer().cornerRadius = 12;
    x->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    x->setTitleColor(UIColor::colorWithWhite(0.5), UIControlStateHighlighted);
    x->setTitleColor(UIColor::colorWithWhite(0.5), UIControlStateSelected);
    if (close) x->addAction(UIControlEventTouchUpInside, [close](UIControl&) { close(); });
    holder->addSubview(x);
    setItem(item, true, holder);
}

void setLeftPanelItemWithTarget(UINavigationItem& item, Action action) {
    TDXNavButtonConfig c;
    c.imgName = std::string("ic_navi_left_entry");
    auto b = std::make_shared<TDXNavButton>(CGRect(0, 0, 40, 44), 0, c);
    if (action) b->addAction(UIControlEventTouchUpInside, [action](UIControl&) { action(); });
    b->setTag(kTagLeftButton);
    auto settings = TDXAppSettings::sharedInstanceIfLoaded();
    std::shared_ptr<UIView> dot;
    if (settings && settings->hasNew_LeftPanel()) {
        dot = std::make_shared<UIView>(CGRect(17, 10, 5, 5));
        dot->setBackgroundColor(theme().color_Badge());
        dot->layer().cornerRadius = 2.5;
        dot->setClipsToBounds(true);
        dot->setTag(kTagDot);
        b->addSubview(dot);
    }
    setItem(item, true, b);
    if (dot) blink(dot, &item, extraOf(item));
}

void setRightItemWithTarget(UINavigationItem& item, Action action1, const std::string& image1,
                            Action action2, const std::string& image2) {
    auto holder = std::make_shared<UIView>(CGRect(0, -20, 80, 44));
    auto first = std::make_shared<UIButton>(CGRect(0, 2, 40, 40));
    first->setImage(imageWithFileName(image1), UIControlStateNormal);
    first->imageEdgeInsets = UIEdgeInsets{0, 23, 0, 0};
    first->setTag(kTagRightFirst);
    if (action1)
        first->addAction(UIControlEventTouchUpInside, [action1](UIControl&) { action1(); });
    auto second = std::make_shared<UIButton>(CGRect(40, 0, 80 - 40, 44));
    second->setImage(imageWithFileName(image2), UIControlStateNormal);
    second->imageEdgeInsets = UIEdgeInsets{0, 23, 0, 0};
    if (action2)
        second->addAction(UIControlEventTouchUpInside, [action2](UIControl&) { action2(); });
    holder->addSubview(second);
    holder->addSubview(first);
    setItem(item, false, holder);
    if (!item.title.empty()) setNewTitle(item, item.title, true);
}

}  // namespace TDXNavigationItem
