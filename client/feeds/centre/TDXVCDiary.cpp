#include "client/feeds/centre/TDXVCDiary.h"

#include <algorithm>
#include <cstdio>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/feeds/centre/TDXLAPIDiary.h"
#include "client/feeds/centre/TDXMapView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXWeather.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace {

using pf::Notification;

constexpr uint8_t kPaperType = 2;
constexpr uint8_t kTypeNewMember = 32, kTypeIssuer = 34, kTypeFirstScan = 35;
constexpr uint16_t kTagMsgElement = 651;
constexpr const char* kNoPaperName = "暂无资讯";
constexpr const char* kElements[] = {"金", "木", "水", "火", "土"};
constexpr const char* kSigns[] = {"白羊", "金牛", "双子", "巨蟹", "狮子", "处女",
                                  "天秤", "天蝎", "射手", "摩羯", "水瓶", "双鱼"};
constexpr const char* kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                    "马", "羊", "猴", "鸡", "狗", "猪"};

uint64_t accountCode() {
    auto a = TDXClientEnv::loginAccount();
    return a ? a->accountCode : 0;
}

std::shared_ptr<TDXDataAccount> account() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

uint64_t issuerEntityCode() {
    if (auto a = account(); a && a->issuerCode) return a->issuerCode;
    auto a = TDXClientEnv::loginAccount();
    return a ? a->issuerCode : 0;
}

// The newest paper of an answer, named and tied to the code asked for; nullptr without one.
std::shared_ptr<TDXDataPaper> newestPaper(const TDXList<TDXDataPaper>& list,
                                          const TDXDataErrorPtr& e, uint64_t code) {
    if (!e || !e->succeed() || !list || list->empty() || !list->front()) return nullptr;
    auto paper = list->front();
    paper->entityCode = code;
    if (paper->paperName.empty()) paper->paperName = kNoPaperName;
    return paper;
}

std::shared_ptr<TDXDataFishRankEx> entryOf(uint64_t code) {
    auto e = std::make_shared<TDXDataFishRankEx>();
    e->code = code;
    return e;
}

// Index of the strictly greatest (or smallest) value; the earliest wins ties, 0 when empty.
size_t extreme(const std::vector<uint32_t>& v, bool greatest) {
    size_t at = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (greatest ? v[i] > v[at] : v[i] < v[at]) at = i;
    return at;
}

}  // namespace

void TDXVCDiary::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCDiary>(); });
}

std::weak_ptr<TDXVCDiary> TDXVCDiary::me() {
    return std::static_pointer_cast<TDXVCDiary>(weakSelf().lock());
}

void TDXVCDiary::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!session) session = std::dynamic_pointer_cast<TDXDataSession>(aData);
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
    setupData();
    auto weak = me();
    auto& nc = pf::NotificationCenter::defaultCenter();
    observers_.push_back(nc.addObserver(
        "Notification_MSG_System", nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->handleMessage(n);
        },
        this));
    observers_.push_back(nc.addObserver(
        "Notification_Note_Paper", nullptr,
        [weak](const Notification& n) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (auto* p = notificationObject<std::shared_ptr<TDXDataPaper>>(n); p && *p)
                s->handlePaper(*p);
        },
        this));
}

void TDXVCDiary::setup() {
    navTitle = "我的日记薄";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    auto table = std::make_shared<pf::UITableView>(view()->bounds(), pf::UITableViewStyle::Grouped);
    table->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                               pf::UIViewAutoresizingFlexibleHeight);
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    auto self = me().lock();
    table->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(table);
    tableview_ = table;
    table->setTableHeaderView(tableviewHead());
}

// --- The head. ---

std::shared_ptr<pf::UIView> TDXVCDiary::tableviewHead() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = TDXBundle::mainScreenBounds().width;
    auto head = std::make_shared<pf::UIView>(pf::CGRect{0, 0, W, 199});
    head->layer().contents = imageWithFileName("ic_diary_bg");
    head->setBackgroundColor(theme.color_16a8ef());
    auto white = theme.color_ffffff();
    auto label = [&](const pf::CGRect& f, const pf::UIFont& font) {
        auto l = std::make_shared<pf::UILabel>(f);
        l->setFont(font);
        l->setTextColor(white);
        l->setTextAlignment(pf::NSTextAlignment::Center);
        head->addSubview(l);
        return l;
    };
    label({15, 15, 120, lineHeightUsed(theme.font_11())}, theme.font_11())
        ->setText(TDXDate::date2String(TDXDate::dateLocal(), int8_t(1)).value_or(""));

    auto weather = std::make_shared<pf::UIView>(pf::CGRect{W - 49 - 60, 15, 100, 45});
    weather->setBackgroundColor(pf::UIColor::clearColor());
    weather->setUserInteractionEnabled(false);
    head->addSubview(weather);
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{0, 0, 25, 25});
    weather->addSubview(icon);
    imgWeather_ = icon;
    auto temp = std::make_shared<pf::UILabel>(pf::CGRect{
        34, (25 - lineHeightUsed(theme.font_12())) / 2, 60, lineHeightUsed(theme.font_12())});
    temp->setFont(theme.font_12());
    temp->setTextColor(white);
    weather->addSubview(temp);
    labTemperature_ = temp;
    auto city =
        std::make_shared<pf::UILabel>(pf::CGRect{0, 25, 100, lineHeightUsed(theme.font_13())});
    city->setFont(theme.font_12());
    city->setTextColor(white);
    city->setTextAlignment(pf::NSTextAlignment::Center);
    weather->addSubview(city);
    labCity_ = city;

    auto picture = std::make_shared<pf::UIImageView>(pf::CGRect{(W - 59) / 2, 36, 59, 59});
    setImageDataText(*picture, TDXDataText::initWithCode(accountCode(), std::string()));
    head->addSubview(picture);
    auto iss = issuer();
    const std::string app = iss ? iss->nameApp : std::string();
    auto join = label(
        {picture->frame().minX(), picture->frame().maxY() + 11, 59, lineHeightUsed(theme.font_9())},
        theme.font_9());
    join->setText("加入" + app);
    auto days =
        label({(W - 100) / 2, join->frame().maxY() + 11, 100, lineHeightUsed(theme.font_15())},
              theme.font_15());
    labJoinDate_ = days;

    auto row = std::make_shared<pf::UIView>(
        pf::CGRect{(W / 2 - 30) - 160, days->frame().maxY() + 15, 320, 16});
    row->setBackgroundColor(pf::UIColor::clearColor());
    auto weak = me();
    row->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto s = weak.lock()) s->viewLuckClick();
        }));
    head->addSubview(row);
    auto badge = std::make_shared<pf::UILabel>(pf::CGRect{30, 0, 34, 16});
    badge->setText("运势");
    badge->setFont(theme.font_11());
    badge->setTextColor(white);
    badge->setTextAlignment(pf::NSTextAlignment::Center);
    badge->layer().borderColor = white;
    badge->layer().borderWidth = 0.5;
    badge->layer().cornerRadius = 2;
    row->addSubview(badge);
    auto divider = std::make_shared<pf::UIView>(pf::CGRect{badge->frame().maxX() + 11, 0, 0.5, 16});
    divider->setBackgroundColor(white);
    row->addSubview(divider);
    const bool large = TDXBundle::mainScreenBounds().width * TDXBundle::mainScreenScale() == 1242;
    auto luck = std::make_shared<pf::UILabel>(
        pf::CGRect{divider->frame().maxX() + 9, 0, large ? 225.0 : 205.0, 16});
    luck->setFont(theme.font_11());
    luck->setTextColor(white);
    luck->setTextAlignment(pf::NSTextAlignment::Center);
    luck->setText("今日你五行Na旺，缺Na，属于Na，Na座");
    row->addSubview(luck);
    labLuckDesc_ = luck;
    auto arrow = std::make_shared<pf::UIImageView>(pf::CGRect{luck->frame().maxX() + 9, 2, 12, 12});
    arrow->setImage(imageWithFileName("ic_diary_back_right"));
    row->addSubview(arrow);

    // The weather of the phone's city fills itself in; without a place it stays empty.
    std::weak_ptr<pf::UILabel> weakCity = city, weakTemp = temp;
    std::weak_ptr<pf::UIImageView> weakIcon = icon;
    TDXMapView::getCurrentLocationWithPlaceMark(
        [weakCity, weakTemp, weakIcon](const pf::CLPlacemark& mark) {
            const std::string name = mark.address("City");
            if (auto c = weakCity.lock()) c->setText(name);
            auto area = TDXWeather::getAreaIDFromArea(name);
            if (!area || area->empty()) return;
            TDXWeather::getStandardWeatherWithAreaID(
                *area,
                [weakTemp, weakIcon](std::shared_ptr<TDXDataWeather> w) {
                    if (!w || !w->dayOne) return;
                    if (auto t = weakTemp.lock())
                        t->setText(w->dayOne->dayTemperature + "°/" + w->dayOne->nightTemperature +
                                   "°");
                    if (auto i = weakIcon.lock())
                        i->setImage(imageWithFileName(w->dayOne->imageName()));
                },
                [](const TDXWeatherError& error) {
                    std::fprintf(stderr, "请求数据失败:%s\n", error.message.c_str());
                    TDXHUD::showWithType(2, std::string("加载天气数据失败"));
                });
        });
    return head;
}

void TDXVCDiary::methodUpDataDays(uint32_t days) {
    auto* l = labJoinDate();
    if (!l) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const std::string digits = std::to_string(days);
    auto text =
        std::make_shared<pf::NSMutableAttributedString>(pf::NSAttributedString(digits + "天"));
    pf::TextAttributes all;
    all.font = theme.font_15();
    all.foregroundColor = theme.color_ffffff();
    text->addAttributes(all, pf::NSRange{0, text->length()});
    text->setFont(pf::UIFont::systemFontOfSize(27), pf::NSRange{0, digits.size()});
    text->setFont(theme.font_13(), pf::NSRange{digits.size(), 1});
    l->setAttributedText(text);
}

std::string TDXVCDiary::fortuneLine(const std::vector<uint32_t>& element,
                                    const std::vector<uint32_t>& zodiac,
                                    const std::vector<uint32_t>& solar) {
    const size_t strong = std::min<size_t>(extreme(element, true), 4);
    const size_t weak = std::min<size_t>(extreme(element, false), 4);
    const size_t animal = std::min<size_t>(extreme(zodiac, true), 11);
    const size_t sign = std::min<size_t>(extreme(solar, true), 11);
    return std::string("今日你五行") + kElements[strong] + "旺，缺" + kElements[weak] + "，" +
           "属于" + kAnimals[animal] + "，" + kSigns[sign] + "座";
}

void TDXVCDiary::methodUpDataFortune() {
    const std::string line = fortuneLine(mArrElement, mArrZodiac, mArrSolar);
    if (auto* l = labLuckDesc(); l && !line.empty()) l->setText(line);
}

void TDXVCDiary::viewLuckClick() {
    auto vc = TDXScreenRegistry::create("TDXVCCenterDetail");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"mArrElement", mArrElement},
                                            {"mArrZodiac", mArrZodiac},
                                            {"mArrSolar", mArrSolar},
                                            {"mArrSex", mArrSex}});
    }
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

// --- Loading. ---

void TDXVCDiary::setLoading(bool on) {
    loading_ = on;
    TDXNavigationItem::setLoading(navigationItem(), on);
}

void TDXVCDiary::setupData() {
    mArrImage.clear();
    setLoading(true);
    auto weak = me();

    if (auto a = account(); a && a->isFirstTime) {
        const uint64_t issuerCode = issuerEntityCode();
        TDXLAPIPublic::getPaperWithType(
            kPaperType, issuerCode,
            [weak, issuerCode](TDXList<TDXDataPaper> list, const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                if (auto paper = newestPaper(list, e, issuerCode))
                    s->rows.push_back(Row{kTitleIssuer, nullptr, entryOf(issuerCode), true, paper});
                // Counted apart from the paper refresh, so it can neither hold back nor end it.
                if (auto* t = s->tableview()) t->reloadData();
            });
    }

    TDXLAPIPlayer::playerGetOmenRankWithCode(
        accountCode(),
        [weak](const std::shared_ptr<TDXDataOmen>& omen, const std::vector<uint32_t>& zodiac,
               const std::vector<uint32_t>& solar, const std::vector<uint32_t>& element,
               const std::vector<uint32_t>& sex) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !omen) return;
            s->mArrZodiac = zodiac;
            s->mArrSolar = solar;
            s->mArrElement = element;
            s->mArrSex = sex;
            s->methodUpDataFortune();
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });

    TDXLAPIDiary::diaryInfo([weak](int32_t days, int32_t room, int32_t tank, bool added,
                                   const TDXLAPIDiary::Entries& issuers,
                                   const TDXLAPIDiary::Entries& entities,
                                   const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e || !e->succeed()) {
            // Nothing more will come to end the loading: end it here.
            s->setLoading(false);
            if (auto* t = s->tableview()) t->reloadData();
            return;
        }
        s->methodUpDataDays(uint32_t(days));
        s->fishRoomGet = uint32_t(room);
        s->fishTankAdd = uint32_t(tank);
        s->isAdded = added;
        s->defaultEntity = entities.empty() ? nullptr : entities.front();
        s->mArrImage.insert(s->mArrImage.end(), issuers.begin(), issuers.end());
        s->mArrImage.insert(s->mArrImage.end(), entities.begin(), entities.end());
        s->methodUpdataPaper();
    });

    if (session) {
        TDXLAPIMsg::msgRecord(session->targetCode, nullptr, 1, true,
                              [weak](const TDXDataErrorPtr& e) {
                                  auto s = weak.lock();
                                  if (!s || s->hadCleaned()) return;
                                  if (!e || !e->succeed())
                                      TDXHUD::showWithText(e ? e->errDesc() : std::string());
                                  else if (TDXThemeConfig::sharedInstance().runingMode() == 0)
                                      TDXHUD::showWithText(std::string("等待通知"));
                              });
    }
}

void TDXVCDiary::methodUpdataPaper() {
    paperPullCount = 2;
    auto weak = me();
    auto ask = [weak](uint64_t code) {
        TDXLAPIPublic::getPaperWithType(
            kPaperType, code, [weak, code](TDXList<TDXDataPaper> list, const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                if (auto paper = newestPaper(list, e, code))
                    s->rows.insert(s->rows.begin(),
                                   Row{kTitlePaper, paper, nullptr, false, nullptr});
                s->paperAnswered();
            });
    };
    ask(issuerEntityCode());
    if (defaultEntity && defaultEntity->code != 0)
        ask(defaultEntity->code);
    else
        paperAnswered();
}

void TDXVCDiary::paperAnswered() {
    if (paperPullCount > 0) --paperPullCount;
    updataTableView();
}

void TDXVCDiary::updataTableView() {
    if (paperPullCount != 0) return;
    setLoading(false);
    if (auto* t = tableview()) t->reloadData();
    for (const auto& entry : mArrImage)
        if (entry) askTodaysPaper(entry->code);
}

void TDXVCDiary::askTodaysPaper(uint64_t code) {
    TDXLAPIPublic::getPaperWithType(
        kPaperType, code, [code](TDXList<TDXDataPaper> list, const TDXDataErrorPtr& e) {
            auto paper = newestPaper(list, e, code);
            if (!paper) return;
            const std::string today =
                TDXDate::date2String(TDXDate::dateLocal(), int8_t(0)).value_or("").substr(0, 10);
            auto from = TDXDate::string2Date(today + " 0:00:00");
            if (!from) from = TDXDate::string2Date(today + " 00:00:00");
            auto to = TDXDate::string2Date(today + " 23:59:59");
            if (!from || !to) return;
            const double t = double(paper->createTime);
            if (t >= *from && t <= *to) postNotification("Notification_Note_Paper", paper);
        });
}

// --- Keeping current. ---

void TDXVCDiary::handlePaper(const std::shared_ptr<TDXDataPaper>& paper) {
    // A new list of the rows that stay, instead of removing while walking the old one.
    std::vector<Row> kept;
    kept.reserve(rows.size() + 1);
    kept.push_back(Row{kTitlePaper, paper, nullptr, true, nullptr});
    for (auto& r : rows)
        if (!(r.title == kTitlePaper && r.paper && r.paper->entityCode == paper->entityCode))
            kept.push_back(std::move(r));
    rows = std::move(kept);
    if (auto* t = tableview()) t->reloadData();
}

void TDXVCDiary::handleMessage(const Notification& n) {
    const uint8_t ownClass = session ? session->msgClass() : 0;
    if (auto* single = notificationObject<TDXMsg>(n)) {
        if (*single && (*single)->msgClass == ownClass) {
            updateMsg(*single);
            if (auto* t = tableview()) t->reloadData();
        }
        return;
    }
    auto* list = notificationObject<std::vector<std::any>>(n);
    if (!list) return;
    TDXMsg first;
    if (!list->empty())
        if (auto* m = std::any_cast<TDXMsg>(&list->front())) first = *m;
    if (!first || first->msgClass != ownClass) return;
    updateMsg(first);
    if (list->size() > 1)
        if (auto* last = std::any_cast<std::shared_ptr<TDXTLV>>(&list->back()); last && *last) {
            TDXTLV scan((*last)->data());
            for (bool ok = scan.seekTag(kTagMsgElement); ok; ok = scan.nextTLV()) {
                auto wrapped = std::make_shared<TDXTLV>();
                wrapped->addTagWithData(kTagMsgElement, scan.currentValue());
                auto msg = TDXData::initWithTlv<TDXDataMsg>(wrapped.get());
                updateMsg(msg);
            }
        }
    if (auto* t = tableview()) t->reloadData();
}

void TDXVCDiary::updateMsg(const TDXMsg& msg) {
    if (!msg) return;
    switch (msg->msgType) {
        case kTypeFirstScan:
            rows.push_back(
                Row{kTitleScan, nullptr, entryOf(msg->media()->entityCode()), true, nullptr});
            break;
        case kTypeIssuer:
            rows.push_back(
                Row{kTitleIssuer, nullptr, entryOf(msg->media()->entityCode()), true, nullptr});
            break;
        case kTypeNewMember: {
            // Keep the codes worth a row, as a new list.
            std::vector<uint64_t> kept;
            for (const auto& o : msg->mArrObject) {
                auto member = std::dynamic_pointer_cast<TDXDataFishRankEx>(o);
                if (!member) continue;
                const uint64_t code = member->code;
                bool drop = false;
                for (const auto& entry : mArrImage)
                    if (std::to_string(code).size() < 15 || (entry && entry->code == code))
                        drop = true;
                if (!drop) kept.push_back(code);
            }
            for (uint64_t code : kept) {
                auto entry = entryOf(code);
                mArrImage.push_back(entry);
                rows.push_back(Row{kTitleMember, nullptr, entry, true, nullptr});
            }
            break;
        }
        default:
            break;
    }
}

// --- Table. ---

int64_t TDXVCDiary::numberOfSections(pf::UITableView&) {
    return rows.empty() ? 1 : 2;
}

int64_t TDXVCDiary::numberOfRows(pf::UITableView&, int64_t section) {
    if (section == 0 && !rows.empty()) return int64_t(std::min(rows.size(), kMaxNewsRows));
    return 1;
}

pf::CGFloat TDXVCDiary::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (ip.section == 0 && !rows.empty()) return TDXTableViewCellDiaryShow::getCellHeight();
    return seals.empty() ? TDXTableViewCellDiaryGet::getCellHeight200()
                         : TDXTableViewCellDiaryGet::getCellHeight230();
}

std::shared_ptr<pf::UIView> TDXVCDiary::viewForHeader(pf::UITableView&, int64_t section) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = TDXBundle::mainScreenBounds().width;
    auto v = std::make_shared<pf::UIView>(pf::CGRect{0, 0, W, 36});
    v->setBackgroundColor(theme.color_Bg_VC());
    auto l = std::make_shared<pf::UILabel>(pf::CGRect{12, 0, W - 12, 36});
    l->setFont(theme.font_13());
    l->setTextColor(theme.color_999999());
    l->setText(section == 0 && !rows.empty() ? "每天关注一点点" : "每天收获一点点");
    v->addSubview(l);
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCDiary::cellForRow(pf::UITableView& tv,
                                                            pf::NSIndexPath ip) {
    if (ip.section == 0 && !rows.empty()) {
        auto cell = tv.dequeue<TDXTableViewCellDiaryShow>(TDXTableViewCellDiaryShow::kReuseID);
        if (!cell) cell = TDXTableViewCellDiaryShow::make();
        const Row& r = rows[size_t(ip.row)];
        const bool paper = r.title == kTitlePaper && r.paper;
        const uint64_t code = paper ? r.paper->entityCode : (r.content ? r.content->code : 0);
        auto text = TDXDataText::initWithCode(code, std::string());
        cell->labTitle()->setText(r.title);
        if (paper) {
            cell->txtVTitle()->setText(r.paper->nameText() ? r.paper->nameText()->showText()
                                                           : r.paper->paperName);
            cell->labRDesc()->setText(r.red ? "New" : "");
            cell->redView()->setHidden(true);
        } else {
            cell->txtVTitle()->setText(text->showText());
            cell->labRDesc()->setText("");
            cell->redView()->setHidden(!r.red);
        }
        setImageDataText(*cell->imgV(), text);
        return cell;
    }
    auto cell = tv.dequeue<TDXTableViewCellDiaryGet>(TDXTableViewCellDiaryGet::kReuseID);
    if (!cell) cell = TDXTableViewCellDiaryGet::make();
    cell->setFishRoom(fishRoomGet);
    cell->setFishTank(isAdded ? 0 : fishTankAdd, isAdded, {});
    cell->setSealImgIcon(seals);
    cell->fishAdded = isAdded;
    cell->delegate = std::static_pointer_cast<TDXTableViewCellDiaryGetDelegate>(me().lock());
    return cell;
}

void TDXVCDiary::didSelectRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (ip.section != 0 || rows.empty() || size_t(ip.row) >= rows.size()) return;
    const Row& r = rows[size_t(ip.row)];
    auto* nav = navigationController();
    if (!nav) return;
    if (r.title == kTitlePaper || r.title == kTitleIssuer) {
        auto web = std::make_shared<TDXVCWeb>();
        web->setWebType(8);
        if (r.title == kTitlePaper && r.paper) {
            web->code = r.paper->code;
            web->elmentCode = r.paper->entityCode;
        } else {
            web->code = r.issuerPaper ? r.issuerPaper->code : 0;
            web->elmentCode = r.content ? r.content->code : 0;
        }
        nav->pushViewController(web, true);
        return;
    }
    auto vc = TDXScreenRegistry::create("TDXVCDetailEntity");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam =
            std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
                {"type", uint8_t{0}}, {"entityCode", r.content ? r.content->code : uint64_t{0}}});
    nav->pushViewController(vc, true);
}

void TDXVCDiary::diaryFishImgClick() {
    if (auto* nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create("TDXVCBasketHarvest"), true);
}
void TDXVCDiary::diaryTankImgClick() {
    if (auto* nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create("TDXVCTank"), true);
}
void TDXVCDiary::diaryViewSealClick() {
    if (auto* nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create("TDXVCBasketSeal"), true);
}
void TDXVCDiary::diarylabDescClick() {
    UIHelper::pushToMall();
}

void TDXVCDiary::cleanSelf() {
    if (hadCleaned()) return;
    if (auto* t = tableview()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    mArrImage.clear();
    mArrSex.clear();
    mArrSolar.clear();
    mArrZodiac.clear();
    mArrElement.clear();
    auto& nc = pf::NotificationCenter::defaultCenter();
    for (auto t : observers_) nc.removeObserver(t);
    observers_.clear();
    if (session) postNotification("Notification_CleanUnread", session->targetCode);
    TDXViewController::cleanSelf();
}
