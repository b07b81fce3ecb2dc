#include "client/settings/TDXVCLeftPanelRoot.h"

#include <utility>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewExt.h"
#include "client/settings/TDXVBackGround.h"
#include "platform/base/json.h"
#include "platform/base/notification.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

using pf::CGRect;
using pf::NotificationCenter;

TDXVCLeftPanelRoot::TDXVCLeftPanelRoot() = default;
TDXVCLeftPanelRoot::~TDXVCLeftPanelRoot() = default;

void TDXVCLeftPanelRoot::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    mTextField = std::make_shared<std::vector<std::shared_ptr<pf::UITextField>>>();
    std::weak_ptr<TDXVCLeftPanelRoot> weak =
        std::static_pointer_cast<TDXVCLeftPanelRoot>(sharedController());
    const void* owner = static_cast<TDXViewController*>(this);
    NotificationCenter::defaultCenter().addObserver(
        kNotifyKeyBoard, nullptr,
        [weak](const pf::Notification&) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->keyboardWillHide();
        },
        owner);

    tableViewRoot_ = std::make_shared<pf::UITableView>(view()->bounds());
    tableViewRoot_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                        pf::UIViewAutoresizingFlexibleHeight);
    auto self = std::static_pointer_cast<TDXVCLeftPanelRoot>(sharedController());
    tableViewRoot_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableViewRoot_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    // The screen's background shows in the gaps between sections.
    tableViewRoot_->setBackgroundColor(pf::UIColor::clearColor());
    tableViewRoot_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableViewRoot_->scrollEnabled = true;
    tableViewRoot_->showsVerticalScrollIndicator = false;
    tableViewRoot_->delaysContentTouches = false;
    view()->addSubview(tableViewRoot_);
}

void TDXVCLeftPanelRoot::cleanSelf() {
    if (hadCleaned()) return;
    if (tableViewRoot_) {
        tableViewRoot_->dataSource.reset();
        tableViewRoot_->setDelegate(nullptr);
        tableViewRoot_->removeFromSuperview();
    }
    if (mTextField) mTextField->clear();
    mTextField.reset();
    TDXViewController::cleanSelf();
}

void TDXVCLeftPanelRoot::setIsMask(bool on) {
    isMask_ = on;
    if (!on || !tableViewRoot_) return;
    auto mask = std::make_shared<TDXVBackGround>(tableViewRoot_->frame());
    mask->setBackgroundColor(pf::UIColor::clearColor());
    mask->tableView = tableViewRoot_;
    mask->setHidden(true);
    mask->setTag(kMaskTag);
    mask->setAutoresizingMask(tableViewRoot_->autoresizingMask());
    view()->addSubview(mask);
}

TDXVBackGround* TDXVCLeftPanelRoot::maskView() const {
    if (!isViewLoaded()) return nullptr;
    return dynamic_cast<TDXVBackGround*>(
        const_cast<TDXVCLeftPanelRoot*>(this)->view()->viewWithTag(kMaskTag));
}

void TDXVCLeftPanelRoot::showMask() {
    if (auto* m = maskView()) m->setHidden(false);
}

void TDXVCLeftPanelRoot::touchesBegan(const pf::UITouchSet&, pf::UIEvent*) {
    NotificationCenter::defaultCenter().post(kNotifyKeyBoard,
                                             static_cast<TDXViewController*>(this));
}

void TDXVCLeftPanelRoot::keyboardWillHide() {
    resignFirstResponder();
    if (auto* m = maskView()) m->setHidden(true);
}

bool TDXVCLeftPanelRoot::resignFirstResponder() {
    returnKeyboard();
    return true;
}

void TDXVCLeftPanelRoot::returnKeyboard() {
    if (!mTextField) return;
    // A copy: a field giving up the keyboard may run code that edits the list.
    auto fields = *mTextField;
    for (auto& f : fields)
        if (f) f->resignFirstResponder();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelRoot::cellForRow(pf::UITableView&,
                                                                    pf::NSIndexPath) {
    return nullptr;
}

namespace TDXVCLeftPanelHelper {

void setCellLine(pf::UIView& cell, pf::NSIndexPath indexPath, int64_t rowsInSection,
                 double height) {
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    const double h = height;
    const bool first = indexPath.row == 0;
    const bool last = indexPath.row + 1 >= rowsInSection;
    const CGRect top{{0, 0.2}, {w, 0.5}};
    const CGRect bottom{{0, h - 0.5}, {w, 0.5}};
    const CGRect insetBottom{{12, h - 0.5}, {w - 12, 0.5}};
    auto& layer = cell.layer();
    if (first) layer.addSublayer(lineWithFrame(top));
    layer.addSublayer(lineWithFrame(last ? bottom : insetBottom));
}

int64_t numberOfRowsInSection(int64_t section, const pf::Json& data) {
    const int64_t all = data.is_array() ? static_cast<int64_t>(data.size()) : 0;
    if (!data.is_array() || section < 0 || section >= all) return all;
    const auto& entry = data[static_cast<size_t>(section)];
    if (!entry.is_object() || entry.empty()) return all;
    const auto& first = entry.begin().value();
    return first.is_array() ? static_cast<int64_t>(first.size()) : all;
}

void setCellLine(pf::UIView& cell, pf::NSIndexPath indexPath, const pf::Json& data, double height) {
    int64_t rows = data.is_array() ? static_cast<int64_t>(data.size()) : 0;
    if (data.is_array() && indexPath.section >= 0 &&
        indexPath.section < static_cast<int64_t>(data.size())) {
        const auto& entry = data[static_cast<size_t>(indexPath.section)];
        if (entry.is_array())
            rows = static_cast<int64_t>(entry.size());
        else if (entry.is_object())
            rows = numberOfRowsInSection(indexPath.section, data);
    }
    setCellLine(cell, indexPath, rows, height);
}

std::shared_ptr<pf::UIImageView> arrowheadView() {
    auto v = std::make_shared<pf::UIImageView>(CGRect{{0, 0}, {15, 15}});
    v->setImage(imageWithFileName("ic_cell_arrow_right"));
    return v;
}

}  // namespace TDXVCLeftPanelHelper
