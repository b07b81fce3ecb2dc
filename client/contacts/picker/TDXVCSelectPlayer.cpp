#include "client/contacts/picker/TDXVCSelectPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numbers>
#include <optional>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/pinyin.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace Nav = TDXNavigationItem;

namespace {

constexpr const char* kCellReuse = "cell_reuse";
constexpr const char* kDefaultTitle = "选择联系人";
constexpr double kStripHeight = 49;
constexpr double kBarHeight = 64;
constexpr int64_t kGroupHeaderTag = 1000;

std::shared_ptr<TDXDataText> nameTextOf(const std::shared_ptr<TDXDataPlayer>& r) {
    if (auto m = std::dynamic_pointer_cast<TDXDataRoomMember>(r)) return m->memberNameText();
    return r->nickNameText();
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool containsNoCase(const std::string& hay, const std::string& needle) {
    return lower(hay).find(lower(needle)) != std::string::npos;
}

// An answer after which more answers of the same command follow.
bool isIntermediate(int32_t status) {
    return status >= kStatusMore && status <= kStatusLocal;
}

std::vector<std::shared_ptr<TDXData>> asData(const TDXVCSelectPlayer::Records& list) {
    return {list.begin(), list.end()};
}

// Reads a flag or number the opener gave as any integral type.
template <class T>
void readNumber(const std::map<std::string, std::any>& p, const char* key, T& out) {
    auto it = p.find(key);
    if (it == p.end()) return;
    const std::any& v = it->second;
    if (auto b = std::any_cast<bool>(&v))
        out = static_cast<T>(*b);
    else if (auto i = std::any_cast<int>(&v))
        out = static_cast<T>(*i);
    else if (auto u = std::any_cast<unsigned>(&v))
        out = static_cast<T>(*u);
    else if (auto l = std::any_cast<int64_t>(&v))
        out = static_cast<T>(*l);
    else if (auto ul = std::any_cast<uint64_t>(&v))
        out = static_cast<T>(*ul);
    else if (auto c = std::any_cast<int8_t>(&v))
        out = static_cast<T>(*c);
}

void readRecords(const std::map<std::string, std::any>& p, const char* key,
                 TDXVCSelectPlayer::Records& out) {
    auto it = p.find(key);
    if (it == p.end()) return;
    if (auto list = std::any_cast<TDXVCSelectPlayer::Records>(&it->second)) {
        out = *list;
    } else if (auto codes = std::any_cast<std::vector<uint64_t>>(&it->second)) {
        out.clear();
        for (uint64_t c : *codes) {
            auto r = TDXData::init<TDXDataPlayer>();
            r->playerCode = c;
            out.push_back(r);
        }
    }
}

}  // namespace

// Hands the search overlay's questions to the picker; the overlay holds it weakly.
class TDXVCSelectPlayerSearch : public TDXSearchDisplayDelegate {
public:
    explicit TDXVCSelectPlayerSearch(std::weak_ptr<TDXVCSelectPlayer> vc) : vc_(std::move(vc)) {}
    unsigned searchForms() const override { return kSearchShortLook; }
    void displayWillShow(TDXSearchDisplay&, pf::UISearchBar&) override {
        if (auto v = vc_.lock()) v->displayWillShow();
    }
    void displayWillHide(TDXSearchDisplay&, pf::UISearchBar&) override {
        if (auto v = vc_.lock()) v->displayWillHide();
    }
    std::optional<std::vector<std::shared_ptr<TDXData>>> displayDataSource(
        pf::UITableView&) override {
        auto v = vc_.lock();
        if (!v) return std::nullopt;
        return asData(v->filtered_);
    }
    void searchTextDidChangeShortLook(pf::UISearchBar&, const std::optional<std::string>& text,
                                      const std::optional<std::string>& key) override {
        if (auto v = vc_.lock()) v->searchText(text, key);
    }
    std::optional<std::string> emptyTitle() override { return std::string("没有任何数据"); }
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
        return TDXVFriendCell::getCellHeight();
    }
    std::optional<double> heightForHeader(pf::UITableView&, int64_t) override { return 0.0; }
    void didSelectRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        if (auto v = vc_.lock()) v->didSelectRow(t, ip);
    }

private:
    std::weak_ptr<TDXVCSelectPlayer> vc_;
};

void TDXVCSelectPlayer::registerScreens() {
    TDXScreenRegistry::registerClass("TDXVCSelectPlayer",
                                     [] { return std::make_shared<TDXVCSelectPlayer>(); });
    TDXScreenRegistry::registerClass("TDXVCSelectRecent",
                                     [] { return std::make_shared<TDXVCSelectRecent>(); });
}

void TDXVCSelectPlayer::readParams() {
    if (!mDicParam) return;
    const auto& p = *mDicParam;
    readNumber(p, "isMulti", isMulti);
    readNumber(p, "maxSelCount", maxSelCount);
    readNumber(p, "canSelectAll", canSelectAll_);
    readNumber(p, "isSelfConsider", isSelfConsider);
    readNumber(p, "isPresent", isPresent);
    readNumber(p, "needSelRoom", needSelRoom);
    readNumber(p, "needSendToAssistant", needSendToAssistant);
    readNumber(p, "isAwards", isAwards);
    readNumber(p, "selectType", selectType);
    readRecords(p, "mArrExclution", mArrExclution);
    readRecords(p, "mArrOptions", mArrOptions);
    readRecords(p, "mArrSelected", mArrSelected);
    if (auto it = p.find("block"); it != p.end())
        if (auto b = std::any_cast<ResultBlock>(&it->second)) result_ = *b;
    if (auto it = p.find("operation"); it != p.end()) {
        if (auto op = std::any_cast<CodesBlock>(&it->second)) {
            CodesBlock codes = *op;
            result_ = [codes](bool cancelled, const std::vector<std::shared_ptr<TDXData>>& list) {
                std::vector<uint64_t> out;
                for (const auto& r : list) {
                    if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(r))
                        out.push_back(p->playerCode);
                    else if (auto g = std::dynamic_pointer_cast<TDXDataGroup>(r))
                        out.push_back(g->code);
                }
                codes(out, cancelled);
            };
        }
    }
    if (auto it = p.find("dismissBlock"); it != p.end())
        if (auto b = std::any_cast<std::function<void()>>(&it->second)) dismissBlock_ = *b;
    if (auto it = p.find("fish"); it != p.end())
        fishRow_ = std::any_cast<std::shared_ptr<TDXLModeChatMoreFish>>(&it->second) != nullptr;
}

void TDXVCSelectPlayer::roomMemberShouldChangeUsingBlock(MemberBlock block) {
    memberBlock_ = std::move(block);
    roomMode_ = true;
}

// ---- loading ----

void TDXVCSelectPlayer::viewDidLoad() {
    TDXViewController::viewDidLoad();
    readParams();
    if (navTitle.empty()) navTitle = kDefaultTitle;
    if (!isPresent) Nav::setNewTitle(navigationItem(), navTitle);
    if (isAwards) canSelectAll_ = true;
    if (!isPresent && isMulti && canSelectAll()) setSelectAllItem();
    setup();
    setupData();
    if (auto* nav = navigationController(); nav && nav->isNavigationBarHidden())
        nav->setNavigationBarHidden(false, false);
}

void TDXVCSelectPlayer::setup() {
    auto& theme = tdxw::theme();
    auto self = me();
    const pf::CGRect b = view()->bounds();
    const double W = b.size.width, H = b.size.height;
    // Below the screen's own bar when presented, below the navigation bar when pushed.
    const double top = kBarHeight;
    double height = H - kBarHeight;
    if (isPresent) buildPresentedBar();
    if (isMulti) height -= kStripHeight;
    table_ = std::make_shared<pf::UITableView>(pf::CGRect{{0, top}, {W, std::max(0.0, height)}});
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->setBackgroundColor(pf::UIColor::clearColor());
    table_->delaysContentTouches = false;
    table_->setTableFooterView(std::make_shared<pf::UIView>());
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(table_);

    if (isMulti && isAwards) {
        btnAwards_ = std::make_shared<pf::UIButton>(pf::CGRect{{12, H - 44.5}, {W - 24, 40}});
        btnAwards_->layer().cornerRadius = 5;
        btnAwards_->layer().masksToBounds = true;
        btnAwards_->setBackgroundColorForState(theme.color_Btn_Blue(), pf::UIControlStateNormal);
        btnAwards_->setBackgroundColorForState(theme.color_Btn_Disabled(),
                                               pf::UIControlStateDisabled);
        btnAwards_->setTitle("颁奖", pf::UIControlStateNormal);
        btnAwards_->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
        btnAwards_->setEnabled(false);
        btnAwards_->addAction(pf::UIControlEventTouchUpInside, [w = weakSelf()](pf::UIControl&) {
            if (auto s = std::static_pointer_cast<TDXVCSelectPlayer>(w.lock())) s->sendFish();
        });
        view()->addSubview(btnAwards_);
    } else if (isMulti) {
        strip_ =
            TDXVShowSelected::initWithFrame(pf::CGRect{{0, H - kStripHeight}, {W, kStripHeight}});
        strip_->setBackgroundColor(theme.color_f8f8f8());
        strip_->setDelegate(std::static_pointer_cast<TDXVShowSelectedDelegate>(self));
        view()->addSubview(strip_);
    }

    table_->setTableHeaderView(buildHeader());
    searchDelegate_ = std::make_shared<TDXVCSelectPlayerSearch>(
        std::static_pointer_cast<TDXVCSelectPlayer>(self));
    searchDisplay_ = TDXSearchDisplay::initWithSearchBar(searchBar_, self);
    searchDisplay_->delegate = searchDelegate_;
    searchDisplay_->isHideWhenCellSelected = !isMulti;
    searchDisplay_->setIsShortLook(true);
    if (roomMode_) {
        std::weak_ptr<TDXVCSelectPlayer> weak = me();
        Nav::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto s = weak.lock()) s->rightItemClicked();
            },
            std::nullopt, std::string("ic_navi_orderby"));
    }
}

void TDXVCSelectPlayer::buildPresentedBar() {
    if (customNav_) return;
    auto& theme = tdxw::theme();
    const double W = view()->bounds().size.width;
    customNav_ = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {W, kBarHeight}});
    customNav_->setBackgroundColor(theme.color_Bg_Nav());
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{{100, 32}, {W - 200, 20}});
    title->setTextAlignment(pf::NSTextAlignment::Center);
    title->setTextColor(theme.color_NavTitle());
    title->setFont(theme.font_Title_Big());
    title->setText(navTitle.empty() ? std::string(kDefaultTitle) : navTitle);
    customNav_->addSubview(title);
    auto cancel = std::make_shared<pf::UIButton>(pf::CGRect{{0, 25}, {60, 34}});
    cancel->setTitle("取消", pf::UIControlStateNormal);
    cancel->setTitleFont(theme.font_NavItem());
    cancel->setTitleColor(theme.color_NavTitle(), pf::UIControlStateNormal);
    cancel->addAction(pf::UIControlEventTouchUpInside, [w = weakSelf()](pf::UIControl&) {
        if (auto s = std::static_pointer_cast<TDXVCSelectPlayer>(w.lock())) s->pullBack();
    });
    customNav_->addSubview(cancel);
    if (isMulti) {
        btnConfirm_ = std::make_shared<pf::UIButton>(pf::CGRect{{W - 90, 29.5}, {75, 25}});
        btnConfirm_->setTitleFont(theme.font_NavItem());
        btnConfirm_->setTitleColor(theme.color_NavTitle(), pf::UIControlStateNormal);
        btnConfirm_->addAction(pf::UIControlEventTouchUpInside, [w = weakSelf()](pf::UIControl&) {
            if (auto s = std::static_pointer_cast<TDXVCSelectPlayer>(w.lock())) s->sendSelData();
        });
        customNav_->addSubview(btnConfirm_);
    }
    view()->addSubview(customNav_);
}

std::shared_ptr<pf::UIView> TDXVCSelectPlayer::buildHeader() {
    auto& theme = tdxw::theme();
    const double W = view()->bounds().size.width;
    auto header = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {W, 44}});
    searchBar_ = std::make_shared<pf::UISearchBar>(pf::CGRect{{0, 0}, {W, 44}});
    header->addSubview(searchBar_);
    double h = 44;
    std::shared_ptr<TDXLModeChatMoreFish> fish;
    if (mDicParam)
        if (auto it = mDicParam->find("fish"); it != mDicParam->end())
            if (auto f = std::any_cast<std::shared_ptr<TDXLModeChatMoreFish>>(&it->second))
                fish = *f;
    if (fish) {
        const double rowH = tdxw::isLargeScreen() ? 68 : 65;
        auto row = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, "fish");
        row->setFrame(pf::CGRect{{0, h}, {W, rowH}});
        row->setBackgroundColor(pf::UIColor::whiteColor());
        row->setHideBottomSeparate(true);
        row->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        row->setUserInteractionEnabled(false);
        setImageDataText(*row->imgVIcon(), fish->nameText());
        row->txtVTitle()->redrawViewWithTDXDataText(fish->nameText());
        auto second = TDXDataText::initWithText("送给好友");
        second->addDataText(fish->nameText());
        char need[64];
        std::snprintf(need, sizeof need, "至少需要%u克鱼", fish->fishWeight);
        second->addText(need);
        row->txtVSecond()->redrawViewWithTDXDataText(second);
        header->addSubview(row);
        h += rowH;
    } else if (needSelRoom) {
        roomRow_ = std::make_shared<pf::UIControl>(pf::CGRect{{0, h}, {W, 40}});
        roomRow_->setBackgroundColor(pf::UIColor::whiteColor());
        auto label = std::make_shared<pf::UILabel>(pf::CGRect{{15, 10}, {240, 20}});
        label->setTextAlignment(pf::NSTextAlignment::Left);
        label->setTextColor(theme.color_Title());
        label->setFont(theme.font_17());
        label->setText("选择一个群");
        roomRow_->addSubview(label);
        auto arrow = std::make_shared<pf::UIImageView>(pf::CGRect{{W - 24, 12.5}, {12, 12}});
        arrow->setImage(imageWithFileName("ic_cell_arrow_right"));
        roomRow_->addSubview(arrow);
        roomRow_->addAction(pf::UIControlEventTouchUpInside, [w = weakSelf()](pf::UIControl&) {
            if (auto s = std::static_pointer_cast<TDXVCSelectPlayer>(w.lock()))
                s->changeToSelRoom();
        });
        header->addSubview(roomRow_);
        h += 40;
    }
    fishRow_ = fish != nullptr;
    header->setFrame(pf::CGRect{{0, 0}, {W, h}});
    return header;
}

void TDXVCSelectPlayer::setupData() {
    mArrOrg_.clear();
    filtered_.clear();
    mArrBack_.clear();
    mArrTime_.clear();
    if (needSelRoom) {
        needSendToAssistant = true;
        sectionTitle_ = kDefaultTitle;
    }
    const uint64_t own = TDXClientEnv::loginAccountCode();
    if (!mArrOptions.empty()) {
        for (const auto& r : mArrOptions) {
            if (!r) continue;
            if (r->playerCode == own) {
                if (auto m = std::dynamic_pointer_cast<TDXDataRoomMember>(r)) ownMember_ = m;
                if (!isSelfConsider) continue;
            }
            mArrOrg_.push_back(r);
        }
        applyOwnEntry();
        if (std::dynamic_pointer_cast<TDXDataRoomMember>(mArrOptions.front())) loadMembers();
        applyExclusionsAndChoices();
        if (table_) table_->reloadData();
        return;
    }
    Nav::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    TDXLAPIFriends::friendGetListWithSign(0,
                                          [weak](const TDXFriendList& l, const TDXDataErrorPtr& e) {
                                              auto s = weak.lock();
                                              if (!s || s->hadCleaned()) return;
                                              s->friendsArrived(l, e->errStatus);
                                          });
}

void TDXVCSelectPlayer::friendsArrived(const TDXFriendList& friends, int32_t status) {
    // Every answer merges by player code, failed ones too: whatever records they carry.
    for (const auto& f : friends) {
        auto it = std::find_if(mArrOrg_.begin(), mArrOrg_.end(),
                               [&](const auto& r) { return r->playerCode == f->playerCode; });
        if (it == mArrOrg_.end())
            mArrOrg_.push_back(f);
        else if (!(*it)->isSelected)  // a chosen record stays: the strip holds that very object
            *it = f;
    }
    applyOwnEntry();
    applyExclusionsAndChoices();
    if (table_) table_->reloadData();
    if (!isIntermediate(status)) Nav::setLoading(navigationItem(), false);
}

void TDXVCSelectPlayer::applyOwnEntry() {
    const uint64_t own = TDXClientEnv::loginAccountCode();
    if (own == 0) return;
    const bool offered = !mArrOptions.empty();
    auto hasOwn = [&](const Records& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& r) { return r && r->playerCode == own; });
    };
    if ((offered && hasOwn(mArrOptions)) || hasOwn(mArrOrg_)) return;
    if (needSendToAssistant) {
        auto assistant = TDXData::init<TDXDataPlayer>();
        assistant->playerCode = own;
        auto text = TDXDataText::initWithText("文件传输助手");
        text->addImage("ic_session_file");
        assistant->setNickNameText(text);
        mArrOrg_.insert(mArrOrg_.begin(), assistant);
    } else if (isSelfConsider) {
        std::shared_ptr<TDXDataPlayer> self =
            offered ? TDXData::init<TDXDataPlayer>() : TDXData::init<TDXDataFriend>();
        self->playerCode = own;
        mArrOrg_.push_back(self);
    }
}

void TDXVCSelectPlayer::applyExclusionsAndChoices() {
    for (const auto& x : mArrExclution) {
        if (!x) continue;
        auto it = std::find_if(mArrOrg_.begin(), mArrOrg_.end(),
                               [&](const auto& r) { return r->playerCode == x->playerCode; });
        if (it == mArrOrg_.end()) continue;
        if (isMulti)
            (*it)->selectDisabled = true;
        else
            mArrOrg_.erase(it);
    }
    if (!isMulti || mArrSelected.empty()) return;
    bool matched = false;
    for (const auto& r : mArrOrg_) {
        const bool chosen = std::any_of(mArrSelected.begin(), mArrSelected.end(), [&](auto& s) {
            return s && s->playerCode == r->playerCode;
        });
        if (!chosen) continue;
        matched = true;
        r->isSelected = true;
        if (strip_) {
            const auto& in = strip_->mArrSelData();
            const bool there = std::any_of(in.begin(), in.end(), [&](const auto& d) {
                auto p = std::dynamic_pointer_cast<TDXDataPlayer>(d);
                return p && p->playerCode == r->playerCode;
            });
            if (!there) strip_->updateSelData(r);
        }
    }
    if (matched) setConfirmTitle();
}

// ---- titles and items ----

void TDXVCSelectPlayer::setConfirmTitle() {
    char title[48];
    std::snprintf(title, sizeof title, "确定(%zu人)", strip_ ? strip_->mArrSelData().size() : 0);
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    if (isPresent) {
        if (!btnConfirm_) return;
        btnConfirm_->setTitle(std::string(title), pf::UIControlStateNormal);
        const double W = view()->bounds().size.width;
        const double w =
            std::min(120.0, pf::sizeWithFont(title, tdxw::theme().font_NavItem()).width);
        pf::CGRect f = btnConfirm_->frame();
        btnConfirm_->setFrame(pf::CGRect{{W - w - 15, f.origin.y}, {w + 5, f.size.height}});
        return;
    }
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->sendSelData();
        },
        std::string(title), std::nullopt);
}

void TDXVCSelectPlayer::setSelectAllItem() {
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->selectAll();
        },
        std::nullopt, std::string(allSelected_ ? "ic_navi_selectall" : "ic_navi_check_nor"));
}

// ---- hand-back ----

void TDXVCSelectPlayer::handBack(bool cancelled, const std::vector<std::shared_ptr<TDXData>>& r) {
    if (result_) result_(cancelled, r);
}

void TDXVCSelectPlayer::sendSelData() {
    if (!strip_ || strip_->mArrSelData().empty()) {
        TDXHUD::showWithText(std::string("至少选择一人"));
        return;
    }
    handBack(false, strip_->mArrSelData());
}

void TDXVCSelectPlayer::sendData(const std::vector<std::shared_ptr<TDXData>>& records) {
    handBack(false, records);
}

void TDXVCSelectPlayer::sendFish() {
    if (mArrBack_.empty()) return;
    handBack(false, asData(mArrBack_));
}

void TDXVCSelectPlayer::cancelBtnClicked() {
    handBack(true, {});
    if (memberBlock_) memberBlock_(true, false, {});
    pullBack();
}

void TDXVCSelectPlayer::pullBack() {
    for (const auto& r : mArrOptions)
        if (r) r->isSelected = false;
    auto keep = me();  // the stack may hold the last reference
    cleanSelf();
    auto dismiss = dismissBlock_;
    if (isPresent) {
        dismissViewController(true);
        if (dismiss) dismiss();
    } else if (dismiss) {
        dismiss();
    } else if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void TDXVCSelectPlayer::changeToSelRoom() {
    auto vc = TDXScreenRegistry::create("TDXVCSelectRoom");
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    std::weak_ptr<pf::UIViewController> weakRoom = vc;
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["isPresent"] = true;
        (*base->mDicParam)["block"] =
            ResultBlock([weak, weakRoom](bool, const std::vector<std::shared_ptr<TDXData>>& rooms) {
                auto s = weak.lock();
                if (!s) return;
                s->handBack(false, rooms);
                if (auto room = weakRoom.lock()) room->dismissViewController(true);
                s->dismissViewController(true);
            });
    }
    presentViewController(vc, true);
}

// ---- choosing ----

void TDXVCSelectPlayer::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, false);
    auto record = recordAt(tv, ip);
    if (!record) return;
    auto cell = std::dynamic_pointer_cast<TDXVFriendCell>(tv.cellForRow(ip));
    if (roomMode_) {
        openMember(record);
    } else if (record->selectDisabled) {
        return;
    }
    choose(tv, record, cell.get());
}

void TDXVCSelectPlayer::choose(pf::UITableView& tv, const std::shared_ptr<TDXDataPlayer>& record,
                               TDXVFriendCell* cell) {
    if (!isMulti) {
        if (!result_) return;
        handBack(false, {record});
        if (searchDisplay_) searchDisplay_->setHidden(true);
        return;
    }
    if (record->selectDisabled) return;
    if (!record->isSelected && maxSelCount != 0 && strip_ &&
        strip_->mArrSelData().size() >= maxSelCount) {
        TDXHUD::showWithText(std::string("超过最大选择人数"));
        return;
    }
    if (cell) {
        cell->buttonClicked(*cell->checkButton());
        return;
    }
    // A row out of view has no cell to toggle: toggle its record the same way.
    record->isSelected = !record->isSelected;
    recordToggled(record, nullptr);
}

void TDXVCSelectPlayer::friendCell(TDXVFriendCell& cell, bool btnSelected) {
    if (auto record = cell.aData()) recordToggled(record, &cell);
}

void TDXVCSelectPlayer::recordToggled(const std::shared_ptr<TDXDataPlayer>& record,
                                      pf::UITableViewCell* cell) {
    if (isAwards) {
        auto it = std::find(mArrBack_.begin(), mArrBack_.end(), record);
        if (it != mArrBack_.end())
            mArrBack_.erase(it);
        else
            mArrBack_.push_back(record);
        allSelected_ = mArrBack_.size() == mArrOrg_.size();
        if (btnAwards_) btnAwards_->setEnabled(!mArrBack_.empty());
        if (!isPresent && canSelectAll()) setSelectAllItem();
    } else {
        if (strip_) strip_->updateSelData(record);
        allSelected_ = strip_ && strip_->mArrSelData().size() == mArrOrg_.size();
        setConfirmTitle();
        if (!isPresent && canSelectAll()) setSelectAllItem();
    }
    if (cell && searchDisplay_)
        if (auto* results = searchDisplay_->searchResultsTableView())
            if (auto ip = results->indexPathForCell(cell))
                results->reloadRows({*ip}, pf::UITableViewRowAnimation::None);
}

void TDXVCSelectPlayer::dataRemoved(const std::shared_ptr<TDXData>& record) {
    auto p = std::dynamic_pointer_cast<TDXDataPlayer>(record);
    if (p && table_) {
        auto it = std::find(mArrOrg_.begin(), mArrOrg_.end(), p);
        if (it != mArrOrg_.end() && !orderByTime_)
            table_->reloadRows({{0, it - mArrOrg_.begin()}},
                               pf::UITableViewRowAnimation::Automatic);
        else
            table_->reloadData();
    }
    setConfirmTitle();
}

void TDXVCSelectPlayer::selectAll() {
    const bool choose = !allSelected_;
    Records changed;
    for (const auto& r : mArrOrg_) {
        if (r->selectDisabled || r->isSelected == choose) continue;
        r->isSelected = choose;
        changed.push_back(r);
    }
    if (isAwards) {
        for (const auto& r : changed) {
            auto it = std::find(mArrBack_.begin(), mArrBack_.end(), r);
            if (it != mArrBack_.end())
                mArrBack_.erase(it);
            else
                mArrBack_.push_back(r);
        }
        if (btnAwards_) btnAwards_->setEnabled(!mArrBack_.empty());
    } else if (strip_ && !changed.empty()) {
        auto batch = asData(changed);
        strip_->updateWithArray(&batch);
    }
    if (table_) table_->reloadData();
    allSelected_ = !allSelected_;
    if (!isPresent) setSelectAllItem();
}

// ---- search ----

void TDXVCSelectPlayer::searchText(const std::optional<std::string>& text,
                                   const std::optional<std::string>& key) {
    filtered_.clear();
    std::optional<std::string> needle;
    bool isKey = false;
    const bool typed = text && !text->empty();
    if (key) {
        if (lastKey_ == key && typed) {
            needle = text;
        } else {
            lastKey_ = key;
            if (searchBar_) searchBar_->setText("");
            needle = key;
            isKey = true;
        }
    } else if (typed) {
        needle = text;
    }
    if (!needle) {
        filtered_ = mArrOrg_;
        return;
    }
    for (const auto& r : mArrOrg_) {
        const std::string name = nameTextOf(r)->showText();
        const bool chinese = pf::containsChinese(name);
        const bool initials = isKey ? chinese : chinese && !pf::containsChinese(*needle);
        if (containsNoCase(initials ? pf::pinyinInitials(name) : name, *needle))
            filtered_.push_back(r);
    }
}

void TDXVCSelectPlayer::displayWillShow() {
    if (!isPresent || !customNav_) return;
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    pf::UIView::animate(0.15, [weak] {
        auto s = weak.lock();
        if (!s || !s->table_) return;
        s->customNav_->setFrame(pf::CGRect{{0, -kBarHeight}, s->customNav_->frame().size});
        pf::CGRect f = s->table_->frame();
        s->table_->setFrame(pf::CGRect{{0, 20}, {f.size.width, f.size.height + 44}});
    });
}

void TDXVCSelectPlayer::displayWillHide() {
    if (table_) table_->reloadData();
    if (!isPresent || !customNav_) {
        filtered_.clear();
        return;
    }
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    pf::UIView::animate(
        0.15,
        [weak] {
            auto s = weak.lock();
            if (!s || !s->table_) return;
            s->customNav_->setFrame(pf::CGRect{{0, 0}, s->customNav_->frame().size});
            pf::CGRect f = s->table_->frame();
            s->table_->setFrame(pf::CGRect{{0, kBarHeight}, {f.size.width, f.size.height - 44}});
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->filtered_.clear();
        });
}

void TDXVCSelectPlayer::scrollViewDidEndDragging(pf::UIScrollView& sv, bool) {
    if (isPresent && &sv == table_.get() && sv.contentOffset().y < -100) pullBack();
    if (searchDisplay_ && &sv == searchDisplay_->searchResultsTableView() && searchBar_)
        TDXViewController::resignKeyboard(searchBar_.get());
}

// ---- table ----

const TDXVCSelectPlayer::Records& TDXVCSelectPlayer::listOf(const pf::UITableView& tv) const {
    return &tv == table_.get() ? mArrOrg_ : filtered_;
}

std::shared_ptr<TDXDataPlayer> TDXVCSelectPlayer::recordAt(pf::UITableView& tv,
                                                           pf::NSIndexPath ip) const {
    if (&tv == table_.get() && roomMode_ && orderByTime_) {
        if (ip.section < 0 || size_t(ip.section) >= mArrTime_.size()) return nullptr;
        const auto& g = mArrTime_[size_t(ip.section)];
        if (!g->status || ip.row < 0 || size_t(ip.row) >= g->mArrMembers.size()) return nullptr;
        return g->mArrMembers[size_t(ip.row)];
    }
    const auto& list = listOf(tv);
    if (ip.row < 0 || size_t(ip.row) >= list.size()) return nullptr;
    return list[size_t(ip.row)];
}

int64_t TDXVCSelectPlayer::numberOfSections(pf::UITableView& tv) {
    if (&tv == table_.get() && roomMode_ && orderByTime_) return int64_t(mArrTime_.size());
    return 1;
}

int64_t TDXVCSelectPlayer::numberOfRows(pf::UITableView& tv, int64_t section) {
    if (&tv == table_.get() && roomMode_ && orderByTime_) {
        if (section < 0 || size_t(section) >= mArrTime_.size()) return 0;
        const auto& g = mArrTime_[size_t(section)];
        return g->status ? int64_t(g->mArrMembers.size()) : 0;
    }
    return int64_t(listOf(tv).size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCSelectPlayer::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXVFriendCell>(tv.dequeueReusableCell(kCellReuse));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVFriendCell>(
            pf::UITableViewCellStyle::Default, kCellReuse);
    auto record = recordAt(tv, ip);
    cell->setCellType(TDXVFriendCell::kTypePlayer);
    cell->setIsMulti(isMulti);
    cell->touchDelegate.reset();
    if (isMulti) cell->touchDelegate = std::static_pointer_cast<TDXVFriendCellDelegate>(me());
    cell->setHideTopSeparate(ip.row != 0);
    const int64_t rows = numberOfRows(tv, ip.section);
    cell->setSeparateBottomX(ip.row == rows - 1 ? 0.1 : 0);
    cell->delegate.reset();
    cell->setRightButtons({});
    if (roomMode_ && record) {
        if (canRemove(*record)) {
            auto icon = imageWithFileName("ic_session_delete");
            cell->setRightButtons(
                {TDXSwipeTableCell::buttonWithTitle("", icon, tdxw::theme().color_Badge(), 60)});
            cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(me());
            cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(me());
        } else {
            record->selectDisabled = true;
        }
    }
    if (record) cell->setupData(record);
    return cell;
}

pf::CGFloat TDXVCSelectPlayer::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVFriendCell::getCellHeight();
}

pf::CGFloat TDXVCSelectPlayer::heightForHeader(pf::UITableView& tv, int64_t) {
    if (&tv != table_.get()) return 0;
    if (roomMode_ && orderByTime_) return 36;
    return fishRow_ || needSelRoom ? 24 : 0;
}

std::shared_ptr<pf::UIView> TDXVCSelectPlayer::viewForHeader(pf::UITableView& tv, int64_t section) {
    if (&tv != table_.get()) return nullptr;
    auto& theme = tdxw::theme();
    const double W = view()->bounds().size.width;
    if (roomMode_ && orderByTime_) {
        if (section < 0 || size_t(section) >= mArrTime_.size()) return nullptr;
        const auto& g = mArrTime_[size_t(section)];
        auto button = std::make_shared<pf::UIButton>(pf::CGRect{{0, 0}, {W, 36}});
        button->setBackgroundColor(theme.color_Section());
        button->layer().masksToBounds = true;
        button->setTag(kGroupHeaderTag + section);
        auto line = std::make_shared<pf::UIView>(pf::CGRect{{0, 35.5}, {W, 0.5}});
        line->setBackgroundColor(theme.color_Separate());
        button->addSubview(line);
        auto title = std::make_shared<pf::UILabel>(pf::CGRect{{15, 8}, {W - 40, 20}});
        title->setTextAlignment(pf::NSTextAlignment::Left);
        title->setTextColor(theme.color_Content());
        title->setFont(theme.font_Title());
        title->setText(g->title);
        button->addSubview(title);
        auto arrow = std::make_shared<pf::UIImageView>(pf::CGRect{{W - 40, 10.5}, {15, 15}});
        arrow->setImage(imageWithFileName("ic_extend_arrow_right"));
        if (g->status)
            arrow->setTransform(pf::CGAffineTransform::makeRotation(std::numbers::pi / 2));
        button->addSubview(arrow);
        std::weak_ptr<TDXVCSelectPlayer> weak = me();
        button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto s = weak.lock()) s->groupStatusChanged(c.tag() - kGroupHeaderTag);
        });
        return button;
    }
    auto header = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {W, 24}});
    header->setBackgroundColor(theme.color_Section());
    if (!sectionTitle_.empty()) {
        auto label = std::make_shared<pf::UILabel>(pf::CGRect{{12, 0}, {W, 24}});
        label->setTextAlignment(pf::NSTextAlignment::Left);
        label->setTextColor(theme.color_Content());
        label->setFont(theme.font_Content());
        label->setText(sectionTitle_);
        header->addSubview(label);
    }
    return header;
}

// ---- clean-up ----

void TDXVCSelectPlayer::cleanSelf() {
    if (hadCleaned()) return;
    if (table_) {
        table_->dataSource.reset();
        table_->setDelegate(nullptr);
        table_->removeFromSuperview();
    }
    if (searchDisplay_) {
        searchDisplay_->delegate.reset();
        searchDisplay_->cleanSelf();
        searchDisplay_.reset();
    }
    if (strip_) {
        strip_->updateWithArray(nullptr);
        strip_->setDelegate(nullptr);
        strip_->removeFromSuperview();
    }
    mArrOrg_.clear();
    mArrTime_.clear();
    filtered_.clear();
    mArrBack_.clear();
    if (searchBar_) TDXViewController::resignKeyboard(searchBar_.get());
    result_ = nullptr;
    memberBlock_ = nullptr;
    Nav::setLoading(navigationItem(), false);
    TDXViewController::cleanSelf();
}
