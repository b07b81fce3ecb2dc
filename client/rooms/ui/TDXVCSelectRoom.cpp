#include "client/rooms/ui/TDXVCSelectRoom.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/tab/TDXMessageSearch.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/pinyin.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

bool selectRoomMatches(const std::string& name, const std::optional<std::string>& text,
                       const std::optional<std::string>& key) {
    if (name.empty()) return false;
    if (key && !key->empty()) {
        const std::string folded = pf::containsChinese(name) ? pf::pinyinInitials(name) : name;
        return rangeOfStringInsensitive(folded, *key).has_value();
    }
    return text && TDXMessageSearch::matchesAssistant(*text, name);
}

// Hands the overlay's questions to the picker; the overlay holds it weakly, the picker strongly.
class TDXVCSelectRoomSearch : public TDXSearchDisplayDelegate {
public:
    explicit TDXVCSelectRoomSearch(std::weak_ptr<TDXVCSelectRoom> vc) : vc_(std::move(vc)) {}
    unsigned searchForms() const override { return kSearchShortLook; }
    void displayWillShow(TDXSearchDisplay&, pf::UISearchBar&) override {
        if (auto v = vc_.lock()) v->displayWillShow();
    }
    void displayWillHide(TDXSearchDisplay&, pf::UISearchBar&) override {
        if (auto v = vc_.lock()) v->displayWillHide();
    }
    void searchTextDidChangeShortLook(pf::UISearchBar&, const std::optional<std::string>& text,
                                      const std::optional<std::string>& key) override {
        if (auto v = vc_.lock()) v->searchTextDidChange(text, key);
    }
    std::optional<int64_t> numberOfSections(pf::UITableView&) override { return 1; }
    std::optional<int64_t> numberOfRows(pf::UITableView& t, int64_t s) override {
        auto v = vc_.lock();
        return v ? std::optional<int64_t>(v->numberOfRows(t, s)) : std::nullopt;
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& t,
                                                    pf::NSIndexPath ip) override {
        auto v = vc_.lock();
        return v ? v->cellForRow(t, ip) : nullptr;
    }
    std::optional<double> heightForRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        auto v = vc_.lock();
        return v ? std::optional<double>(v->heightForRow(t, ip)) : std::nullopt;
    }
    void didSelectRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        if (auto v = vc_.lock()) v->didSelectRow(t, ip);
    }

private:
    std::weak_ptr<TDXVCSelectRoom> vc_;
};

void TDXVCSelectRoom::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCSelectRoom>(); });
}

void TDXVCSelectRoom::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Pushed, the list starts below the navigation bar; presented, below its own title bar.
    if (!isPresent_) edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle.empty() ? kDefaultTitle : navTitle);
    setup();
    setupData();
}

void TDXVCSelectRoom::setup() {
    pf::CGRect frame = view()->bounds();
    if (isPresent_) {
        frame.origin.y += 64;
        frame.size.height -= 64;
        buildCustomNav();
    }
    const double width = view()->bounds().size.width;
    searchBar_ = std::make_shared<pf::UISearchBar>(pf::CGRect(0, 0, width, 44));
    contentView_ = std::make_shared<pf::UITableView>(frame);
    contentView_->setBackgroundColor(pf::UIColor::clearColor());
    contentView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    contentView_->showsVerticalScrollIndicator = false;
    contentView_->setTableHeaderView(searchBar_);
    auto self = me();
    contentView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    contentView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(contentView_);
    if (customNav_) view()->bringSubviewToFront(customNav_.get());
    searchDelegate_ = std::make_shared<TDXVCSelectRoomSearch>(self);
    searchDisplay_ = TDXSearchDisplay::initWithSearchBar(searchBar_, self);
    searchDisplay_->delegate = searchDelegate_;
    searchDisplay_->setIsShortLook(true);
}

void TDXVCSelectRoom::buildCustomNav() {
    if (customNav_) return;
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double width = view()->bounds().size.width;
    customNav_ = std::make_shared<pf::UIView>(pf::CGRect(0, 0, width, 64));
    customNav_->setBackgroundColor(theme.color_Bg_Nav());
    auto title = std::make_shared<pf::UILabel>(pf::CGRect(100, 32, width - 200, 20));
    title->setTextAlignment(pf::NSTextAlignment::Center);
    title->setTextColor(theme.color_NavTitle());
    title->setFont(theme.font_Title_Big());
    title->setText(navTitle.empty() ? kDefaultTitle : navTitle);
    customNav_->addSubview(title);
    auto cancel = std::make_shared<pf::UIButton>(pf::CGRect(0, 25, 60, 34));
    cancel->setTitle("取消", pf::UIControlStateNormal);
    cancel->setTitleColor(theme.color_NavTitle(), pf::UIControlStateNormal);
    cancel->titleLabel()->setFont(theme.font_17());
    std::weak_ptr<TDXVCSelectRoom> weak = me();
    cancel->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->pullBack();
    });
    customNav_->addSubview(cancel);
    view()->addSubview(customNav_);
}

void TDXVCSelectRoom::setupData() {
    rooms.clear();
    filtered.clear();
    std::weak_ptr<TDXVCSelectRoom> weak = me();
    TDXLAPIRoom::roomListWithType(
        kRoomGetLocalThenServer, 0, [weak](TDXRoomList list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !e->succeed() || !list || list->empty()) return;
            for (const auto& r : *list)
                if (!s->getRoomWithCode(r->code)) s->rooms.push_back(r);
            if (s->contentView_) s->contentView_->reloadData();
        });
}

std::shared_ptr<TDXDataRoom> TDXVCSelectRoom::getRoomWithCode(uint64_t code) const {
    for (const auto& r : rooms)
        if (r->code == code) return r;
    return nullptr;
}

void TDXVCSelectRoom::searchTextDidChange(const std::optional<std::string>& text,
                                          const std::optional<std::string>& key) {
    filtered.clear();
    const bool noText = !text || text->empty();
    const bool noKey = !key || key->empty();
    if (noText && noKey) {
        filtered = rooms;
        return;
    }
    for (const auto& r : rooms)
        if (selectRoomMatches(r->roomNameText()->showText(), text, key)) filtered.push_back(r);
}

const std::vector<std::shared_ptr<TDXDataRoom>>& TDXVCSelectRoom::listOf(
    pf::UITableView& tv) const {
    return &tv == contentView_.get() ? rooms : filtered;
}

int64_t TDXVCSelectRoom::numberOfRows(pf::UITableView& tv, int64_t) {
    return static_cast<int64_t>(listOf(tv).size());
}

pf::CGFloat TDXVCSelectRoom::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXBundle::mainScreenScale() > 2.0 ? 53 : 50;
}

std::shared_ptr<pf::UITableViewCell> TDXVCSelectRoom::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    const auto& list = listOf(tv);
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOne>(tv.dequeueReusableCell("cell_reuse"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "cell_reuse");
    cell->setFrame(pf::CGRect(0, 0, tv.bounds().size.width, heightForRow(tv, ip)));
    cell->setHideTopSeparate(ip.row != 0);
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(list.size())) return cell;
    auto text = list[ip.row]->roomNameText();
    setImageDataText(*cell->imgVIcon(), text);
    cell->txtVTitle()->redrawViewWithTDXDataText(text);
    return cell;
}

void TDXVCSelectRoom::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const auto& list = listOf(tv);
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(list.size())) return;
    // Copied first: the block may close the picker, which empties the lists.
    auto room = list[ip.row];
    if (block_) block_(false, {room});
}

void TDXVCSelectRoom::scrollViewDidEndDragging(pf::UIScrollView& sv, bool) {
    if (&sv == contentView_.get() && isPresent_ && sv.contentOffset().y < -100) pullBack();
}

void TDXVCSelectRoom::displayWillShow() {
    if (!isPresent_ || !customNav_ || !contentView_) return;
    auto nav = customNav_;
    auto list = contentView_;
    pf::UIView::animate(0.15, [nav, list] {
        pf::CGRect n = nav->frame();
        n.origin.y = -64;
        nav->setFrame(n);
        pf::CGRect l = list->frame();
        l.origin.y = 20;
        l.size.height += 44;
        list->setFrame(l);
    });
}

void TDXVCSelectRoom::displayWillHide() {
    filtered.clear();
    if (!isPresent_ || !customNav_ || !contentView_) return;
    auto nav = customNav_;
    auto list = contentView_;
    pf::UIView::animate(0.15, [nav, list] {
        pf::CGRect n = nav->frame();
        n.origin.y = 0;
        nav->setFrame(n);
        pf::CGRect l = list->frame();
        l.origin.y = 64;
        l.size.height -= 44;
        list->setFrame(l);
    });
}

void TDXVCSelectRoom::pullBack() {
    const bool presented = isPresent_;
    auto keep = me();
    cleanSelf();
    if (presented) {
        dismissViewController(true);
    } else if (auto* nav = aNavigationController(*this)) {
        nav->popViewController(true);
    }
}

void TDXVCSelectRoom::cleanSelf() {
    if (hadCleaned()) return;
    if (searchBar_) searchBar_->delegate.reset();
    searchBar_.reset();
    if (searchDisplay_) searchDisplay_->cleanSelf();
    searchDisplay_.reset();
    searchDelegate_.reset();
    if (contentView_) {
        contentView_->dataSource.reset();
        contentView_->setDelegate(nullptr);
    }
    contentView_.reset();
    rooms.clear();
    filtered.clear();
    TDXViewController::cleanSelf();
}
