#include "client/feeds/circle/TDXVCCircleReport.h"

#include <utility>

#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPI.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr int64_t kReportReasons = 0;
constexpr int64_t kReportEvidence = 1;
constexpr int64_t kReportChat = 1;
constexpr double kReportHeaderH = 36;
constexpr double kReportFooterH = 160;
constexpr double kReportInputH = 90;
constexpr int64_t kReportLimit = 40;
constexpr double kReportBarsH = 64;
}  // namespace

void TDXVCCircleReportCell::setup() {
    TDXTableViewCellOneSmall::setup();
    setHideLeftIcon(true);
    std::weak_ptr<TDXVCCircleReportCell> weak =
        std::static_pointer_cast<TDXVCCircleReportCell>(shared_from_this());
    btnRight()->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
        if (auto s = weak.lock()) s->btnClick(c);
    });
}

void TDXVCCircleReportCell::refreshWithModel(const TDXVCCircleReportModel& model) {
    cellIndex = model.indexCell;
    txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(model.strTitle));
    btnRight()->setImage(imageWithFileName(model.isSelected ? strSelected : strUnselected),
                         pf::UIControlStateNormal);
}

void TDXVCCircleReportCell::btnClick(pf::UIControl&) {
    if (auto d = btnDelegate.lock()) d->didClick(cellIndex);
}

const std::vector<std::string>& TDXVCCircleReport::reasons() {
    static const std::vector<std::string> list = {"色情低俗",           "恶意营销",
                                                  "政治敏感",           "谣言/赌博",
                                                  "诈骗/售假",          "违法(暴力恐怖、违禁品等)",
                                                  "侵权(冒名、诽谤等)", "其他违法和不良信息"};
    return list;
}

void TDXVCCircleReport::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] {
        auto vc = std::make_shared<TDXVCCircleReport>();
        return vc;
    });
}

TDXVCCircleReport::~TDXVCCircleReport() {
    if (keyboardToken_)
        pf::UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
}

void TDXVCCircleReport::viewDidLoad() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXViewController::viewDidLoad();
    if (mDicParam) {
        auto it = mDicParam->find("reportType");
        if (it != mDicParam->end())
            if (const auto* t = std::any_cast<int64_t>(&it->second)) reportType = *t;
    }
    std::weak_ptr<TDXVCCircleReport> weak =
        std::static_pointer_cast<TDXVCCircleReport>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->reportClick();
        },
        std::nullopt, std::string("ic_navi_finish"));
    navTitle = "举报";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setupData();
    setup();
}

void TDXVCCircleReport::setupData() {
    reasonsList.clear();
    const auto& titles = reasons();
    for (size_t i = 0; i < titles.size(); ++i)
        reasonsList.push_back({titles[i], false, static_cast<int64_t>(i)});
}

void TDXVCCircleReport::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto me = std::static_pointer_cast<TDXVCCircleReport>(sharedController());
    auto tv = std::make_shared<pf::UITableView>(view()->bounds());
    tv->setBackgroundColor(theme.color_Bg_VC());
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    view()->addSubview(tv);
    tableView = tv;
    if (reportType != 0) tv->setTableFooterView(createFooter());
    std::weak_ptr<TDXVCCircleReport> weak = me;
    keyboardToken_ = pf::UIApplication::sharedApplication().addKeyboardObserver(
        [weak](pf::UIKeyboardEvent e, const pf::UIKeyboardInfo& info) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (e == pf::UIKeyboardEvent::WillShow) s->handleWillShowKeyboard(info);
            if (e == pf::UIKeyboardEvent::WillHide) s->handleWillHideKeyboard(info);
        });
}

std::shared_ptr<pf::UIView> TDXVCCircleReport::createFooter() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, kReportFooterH}});
    footer->setBackgroundColor(pf::UIColor::clearColor());
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{{12, 0}, {w, kReportHeaderH}});
    title->setBackgroundColor(theme.color_Bg_Chat());
    title->setFont(theme.font_13());
    title->setTextColor(theme.color_999999());
    title->setText("举证内容（选填）");
    footer->addSubview(title);

    auto panel = std::make_shared<pf::UIView>(pf::CGRect{{0, kReportHeaderH}, {w, kReportInputH}});
    panel->setBackgroundColor(pf::UIColor::whiteColor());
    footer->addSubview(panel);
    auto input = TDXVTextLimitInput::initWithFrame(pf::CGRect{{15, 0}, {w - 30, kReportInputH}}, 1);
    input->setMaxLength(kReportLimit);
    input->setPlaceholder("补充说明");
    input->setDelegate(std::static_pointer_cast<TDXVCCircleReport>(sharedController()));
    input->setIsBecomFirstResponder(false);
    panel->addSubview(input);
    limitTextView = input;

    auto count = std::make_shared<pf::UILabel>(
        pf::CGRect{{w - 65, kReportHeaderH + kReportInputH}, {50, 15}});
    count->setTextAlignment(pf::NSTextAlignment::Right);
    count->setFont(theme.font_Text());
    count->setTextColor(theme.color_Text());
    count->setText("0/40");
    footer->addSubview(count);
    lblCount = count;
    return footer;
}

void TDXVCCircleReport::reportClick() {
    TDXLAPI::cmdMonitor("举报");
}

void TDXVCCircleReport::tableReload() {
    if (auto tv = tableView.lock()) tv->reloadData();
}

void TDXVCCircleReport::pullBack() {
    cleanSelf();
    if (auto* nav = aNavigationController(*this)) nav->popViewController(true);
}

const TDXVCCircleReportModel* TDXVCCircleReport::selectedReason() const {
    for (const auto& m : reasonsList)
        if (m.isSelected) return &m;
    return nullptr;
}

int64_t TDXVCCircleReport::numberOfSections(pf::UITableView&) {
    return reportType == kReportChat ? 2 : 1;
}

int64_t TDXVCCircleReport::numberOfRows(pf::UITableView&, int64_t section) {
    return section == kReportReasons ? static_cast<int64_t>(reasonsList.size()) : 1;
}

pf::CGFloat TDXVCCircleReport::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVCCircleReportCell::getCellHeight();
}

pf::CGFloat TDXVCCircleReport::heightForHeader(pf::UITableView&, int64_t) {
    return kReportHeaderH;
}

std::shared_ptr<pf::UIView> TDXVCCircleReport::viewForHeader(pf::UITableView&, int64_t section) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    auto header = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, kReportHeaderH}});
    header->setBackgroundColor(theme.color_Bg_VC());
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{{12, 0}, {w, kReportHeaderH}});
    label->setFont(theme.font_13());
    label->setTextColor(theme.color_999999());
    label->setText(section == kReportReasons ? "请选择举报原因（必填）" : "请选择证据 (选填)");
    header->addSubview(label);
    return header;
}

std::shared_ptr<pf::UITableViewCell> TDXVCCircleReport::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath ip) {
    const double w = tv.bounds().size.width;
    if (ip.section == kReportEvidence) {
        auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "evidence");
        cell->setFrame(pf::CGRect{{0, 0}, {w, TDXTableViewCellOneSmall::getCellHeight()}});
        cell->setHideTopSeparate(false);
        cell->setSeparateBottomX(0.5);
        cell->setHideLeftIcon(true);
        cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("聊天记录"));
        cell->labRightDesc()->setText("未选择");
        return cell;
    }
    auto cell = tv.dequeue<TDXVCCircleReportCell>(TDXVCCircleReportCell::kReuse);
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXVCCircleReportCell>(
            pf::UITableViewCellStyle::Default, TDXVCCircleReportCell::kReuse);
        cell->btnDelegate = std::static_pointer_cast<TDXVCCircleReport>(sharedController());
        cell->strSelected = "ic_radio_blue_sel";
        cell->strUnselected = "ic_radio_blue_nor";
    }
    cell->setFrame(pf::CGRect{{0, 0}, {w, TDXVCCircleReportCell::getCellHeight()}});
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(reasonsList.size()) ? 1 : 0);
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(reasonsList.size()))
        cell->refreshWithModel(reasonsList[static_cast<size_t>(ip.row)]);
    return cell;
}

void TDXVCCircleReport::choose(int64_t index) {
    for (auto& m : reasonsList) m.isSelected = m.indexCell == index;
}

void TDXVCCircleReport::endExplanation() {
    if (auto input = limitTextView.lock()) resignKeyboard(input.get());
}

void TDXVCCircleReport::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.section == kReportEvidence) {
        TDXHUD::showWithText(std::string("选择聊天记录"));
    } else {
        choose(ip.row);
        for (const auto& c : tv.visibleCells())
            if (auto* cell = dynamic_cast<TDXVCCircleReportCell*>(c.get()))
                if (cell->cellIndex >= 0 &&
                    cell->cellIndex < static_cast<int64_t>(reasonsList.size()))
                    cell->refreshWithModel(reasonsList[static_cast<size_t>(cell->cellIndex)]);
    }
    endExplanation();
}

void TDXVCCircleReport::didClick(int64_t index) {
    choose(index);
    tableReload();
    endExplanation();
}

void TDXVCCircleReport::scrollViewWillBeginDragging(pf::UIScrollView&) {
    endExplanation();
}

void TDXVCCircleReport::limitTextLimitInputText(TDXVTextLimitInput&, const std::string& text) {
    if (auto count = lblCount.lock()) count->setText(std::to_string(pf::utf16Length(text)) + "/40");
}

void TDXVCCircleReport::handleWillShowKeyboard(const pf::UIKeyboardInfo& info) {
    auto input = limitTextView.lock();
    auto tv = tableView.lock();
    if (!input || !tv || !input->superview()) return;
    const pf::CGRect f = input->superview()->convertRectToView(input->frame(), view().get());
    const double bottom = f.origin.y + f.size.height;
    const double keyboard = info.frameEnd.size.height;
    const double screenH = TDXBundle::mainScreenBounds().height;
    if (bottom + keyboard > screenH - kReportBarsH)
        keyboardOffSet = bottom + keyboard - screenH + 20;
    const double offset = keyboardOffSet;
    std::weak_ptr<pf::UITableView> weakTable = tv;
    pf::UIView::animate(info.animationDuration, [weakTable, offset] {
        if (auto t = weakTable.lock())
            t->setContentOffset(pf::CGPoint{t->contentOffset().x, t->contentOffset().y + offset});
    });
}

// The table starts below the bars, so its top is the resting place.
void TDXVCCircleReport::handleWillHideKeyboard(const pf::UIKeyboardInfo& info) {
    std::weak_ptr<pf::UITableView> weakTable = tableView;
    pf::UIView::animate(info.animationDuration, [weakTable] {
        if (auto t = weakTable.lock())
            t->setContentOffset(pf::CGPoint{t->contentOffset().x, -t->contentInset().top});
    });
}

void TDXVCCircleReport::cleanSelf() {
    if (hadCleaned()) return;
    reasonsList.clear();
    if (auto tv = tableView.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
    }
    tableView.reset();
    dictEvidence.clear();
    if (keyboardToken_) {
        pf::UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
        keyboardToken_ = 0;
    }
    TDXViewController::cleanSelf();
}
