#include "client/contacts/players/ui/TDXVCDetailPlayer.h"

#include <any>
#include <map>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXRichTextView.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace Nav = TDXNavigationItem;

namespace {

std::shared_ptr<TDXDataCell> detailRow(const std::string& title, bool arrow = false) {
    auto r = TDXData::init<TDXDataCell>();
    r->title = title;
    r->hasSecondVC = arrow;
    return r;
}

std::shared_ptr<TDXDataText> plainText(const std::string& s) {
    return TDXDataText::initWithText(s);
}

// A player without seals shows an empty row rather than the unresolved seal part.
std::shared_ptr<TDXDataText> sealText(TDXDataPlayer& player) {
    if (player.signs.empty() && !TDXDataText::getSealSign(player.playerCode))
        return TDXDataText::initWithText("");
    return TDXDataText::initWithDataText(player.signText());
}

uint64_t anyCode(const std::any& v) {
    if (auto p = std::any_cast<uint64_t>(&v)) return *p;
    if (auto p = std::any_cast<int64_t>(&v)) return static_cast<uint64_t>(*p);
    if (auto p = std::any_cast<unsigned long long>(&v)) return *p;
    if (auto p = std::any_cast<long long>(&v)) return static_cast<uint64_t>(*p);
    if (auto p = std::any_cast<uint32_t>(&v)) return *p;
    if (auto p = std::any_cast<int32_t>(&v)) return static_cast<uint64_t>(*p);
    return 0;
}

}  // namespace

TDXVCDetailPlayer::TDXVCDetailPlayer() = default;

TDXVCDetailPlayer::~TDXVCDetailPlayer() {
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto t : observers_) center.removeObserver(t);
}

uint64_t TDXVCDetailPlayer::playerCode() {
    if (playerCode_ == 0 && dataPlayer_) playerCode_ = dataPlayer_->playerCode;
    return playerCode_;
}

std::shared_ptr<TDXDataPlayer> TDXVCDetailPlayer::dataPlayer() {
    if (!dataPlayer_) {
        dataPlayer_ = TDXData::init<TDXDataPlayer>();
        dataPlayer_->playerCode = playerCode_;
    }
    return dataPlayer_;
}

std::shared_ptr<TDXDataRoom> TDXVCDetailPlayer::room() const {
    return std::dynamic_pointer_cast<TDXDataRoom>(aData);
}

bool TDXVCDetailPlayer::isOwnPage() {
    const uint64_t code = playerCode();
    return code != 0 && code == TDXClientEnv::loginAccountCode();
}

void TDXVCDetailPlayer::readOpenerParams() {
    if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(aData)) {
        if (!dataPlayer_) dataPlayer_ = p;
    }
    if (!mDicParam) return;
    auto& params = *mDicParam;
    if (auto it = params.find("playerCode"); it != params.end() && playerCode_ == 0)
        playerCode_ = anyCode(it->second);
    if (auto it = params.find("dataPlayer"); it != params.end() && !dataPlayer_)
        if (auto p = std::any_cast<std::shared_ptr<TDXDataPlayer>>(&it->second)) dataPlayer_ = *p;
    if (auto it = params.find("isVisitor"); it != params.end())
        if (auto b = std::any_cast<bool>(&it->second)) isVisitor = *b;
    if (auto it = params.find("needComfirm"); it != params.end())
        if (auto b = std::any_cast<bool>(&it->second)) needComfirm = *b;
    if (auto it = params.find("targetCode"); it != params.end()) targetCode = anyCode(it->second);
    if (auto it = params.find("msg"); it != params.end())
        if (auto m = std::any_cast<std::shared_ptr<TDXDataMsgSysFriend>>(&it->second)) msg = *m;
}

void TDXVCDetailPlayer::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    readOpenerParams();
    navTitle = "详情资料";
    Nav::setNewTitle(navigationItem(), navTitle);
    if (playerCode() == 0) {
        Nav::setNewTitle(navigationItem(), std::string("传入的数据有问题code=0"));
        return;
    }
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    if (!isOwnPage())
        Nav::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->buttonClicked(0);
            },
            std::nullopt, std::string("ic_navi_more"));
    auto& center = pf::NotificationCenter::defaultCenter();
    observers_.push_back(
        center.addObserver(kSignChanged, nullptr, [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            auto it = n.userInfo.find("object");
            if (it == n.userInfo.end() || anyCode(it->second) != s->playerCode()) return;
            s->dataPlayer()->setSignText(nullptr);
            s->setupApi();
        }));
    observers_.push_back(
        center.addObserver(kCirclePhoto, nullptr, [weak](const pf::Notification& n) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->handleCirclePhoto(n);
        }));
    setup();
    setupData();
}

void TDXVCDetailPlayer::setup() {
    contentView_ = std::make_shared<pf::UITableView>(view()->bounds());
    contentView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    contentView_->setBackgroundColor(pf::UIColor::clearColor());
    contentView_->showsVerticalScrollIndicator = false;
    contentView_->setTableFooterView(std::make_shared<pf::UIView>(pf::CGRect{0, 0, 0, 0}));
    auto self = me();
    contentView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    contentView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(contentView_);
    std::weak_ptr<TDXVCDetailPlayer> weak = self;
    header_ = TDXRefreshHeader::headerWithRefreshingAction([weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->setupData();
    });
    header_->installIn(*contentView_);
}

void TDXVCDetailPlayer::setupData() {
    mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    mArrCircle_.clear();
    auto player = dataPlayer();
    sections_.clear();
    sections_.push_back({detailRow("top")});
    std::vector<std::shared_ptr<TDXDataCell>> seals;
    auto ed = issuer();
    if (!(ed && ed->hideSign)) {
        auto seal = detailRow("鱼章", true);
        seal->setValueText(sealText(*player));
        seals.push_back(seal);
    }
    seals.push_back(detailRow("奖状墙", true));
    sections_.push_back(seals);
    auto sign = detailRow("签名");
    sign->setValueText(plainText(player->signature));
    auto region = detailRow("地区");
    region->setValueText(plainText(player->strRegin));
    sections_.push_back({sign, region, detailRow("更多资料", true), detailRow("相册", true)});
    sections_.push_back({detailRow("btn")});
    Nav::setLoading(navigationItem(), true);

    if (auto f = std::dynamic_pointer_cast<TDXDataFriend>(player)) {
        dataFriend_ = f;
        relationSettled();
        return;
    }
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    const uint64_t code = playerCode();
    TDXLAPIFriends::playerIsMyFriend(code, [weak, code](uint8_t value, const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s) return;
        if (e && e->succeed() && value == 0) {
            auto f = TDXData::init<TDXDataFriend>();
            f->playerCode = code;
            // Keep what the page already knew of the player.
            f->signature = s->dataPlayer()->signature;
            f->strRegin = s->dataPlayer()->strRegin;
            s->dataFriend_ = f;
            s->dataPlayer_ = f;
        }
        s->relationSettled();
    });
}

void TDXVCDetailPlayer::relationSettled() {
    if (hadCleaned()) return;
    customFooter();
    setupApi();
}

void TDXVCDetailPlayer::countDown() {
    if (pullCount_ > 0) --pullCount_;
    updateData();
}

void TDXVCDetailPlayer::setupApi() {
    pullCount_ = 4;
    const uint64_t code = playerCode();
    std::weak_ptr<TDXVCDetailPlayer> weak = me();

    TDXLAPIPublic::getElementImage(
        code, 2, 256, true, 4,
        [weak](std::shared_ptr<const TDXBytes> bytes, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (e && e->succeed() && bytes) {
                if (auto sign = TDXPlayerScreens::signatureOf(*bytes))
                    s->dataPlayer()->signature = *sign;
            }
            s->countDown();
        });

    TDXLAPIPlayer::getPlayerBasic(
        code, 3, 2, [weak](const std::shared_ptr<TDXDataPlayer>& p, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!(e && e->succeed() && p)) return s->countDown();
            auto player = s->dataPlayer();
            player->gender = p->gender;
            player->zodiac = p->zodiac;
            player->horoscope = p->horoscope;
            player->setSurname(p->surname());
            TDXLAPIPlayer::getSurName(
                p->surname()->surIndex, 1,
                [weak](const std::shared_ptr<TDXDataSurname>& sur, const TDXDataErrorPtr& e2) {
                    auto s2 = weak.lock();
                    if (!s2) return;
                    if (e2 && e2->succeed() && sur) s2->dataPlayer()->setSurname(sur);
                    s2->countDown();
                });
        });

    TDXLAPIPlayer::getPlayerBasic(
        code, 4, 2,
        [weak, code](const std::shared_ptr<TDXDataPlayer>& p, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (e && e->succeed() && p) {
                auto player = s->dataPlayer();
                player->tidemarID = p->tidemarID;
                player->registerTime = p->registerTime;
                player->setCity(p->city());
                TDXLAPIPlayer::getGeographyRegion(
                    p->city()->regionCode,
                    [weak](const std::shared_ptr<TDXdataRegion>& r, const TDXDataErrorPtr& e2) {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        if (e2 && e2->succeed() && r) {
                            s2->dataPlayer()->setCity(r);
                            s2->dataPlayer()->strRegin = r->reginName;
                        }
                        s2->countDown();
                    });
            } else {
                s->countDown();
            }
            TDXLAPIMsg::msgRecordPhoto(code, [](const TDXDataErrorPtr&) {});
        });

    if (dataFriend_) fetchFriendExtras();

    TDXLAPIPublic::get5ElementInfo(
        {code}, 2, [weak](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (e && e->succeed() && list && !list->empty() && list->front()) {
                const auto& five = list->front();
                auto player = s->dataPlayer();
                player->setSigns(five->mArrSeal);
                if (!player->dataSign) player->dataSign = std::make_shared<TDXDataSign>();
                player->dataSign->signStr = five->sealString();
                if (e->isCallbackFromServer()) TDXDataText::setCacheSealSign(*player->dataSign);
            }
            s->countDown();
        });
}

void TDXVCDetailPlayer::fetchFriendExtras() {
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    TDXLAPIFriends::friendInfo(dataFriend_, [weak](const TDXFriendPtr& f, const TDXDataErrorPtr&) {
        auto s = weak.lock();
        if (!s || !s->dataFriend_) return;
        auto& settings = s->dataFriend_->settings;
        if (settings && settings->blackFriend && tdxw::theme().runingMode() == 0)
            TDXHUD::showWithText(std::string("此人已被拉黑!"));
    });
    const uint64_t code = dataFriend_->playerCode;
    TDXLAPIPlayer::getPlayerDispName(
        0, 0, code, 1, 4,
        [weak, code](const std::shared_ptr<TDXDataPlayer>& p, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || !p || p->nickName().empty()) return;
            TDXDataText::updateCacheData(code, 0, 30, p->nickName(), true);
            s->noteName_ = p->nickName();
            s->hasNoteName_ = true;
            s->updateData();
        });
}

void TDXVCDetailPlayer::updateData() {
    if (hadCleaned()) return;
    if (pullCount_ == 0) {
        Nav::setLoading(navigationItem(), false);
        if (header_) header_->endRefreshing();
    }
    auto player = dataPlayer();
    for (auto& section : sections_)
        for (auto& r : section) {
            if (r->title == "签名") r->setValueText(plainText(player->signature));
            if (r->title == "地区") r->setValueText(plainText(player->strRegin));
            if (r->title == "鱼章") {
                player->setSignText(nullptr);
                r->setValueText(sealText(*player));
            }
        }
    if (contentView_) contentView_->reloadData();
}

std::shared_ptr<TDXDataCell> TDXVCDetailPlayer::rowWithTitle(const std::string& title) const {
    for (auto& section : sections_)
        for (auto& r : section)
            if (r->title == title) return r;
    return nullptr;
}

void TDXVCDetailPlayer::cleanSelf() {
    if (hadCleaned()) return;
    if (contentView_) {
        contentView_->dataSource.reset();
        contentView_->setDelegate(nullptr);
    }
    contentView_.reset();
    header_.reset();
    dataFriend_.reset();
    cellTop_.reset();
    mArrCircle_.clear();
    TDXViewController::cleanSelf();
}

// ---- table ----

int64_t TDXVCDetailPlayer::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections_.size());
}

int64_t TDXVCDetailPlayer::numberOfRows(pf::UITableView&, int64_t section) {
    if (section < 0 || static_cast<size_t>(section) >= sections_.size()) return 0;
    return static_cast<int64_t>(sections_[static_cast<size_t>(section)].size());
}

std::shared_ptr<pf::UIView> TDXVCDetailPlayer::viewForHeader(pf::UITableView& tv, int64_t) {
    auto v = std::make_shared<pf::UIView>(pf::CGRect{0, 0, tv.bounds().size.width, 18});
    v->setBackgroundColor(tdxw::theme().color_Section());
    return v;
}

pf::CGFloat TDXVCDetailPlayer::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    const auto& t = sections_[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]->title;
    if (t == "top") return TDXTableViewCellThree::getCellHeight();
    if (t == "相册") return TDXTableViewCellTwo::getCellHeight();
    if (t == "btn") return footerHeight();
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCDetailPlayer::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath ip) {
    const auto& section = sections_[static_cast<size_t>(ip.section)];
    const auto& r = section[static_cast<size_t>(ip.row)];
    const std::string& t = r->title;
    const double width = tv.bounds().size.width;
    if (t == "top") return cellTop(r);
    if (t == "相册") return photoCell(tv);
    if (t == "btn") {
        auto cell = std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default,
                                                          "cellIdentifierBtn");
        cell->setFrame(pf::CGRect{0, 0, width, footerHeight()});
        cell->setBackgroundColor(pf::UIColor::clearColor());
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        for (auto& sub : cell->contentView()->subviews()) sub->removeFromSuperview();
        if (customFooter_) cell->contentView()->addSubview(customFooter_);
        return cell;
    }
    const bool isSeal = t == "鱼章";
    const std::string identifier = isSeal ? "cellIdentifierSeal" : "cellIdentifier";
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(identifier));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, identifier);
    cell->setFrame(pf::CGRect{0, 0, width, TDXTableViewCellOneSmall::getCellHeight()});
    cell->setHideLeftIcon(true);
    cell->txtVTitle()->redrawViewWithTDXDataText(plainText(t));
    const bool first = ip.row == 0;
    const bool last = static_cast<size_t>(ip.row) + 1 == section.size();
    cell->setHideTopSeparate(!first);
    cell->setSeparateTopX(0.1);
    cell->setSeparateBottomX(last ? 0.1 : 0);
    if (isSeal) {
        auto* found = cell->contentView()->viewWithTag(99999);
        auto rich =
            found ? std::dynamic_pointer_cast<TDXRichTextView>(found->shared_from_this()) : nullptr;
        if (!rich) {
            rich = TDXRichTextView::initWithTDXDataText(dataPlayer()->signText(), nullptr,
                                                        pf::CGRect{75, 13, width - 90, 18});
            rich->setTag(99999);
            rich->font = tdxw::theme().font_Title();
            cell->contentView()->addSubview(rich);
        }
        rich->redrawViewWithTDXDataText(r->valueText());
        cell->labRightDesc()->setText(std::string());
        cell->setWidthRightLabDesc(0);
    } else {
        auto value = r->valueText();
        const std::string text = value ? value->showText() : std::string();
        cell->setWidthRightLabDesc(text.empty() ? 0 : width * 2 / 3);
        cell->labRightDesc()->setText(text);
    }
    cell->btnRight()->setHidden(!r->hasSecondVC);
    return cell;
}

void TDXVCDetailPlayer::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const std::string t =
        sections_[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]->title;
    auto* nav = aNavigationController(*this);
    auto open = [&](const std::string& name, std::map<std::string, std::any> params,
                    std::shared_ptr<TDXData> data) {
        auto vc = TDXScreenRegistry::create(name);
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
            if (data) base->aData = std::move(data);
        }
        if (nav) nav->pushViewController(vc, true);
    };
    if (t == "更多资料") {
        open("TDXVCDetailPlayerMore", {}, dataPlayer());
    } else if (t == "相册") {
        open("TDXVCCirclePersonal", {{"code", playerCode()}}, nullptr);
    } else if (t == "签名") {
        const std::string sign = dataPlayer()->signature;
        if (sign.empty()) return;
        TDXAlertView::alertWithDataText(plainText(sign), {}, [](int64_t, bool) {});
        TDXAlertView::touchDismiss(true);
    } else if (t == "鱼章") {
        std::map<std::string, std::any> params{{"friendCode", playerCode()}};
        open("TDXVCFriendsSign", std::move(params), dataFriend_);
    } else if (t == "奖状墙") {
        open("TDXVCHonorShow", {}, dataPlayer());
    }
}

// ---- header ----

std::string TDXVCDetailPlayer::nameLine(const std::string& name) const {
    if (name.empty()) return std::string();
    return name + (dataPlayer_ && dataPlayer_->gender == 1 ? "[男]" : "[女]");
}

std::shared_ptr<TDXTableViewCellOne> TDXVCDetailPlayer::cellTop(
    const std::shared_ptr<TDXDataCell>&) {
    const double width = tdxw::screenWidth();
    std::shared_ptr<TDXTableViewCellOne> cell;
    if (hasNoteName_)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellThree>(
            pf::UITableViewCellStyle::Default, "cellIdentifierTop");
    else
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, "cellIdentifierTop");
    cell->setFrame(pf::CGRect{0, 0, width, TDXTableViewCellThree::getCellHeight()});
    cell->setWidthLeftIcon(pf::UIScreen::mainScreen().scale() > 2 ? 62 : 59);
    cell->btnRightOpr()->setHidden(true);
    cell->setHideTopSeparate(false);
    cell->setSeparateTopX(0.1);
    cell->setSeparateBottomX(0.1);
    cell->setHeightCell(TDXTableViewCellThree::getCellHeight());
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(me());
    cellTop_ = cell;

    auto player = dataPlayer();
    auto nick = player->nickNameText();
    auto icon = TDXDataText::initWithDataText(nick);
    icon->iconSize = 6;
    setImageDataText(*cell->imgVIcon(), icon);
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    cell->imgVIcon()->setUserInteractionEnabled(true);
    cell->imgVIcon()->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto s = weak.lock()) TDXPlayerScreens::showLargePicture(s->dataPlayer());
        }));
    if (nick) nick->showNameType = 0;

    std::string name = hasNoteName_ ? noteName_ : std::string();
    if (name.empty() && nick && !nick->array.empty())
        name = nick->array.front()->textDecode.value_or("");
    auto line = TDXDataText::initWithCode(playerCode(), nameLine(name));
    line->numberOfline = 0;
    cell->txtVTitle()->redrawViewWithTDXDataText(line);
    if (line->needPullText()) {
        std::weak_ptr<TDXTableViewCellOne> weakCell = cell;
        line->pullDataWithConfig(
            [weak, weakCell, line](bool ok, const std::shared_ptr<TDXDataText>& t) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (!s || !c || !ok || !t || t->array.empty()) return;
                auto& part = t->array.front();
                const std::string shown = s->nameLine(part->textDecode.value_or(""));
                part->setTextShow(shown);
                part->textDecode = shown;
                c->txtVTitle()->redrawViewWithTDXDataText(t);
            });
    }
    if (hasNoteName_) {
        auto second = TDXDataText::initWithCode(playerCode(), 31, 0, std::string());
        second->insertText("昵称：");
        cell->txtVSecond()->redrawViewWithTDXDataText(second);
    }
    drawIdLine(*cell);
    if (player->tidemarID.empty()) {
        std::weak_ptr<TDXTableViewCellOne> weakCell = cell;
        TDXLAPIPlayer::getPlayerBasic(
            playerCode(), 4, 4,
            [weak, weakCell](const std::shared_ptr<TDXDataPlayer>& p, const TDXDataErrorPtr&) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (!s || !p || p->tidemarID.empty()) return;
                s->dataPlayer()->tidemarID = p->tidemarID;
                if (c) s->drawIdLine(*c);
            });
    }
    return cell;
}

void TDXVCDetailPlayer::drawIdLine(TDXTableViewCellOne& cell) {
    auto ed = issuer();
    const std::string idName = ed ? ed->issuerNameTDID : std::string();
    auto text = plainText(idName + "：" + dataPlayer()->tidemarID);
    if (hasNoteName_)
        cell.txtVThird()->redrawViewWithTDXDataText(text);
    else
        cell.txtVSecond()->redrawViewWithTDXDataText(text);
}

std::vector<std::string> TDXVCDetailPlayer::headerLines() const {
    std::vector<std::string> lines;
    if (!cellTop_) return lines;
    for (auto v : {cellTop_->titleIfAny(), cellTop_->secondIfAny(), cellTop_->thirdIfAny()})
        if (v && v->originalMsgText()) lines.push_back(v->originalMsgText()->showText());
    return lines;
}

pf::UIImageView* TDXVCDetailPlayer::headerIcon() const {
    return cellTop_ ? cellTop_->imgVIcon().get() : nullptr;
}

void TDXVCDetailPlayer::cellElementClicked(TDXTableViewCell&) {
    TDXHUD::showWithText(std::string("查看大图"));
}

// ---- photo row ----

std::shared_ptr<pf::UITableViewCell> TDXVCDetailPlayer::photoCell(pf::UITableView& tv) {
    const double width = tv.bounds().size.width;
    const double height = TDXTableViewCellTwo::getCellHeight();
    if (!cellPhoto_) {
        cellPhoto_ = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "cellIdentifierPhoto");
        cellPhoto_->setHideLeftIcon(true);
        for (int i = 0; i < 3; ++i) {
            auto slot = std::make_shared<pf::UIImageView>(
                pf::CGRect{width - 162 + 45.0 * i, (height - 40) / 2, 40, 40});
            slot->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
            slot->setClipsToBounds(true);
            slot->setTag(kPhotoSlotTag + i);
            cellPhoto_->contentView()->addSubview(slot);
        }
    }
    cellPhoto_->setFrame(pf::CGRect{0, 0, width, height});
    cellPhoto_->setHeightCell(height);
    cellPhoto_->txtVTitle()->redrawViewWithTDXDataText(plainText("相册"));
    cellPhoto_->setHideTopSeparate(true);
    cellPhoto_->setSeparateBottomX(0.1);
    cellPhoto_->btnRight()->setHidden(false);
    return cellPhoto_;
}

pf::UIView* TDXVCDetailPlayer::photoSlot(int index) const {
    if (!cellPhoto_) return nullptr;
    return cellPhoto_->contentView()->viewWithTag(kPhotoSlotTag + index);
}

void TDXVCDetailPlayer::handleCirclePhoto(const pf::Notification& n) {
    auto it = n.userInfo.find("object");
    if (it == n.userInfo.end()) return;
    const uint64_t code = playerCode();
    if (auto m = std::any_cast<std::shared_ptr<TDXDataMedia>>(&it->second)) {
        if (*m && (*m)->msgFrom == code) handleMedia(*m);
        return;
    }
    std::shared_ptr<TDXDataMsgCircle> post;
    if (auto p = std::any_cast<std::shared_ptr<TDXDataMsgCircle>>(&it->second)) post = *p;
    if (!post) return;
    const bool mine = post->isDummy() ? post->msgFrom == code : post->msgSender == code;
    if (!mine || photoCount_ > 2) return;
    if (post->isDummy() && post->hasNew()) {
        TDXLAPIMsg::msgRecordCircleDummy(post, [](const TDXDataErrorPtr&) {});
        return;
    }
    auto pictures = post->getMediaArrayWithClass(TDXDataMedia::kPicture);
    if (pictures)
        for (auto& pic : *pictures) {
            if (photoCount_ >= 3) break;
            pic->msgCircleIndex = photoCount_;
            pic->msgFrom = code;
            pic->isPhoto = 1;
            mArrCircle_.push_back(pic);
            ++photoCount_;
        }
    for (auto& entry : mArrCircle_) updatePhoto(entry);
}

void TDXVCDetailPlayer::updatePhoto(const std::shared_ptr<TDXDataMsgCircle>& entry) {
    // Placed pictures fill the rightmost slots, keeping their order.
    const int slotIndex =
        static_cast<int>(entry->msgCircleIndex) + 3 - static_cast<int>(photoCount_);
    auto* slot = dynamic_cast<pf::UIImageView*>(photoSlot(slotIndex));
    if (!slot) return;
    auto media = entry->media();
    if (media && media->mediaData && !media->mediaData->empty()) {
        slot->setImage(pf::UIImage::imageWithData(*media->mediaData));
        return;
    }
    if (media && media->receiveStatus != 0) {
        slot->setImage(imageWithFileName("ic_default_imgf"));
        return;
    }
    slot->setImage(imageWithFileName("ic_default_imgp"));
    if (!media) return;
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    std::weak_ptr<TDXDataMsgCircle> weakEntry = entry;
    TDXLAPIMsg::msgMediaPull(entry, media, 0, [weak, weakEntry](const TDXDataErrorPtr&) {
        auto s = weak.lock();
        auto e = weakEntry.lock();
        if (!s || !e) return;
        auto m = e->media();
        if (m && m->mediaData && !m->mediaData->empty()) s->updatePhoto(e);
    });
}

void TDXVCDetailPlayer::handleMedia(const std::shared_ptr<TDXDataMedia>& media) {
    if (!media || media->isPullMedia()) return;
    for (auto& entry : mArrCircle_) {
        if (entry->msgCode != media->msgCode || entry->msgCircleIndex != media->msgCircleIndex)
            continue;
        auto own = entry->media();
        if (!own) return;
        own->mediaData.reset();
        if (media->mediaFlag == 0) {
            own->receiveStatus = media->receiveStatus;
            own->progress = media->progress;
            entry->progressValue = media->progress;
            updatePhoto(entry);
        }
        return;
    }
}
