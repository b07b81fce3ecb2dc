#include "client/feeds/circle/TDXVCCollect.h"

#include <algorithm>
#include <functional>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"

namespace {
// The player every sample row belongs to.
constexpr uint64_t kCollectSamplePlayer = 1;

const char* const kCollectSampleText =
    "今天和鱼友们一起去水库钓鱼，天气晴朗，微风不燥。早上五点出发，六点到达钓点，打窝之后很快"
    "就有了鱼讯。先是几条小鲫鱼，接着上了一条两斤多的鲤鱼，大家都很兴奋。中午在岸边吃了自带的"
    "午饭，下午鱼口稍微淡了一些，但还是陆续有收获。傍晚收竿的时候，鱼护里已经满满当当了。回家"
    "路上大家约好下周来，顺便把今天的照片分享给大家看看。钓友圈，记录每次出发。";

std::shared_ptr<TDXDataMsg> sampleEntry(uint64_t code, uint8_t kind, const std::string& text,
                                        bool picture) {
    auto m = TDXData::init<TDXDataMsg>();
    m->msgCode = code;
    m->msgType = kind;
    if (!text.empty()) m->setText(TDXDataText::initWithText(text));
    if (picture)
        m->mDicCache[TDXVCollectCell::kImagesKey] = std::vector<std::string>{"ic_circle_temp"};
    return m;
}
}  // namespace

void TDXVCCollect::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCCollect>(); });
}

void TDXVCCollect::viewDidLoad() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXViewController::viewDidLoad();
    navTitle = "收藏";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCCollect::setup() {
    view()->setBackgroundColor(colorWithARGBString("#f0f4f7"));
    auto me = std::static_pointer_cast<TDXVCCollect>(sharedController());
    auto tv = std::make_shared<pf::UITableView>(view()->bounds());
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    tv->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                            pf::UIViewAutoresizingFlexibleHeight);
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(pf::UIColor::clearColor());
    view()->addSubview(tv);
    tableView = tv;
}

void TDXVCCollect::setupData() {
    rows = {sampleEntry(1, 10, "", true),     sampleEntry(2, 11, kCollectSampleText, false),
            sampleEntry(3, 12, "", false),    sampleEntry(4, 13, "", false),
            sampleEntry(5, 14, "", false),    sampleEntry(6, 15, "555", false),
            sampleEntry(7, 16, "666", false), sampleEntry(8, 17, "", true),
            sampleEntry(9, 18, "666", false)};
    if (auto tv = tableView.lock()) tv->reloadData();
}

int64_t TDXVCCollect::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

pf::CGFloat TDXVCCollect::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(rows.size())) return 0;
    return TDXVCollectCell::getCellHeight(*rows[static_cast<size_t>(ip.row)]);
}

std::shared_ptr<pf::UITableViewCell> TDXVCCollect::cellForRow(pf::UITableView& tv,
                                                              pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVCollectCell>(TDXVCollectCell::kReuse);
    if (!cell) {
        cell = TDXVCollectCell::initWithStyle(pf::UITableViewCellStyle::Subtitle,
                                              TDXVCollectCell::kReuse);
        auto me = std::static_pointer_cast<TDXVCCollect>(sharedController());
        cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(me);
        cell->delegate1 = std::static_pointer_cast<TDXVCollectCellDelegate>(me);
        cell->setRightButtons(
            {TDXSwipeTableCell::buttonWithTitle("", imageWithFileName("ic_circle_left_delete"),
                                                pf::UIColor::clearColor(), kSwipeWidth)});
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    }
    // An opaque row hides the swipe button waiting behind it.
    cell->contentView()->setBackgroundColor(colorWithARGBString("#f0f4f7"));
    cell->setTag(ip.row);
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(rows.size())) {
        const auto& entry = rows[static_cast<size_t>(ip.row)];
        cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, entry->contentHeight}});
        cell->setupData(entry);
    }
    return cell;
}

void TDXVCCollect::willDisplayCell(pf::UITableView&, pf::UITableViewCell& cell, pf::NSIndexPath) {
    cell.setBackgroundColor(pf::UIColor::clearColor());
}

bool TDXVCCollect::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t,
                                              Direction direction) {
    if (direction != RightToLeft) return true;
    auto tv = tableView.lock();
    auto ip = tv ? tv->indexPathForCell(&cell) : std::nullopt;
    if (!ip || ip->row < 0 || ip->row >= static_cast<int64_t>(rows.size())) return true;
    rows.erase(rows.begin() + ip->row);
    tv->deleteRows({*ip}, pf::UITableViewRowAnimation::Left);
    return false;
}

void TDXVCCollect::push(const std::string& name, std::map<std::string, std::any> params) {
    auto screen = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(screen, true);
}

void TDXVCCollect::actionIconWithMsg(const std::shared_ptr<TDXDataMsg>&) {
    push("TDXVCDetailPlayer", {{"playerCode", kCollectSamplePlayer}});
}

void TDXVCCollect::scanTextWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {
    msgData = msg;
    auto text = msg ? msg->text() : nullptr;
    std::weak_ptr<TDXVCCollect> weak = std::static_pointer_cast<TDXVCCollect>(sharedController());
    // The text page hands an edited text back through this block while this screen lives.
    std::function<void(const std::string&)> changed = [weak](const std::string& edited) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->didTextChanged(edited);
    };
    push("TDXVCCircleTextDetail", {{"strContent", text ? text->showText() : std::string()},
                                   {"isFromCollection", true},
                                   {"didTextChanged", changed}});
}

void TDXVCCollect::scanImgWithMsg(const std::shared_ptr<TDXDataMsg>&) {
    TDXHUD::showWithText(std::string("点击图片"));
}

void TDXVCCollect::scanVedioWithMsg(const std::shared_ptr<TDXDataMsg>&) {
    TDXHUD::showWithText(std::string("查看视频"));
}

void TDXVCCollect::scanUrlWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {
    if (!msg) return;
    if (msg->msgType == TDXVCollectCell::kKindMap) TDXHUD::showWithText(std::string("地图"));
    if (msg->msgType == TDXVCollectCell::kKindCub) TDXHUD::showWithText(std::string("Pombi"));
}

void TDXVCCollect::longPressWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {
    if (!msg) return;
    auto text = msg->text();
    const std::string plain = text ? text->showText() : std::string();
    TDXAlertView::actionSheetWithTitle("", {"复制", "取消"}, [plain](int64_t index, bool isCancel) {
        if (index == 0 && !isCancel) pf::UIPasteboard::generalPasteboard().setString(plain);
        TDXAlertView::dismiss();
    });
}

void TDXVCCollect::didTextChanged(const std::string& text) {
    if (!msgData) return;
    msgData->setText(TDXDataText::initWithText(text));
    msgData->contentHeight = 0;
    auto it = std::find(rows.begin(), rows.end(), msgData);
    auto tv = tableView.lock();
    if (it == rows.end() || !tv) return;
    tv->reloadRows({pf::NSIndexPath{0, static_cast<int64_t>(it - rows.begin())}},
                   pf::UITableViewRowAnimation::Automatic);
}

void TDXVCCollect::cleanSelf() {
    if (hadCleaned()) return;
    if (auto tv = tableView.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
        tv->removeFromSuperview();
    }
    tableView.reset();
    msgData.reset();
    TDXViewController::cleanSelf();
}
