#include "client/contacts/addfriends/TDXVCAddFriendsContact.h"

#include <algorithm>
#include <any>
#include <map>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/contacts/addfriends/TDXVCAddFriendsApply.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/pinyin.h"
#include "platform/base/utf16.h"
#include "platform/device/device.h"
#include "platform/device/sms_composer.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

constexpr double kTop = 64;
constexpr double kBar = 44;
constexpr double kIndicatorWidth = 81;
constexpr int64_t kTagFirstButton = 100;
constexpr const char* kVedudiTable = "Localizable_Tovan_Vedudi";

std::shared_ptr<TDXDataEntityIssuer> editionIssuer() {
    return TDXThemeConfig::sharedInstance().issuer();
}

bool askedBefore() {
    auto s = TDXAppSettings::sharedInstanceIfLoaded();
    return s && s->hasAskContacts;
}

uint8_t updateFlag() {
    auto s = TDXAppSettings::sharedInstanceIfLoaded();
    return s && s->hasUpdateContact ? 1 : 0;
}

const std::string& emptyResult() {
    static const std::string text = "没有找到相关结果";
    return text;
}

}  // namespace

// Hands the search layer's questions to the screen; the layer holds it weakly, the screen
// strongly.
class TDXVCAddFriendsContactSearch : public TDXSearchDisplayDelegate {
public:
    explicit TDXVCAddFriendsContactSearch(std::weak_ptr<TDXVCAddFriendsContact> vc)
        : vc_(std::move(vc)) {}
    unsigned searchForms() const override { return kSearchPlain; }
    void searchTextDidChange(pf::UISearchBar&, const std::optional<std::string>& text) override {
        if (auto v = vc_.lock()) v->searchBarTextDidChange(text);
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
    std::optional<double> heightForRow(pf::UITableView&, pf::NSIndexPath) override {
        return TDXTableViewCellTwo::getCellHeight();
    }
    std::optional<double> heightForHeader(pf::UITableView&, int64_t) override { return 0; }
    void didSelectRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        if (auto v = vc_.lock()) v->didSelectRow(t, ip);
    }
    std::optional<std::string> emptyTitle() override { return emptyResult(); }

private:
    std::weak_ptr<TDXVCAddFriendsContact> vc_;
};

namespace {}  // namespace

void TDXVCAddFriendsContact::registerScreens() {
    TDXScreenRegistry::registerClass("TDXVCAddFriendsContact",
                                     [] { return std::make_shared<TDXVCAddFriendsContact>(); });
}

void TDXVCAddFriendsContact::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (mDicParam) {
        auto it = mDicParam->find("isFromPhoneBook");
        if (it != mDicParam->end())
            if (auto* on = std::any_cast<bool>(&it->second)) isFromPhoneBook = *on;
    }
    TDXNavigationItem::setNewTitle(
        navigationItem(),
        isFromPhoneBook ? std::string("手机通讯录好友")
                        : TDXBundle::localizedStringOrEmpty("strVedudiLinkman", kVedudiTable));
    // The address-book read asks for the permission itself when it has to.
    if (isFromPhoneBook) {
        setup();
        setupData();
        return;
    }
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    auto start = [weak](bool granted) {
        auto self = weak.lock();
        if (!self || self->hadCleaned()) return;
        if (granted) {
            self->setup();
            self->setupData();
        } else {
            self->setupWithNoAccess();
        }
    };
    using pf::AuthorizationStatus;
    switch (pf::Device::authorizationStatus(pf::PermissionKind::AddressBook)) {
        case AuthorizationStatus::NotDetermined: {
            auto main = TDXClientEnv::mainQueue();
            pf::Device::requestAccess(pf::PermissionKind::AddressBook,
                                      [main, start](bool ok) { main([start, ok] { start(ok); }); });
            break;
        }
        case AuthorizationStatus::Denied:
            start(false);
            break;
        case AuthorizationStatus::Authorized:
            start(true);
            break;
        default:
            break;
    }
}

void TDXVCAddFriendsContact::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width, half = w / 2;
    auto self = std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    std::weak_ptr<TDXVCAddFriendsContact> weak = self;
    if (isFromPhoneBook) {
        setupPhoneBookFriends();
        return;
    }

    auto bar = std::make_shared<pf::UIView>(CGRect{CGPoint{0, kTop}, CGSize{w, kBar}});
    bar->setBackgroundColor(pf::UIColor::whiteColor());
    const char* titles[] = {"添加好友", "邀请好友"};
    for (int i = 0; i < 2; ++i) {
        auto b = std::make_shared<pf::UIButton>();
        b->setFrame(CGRect{CGPoint{i * half, 0}, CGSize{half, kBar}});
        b->setTag(kTagFirstButton + i);
        b->setTitle(std::string(titles[i]), pf::UIControlStateNormal);
        b->setTitleColor(theme.color_Sign(), pf::UIControlStateNormal);
        b->setTitleColor(theme.color_Sign_Sel(), pf::UIControlStateSelected);
        b->setTitleFont(i == 0 ? theme.font_15() : theme.font_14());
        b->setSelected(i == 0);
        const int64_t tag = kTagFirstButton + i;
        b->addAction(pf::UIControlEventTouchUpInside, [weak, tag](pf::UIControl&) {
            if (auto s = weak.lock()) s->selectSegment(tag);
        });
        bar->addSubview(b);
        buttons_.push_back(b);
    }
    auto indicator = std::make_shared<pf::UIView>(
        CGRect{CGPoint{(half - kIndicatorWidth) / 2, 42}, CGSize{kIndicatorWidth, 2}});
    indicator->setBackgroundColor(theme.color_Sign_Sel());
    bar->addSubview(indicator);
    indicator_ = indicator;
    view()->addSubview(bar);
    viewSegment_ = bar;

    auto search = std::make_shared<pf::UIControl>();
    search->setFrame(CGRect{CGPoint{0, kTop + kBar}, CGSize{w, kBar}});
    search->setBackgroundColor(theme.color_Bg_Search());
    auto hint = std::make_shared<pf::UILabel>(CGRect{CGPoint{8, 7}, CGSize{w - 16, 30}});
    hint->setBackgroundColor(pf::UIColor::whiteColor());
    hint->setTextAlignment(pf::NSTextAlignment::Center);
    hint->setTextColor(theme.color_999999());
    hint->setFont(theme.font_14());
    hint->setText("搜索");
    hint->layer().cornerRadius = 5;
    search->addSubview(hint);
    search->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->showSearchView();
    });
    view()->addSubview(search);

    const double top = kTop + 2 * kBar;
    const double h = std::max(0.0, view()->bounds().size.height - top);
    scrollView_ = std::make_shared<pf::UIScrollView>(CGRect{CGPoint{0, top}, CGSize{w, h}});
    scrollView_->pagingEnabled = true;
    scrollView_->setContentSize(CGSize{2 * w, h});
    for (int i = 0; i < 2; ++i) {
        auto t = std::make_shared<pf::UITableView>(CGRect{CGPoint{i * w, 0}, CGSize{w, h}},
                                                   pf::UITableViewStyle::Plain);
        t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
        t->setBackgroundColor(pf::UIColor::clearColor());
        t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
        t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
        scrollView_->addSubview(t);
        (i == 0 ? tableAddFriend : tableInviteFriend) = t;
    }
    view()->addSubview(scrollView_);
}

void TDXVCAddFriendsContact::setupPhoneBookFriends() {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto self = std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    const CGRect b = view()->bounds();
    searchBar_ = std::make_shared<pf::UISearchBar>(CGRect{CGPoint{0, 0}, CGSize{b.size.width, 44}});
    searchBar_->setPlaceholder("搜索");
    searchBar_->setBackgroundColor(theme.color_Bg_Search());
    tableView = std::make_shared<pf::UITableView>(
        CGRect{CGPoint{0, kTop}, CGSize{b.size.width, std::max(0.0, b.size.height - kTop)}},
        pf::UITableViewStyle::Plain);
    tableView->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(theme.color_Bg_VC());
    tableView->setTableHeaderView(searchBar_);
    tableView->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    attachEmptyDataSet(*tableView);
    view()->addSubview(tableView);
    searchDelegate_ = std::make_shared<TDXVCAddFriendsContactSearch>(self);
    searchDisplay = TDXSearchDisplay::initWithSearchBar(searchBar_, self);
    searchDisplay->delegate = searchDelegate_;
}

void TDXVCAddFriendsContact::setupWithNoAccess() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const auto screen = TDXBundle::mainScreenBounds();
    auto cover = std::make_shared<pf::UIView>(view()->bounds());
    auto img = imageWithFileName("ic_vedudi_adressbook");
    const CGSize size = img ? img->size() : CGSize{120, 120};
    auto iv = std::make_shared<pf::UIImageView>(
        CGRect{CGPoint{(screen.width - size.width) / 2, screen.height / 2 - size.height}, size});
    iv->setImage(img);
    cover->addSubview(iv);
    auto is = editionIssuer();
    auto lab = std::make_shared<pf::UILabel>(
        CGRect{CGPoint{10, screen.height / 2 + 42}, CGSize{screen.width - 20, 100}});
    lab->setFont(theme.font_Title());
    lab->setTextAlignment(pf::NSTextAlignment::Center);
    lab->setTextColor(pf::UIColor::colorWithHex("#666666", pf::UIColor::grayColor()));
    lab->setNumberOfLines(0);
    lab->setText("查找手机通讯录" + (is ? is->nameApp : std::string()) +
                 "好友，仅用于查找好友，不会泄露隐私和保存资料");
    cover->addSubview(lab);
    auto btn = std::make_shared<pf::UIButton>();
    btn->setFrame(
        CGRect{CGPoint{10, screen.height / 2 + 42 + 100 + 21}, CGSize{screen.width - 20, 40}});
    customStyleWithColor(*btn, theme.color_Btn_Blue(), 3);
    btn->setTitle(std::string("开启手机通讯录"), pf::UIControlStateNormal);
    btn->addAction(pf::UIControlEventTouchUpInside, [](pf::UIControl&) {
        pf::UIApplication::sharedApplication().openURL(pf::UIApplicationOpenSettingsURLString);
    });
    cover->addSubview(btn);
    view()->addSubview(cover);
}

void TDXVCAddFriendsContact::setupData() {
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    TDXLAPIAddFriend::getAddressBook(
        [weak](const TDXAddFriendList& book, const TDXDataErrorPtr& e) {
            auto self = weak.lock();
            if (!self || self->hadCleaned() || !e || !e->succeed() || book.empty()) return;
            if (askedBefore())
                self->load(book);
            else
                self->askUpload(book);
        });
}

void TDXVCAddFriendsContact::askUpload(const TDXAddFriendList& book) {
    // Until the user agrees, the contacts stay on the device: they can only be invited.
    if (!isFromPhoneBook) fill(book, false);
    auto is = editionIssuer();
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    TDXAlertView::alertWithTitle(TDXAlertView::Title(std::string("是否上传通讯录？")),
                                 "上传通讯录后，系统可以为你推荐使用" +
                                     (is ? is->nameApp : std::string()) + "的通讯录好友哟",
                                 std::nullopt, [weak, book](int64_t, bool isCancel) {
                                     if (isCancel) return;
                                     TDXAlertView::dismiss();
                                     TDXHUD::showWithType(3, std::string("正在上传..."));
                                     if (auto s = TDXAppSettings::sharedInstanceIfLoaded())
                                         s->setValueForKey("cacheAskContact", true);
                                     TDXLAPIAddFriend::updatePhoneBookToServer(
                                         book, 1, [weak, book](const TDXDataErrorPtr& e) {
                                             TDXHUD::dismiss();
                                             auto self = weak.lock();
                                             if (self && !self->hadCleaned() && e && e->succeed())
                                                 self->load(book);
                                         });
                                 });
}

void TDXVCAddFriendsContact::load(const TDXAddFriendList& book) {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    if (isFromPhoneBook) {
        mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
        TDXLAPIAddFriend::getPhoneBook(
            1, updateFlag(), book,
            [weak](const std::optional<TDXAddFriendList>& list, const TDXDataErrorPtr&) {
                auto self = weak.lock();
                if (!self || self->hadCleaned()) return;
                if (list && !list->empty()) {
                    self->loadFriendPlayers(*list);
                    return;
                }
                TDXNavigationItem::setLoading(self->navigationItem(), false);
                self->showEmptyView = true;
                if (self->tableView) self->tableView->reloadData();
            });
        return;
    }
    TDXLAPIAddFriend::getPhoneBook(
        2, updateFlag(), book,
        [weak, book](const std::optional<TDXAddFriendList>& list, const TDXDataErrorPtr& e) {
            auto self = weak.lock();
            if (!self) return;
            TDXNavigationItem::setLoading(self->navigationItem(), false);
            if (!e || !e->isCallbackFromServer()) self->getInviteList(book);
            if (!self->hadCleaned() && list && !list->empty()) self->fill(*list, true);
        });
}

void TDXVCAddFriendsContact::loadFriendPlayers(const TDXAddFriendList& friends) {
    struct Batch {
        uint32_t id = 0;
        size_t open = 0;
        std::vector<std::shared_ptr<TDXDataPlayer>> found;
    };
    auto batch = std::make_shared<Batch>();
    batch->id = ++friendsBatch_;
    for (const auto& f : friends)
        if (f) ++batch->open;
    batch->found.resize(friends.size());
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    for (size_t i = 0; i < friends.size(); ++i) {
        if (!friends[i]) continue;
        const uint64_t code = friends[i]->code;
        TDXLAPIPlayer::getPlayerBasic(
            code, kPlayerPartAccount, kPlayerGetLocalElseServer,
            [weak, batch, i, code](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                auto self = weak.lock();
                if (!self || self->hadCleaned() || batch->id != self->friendsBatch_) return;
                if (p && e && e->succeed()) {
                    p->playerCode = code;
                    batch->found[i] = p;
                }
                if (--batch->open > 0) return;
                // In the address book's order, whatever order the answers came in.
                auto rows = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
                for (auto& player : batch->found)
                    if (player) rows->push_back(player);
                self->mArrData = rows;
                TDXNavigationItem::setLoading(self->navigationItem(), false);
                self->showEmptyView = true;
                if (self->tableView) self->tableView->reloadData();
            });
    }
}

void TDXVCAddFriendsContact::getInviteList(const TDXAddFriendList& book) {
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    TDXLAPIAddFriend::getPhoneBook(
        3, updateFlag(), book,
        [weak, book](const std::optional<TDXAddFriendList>& list, const TDXDataErrorPtr& e) {
            auto self = weak.lock();
            if (!self || self->hadCleaned()) return;
            if (list && !list->empty()) {
                self->fill(*list, false);
            } else if (list && e && e->succeed() && !self->hasUpload_) {
                // Nothing matched yet: every contact can still be invited.
                self->hasUpload_ = true;
                self->fill(book, false);
            }
        });
}

void TDXVCAddFriendsContact::fill(const TDXAddFriendList& list, bool addPage) {
    auto& keys = addPage ? mArrAddLetters : mArrInviteLetters;
    auto& groups = addPage ? mArrAddFriend : mArrInviteFriend;
    keys.clear();
    groups.clear();
    for (const auto& e : list)
        if (e) sortoject(e, keys, groups);
    auto& table = addPage ? tableAddFriend : tableInviteFriend;
    if (table) table->reloadData();
}

void TDXVCAddFriendsContact::sortoject(const std::shared_ptr<TDXDataAddFriend>& entry,
                                       std::vector<int32_t>& keys,
                                       std::vector<TDXAddFriendList>& groups) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == entry->index) {
            groups[i].push_back(entry);
            return;
        }
        if (keys[i] > entry->index) {
            keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), entry->index);
            groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(i), TDXAddFriendList{entry});
            return;
        }
    }
    keys.push_back(entry->index);
    groups.push_back(TDXAddFriendList{entry});
}

void TDXVCAddFriendsContact::selectSegment(int64_t tag) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width, half = w / 2;
    for (auto& wb : buttons_) {
        auto b = wb.lock();
        if (!b) continue;
        const bool on = b->tag() == tag;
        b->setSelected(on);
        b->setTitleFont(on ? theme.font_15() : theme.font_14());
    }
    isLeft = tag == kTagFirstButton;
    const double page = static_cast<double>(tag - kTagFirstButton);
    if (scrollView_) scrollView_->setContentOffset(CGPoint{w * page, 0}, false);
    if (auto ind = indicator_.lock())
        ind->setFrame(CGRect{CGPoint{page * half + (half - kIndicatorWidth) / 2, 42},
                             CGSize{kIndicatorWidth, 2}});
}

void TDXVCAddFriendsContact::showSearchView() {
    const auto screen = TDXBundle::mainScreenBounds();
    auto v = TDXVAddFriendSearchView::initWithFrame(
        CGRect{CGPoint{0, 20}, CGSize{screen.width, screen.height - 20}});
    auto self = std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    v->tableSearch->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    v->tableSearch->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    v->delegate = std::static_pointer_cast<TDXVAddFriendSearchViewDelegate>(self);
    v->VC = self;
    searchView = v;
    view()->addSubview(v);
}

void TDXVCAddFriendsContact::searchViewTextDidChange(TDXVAddFriendSearchView&,
                                                     const std::string& text) {
    startSearch(text, isLeft ? mArrAddFriend : mArrInviteFriend);
}

void TDXVCAddFriendsContact::startSearch(const std::string& text,
                                         const std::vector<TDXAddFriendList>& groups) {
    mArrFilter.clear();
    auto find = [&](const std::string& hay) -> std::optional<pf::Range> {
        if (text.empty()) return std::nullopt;
        const size_t at = hay.find(text);
        if (at == std::string::npos) return std::nullopt;
        return pf::Range{pf::utf16IndexOfUtf8Offset(hay, at), pf::utf16Length(text)};
    };
    for (const auto& g : groups)
        for (const auto& e : g) {
            if (!e) continue;
            auto r = find(e->name);
            if (!r && pf::containsChinese(e->name)) r = find(pf::pinyinInitials(e->name));
            if (!r) continue;
            e->rangeName = *r;
            mArrFilter.push_back(e);
        }
    if (searchView && searchView->tableSearch) {
        searchView->tableSearch->setHidden(false);
        searchView->tableSearch->reloadData();
    }
}

void TDXVCAddFriendsContact::invate(const std::string& phone) {
    if (!pf::SMSComposer::canSendText()) return;
    auto is = editionIssuer();
    pf::SMSMessage m;
    m.body = (is ? is->inviteMsg : std::string()) + "，下载地址：" +
             (is ? is->urlDownload : std::string());
    m.recipients = {phone};
    const auto r = pf::SMSComposer::send(m);
    if (r == pf::MessageComposeResult::Sent)
        TDXHUD::showWithText(std::string("发送成功"));
    else if (r == pf::MessageComposeResult::Failed)
        TDXHUD::showWithText(std::string("发送失败"));
}

void TDXVCAddFriendsContact::onClickAddFriendBtn(TDXVAddFriendsContactAddCell&,
                                                 const std::shared_ptr<TDXDataAddFriend>& data,
                                                 bool isSearch) {
    if (!data) return;
    std::weak_ptr<TDXVCAddFriendsContact> weak =
        std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController());
    const uint64_t code = data->code;
    auto apply =
        TDXVCAddFriendsApply::initWihtBlock([weak, data, code, isSearch](const std::string& text) {
            TDXLAPIFriends::friendRequest(
                code, text, 0, 0, [weak, data, isSearch](const TDXDataErrorPtr& e) {
                    auto self = weak.lock();
                    if (!self || self->hadCleaned()) return;
                    if (!e || !e->succeed()) {
                        TDXHUD::showWithText(std::string("发送失败"));
                        return;
                    }
                    TDXHUD::showWithType(0, std::string("请求已发送"));
                    data->addState = 1;
                    if (isSearch)
                        for (const auto& g : self->mArrAddFriend)
                            for (const auto& other : g)
                                if (other && other->name == data->name) {
                                    other->addState = 1;
                                    goto marked;
                                }
                marked:
                    if (self->tableAddFriend) self->tableAddFriend->reloadData();
                    UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
                        if (auto s = weak.lock())
                            if (auto* nav = aNavigationController(*s)) nav->popViewController(true);
                    });
                });
        });
    apply->playerCode = code;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(apply, true);
    if (searchView) searchView->hideSearchView();
}

bool TDXVCAddFriendsContact::isSearchList(const pf::UITableView& tv) const {
    return searchView && searchView->tableSearch.get() == &tv;
}

const std::vector<TDXAddFriendList>& TDXVCAddFriendsContact::groupsOf(
    const pf::UITableView& tv) const {
    return &tv == tableAddFriend.get() ? mArrAddFriend : mArrInviteFriend;
}

std::shared_ptr<TDXDataPlayer> TDXVCAddFriendsContact::friendAt(const pf::UITableView& tv,
                                                                int64_t row) const {
    const bool results = searchDisplay && &tv == searchDisplay->searchResultsTableView();
    const TDXDataList& list = results ? mArrFilted : mArrData;
    if (!list || row < 0 || static_cast<size_t>(row) >= list->size()) return nullptr;
    return std::dynamic_pointer_cast<TDXDataPlayer>((*list)[static_cast<size_t>(row)]);
}

void TDXVCAddFriendsContact::searchBarTextDidChange(const std::optional<std::string>& text) {
    mArrFilted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    if (!text || text->empty() || !mArrData) return;
    for (const auto& d : *mArrData) {
        auto p = std::dynamic_pointer_cast<TDXDataPlayer>(d);
        if (!p) continue;
        auto nick = p->nickNameText();
        const std::string name = nick ? nick->showText() : std::string();
        bool match = name.find(*text) != std::string::npos;
        if (!match && pf::containsChinese(name) && !pf::containsChinese(*text))
            match = pf::pinyinJoined(name).find(*text) != std::string::npos;
        if (match) mArrFilted->push_back(p);
    }
}

bool TDXVCAddFriendsContact::isFriendsList(const pf::UITableView& tv) const {
    return (tableView && &tv == tableView.get()) ||
           (searchDisplay && &tv == searchDisplay->searchResultsTableView());
}

std::shared_ptr<pf::NSAttributedString> TDXVCAddFriendsContact::titleForEmptyDataSet(
    pf::UIScrollView&) {
    auto& theme = TDXThemeConfig::sharedInstance();
    pf::TextAttributes a;
    a.font = theme.font_Content();
    a.foregroundColor = theme.color_999999();
    return std::make_shared<pf::NSAttributedString>(emptyResult(), a);
}

int64_t TDXVCAddFriendsContact::numberOfSections(pf::UITableView& tv) {
    if (isFriendsList(tv)) return 1;
    if (isSearchList(tv)) return 1;
    return static_cast<int64_t>(groupsOf(tv).size());
}

int64_t TDXVCAddFriendsContact::numberOfRows(pf::UITableView& tv, int64_t section) {
    if (isFriendsList(tv)) {
        const bool results = searchDisplay && &tv == searchDisplay->searchResultsTableView();
        const TDXDataList& list = results ? mArrFilted : mArrData;
        return list ? static_cast<int64_t>(list->size()) : 0;
    }
    if (isSearchList(tv)) return static_cast<int64_t>(mArrFilter.size());
    const auto& g = groupsOf(tv);
    return section < static_cast<int64_t>(g.size()) ? static_cast<int64_t>(g[section].size()) : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCAddFriendsContact::cellForRow(pf::UITableView& tv,
                                                                        pf::NSIndexPath ip) {
    if (isFriendsList(tv)) return friendCell(tv, ip);
    const bool search = isSearchList(tv);
    const bool add = search ? searchShowsAdd() : &tv == tableAddFriend.get();
    std::shared_ptr<TDXDataAddFriend> entry;
    size_t count = 0;
    if (search) {
        if (static_cast<size_t>(ip.row) < mArrFilter.size()) entry = mArrFilter[ip.row];
        count = mArrFilter.size();
    } else {
        const auto& g = groupsOf(tv);
        if (static_cast<size_t>(ip.section) < g.size()) {
            count = g[ip.section].size();
            if (static_cast<size_t>(ip.row) < count) entry = g[ip.section][ip.row];
        }
    }
    const bool last = static_cast<size_t>(ip.row) + 1 == count;
    if (add) {
        const char* id = search ? "searchLeft" : "AddCell";
        auto cell = tv.dequeue<TDXVAddFriendsContactAddCell>(id);
        if (!cell)
            cell = TDXTableViewCellBase::initWithStyle<TDXVAddFriendsContactAddCell>(
                pf::UITableViewCellStyle::Default, id);
        cell->delegate1 = std::static_pointer_cast<TDXVAddFriendsContactAddCellDelegate>(
            std::static_pointer_cast<TDXVCAddFriendsContact>(sharedController()));
        cell->isSearchCell = search;
        cell->setupData(entry);
        // Friends already: nothing to ask for.
        if (isFromPhoneBook) cell->btnRightOpr()->setHidden(true);
        cell->setHideTopLine(ip.row != 0);
        cell->setSeparateBottomX(last ? 1 : 0);
        return cell;
    }
    const char* id = search ? "searchRight" : "applyCell";
    auto cell = tv.dequeue<TDXVAddFriendsContractApplyCell>(id);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVAddFriendsContractApplyCell>(
            pf::UITableViewCellStyle::Default, id);
    cell->setupData(entry);
    cell->setHideTopLine(ip.row != 0);
    cell->setSeparateBottomX(last ? 1 : 0);
    return cell;
}

std::shared_ptr<pf::UITableViewCell> TDXVCAddFriendsContact::friendCell(pf::UITableView& tv,
                                                                        pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellTwo>("phoneBook");
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, "phoneBook");
    cell->setFrame(CGRect{CGPoint{0, 0},
                          CGSize{tv.bounds().size.width, TDXTableViewCellTwo::getCellHeight()}});
    cell->setHideTopSeparate(ip.row != 0);
    auto player = friendAt(tv, ip.row);
    if (!player) return cell;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto nick = player->nickNameText();
    setImageDataText(*cell->imgVIcon(), TDXDataText::initWithDataText(nick));
    cell->txtVTitle()->redrawViewWithTDXDataText(nick);
    auto is = issuer() ? issuer() : editionIssuer();
    auto id = TDXDataText::init();
    id->addText((is ? is->issuerNameTDID : std::string()) + ":",
                tdxColorFromColor(theme.color_333333()));
    id->addText(player->tidemarID, tdxColorFromColor(theme.color_16a8ef()));
    cell->txtVSecond()->redrawViewWithTDXDataText(id);
    return cell;
}

pf::CGFloat TDXVCAddFriendsContact::heightForRow(pf::UITableView& tv, pf::NSIndexPath) {
    if (isFriendsList(tv)) return TDXTableViewCellTwo::getCellHeight();
    const bool add = isSearchList(tv) ? searchShowsAdd() : &tv == tableAddFriend.get();
    return add ? TDXVAddFriendsContactAddCell::getCellHeight()
               : TDXVAddFriendsContractApplyCell::getCellHeight();
}

pf::CGFloat TDXVCAddFriendsContact::heightForHeader(pf::UITableView& tv, int64_t) {
    return isSearchList(tv) || isFriendsList(tv) ? 0 : 20;
}

std::shared_ptr<pf::UIView> TDXVCAddFriendsContact::viewForHeader(pf::UITableView& tv,
                                                                  int64_t section) {
    if (isSearchList(tv) || isFriendsList(tv)) return nullptr;
    const auto& keys = &tv == tableAddFriend.get() ? mArrAddLetters : mArrInviteLetters;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    auto v = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 0}, CGSize{w, 20}});
    v->setBackgroundColor(theme.color_Bg_VC());
    auto lab = std::make_shared<pf::UILabel>(CGRect{CGPoint{12, 0}, CGSize{200, 20}});
    lab->setFont(theme.font_Content());
    lab->setTextColor(theme.color_Content());
    const int32_t key = static_cast<size_t>(section) < keys.size() ? keys[section] : 0;
    lab->setText(key >= 1 && key <= 26 ? std::string(1, static_cast<char>('A' + key - 1)) : "*");
    v->addSubview(lab);
    return v;
}

void TDXVCAddFriendsContact::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (isFriendsList(tv)) {
        if (auto player = friendAt(tv, ip.row)) openPlayer(player->playerCode);
        return;
    }
    const bool search = isSearchList(tv);
    const bool add = search ? searchShowsAdd() : &tv == tableAddFriend.get();
    std::shared_ptr<TDXDataAddFriend> entry;
    if (search) {
        if (static_cast<size_t>(ip.row) < mArrFilter.size()) entry = mArrFilter[ip.row];
    } else {
        const auto& g = groupsOf(tv);
        if (static_cast<size_t>(ip.section) < g.size() &&
            static_cast<size_t>(ip.row) < g[ip.section].size())
            entry = g[ip.section][ip.row];
    }
    if (!entry) return;
    if (!add) {
        invate(entry->phone);
        return;
    }
    openPlayer(entry->code);
}

void TDXVCAddFriendsContact::openPlayer(uint64_t code) {
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"playerCode", code}});
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCAddFriendsContact::cleanSelf() {
    if (hadCleaned()) return;
    if (searchBar_) searchBar_->delegate.reset();
    searchBar_.reset();
    if (searchDisplay) searchDisplay->cleanSelf();
    searchDisplay.reset();
    searchDelegate_.reset();
    for (auto* t : {&tableAddFriend, &tableInviteFriend, &tableView}) {
        if (!*t) continue;
        (*t)->setDelegate(nullptr);
        (*t)->dataSource.reset();
        (*t)->removeFromSuperview();
        t->reset();
    }
    TDXViewController::cleanSelf();
}
