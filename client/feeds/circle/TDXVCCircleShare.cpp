#include "client/feeds/circle/TDXVCCircleShare.h"

#include <algorithm>
#include <any>
#include <utility>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/utf16.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr int8_t kShareInputLayout = 3;
constexpr double kSharePopDelay = 0.5;
constexpr uint32_t kStudyMaxScore = 10;
constexpr uint32_t kStudyMaxFish = 100;

template <class T>
void take(const std::map<std::string, std::any>& params, const char* key, T& out) {
    auto it = params.find(key);
    if (it == params.end()) return;
    if (const auto* v = std::any_cast<T>(&it->second)) out = *v;
}

// Digits only; empty is 0. Nothing for anything else or a value past 32 bits.
std::optional<uint32_t> digitsValue(const std::string& text) {
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

std::string workTabName() {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer ? issuer->nameWork : std::string();
}
}  // namespace

void TDXVCCircleShare::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return initWithShareType(kShareLink); });
}

std::shared_ptr<TDXVCCircleShare> TDXVCCircleShare::initWithShareType(int64_t type) {
    auto vc = std::make_shared<TDXVCCircleShare>();
    vc->shareType = type;
    return vc;
}

void TDXVCCircleShare::openLink(pf::UINavigationController& nav, const PageLink& link,
                                uint8_t zone) {
    constexpr int8_t kMediaComposite = 20;
    constexpr uint8_t kPostType = 32;
    auto post = TDXDataMsgCircle::init();
    post->msgFrom = TDXClientEnv::loginAccountCode();
    post->setCircleType(TDXDataMsgCircle::kCircleMain);
    post->msgType = kPostType;
    post->setZoneType(zone);
    auto media = TDXDataMedia::initWithMediaClass(kMediaComposite, 0);
    media->urlTitle = link.urlTitle;
    media->urlLink = link.urlLink;
    media->urlFrom = link.urlFrom;
    media->setPaperCode(link.paperCode);
    media->setEntityCode(link.entityCode);
    post->setMedia(media);
    auto vc = initWithShareType(kShareLink);
    vc->msgCircle = post;
    vc->zoneType = zone;
    vc->webType = link.webType;
    nav.pushViewController(vc, true);
}

TDXVCCircleShare::StudyValues TDXVCCircleShare::studyValues(
    const std::string& first, const std::optional<std::string>& second) {
    StudyValues out;
    const std::string& scoreText = second ? *second : first;
    auto score = digitsValue(scoreText);
    if (!score) {
        out.error = "请输入数字";
        return out;
    }
    if (*score > kStudyMaxScore) {
        out.error = "分数只能在0-10之间";
        return out;
    }
    out.score = *score;
    if (!second) return out;
    auto fish = digitsValue(first);
    if (!fish) {
        out.error = "请输入数字";
        return out;
    }
    if (*fish > kStudyMaxFish) {
        out.error = "鱼数只能在0-100之间";
        return out;
    }
    out.fish = *fish;
    return out;
}

TDXVCCircleShare::~TDXVCCircleShare() {
    if (keyboardToken_)
        pf::UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
}

void TDXVCCircleShare::readParams() {
    if (!mDicParam) return;
    const auto& p = *mDicParam;
    take(p, "shareType", shareType);
    take(p, "msgCircle", msgCircle);
    take(p, "zoneType", zoneType);
    take(p, "webType", webType);
    take(p, "isPoolShare", isPoolShare);
    take(p, "poolRoomCode", poolRoomCode);
    take(p, "image", image);
    std::shared_ptr<TDXVCCircleShareDelegate> d;
    take(p, "delegate", d);
    if (d) delegate = d;
}

void TDXVCCircleShare::viewDidLoad() {
    readParams();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCCircleShare::setup() {
    std::weak_ptr<TDXVCCircleShare> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->shareClick();
        },
        std::nullopt, std::string("ic_navi_finish"));
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock()) s->pullBack();
        },
        std::nullopt);
    navTitle = "分享";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    keyboardToken_ = pf::UIApplication::sharedApplication().addKeyboardObserver(
        [weak](pf::UIKeyboardEvent e, const pf::UIKeyboardInfo& info) {
            auto s = weak.lock();
            if (s && !s->hadCleaned() && e == pf::UIKeyboardEvent::WillShow)
                s->handleWillShowKeyboard(info);
        });

    auto& theme = TDXThemeConfig::sharedInstance();
    auto tv = std::make_shared<pf::UITableView>(view()->bounds());
    tv->setBackgroundColor(theme.color_Bg_VC());
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me());
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me()));
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    view()->addSubview(tv);
    tableView = tv;
    tv->setTableHeaderView(createHeader());
    resetTableFooter();

    auto bar = TDXVChatInput::initWithType(kShareInputLayout, nullptr);
    bar->hideKeyBoard(true);
    if (auto in = limitInput.lock(); in && in->textView())
        bar->setTextView(std::static_pointer_cast<pf::UITextView>(in->textView()->sharedView()));
    bar->keyboardNotifierRemove(false);
    view()->addSubview(bar);
    input = bar;
}

void TDXVCCircleShare::setupData() {
    cells.clear();
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    auto arrowCell = [&](const std::string& title) {
        auto c = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "share");
        c->setFrame(pf::CGRect{{0, 0}, {w, TDXTableViewCellOneSmall::getCellHeight()}});
        c->widthRightImage = 15;
        c->imgVRight()->setImage(imageWithFileName("ic_cell_arrow_right"));
        if (!title.empty())
            c->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title));
        return c;
    };
    if (shareType == kShareTemplate) {
        auto who = arrowCell("谁可以看");
        who->setHideTopSeparate(false);
        cells.push_back(who);
        auto remind = arrowCell("提醒谁看");
        remind->setHideTopSeparate(true);
        remind->setSeparateBottomX(0.1);
        remind->imgVIcon()->setImage(imageWithFileName("ic_circle_noNew"));
        cells.push_back(remind);
        auto location = arrowCell("");
        location->imgVIcon()->setImage(imageWithFileName("ic_extend_location"));
        location->setHideTopSeparate(false);
        location->setSeparateBottomX(0.1);
        location->txtVTitle()->setHidden(true);
        auto label = std::make_shared<pf::UILabel>(pf::CGRect{{50, 0}, {w - 90, 44}});
        label->setFont(theme.font_13());
        label->setText("我的位置");
        location->contentView()->addSubview(label);
        lblLocation = label;
        cells.push_back(location);
        return;
    }
    if (shareType != kShareLink || !isWorkPost()) return;
    TDXNavigationItem::setLoading(navigationItem(), true);
    mArrEntity.clear();
    cells.push_back(TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
        pf::UITableViewCellStyle::Default, "company"));
    // The companies come from the work command class once it serves them; until then a work
    // post has no company to go out for and is refused at the share button.
    TDXNavigationItem::setLoading(navigationItem(), false);
}

void TDXVCCircleShare::companiesArrived(const std::vector<std::shared_ptr<TDXDataEntity>>& list) {
    TDXNavigationItem::setLoading(navigationItem(), false);
    bool added = false;
    for (const auto& e : list) {
        if (!e) continue;
        const bool known = std::any_of(mArrEntity.begin(), mArrEntity.end(), [&](const auto& k) {
            return k->entityCode == e->entityCode;
        });
        if (known) continue;
        mArrEntity.push_back(e);
        added = true;
    }
    if (!added) return;
    if (!entity) entity = mArrEntity.front();
    resetTableFooter();
    if (auto tv = tableView.lock()) tv->reloadData();
}

bool TDXVCCircleShare::isWorkPost() const {
    return msgCircle && msgCircle->zoneType == TDXDataMsgCircle::kZoneWork;
}

std::string TDXVCCircleShare::typedText() const {
    auto in = limitInput.lock();
    return in ? in->currentText() : std::string();
}

void TDXVCCircleShare::viewWillAppear(bool) {
    // Only the bar follows the keyboard here; the base screen's appearance steps do not run.
    if (auto bar = input.lock()) bar->keyboardNotifierRemove(false);
}

void TDXVCCircleShare::viewWillDisappear(bool) {
    if (auto bar = input.lock()) bar->keyboardNotifierRemove(true);
}

void TDXVCCircleShare::resetTableFooter() {
    auto tv = tableView.lock();
    if (!tv) return;
    if (webType == kWebStudyPaper && zoneType == TDXDataMsgCircle::kZoneWork)
        tv->setTableFooterView(createStudyFooter(true));
    else if (shareType == kSharePicture || shareType == kShareTallPicture)
        tv->setTableFooterView(createFooter());
    else
        tv->setTableFooterView(nullptr);
}

int64_t TDXVCCircleShare::numberOfSections(pf::UITableView&) {
    return shareType == kShareTemplate ? 2 : 1;
}

int64_t TDXVCCircleShare::numberOfRows(pf::UITableView&, int64_t section) {
    if (shareType == kShareTemplate) return section == 0 ? 1 : 2;
    if (shareType == kShareLink) return isWorkPost() && entity && !cells.empty() ? 1 : 0;
    return 0;
}

pf::CGFloat TDXVCCircleShare::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

pf::CGFloat TDXVCCircleShare::heightForHeader(pf::UITableView&, int64_t) {
    return shareType == kShareTemplate ? 15 : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCCircleShare::cellForRow(pf::UITableView& tv,
                                                                  pf::NSIndexPath ip) {
    const size_t index = ip.section == 0 ? 0 : static_cast<size_t>(ip.row + 1);
    if (index >= cells.size()) return std::make_shared<pf::UITableViewCell>();
    auto cell = cells[index];
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    if (ip.section == 0 && isWorkPost() && entity) {
        auto name = entity->nameText();
        cell->txtVTitle()->redrawViewWithTDXDataText(name);
        setImageDataText(*cell->imgVIcon(), name);
        cell->btnRight()->setHidden(mArrEntity.size() == 1);
    }
    return cell;
}

void TDXVCCircleShare::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row != 0) return;
    auto screen = TDXScreenRegistry::create(msgCircle ? "TDXVCWorkSelCompany" : "TDXVCLocation");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen); base && msgCircle) {
        std::weak_ptr<TDXVCCircleShare> weak = me();
        std::function<void(std::shared_ptr<TDXDataEntity>)> picked =
            [weak](std::shared_ptr<TDXDataEntity> pick) {
                auto s = weak.lock();
                if (!s || s->hadCleaned() || !pick) return;
                if (auto* nav = aNavigationController(*s)) nav->popViewController(true);
                s->entity = pick;
                s->resetTableFooter();
                if (auto t = s->tableView.lock()) t->reloadData();
            };
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"entities", mArrEntity}, {"picked", picked}});
    }
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(screen, true);
}

bool TDXVCCircleShare::limitTextShouldBeginEditing(TDXVTextLimitInput& in) {
    if (auto bar = input.lock()) {
        if (in.textView())
            bar->setTextView(std::static_pointer_cast<pf::UITextView>(in.textView()->sharedView()));
        bar->keyboardNotifierRemove(false);
    }
    textField.reset();
    return true;
}

void TDXVCCircleShare::limitTextLimitInputText(TDXVTextLimitInput&, const std::string& text) {
    if (auto count = labCount.lock()) count->setText(std::to_string(pf::utf16Length(text)) + "/30");
}

bool TDXVCCircleShare::textFieldShouldBeginEditing(pf::UITextField& tf) {
    if (auto bar = input.lock()) bar->keyboardNotifierRemove(true);
    textField = std::static_pointer_cast<pf::UITextField>(tf.sharedView());
    return true;
}

void TDXVCCircleShare::handleWillShowKeyboard(const pf::UIKeyboardInfo& info) {
    auto field = textField.lock();
    auto tv = tableView.lock();
    if (!field || !tv || !field->superview()) return;
    const pf::CGRect f = field->superview()->convertRectToView(field->frame(), view().get());
    const double bottom = f.origin.y + f.size.height;
    const double keyboard = info.frameEnd.size.height;
    const double screenH = TDXBundle::mainScreenBounds().height;
    if (bottom + keyboard <= screenH) return;
    const double grow = bottom + keyboard - screenH + 30;
    std::weak_ptr<pf::UITableView> weakTable = tv;
    pf::UIView::animate(info.animationDuration, [weakTable, grow] {
        if (auto t = weakTable.lock())
            t->setContentOffset(pf::CGPoint{t->contentOffset().x, t->contentOffset().y + grow});
    });
}

void TDXVCCircleShare::scrollViewWillBeginDragging(pf::UIScrollView&) {
    hideKeyBoard();
    textField.reset();
    if (auto bar = input.lock()) bar->hideKeyBoard(true);
}

void TDXVCCircleShare::hideKeyBoard() {
    if (auto* w = pf::UIApplication::sharedApplication().keyWindow()) resignKeyboard(w);
}

void TDXVCCircleShare::studyClick(pf::UIControl& sender) {
    auto* sw = dynamic_cast<pf::UISwitch*>(&sender);
    if (auto tv = tableView.lock(); tv && sw) tv->setTableFooterView(createStudyFooter(sw->isOn()));
}

void TDXVCCircleShare::shareClick() {
    if (auto bar = input.lock()) bar->hideKeyBoard(true);
    std::weak_ptr<TDXVCCircleShare> weak = me();
    auto go = [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->share();
    };
    if (zoneType == TDXDataMsgCircle::kZoneWork || isPoolShare) {
        go();
        return;
    }
    // Asks unless the account skips it this login or the edition never charges for sharing.
    TDXVCircleHelper::confirmFishCost(TDXVCircleHelper::FishCost::Share, zoneType, "分享将扣您5g鱼",
                                      go);
}

void TDXVCCircleShare::share() {
    if (isPoolShare) {
        if (auto d = delegate.lock()) d->shareCircleClick(typedText());
        return;
    }
    if (!msgCircle) {
        // Nothing was prepared to share (the word game opens the screen so).
        TDXHUD::showWithText(std::string("没有可分享的内容"));
        return;
    }
    auto& media = msgCircle->media();
    if (auto in = limitInput.lock(); in && in->textView() && in->textView()->editable)
        media->text = typedText();
    if (isWorkPost()) {
        if (!entity) {
            TDXHUD::showWithText("分享" + workTabName() + "必须选择商家");
            return;
        }
        media->setEntityCode(entity->entityCode);
    }
    auto tv = tableView.lock();
    auto* footer = tv ? tv->tableFooterView().get() : nullptr;
    auto* sw = footer ? dynamic_cast<pf::UISwitch*>(footer->viewWithTag(kTagStudySwitch)) : nullptr;
    if (webType == kWebStudyPaper && sw && sw->isOn()) {
        auto* first = dynamic_cast<pf::UITextField*>(footer->viewWithTag(kTagStudyFirst));
        auto* second = dynamic_cast<pf::UITextField*>(footer->viewWithTag(kTagStudySecond));
        auto values =
            studyValues(first ? first->text() : std::string(),
                        second ? std::optional<std::string>(second->text()) : std::nullopt);
        if (!values.error.empty()) {
            TDXHUD::showWithText(values.error);
            return;
        }
        submitStudy(values.fish, values.score);
        return;
    }
    sendMsg(msgCircle);
}

void TDXVCCircleShare::submitStudy(uint32_t, uint32_t) {
    // Study papers are submitted through the work command class, which decides the user's
    // rights in the company; without it nothing may be submitted.
    TDXHUD::showWithText("您没有权限分享学习资讯到" + workTabName());
}

void TDXVCCircleShare::sendMsg(const TDXCircle& post) {
    TDXHUD::show();
    std::weak_ptr<TDXVCCircleShare> weak = me();
    TDXLAPIMsg::msgSend(post, [weak](const TDXDataErrorPtr& e) {
        if (!e->succeed()) {
            TDXHUD::showWithText(e->errDesc());
            return;
        }
        TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("分享成功"));
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        s->isShared = true;
        pf::mainQueue()->after(pf::fromSeconds(kSharePopDelay), [weak] {
            auto later = weak.lock();
            if (!later || later->hadCleaned()) return;
            if (auto* nav = aNavigationController(*later)) nav->popViewController(true);
        });
    });
}

void TDXVCCircleShare::pullBack() {
    hideKeyBoard();
    if (isShared) {
        TDXViewController::pullBack();
        return;
    }
    std::weak_ptr<TDXVCCircleShare> weak = me();
    TDXAlertView::alertWithTitle(TDXAlertView::Title(std::string("确定退出此次分享？")),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak](int64_t index, bool isCancel) {
                                     TDXAlertView::dismiss();
                                     auto s = weak.lock();
                                     if (!s || s->hadCleaned() || isCancel || index != 1) return;
                                     s->TDXViewController::pullBack();
                                 });
}

void TDXVCCircleShare::cleanSelf() {
    if (hadCleaned()) return;
    cells.clear();
    if (auto bar = input.lock()) bar->keyboardNotifierRemove(true);
    input.reset();
    limitInput.reset();
    imgV.reset();
    image.reset();
    msgCircle.reset();
    if (auto tv = tableView.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
    }
    lblLocation.reset();
    if (keyboardToken_) {
        pf::UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
        keyboardToken_ = 0;
    }
    TDXViewController::cleanSelf();
}
