#include "client/contacts/addfriends/TDXVCAddFriends.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include "client/contacts/addfriends/TDXLAPIAddFriend.h"
#include "client/contacts/addfriends/TDXVAddFriendsCells.h"
#include "client/contacts/addfriends/TDXVCAddFriendsApply.h"
#include "client/contacts/addfriends/TDXVCAddFriendsContact.h"
#include "client/contacts/qr/TDXVQRCode.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/strings.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

constexpr double kBarsHeight = 64;

constexpr const char* kCellId = "vedudiCell";
constexpr const char* kTable = "Localizable_Tovan_Vedudi";
constexpr int64_t kTagLabel = 100;
constexpr int64_t kTagIcon = 101;

bool large() {
    return TDXBundle::mainScreenScale() > 2;
}

std::shared_ptr<TDXDataAccount> account() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

std::string idName() {
    auto acc = account();
    auto is = acc && acc->issuer ? acc->issuer : TDXThemeConfig::sharedInstance().issuer();
    return is ? is->issuerNameTDID : std::string();
}

void notFound() {
    TDXAlertView::alertWithTitle(TDXAlertView::Title(std::string("未搜索到结果")),
                                 std::vector<std::string>{"确定"},
                                 [](int64_t, bool) { TDXAlertView::dismiss(); });
}

}  // namespace

void TDXVCAddFriends::registerScreens() {
    TDXScreenRegistry::registerClass("TDXVCAddFriends",
                                     [] { return std::make_shared<TDXVCAddFriends>(); });
    TDXVCAddFriendsContact::registerScreens();
    TDXScreenRegistry::registerClass("TDXVCAddFriendsApply",
                                     [] { return TDXVCAddFriendsApply::initWihtBlock(nullptr); });
}

TDXVCAddFriends::OwnRecordSource& TDXVCAddFriends::ownRecordSource() {
    static OwnRecordSource source;
    return source;
}

void TDXVCAddFriends::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("添加好友"), false);
    setup();
    setupData();
}

void TDXVCAddFriends::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    // The view runs under the bars; the list starts below them.
    const CGRect b = view()->bounds();
    table_ = std::make_shared<pf::UITableView>(
        CGRect{CGPoint{0, kBarsHeight},
               CGSize{b.size.width, std::max(0.0, b.size.height - kBarsHeight)}},
        pf::UITableViewStyle::Plain);
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->setBackgroundColor(pf::UIColor::clearColor());
    auto self = std::static_pointer_cast<TDXVCAddFriends>(sharedController());
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));

    auto header = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 0}, CGSize{w, 110}});
    const double stripH = large() ? 46 : 43;
    auto strip = std::make_shared<pf::UIControl>();
    strip->setFrame(CGRect{CGPoint{0, 15}, CGSize{w, stripH}});
    strip->setBackgroundColor(pf::UIColor::whiteColor());
    const double icon = theme.fontSize_13();
    auto glass = std::make_shared<pf::UIImageView>(
        CGRect{CGPoint{12, (stripH - icon) / 2}, CGSize{icon, icon}});
    glass->setImage(imageWithFileName("ic_vedudi_search"));
    strip->addSubview(glass);
    auto hint = std::make_shared<pf::UILabel>(CGRect{CGPoint{45, 0}, CGSize{150, stripH}});
    hint->setFont(theme.font_Content());
    hint->setTextColor(theme.color_Content());
    hint->setText("搜索手机号/" + idName());
    strip->addSubview(hint);
    std::weak_ptr<TDXVCAddFriends> weak = self;
    strip->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->showSearchView();
    });
    header->addSubview(strip);

    auto btn = std::make_shared<pf::UIButton>();
    btn->setFrame(CGRect{});
    auto lab = std::make_shared<pf::UILabel>();
    lab->setTag(kTagLabel);
    lab->setTextAlignment(pf::NSTextAlignment::Center);
    lab->setFont(theme.font_Content());
    lab->setTextColor(theme.color_Sign());
    btn->addSubview(lab);
    auto qr = std::make_shared<pf::UIImageView>();
    qr->setTag(kTagIcon);
    qr->setImage(imageWithFileName("ic_room_qr"));
    btn->addSubview(qr);
    btn->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->showQR();
    });
    header->addSubview(btn);
    btnQR = btn;
    table_->setTableHeaderView(header);
    view()->addSubview(table_);
    tableView = table_;
}

void TDXVCAddFriends::setupData() {
    rows = {{{"imgName", "ic_vedudi_phone"},
             {"title", TDXBundle::localizedStringOrEmpty("strVedudiLinkman", kTable)},
             {"content", "添加或邀请通讯录中的好友"}},
            {{"imgName", "ic_vedudi_qrcode"},
             {"title", TDXBundle::localizedStringOrEmpty("strVedudiSweepQrCode", kTable)},
             {"content", "扫描二维码名片"}}};
    if (table_) table_->reloadData();
    auto acc = account();
    const std::string fallback = "我的" + idName() + ": " + (acc ? acc->strAccount : "");
    auto& source = ownRecordSource();
    if (!source) {
        changeBtnQRStr(fallback);
        return;
    }
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCAddFriends> weak =
        std::static_pointer_cast<TDXVCAddFriends>(sharedController());
    source(TDXClientEnv::loginAccountCode(),
           [weak, fallback](std::optional<TDXAddFriendsOwnRecord> own) {
               auto self = weak.lock();
               if (!self || self->hadCleaned()) return;
               TDXNavigationItem::setLoading(self->navigationItem(), false);
               if (!own) {
                   self->changeBtnQRStr(fallback);
                   return;
               }
               self->player = own;
               auto acc = account();
               if (!own->tidemarID.empty()) {
                   if (acc) acc->strAccount = own->tidemarID;
                   self->changeBtnQRStr("我的" + idName() + ": " + own->tidemarID);
               } else if (!own->phone.empty()) {
                   if (acc) acc->strAccount = own->phone;
                   self->changeBtnQRStr("我的手机号: " + own->phone);
               } else {
                   self->changeBtnQRStr(fallback);
               }
           });
}

void TDXVCAddFriends::changeBtnQRStr(const std::string& text) {
    auto btn = btnQR.lock();
    if (!btn) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double screenW = TDXBundle::mainScreenBounds().width;
    const double w = TDXRichTextView::sizeOfText(
                         text, TDXFontSpec{"", theme.font_Content().pointSize()}, screenW)
                         .width;
    btn->setFrame(
        CGRect{CGPoint{(screenW - (w + 25)) / 2, large() ? 71.0 : 68.0}, CGSize{w + 25, 20}});
    if (auto* lab = dynamic_cast<pf::UILabel*>(btn->viewWithTag(kTagLabel))) {
        lab->setText(text);
        lab->setFrame(CGRect{CGPoint{0, 0}, CGSize{w, 20}});
    }
    if (auto* icon = btn->viewWithTag(kTagIcon))
        icon->setFrame(CGRect{CGPoint{w + 5, 0}, CGSize{20, 20}});
}

std::shared_ptr<pf::UIView> TDXVCAddFriends::creatAlertView() {
    return TDXVQRCode::showQRCodeWithCode(TDXClientEnv::loginAccountCode(),
                                          player ? player->regionName : std::string());
}

void TDXVCAddFriends::showQR() {
    TDXAlertView::alertWithView(creatAlertView(), nullptr);
    TDXAlertView::touchDismiss(true);
}

void TDXVCAddFriends::showSearchView() {
    const auto screen = TDXBundle::mainScreenBounds();
    auto v = TDXVAddFriendSearchView::initWithFrame(
        CGRect{CGPoint{0, 20}, CGSize{screen.width, screen.height - 20}});
    auto self = std::static_pointer_cast<TDXVCAddFriends>(sharedController());
    v->tableSearch->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    v->tableSearch->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    v->delegate = std::static_pointer_cast<TDXVAddFriendSearchViewDelegate>(self);
    v->VC = self;
    v->setType(1);
    viewSearch = v;
    view()->addSubview(v);
}

bool TDXVCAddFriends::isPureInt(const std::string& text) {
    const std::string t = pf::trim(text);
    if (t.empty()) return false;
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

void TDXVCAddFriends::searchResultStr(const std::string& text) {
    TDXHUD::show();
    std::weak_ptr<TDXVCAddFriends> weak =
        std::static_pointer_cast<TDXVCAddFriends>(sharedController());
    auto done = [weak](uint64_t code, const TDXDataErrorPtr& e) {
        TDXHUD::dismiss();
        auto self = weak.lock();
        if (!self || self->hadCleaned()) return;
        if (TDXCode::dataWithCode(code)->type() != 0 || code == 0 || !e || !e->succeed()) {
            notFound();
            return;
        }
        auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                std::map<std::string, std::any>{{"playerCode", code}});
        if (auto* nav = aNavigationController(*self)) nav->pushViewController(vc, true);
        if (self->viewSearch) self->viewSearch->hideSearchView();
    };
    if (isPureInt(text)) {
        // A mainland mobile number keeps its 11 digits behind +86; other digits go as typed.
        const std::string digits = pf::trim(text);
        std::string id = TDXLAPIAddFriend::idToSend(digits);
        if (id == digits) id = "+86" + text;
        TDXLAPIAddFriend::getCodeWithID(id, done);
    } else {
        TDXLAPIAddFriend::getCodeWithAccout(text, done);
    }
}

void TDXVCAddFriends::searchViewTextDidChange(TDXVAddFriendSearchView& v, const std::string&) {
    if (v.tableSearch) v.tableSearch->setHidden(true);
}

void TDXVCAddFriends::searchViewSearchResultText(TDXVAddFriendSearchView&,
                                                 const std::string& text) {
    searchResultStr(text);
}

int64_t TDXVCAddFriends::numberOfRows(pf::UITableView& tv, int64_t) {
    return &tv == table_.get() ? static_cast<int64_t>(rows.size()) : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCAddFriends::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVAddFriendsContactAddCell>(kCellId);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVAddFriendsContactAddCell>(
            pf::UITableViewCellStyle::Default, kCellId);
    const auto row = static_cast<size_t>(ip.row);
    if (row < rows.size()) cell->setupDic(rows[row]);
    cell->setHideTopLine(ip.row != 0);
    cell->setSeparateBottomX(row + 1 == rows.size() ? 1 : 0);
    return cell;
}

pf::CGFloat TDXVCAddFriends::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return large() ? 68 : 65;
}

void TDXVCAddFriends::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (&tv != table_.get()) return;
    auto vc = TDXScreenRegistry::create(ip.row == 0 ? "TDXVCAddFriendsContact" : "TDXVCScan");
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCAddFriends::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
    if (table_) {
        table_->setDelegate(nullptr);
        table_->dataSource.reset();
        table_.reset();
    }
    if (auto b = btnQR.lock()) b->removeFromSuperview();
}
