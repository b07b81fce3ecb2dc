#include "client/feeds/circle/TDXVCCircleTextDetail.h"

#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/feeds/circle/TDXVCirclePersonalCell.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

// The reading page's scroll view answers the copy command for its screen.
class TextDetailCopyView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    std::function<void()> onCopy;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action) const override { return action == "copy:"; }
    void performAction(const std::string& action) override {
        if (action == "copy:" && onCopy) onCopy();
    }
};

}  // namespace

// --- Text detail. ---

TDXVCCircleTextDetail::TDXVCCircleTextDetail() {
    // The text starts below the bar rather than under it.
    edgesForExtendedLayout = UIRectEdgeNone;
}

void TDXVCCircleTextDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (mDicParam) {
        if (auto it = mDicParam->find("strContent"); it != mDicParam->end())
            if (const auto* s = std::any_cast<std::string>(&it->second)) strContent = *s;
        if (auto it = mDicParam->find("isFromCollection"); it != mDicParam->end())
            if (const auto* b = std::any_cast<bool>(&it->second)) isFromCollection = *b;
    }
    navTitle = "全文";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    std::weak_ptr<TDXVCCircleTextDetail> weak =
        std::static_pointer_cast<TDXVCCircleTextDetail>(sharedController());
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock()) s->pullBack();
        },
        std::nullopt);
    setup();
}

void TDXVCCircleTextDetail::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    std::weak_ptr<TDXVCCircleTextDetail> weak =
        std::static_pointer_cast<TDXVCCircleTextDetail>(sharedController());
    if (!isFromCollection) {
        auto sv = std::make_shared<TextDetailCopyView>(CGRect{0, 0, w, h});
        sv->alwaysBounceVertical = true;
        sv->setContentInset(UIEdgeInsets{15, 0, 15, 0});
        sv->onCopy = [weak] {
            if (auto s = weak.lock()) s->copy();
        };
        std::weak_ptr<TextDetailCopyView> wsv = sv;
        sv->addGestureRecognizer(
            std::make_shared<UILongPressGestureRecognizer>([wsv](UIGestureRecognizer& g) {
                auto v = wsv.lock();
                if (!v || g.state() != UIGestureRecognizerState::Began) return;
                v->becomeFirstResponder();
                auto& menu = UIMenuController::sharedMenuController();
                const CGPoint p = g.locationInView(v.get());
                menu.setTargetRect(CGRect{p.x, p.y, 0, 0}, v.get());
                menu.setMenuVisible(true, true);
            }));
        auto text = TDXDataText::initWithText(strContent);
        text->font = specFromFont(theme.font_16());
        text->numberOfline = 0;
        TDXRichTextView::sizeOfTDXDataText(*text, w - 30);
        auto rich = TDXRichTextView::initWithTDXDataText(text, nullptr,
                                                         CGRect{15, 0, w - 30, text->heightUsed});
        sv->addSubview(rich);
        sv->setContentSize(CGSize{w, text->heightUsed});
        view()->addSubview(sv);
        scrollView = sv;
        richTextView = rich;
        return;
    }
    setRightItem(false);
    auto tv = std::make_shared<UITextView>(CGRect{0, 0, w, h});
    tv->alwaysBounceVertical = true;
    tv->setTextViewDelegate(std::static_pointer_cast<UITextViewDelegate>(
        std::static_pointer_cast<TDXVCCircleTextDetail>(sharedController())));
    tv->setBackgroundColor(theme.color_Bg_VC());
    tv->editable = false;
    tv->setText(strContent);
    tv->setFont(theme.font_16());
    view()->addSubview(tv);
    textView = tv;
}

void TDXVCCircleTextDetail::setRightItem(bool editing) {
    std::weak_ptr<TDXVCCircleTextDetail> weak =
        std::static_pointer_cast<TDXVCCircleTextDetail>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak, editing] {
            auto s = weak.lock();
            if (!s) return;
            if (editing)
                s->editDone();
            else
                s->showMenu();
        },
        std::nullopt, std::string(editing ? "ic_navi_finish" : "ic_navi_more"));
}

void TDXVCCircleTextDetail::showMenu() {
    TDXHUD::menuDropWithItems(
        TDXMenuDropItem::itemsWithTitles(
            std::vector<std::string>{"发送给鱼友", "编辑文字", "删除"},
            std::vector<std::string>{"ic_drop_share", "ic_drop_edit", "ic_drop_delete"}),
        2,
        std::static_pointer_cast<TDXMenuDropDelegate>(
            std::static_pointer_cast<TDXVCCircleTextDetail>(sharedController())));
}

void TDXVCCircleTextDetail::menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t row) {
    if (row == 1) startEditing();
}

void TDXVCCircleTextDetail::startEditing() {
    auto tv = textView.lock();
    if (!tv) return;
    tv->editable = true;
    tv->becomeFirstResponder();
    setRightItem(true);
}

void TDXVCCircleTextDetail::editDone() {
    auto tv = textView.lock();
    if (!tv) return;
    if (auto d = delegate.lock()) d->didTextChanged(tv->text());
    isTextChaged = false;
    tv->resignFirstResponder();
    tv->editable = false;
    setRightItem(false);
}

void TDXVCCircleTextDetail::textViewDidChange(UITextView&) {
    isTextChaged = true;
}

void TDXVCCircleTextDetail::scrollViewWillBeginDragging(UIScrollView&) {
    if (auto tv = textView.lock()) tv->resignFirstResponder();
}

void TDXVCCircleTextDetail::copy() {
    if (!strContent.empty()) UIPasteboard::generalPasteboard().setString(strContent);
}

void TDXVCCircleTextDetail::pullBack() {
    auto tv = textView.lock();
    const bool wasEditing = tv && tv->isFirstResponder();
    if (wasEditing) tv->resignFirstResponder();
    if (!isTextChaged) {
        TDXViewController::pullBack();
        return;
    }
    std::weak_ptr<TDXVCCircleTextDetail> weak =
        std::static_pointer_cast<TDXVCCircleTextDetail>(sharedController());
    TDXAlertView::alertWithTitle(
        std::string("您编辑的内容还未保存，确认要放弃保存并退出编辑页面吗?"),
        std::vector<std::string>{"确定", "留在本页"}, [weak, wasEditing](int64_t index, bool) {
            auto s = weak.lock();
            if (!s) return;
            if (index == 0) {
                s->TDXViewController::pullBack();
            } else if (index == 1 && wasEditing) {
                if (auto t = s->textView.lock()) t->becomeFirstResponder();
            }
        });
}

void TDXVCCircleTextDetail::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
}

// --- All pictures. ---

TDXVCCircleAlIThumb::TDXVCCircleAlIThumb() {
    edgesForExtendedLayout = UIRectEdgeNone;
}

double TDXVCCircleAlIThumb::sideFor(double width) {
    const auto c = static_cast<double>(columnsFor(width));
    return (width - 24 - 5 * (c - 1)) / c;
}

void TDXVCCircleAlIThumb::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (mDicParam)
        if (auto it = mDicParam->find("msgCircle"); it != mDicParam->end())
            if (const auto* p = std::any_cast<TDXCircle>(&it->second)) msgCircle = *p;
    if (msgCircle.expired())
        if (auto p = std::dynamic_pointer_cast<TDXDataMsgCircle>(aData)) msgCircle = p;
    navTitle = "所有图片";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCCircleAlIThumb::setup() {
    const double w = tdxw::screenWidth();
    const double side = sideFor(w);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->minimumInteritemSpacing = 5;
    layout->minimumLineSpacing = 5;
    layout->itemSize = CGSize{side, side};
    layout->sectionInset = UIEdgeInsets{10, 12, 0, 12};
    auto cv = std::make_shared<UICollectionView>(view()->bounds(), layout);
    cv->registerCell(kReuseID, [] { return std::make_shared<TDXVCircleAlIThumbCell>(); });
    cv->alwaysBounceVertical = true;
    cv->setBackgroundColor(UIColor::whiteColor());
    auto self = std::static_pointer_cast<TDXVCCircleAlIThumb>(sharedController());
    cv->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    cv->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    view()->addSubview(cv);
    collectionView = cv;
}

void TDXVCCircleAlIThumb::setupData() {
    items.clear();
    if (auto post = msgCircle.lock())
        if (auto pictures = post->getMediaArrayWithClass(TDXDataMedia::kPicture)) items = *pictures;
    if (auto cv = collectionView.lock()) cv->reloadData();
}

int64_t TDXVCCircleAlIThumb::numberOfItems(UICollectionView&, int64_t) {
    return static_cast<int64_t>(items.size());
}

std::shared_ptr<UICollectionViewCell> TDXVCCircleAlIThumb::cellForItem(UICollectionView& cv,
                                                                       NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVCircleAlIThumbCell>(kReuseID, ip);
    if (!cell) cell = std::make_shared<TDXVCircleAlIThumbCell>();
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(items.size()))
        cell->updateWithMsg(items[static_cast<size_t>(ip.row)]);
    return cell;
}

void TDXVCCircleAlIThumb::didSelectItem(UICollectionView&, NSIndexPath ip) {
    auto vc = TDXScreenRegistry::create("TDXVCImageBrowser");
    auto browser = std::dynamic_pointer_cast<TDXViewController>(vc);
    if (!browser) return;
    browser->mArrData =
        std::make_shared<std::vector<std::shared_ptr<TDXData>>>(items.begin(), items.end());
    browser->mDicParam = std::make_shared<std::map<std::string, std::any>>();
    (*browser->mDicParam)["currentPhotoIndex"] = ip.row;
    presentViewController(vc, false);
}
