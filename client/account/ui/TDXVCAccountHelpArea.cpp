#include "client/account/ui/TDXVCAccountHelpArea.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/UIHelper.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

using namespace pf;

namespace {
const char* const kChooseReuseId = "TDXVCAccountHelpAreaChoose";
}

void TDXVCAccountHelpArea::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
    setupUI();
}

void TDXVCAccountHelpArea::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void TDXVCAccountHelpArea::setupData() {
    // The dot is U+FF65, as the service writes these names.
    mArrAreaLists = {{"中国", "+86"}, {"中国･香港", "+852"}, {"中国･台湾", "+886"}};
}

void TDXVCAccountHelpArea::setupUI() {
    double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    auto root = view();
    root->setBackgroundColor(colorWithARGBString("#159fe3"));
    navbar_ = TDXVLoginNavigationBar::initWithFrame(CGRect(0, 20, w, 44));
    navbar_->setBackgroundColor(UIColor::clearColor());
    navbar_->setTitle("选择地区");
    navbar_->setDividerLine(true);
    std::weak_ptr<TDXVCAccountHelpArea> weak =
        std::static_pointer_cast<TDXVCAccountHelpArea>(sharedController());
    navbar_->setLeftButton(
        [weak] {
            if (auto s = weak.lock()) s->pullBack();
        },
        "ic_login_back_nor", "ic_login_back_pre");
    root->addSubview(navbar_);

    double top = navbar_->frame().maxY();
    tableView_ = std::make_shared<UITableView>(CGRect(0, top, w, h - top));
    tableView_->rowHeight = kRowHeight;
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->separatorStyle = UITableViewCellSeparatorStyle::None;
    tableView_->setTableFooterView(std::make_shared<UIView>());
    auto self = std::static_pointer_cast<TDXVCAccountHelpArea>(sharedController());
    tableView_->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    root->addSubview(tableView_);
}

int64_t TDXVCAccountHelpArea::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(mArrAreaLists.size());
}

std::shared_ptr<UITableViewCell> TDXVCAccountHelpArea::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeueReusableCell(kChooseReuseId);
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kChooseReuseId);
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(mArrAreaLists.size()))
        setupCell(*cell, mArrAreaLists[static_cast<size_t>(ip.row)]);
    return cell;
}

void TDXVCAccountHelpArea::setupCell(UITableViewCell& cell,
                                     const std::pair<std::string, std::string>& entry) {
    enum : int64_t { kTagName = 1, kTagNumber = 2 };
    // A reused row keeps its look; only its two texts change.
    if (auto* name = dynamic_cast<UILabel*>(cell.viewWithTag(kTagName))) {
        name->setText(entry.first);
        if (auto* number = dynamic_cast<UILabel*>(cell.viewWithTag(kTagNumber)))
            number->setText(entry.second);
        return;
    }
    double w = tdxw::screenWidth();
    auto bg = std::make_shared<UIView>(CGRect(0, 0, w, kRowHeight));
    bg->setBackgroundColor(colorWithARGBString("#159fe3"));
    auto rule = CALayer::layer();
    rule->frame = CGRect(12, kRowHeight - 0.5, w - 24, 0.5);
    rule->backgroundColor = colorWithARGBString("#afd8ef");
    bg->layer().addSublayer(rule);
    cell.setBackgroundView(bg);
    auto selected = std::make_shared<UIView>(CGRect(0, 0, w, kRowHeight));
    selected->setBackgroundColor(colorWithARGBString("#2b82af"));
    cell.setSelectedBackgroundView(selected);
    auto label = [&](const CGRect& f, int64_t tag, const std::string& text, NSTextAlignment align) {
        auto l = std::make_shared<UILabel>(f);
        l->setTag(tag);
        l->setText(text);
        l->setTextColor(tdxw::theme().color_ffffff());
        l->setFont(UIFont::systemFontOfSize(14));
        l->setTextAlignment(align);
        cell.addSubview(l);
    };
    label(CGRect(25, 0, 150, kRowHeight), kTagName, entry.first, NSTextAlignment::Left);
    label(CGRect(w - 128, 0, 100, kRowHeight), kTagNumber, entry.second, NSTextAlignment::Right);
}

void TDXVCAccountHelpArea::didSelectRow(UITableView&, NSIndexPath ip) {
    // Held until it has run, even when the user leaves in the meantime.
    auto self = std::static_pointer_cast<TDXVCAccountHelpArea>(sharedController());
    auto table = tableView_;
    UIHelper::delayDoingWithAsyc(kChoiceDelay, nullptr, [self, table, ip](std::shared_ptr<void>) {
        auto d = self->delegate.lock();
        if (d && ip.row >= 0 && ip.row < static_cast<int64_t>(self->mArrAreaLists.size())) {
            const auto& entry = self->mArrAreaLists[static_cast<size_t>(ip.row)];
            d->areaDidChooseAreaName(entry.first, entry.second);
            if (table) table->deselectRow(ip, false);
        }
        if (auto* nav = self->navigationController()) nav->popViewController(true);
    });
}

void TDXVCAccountHelpArea::cleanSelf() {
    if (hadCleaned()) return;
    mArrAreaLists.clear();
    tableView_.reset();
    navbar_.reset();
    TDXViewController::cleanSelf();
}
