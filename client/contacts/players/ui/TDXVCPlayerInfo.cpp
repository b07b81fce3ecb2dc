#include "client/contacts/players/ui/TDXVCPlayerInfo.h"

#include <any>
#include <map>

#include "client/contacts/TDXPlayerChanged.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/players/TDXPlayerInfoHelper.h"
#include "client/contacts/players/ui/TDXHeadPicture.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/contacts/players/ui/TDXVCPlayerInfoEditors.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageThumb.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace Nav = TDXNavigationItem;

namespace {

std::shared_ptr<TDXDataCell> infoRow(const std::string& title, bool arrow, int8_t type = 0) {
    auto r = TDXData::init<TDXDataCell>();
    r->title = title;
    r->hasSecondVC = arrow;
    r->dataType = type;
    return r;
}

std::string tableEntry(const std::vector<std::string>& table, uint32_t index) {
    return index < table.size() ? table[index] : std::string();
}

}  // namespace

TDXVCPlayerInfo::TDXVCPlayerInfo() = default;

TDXVCPlayerInfo::~TDXVCPlayerInfo() {
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto t : observers_) center.removeObserver(t);
}

std::string TDXVCPlayerInfo::idName() const {
    auto ed = issuer();
    return ed ? ed->issuerNameTDID : std::string();
}

void TDXVCPlayerInfo::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "个人资料";
    Nav::setNewTitle(navigationItem(), navTitle);
    std::shared_ptr<TDXDataAccount> account;
    if (auto app = AppDelegate::shared()) account = app->loginAccount();
    if (account) {
        dataPlayer_ = account;
        isVisitor_ = account->isVisitor;
    } else {
        dataPlayer_ = TDXData::init<TDXDataPlayer>();
        dataPlayer_->playerCode = TDXClientEnv::loginAccountCode();
    }
    if (dataPlayer_->playerCode == 0) dataPlayer_->playerCode = TDXClientEnv::loginAccountCode();
    setup();
    setupData();
    setupDataEngine();
    std::weak_ptr<TDXVCPlayerInfo> weak = me();
    observers_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        kNotifyRefreshData, nullptr, [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            auto p = n.info<std::shared_ptr<TDXDataPlayer>>("object");
            if (!p || !*p) return;
            s->dataPlayer_ = *p;
            s->refreshTableView();
        }));
}

void TDXVCPlayerInfo::setup() {
    tableView_ = std::make_shared<pf::UITableView>(view()->bounds());
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->setBackgroundColor(pf::UIColor::clearColor());
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void TDXVCPlayerInfo::setupData() {
    sections_.clear();
    if (isVisitor_) {
        sections_.push_back(
            {infoRow("头像", true, 1), infoRow("游客ID", true), infoRow("我的名片", true)});
        sections_.push_back({infoRow("昵称", true), infoRow("性别", true), infoRow("地区", false),
                             infoRow("个人签名", true)});
    } else {
        sections_.push_back({infoRow("头像", true, 1), infoRow("手机号", false),
                             infoRow(idName(), true), infoRow("我的名片", true)});
        sections_.push_back({infoRow("昵称", true), infoRow("性别", true), infoRow("地区", false),
                             infoRow("个人签名", true)});
        sections_.push_back({infoRow("姓氏", true), infoRow("生肖", true), infoRow("星座", true),
                             infoRow("注册时间", false)});
    }
    for (auto& section : sections_)
        for (auto& r : section) {
            if (r->title == "头像" || r->title == "昵称")
                r->setValueText(dataPlayer_->nickNameText());
            else
                r->setValueText(TDXDataText::initWithText(r->title == "性别" ? kNotSet : ""));
        }
    if (auto r = rowWithTitle("昵称"))
        r->classVC = [] { return std::make_shared<TDXVCPlayerInfoName>(); };
    if (auto r = rowWithTitle("姓氏"))
        r->classVC = [] { return std::make_shared<TDXVCPlayerInfoName>(); };
    if (auto r = rowWithTitle("个人签名"))
        r->classVC = [] { return std::make_shared<TDXVCPlayerInfoSign>(); };
    if (auto r = rowWithTitle("我的名片"))
        r->classVC = [] { return TDXScreenRegistry::create("TDXVCPlayerInfoCard"); };
    if (!isVisitor_)
        if (auto r = rowWithTitle(idName()))
            r->classVC = [] { return std::make_shared<TDXVCPlayerInfoNumber>(); };
}

void TDXVCPlayerInfo::setupDataEngine() {
    Nav::setLoading(navigationItem(), true);
    pullCount_ = 4;
    hasPullData_ = false;
    const uint64_t code = dataPlayer_->playerCode;
    std::weak_ptr<TDXVCPlayerInfo> weak = me();

    TDXLAPIPublic::getElementImage(
        code, 2, 256, true, 4,
        [weak](std::shared_ptr<const TDXBytes> bytes, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || !bytes) return;
            auto sign = TDXPlayerScreens::signatureOf(*bytes);
            if (!sign) return;
            s->dataPlayer_->signature = *sign;
            s->updataData();
        });

    TDXLAPIPlayer::getPlayerBasic(
        code, kPlayerPartPersonal, kPlayerGetLocalThenServer,
        [weak](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !p || !(e && e->succeed())) return;
            s->dataPlayer_->gender = p->gender;
            s->dataPlayer_->zodiac = p->zodiac;
            s->dataPlayer_->horoscope = p->horoscope;
            s->dataPlayer_->setSurname(p->surname());
            TDXLAPIPlayer::getSurName(
                p->surname()->surIndex, 1,
                [weak](const std::shared_ptr<TDXDataSurname>& sur, const TDXDataErrorPtr& e2) {
                    auto s2 = weak.lock();
                    if (!s2) return;
                    if (sur && e2 && e2->succeed()) s2->dataPlayer_->setSurname(sur);
                    s2->updataData();
                });
        });

    TDXLAPIPlayer::getPlayerBasic(code, kPlayerPartAccount, kPlayerGetServer,
                                  [weak](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                                      auto s = weak.lock();
                                      if (!s || s->hadCleaned() || !p || !(e && e->succeed()))
                                          return;
                                      s->dataPlayer_->tidemarID = p->tidemarID;
                                      s->dataPlayer_->registerTime = p->registerTime;
                                      s->dataPlayer_->setCity(p->city());
                                      TDXLAPIPlayer::getGeographyRegion(
                                          p->city()->regionCode,
                                          [weak](const TDXRegionPtr& r, const TDXDataErrorPtr& e2) {
                                              auto s2 = weak.lock();
                                              if (!s2) return;
                                              if (r && e2 && e2->succeed())
                                                  s2->dataPlayer_->strRegin = r->reginName;
                                              s2->updataData();
                                          });
                                  });

    TDXLAPIPlayer::getPlayerPhone(kPlayerGetLocalThenServer,
                                  [weak](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                                      auto s = weak.lock();
                                      if (!s || s->hadCleaned()) return;
                                      if (p && e && e->succeed()) s->dataPlayer_->phone = p->phone;
                                      s->updataData();
                                  });
}

void TDXVCPlayerInfo::updataData() {
    --pullCount_;
    if (pullCount_ == 0) {
        Nav::setLoading(navigationItem(), false);
        hasPullData_ = true;
    }
    refreshTableView();
}

void TDXVCPlayerInfo::refreshTableView() {
    if (hadCleaned()) return;
    copyWithPlayer();
    if (tableView_) tableView_->reloadData();
}

void TDXVCPlayerInfo::copyWithPlayer() {
    auto& p = *dataPlayer_;
    const std::string idTitle = idName();
    for (auto& section : sections_)
        for (auto& r : section) {
            const std::string& t = r->title;
            auto text = [&](const std::string& s) {
                r->setValueText(TDXDataText::initWithText(s));
            };
            if (t == "头像" || t == "昵称") {
                r->setValueText(p.nickNameText());
            } else if (t == "手机号") {
                text(p.phone);
            } else if (!isVisitor_ && t == idTitle) {
                // "未设置" is what the row shows; the account's ID stays empty until one is set.
                const bool unset = p.tidemarID.empty() || p.tidemarID == kNotSet;
                text(unset ? kNotSet : p.tidemarID);
                r->hasSecondVC = unset;
            } else if (t == "性别") {
                text(tableEntry(TDXPlayerInfoHelper::getPersonSexs(), p.gender));
            } else if (t == "地区") {
                text(p.strRegin);
            } else if (t == "个人签名") {
                text(p.signature);
            } else if (t == "姓氏") {
                auto sur = p.surname();
                text(sur->surIndex == 0 ? std::string("其它") : sur->surName);
            } else if (t == "生肖") {
                text(tableEntry(TDXPlayerInfoHelper::getPersonAnimals(), p.zodiac));
            } else if (t == "星座") {
                text(tableEntry(TDXPlayerInfoHelper::getHorosCopeDatas(), p.horoscope));
            } else if (t == "注册时间") {
                text(p.registerTime ? TDXDate::date2StringWithInterval(p.registerTime, int8_t{0})
                                    : std::string());
            }
        }
}

std::shared_ptr<TDXDataCell> TDXVCPlayerInfo::rowWithTitle(const std::string& title) const {
    for (auto& section : sections_)
        for (auto& r : section)
            if (r->title == title) return r;
    return nullptr;
}

std::string TDXVCPlayerInfo::shownValue(const std::string& title) const {
    auto r = rowWithTitle(title);
    auto v = r ? r->valueText() : nullptr;
    return v ? v->showText() : std::string();
}

void TDXVCPlayerInfo::copyText(const std::string& text) {
    pf::UIPasteboard::generalPasteboard().setString(text);
    TDXHUD::showWithText("已复制" + idName() + "到剪切板");
}

// ---- table ----

int64_t TDXVCPlayerInfo::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections_.size());
}

int64_t TDXVCPlayerInfo::numberOfRows(pf::UITableView&, int64_t section) {
    if (section < 0 || static_cast<size_t>(section) >= sections_.size()) return 0;
    return static_cast<int64_t>(sections_[static_cast<size_t>(section)].size());
}

pf::CGFloat TDXVCPlayerInfo::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (ip.section == 0 && ip.row == 0) return TDXTableViewCellOne::getCellHeight();
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCPlayerInfo::viewForHeader(pf::UITableView& tv, int64_t) {
    auto v = std::make_shared<pf::UIView>(pf::CGRect{0, 0, tv.bounds().size.width, 18});
    v->setBackgroundColor(pf::UIColor::clearColor());
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCPlayerInfo::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    const auto& r = sections_[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)];
    const double width = tv.bounds().size.width;
    std::shared_ptr<TDXTableViewCellOne> cell;
    if (r->dataType == 1) {
        cell = std::dynamic_pointer_cast<TDXTableViewCellOne>(
            tv.dequeueReusableCell("IconCellIdentifier"));
        if (!cell)
            cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
                pf::UITableViewCellStyle::Default, "IconCellIdentifier");
        cell->setFrame(pf::CGRect{0, 0, width, heightForRow(tv, ip)});
        auto picture = cell->imgVRight();
        setImageDataText(*picture, r->valueText());
        picture->setUserInteractionEnabled(true);
        if (picture->gestureRecognizers().empty()) {
            std::weak_ptr<TDXVCPlayerInfo> weak = me();
            picture->addGestureRecognizer(
                std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
                    if (auto s = weak.lock()) TDXPlayerScreens::showLargePicture(s->dataPlayer_);
                }));
        }
    } else {
        cell = std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(
            tv.dequeueReusableCell("TextCellIdentifier"));
        if (!cell)
            cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
                pf::UITableViewCellStyle::Default, "TextCellIdentifier");
        cell->setFrame(pf::CGRect{0, 0, width, heightForRow(tv, ip)});
        cell->setWidthRightLabDesc(width / 2);
        auto v = r->valueText();
        cell->labRightDesc()->setText(v ? v->showText() : std::string());
    }
    cell->setHideLeftIcon(true);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    cell->btnRight()->setHidden(!r->hasSecondVC);
    cell->setHideTopSeparate(ip.row != 0);
    return cell;
}

void TDXVCPlayerInfo::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    rowSelected(sections_[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
}

void TDXVCPlayerInfo::rowSelected(const std::shared_ptr<TDXDataCell>& r) {
    const std::string& t = r->title;
    if (!isVisitor_ && t == idName() && !dataPlayer_->tidemarID.empty() &&
        dataPlayer_->tidemarID != kNotSet) {
        copyText(dataPlayer_->tidemarID);
        return;
    }
    if (t == "我的名片" && !hasPullData_) return;
    if (t == "地区") {
        const auto size = tdxw::screenBounds().size;
        auto panel =
            TDXRegionPickerView::initWithFrame(pf::CGRect{0, size.height - 244, size.width, 244});
        panel->setDelegate(std::static_pointer_cast<TDXRegionPickerViewDelegate>(me()));
        TDXAlertView::actionSheetWithView(panel, nullptr);
    }
    if (r->classVC) {
        auto vc = r->classVC();
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                std::map<std::string, std::any>{{TDXPlayerScreens::kParamData, dataPlayer_}});
            base->navTitle = t;
        }
        if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
    }
    if (t == "头像") pickHeadPicture();
    auto withoutFirst = [](const std::vector<std::string>& table) {
        return table.empty() ? table : std::vector<std::string>(table.begin() + 1, table.end());
    };
    if (t == "生肖")
        alterPickerViewWith(withoutFirst(TDXPlayerInfoHelper::getPersonAnimals()), kPickAnimal);
    if (t == "星座")
        alterPickerViewWith(withoutFirst(TDXPlayerInfoHelper::getHorosCopeDatas()), kPickXingZuo);
    if (t == "性别")
        alterPickerViewWith(withoutFirst(TDXPlayerInfoHelper::getPersonSexs()), kPickSex);
}

// ---- pickers ----

void TDXVCPlayerInfo::alterPickerViewWith(const std::vector<std::string>& list, int64_t kind) {
    const auto size = tdxw::screenBounds().size;
    auto panel =
        TDXDataPickView::initWithFrame(pf::CGRect{0, size.height - 244, size.width, 244}, list);
    panel->setDelegate(std::static_pointer_cast<TDXDataPickViewDelegate>(me()));
    uint32_t current = 0;
    if (kind == kPickAnimal) pickAnimal_ = panel, current = dataPlayer_->zodiac;
    if (kind == kPickXingZuo) pickXingZuo_ = panel, current = dataPlayer_->horoscope;
    if (kind == kPickSex) pickSex_ = panel, current = dataPlayer_->gender;
    TDXAlertView::actionSheetWithView(panel, nullptr);
    if (current != 0) panel->setSelRow(static_cast<int64_t>(current) - 1);
}

TDXDataPickView* TDXVCPlayerInfo::picker(int64_t kind) const {
    if (kind == kPickAnimal) return pickAnimal_.get();
    if (kind == kPickXingZuo) return pickXingZuo_.get();
    if (kind == kPickSex) return pickSex_.get();
    return nullptr;
}

void TDXVCPlayerInfo::pickerViewGetChoseStr(TDXDataPickView& view,
                                            const std::optional<std::string>& str) {
    TDXAlertView::dismiss();
    if (!str) return;
    auto record = TDXData::init<TDXDataPlayer>();
    uint32_t param = 0;
    std::string success;
    uint32_t value = 0;
    if (&view == pickAnimal_.get()) {
        value = static_cast<uint32_t>(TDXPlayerInfoHelper::getPersonAnimalIndex(*str).value_or(0));
        record->zodiac = value;
        param = kPlayerSetZodiac;
        success = "生肖设置成功";
    } else if (&view == pickXingZuo_.get()) {
        value = static_cast<uint32_t>(TDXPlayerInfoHelper::getHorosCopeIndex(*str).value_or(0));
        record->horoscope = value;
        param = kPlayerSetHoroscope;
        success = "星座设置成功";
    } else if (&view == pickSex_.get()) {
        value = static_cast<uint32_t>(TDXPlayerInfoHelper::getPersonSexIndex(*str).value_or(0));
        record->gender = static_cast<uint8_t>(value);
        param = kPlayerSetBirthday;  // the sex travels with the personal part's first parameter
        success = "设置性别成功";
    } else {
        return;
    }
    if (value == 0) return;
    std::weak_ptr<TDXVCPlayerInfo> weak = me();
    TDXLAPIPlayer::setPlayerInfo(record, kPlayerSetPersonal, param,
                                 [weak, param, value, success](const TDXDataErrorPtr& e) {
                                     auto s = weak.lock();
                                     if (!(e && e->succeed())) {
                                         TDXHUD::showWithText(e ? e->errDesc() : std::string());
                                         return;
                                     }
                                     TDXHUD::showWithText(success);
                                     if (!s) return;
                                     if (param == kPlayerSetZodiac) s->dataPlayer_->zodiac = value;
                                     if (param == kPlayerSetHoroscope)
                                         s->dataPlayer_->horoscope = value;
                                     if (param == kPlayerSetBirthday)
                                         s->dataPlayer_->gender = static_cast<uint8_t>(value);
                                     s->refreshTableView();
                                 });
}

void TDXVCPlayerInfo::pickerViewGetRegionStr(TDXRegionPickerView&, const std::string& region,
                                             const std::shared_ptr<TDXdataRegion>&,
                                             const std::shared_ptr<TDXdataRegion>& city) {
    TDXAlertView::dismiss();
    if (region.empty() || !city) return;
    auto record = TDXData::init<TDXDataPlayer>();
    record->setCity(city);
    std::weak_ptr<TDXVCPlayerInfo> weak = me();
    TDXLAPIPlayer::setPlayerInfo(record, kPlayerSetRegion, 2,
                                 [weak, city, region](const TDXDataErrorPtr& e) {
                                     auto s = weak.lock();
                                     if (!(e && e->succeed())) {
                                         TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
                                         return;
                                     }
                                     TDXHUD::showWithType(0, std::string("设置地区成功"));
                                     if (!s) return;
                                     s->dataPlayer_->setCity(city);
                                     s->dataPlayer_->strRegin = region;
                                     s->refreshTableView();
                                 });
}

// ---- head picture ----

void TDXVCPlayerInfo::pickHeadPicture() {
    // The picker sheet crops to the round mask itself, from its strip or the albums; the camera
    // row opens the camera screen.
    std::weak_ptr<TDXVCPlayerInfo> weak = me();
    auto vc = TDXScreenRegistry::create("TDXCPhotoPicker");
    std::weak_ptr<pf::UIViewController> weakPicker = vc;
    TDXVCChat::PhotoBlock block = [weak, weakPicker](const std::vector<TDXChatPicked>& picked) {
        if (auto p = weakPicker.lock()) p->dismissViewController(true);
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        for (const auto& item : picked)
            if (item.image) return s->didPhotoPickerSendImage(item.image);
    };
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isPickImage", true},
                                            {"maxSelectCount", int64_t{1}},
                                            {"cropType", int64_t{1}},
                                            {TDXVCChat::kPickerBlock, block}});
    presentViewController(vc, true);
}

void TDXVCPlayerInfo::didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) {
    if (!image) return;
    auto thumb = TDXHeadPicture::circleThumbPng(*image);
    auto medium = TDXImageThumb::getMediumImage(*image);
    auto jpeg = TDXHeadPicture::mediumJpeg(medium ? *medium : *image);
    if (thumb.empty() || jpeg.empty()) {
        TDXHUD::showWithType(2, std::string("图片处理失败"));
        return;
    }
    setPlayerHead(jpeg, thumb);
}

void TDXVCPlayerInfo::setPlayerHead(const std::vector<uint8_t>& medium,
                                    const std::vector<uint8_t>& thumb) {
    TDXHUD::showWithType(3);
    std::vector<TDXUploadImage> images{{2, 0, thumb}, {2, 1, medium}};
    std::weak_ptr<TDXVCPlayerInfo> weak = me();
    auto player = dataPlayer_;
    const uint64_t code = player->playerCode;
    TDXLAPIPublic::setElementImage(
        code, 256, std::string(), std::string(), images,
        [weak, player, code, thumb](uint64_t, const TDXDataErrorPtr& e) {
            TDXHUD::dismiss();
            if (!(e && e->succeed())) {
                TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
                return;
            }
            TDXHUD::showWithType(0, std::string("头像设置成功"));
            auto icon = std::make_shared<const TDXBytes>(thumb);
            if (auto nick = player->nickNameText()) nick->dataIcon = icon;
            auto part = std::make_shared<TDXDataPartion>();
            part->code = code;
            part->type = TDXDataPartion::kPlayer;
            part->dataIcon = icon;
            TDXDataText::setCacheData(part, false);
            if (auto s = weak.lock()) s->refreshTableView();
            pf::NotificationCenter::defaultCenter().post(TDXPlayerChanged::kName, nullptr,
                                                         {{"object", std::any(code)}});
        });
}

void TDXVCPlayerInfo::cleanSelf() {
    if (hadCleaned()) return;
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
    }
    tableView_.reset();
    pickAnimal_.reset();
    pickXingZuo_.reset();
    pickSex_.reset();
    TDXViewController::cleanSelf();
}
