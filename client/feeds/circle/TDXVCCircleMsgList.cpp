#include "client/feeds/circle/TDXVCCircleMsgList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr const char* kRelatedReuse = "cellIdentifier";
constexpr double kRelatedIcon = 40;
constexpr double kRelatedTextLeft = 64;
constexpr double kRelatedMinHeight = 64;
constexpr uint8_t kRelatedDeleteOne = 0, kRelatedClearAll = 1;

double relatedTextWidth() {
    return TDXBundle::mainScreenBounds().width - kRelatedTextLeft - 12;
}

// A row of the list: the reacting player's picture, the record's text and its time. The row
// keeps the post the record belongs to once it was fetched.
class RelatedRow : public TDXSwipeTableCell {
public:
    using TDXSwipeTableCell::TDXSwipeTableCell;

    static double getCellHeight(TDXDataMsgCircle& record) {
        auto text = record.text();
        double h = 12 + 20 + 6;
        if (text && !text->isEmpty()) {
            TDXRichTextView::sizeOfTDXDataText(*text, relatedTextWidth());
            h += std::ceil(text->heightUsed);
        }
        record.contentHeight = std::max(kRelatedMinHeight, h + 12);
        return record.contentHeight;
    }

    void setupData(const TDXCircle& record) {
        if (!icon_) build();
        if (circleMainOf_ != record) circleMain.reset();
        circleMainOf_ = record;
        if (!record) return;
        setImageDataText(*icon_, TDXDataText::initWithCode(record->msgSender, ""));
        time_->setText(TDXDate::date2StringWithInterval(record->msgTime(), true));
        auto text = record->text();
        const double h = std::max(0.0, record->contentHeight - 12 - 20 - 6 - 12);
        const pf::CGRect f{{kRelatedTextLeft, 12 + 20 + 6}, {relatedTextWidth(), h}};
        text_->setRFrame(f);
        text_->redrawViewWithTDXDataText(text);
        text_->setFrame(f);
    }

    TDXCircle circleMain;

private:
    void build() {
        auto& theme = TDXThemeConfig::sharedInstance();
        icon_ =
            std::make_shared<pf::UIImageView>(pf::CGRect{{12, 12}, {kRelatedIcon, kRelatedIcon}});
        icon_->setClipsToBounds(true);
        icon_->layer().cornerRadius = kRelatedIcon / 2;
        contentView()->addSubview(icon_);
        time_ = std::make_shared<pf::UILabel>(
            pf::CGRect{{kRelatedTextLeft, 12}, {relatedTextWidth(), 20}});
        time_->setFont(theme.font_12());
        time_->setTextColor(theme.color_999999());
        contentView()->addSubview(time_);
        text_ = TDXRichTextView::initWithTDXDataText(
            nullptr, nullptr, pf::CGRect{{kRelatedTextLeft, 38}, {relatedTextWidth(), 0}});
        text_->setUserInteractionEnabled(false);
        contentView()->addSubview(text_);
    }
    std::shared_ptr<pf::UIImageView> icon_;
    std::shared_ptr<pf::UILabel> time_;
    std::shared_ptr<TDXRichTextView> text_;
    TDXCircle circleMainOf_;
};
}  // namespace

void TDXVCCircleMsgList::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCircleMsgList>(); });
}

TDXVCCircleMsgList::TDXVCCircleMsgList() {
    showEmptyView = true;
}

void TDXVCCircleMsgList::viewDidLoad() {
    if (mDicParam) {
        auto it = mDicParam->find("zoneType");
        if (it != mDicParam->end())
            if (const auto* z = std::any_cast<uint8_t>(&it->second)) zoneType = *z;
    }
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXViewController::viewDidLoad();
    navTitle = "消息列表";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && s->hasClear_) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_clean"));
    isFirstLoad = true;
    setup();
    setupData();
}

void TDXVCCircleMsgList::setup() {
    view()->setBackgroundColor(colorWithARGBString("#f0f4f7"));
    auto tv = std::make_shared<pf::UITableView>(view()->bounds());
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(pf::UIColor::clearColor());
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me());
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me()));
    view()->addSubview(tv);
    tableView = tv;
    attachEmptyDataSet(*tv);
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    auto footer = TDXRefreshFooter::footerWithRefreshingAction([weak] {
        if (auto s = weak.lock()) s->loadOldMsg();
    });
    footer->installIn(*tv);
    isLoading = false;
}

void TDXVCCircleMsgList::setupData() {
    loadOldMsg();
}

TDXRefreshFooter* TDXVCCircleMsgList::footer() const {
    auto tv = tableView.lock();
    return tv ? TDXRefreshFooter::footerOf(*tv) : nullptr;
}

TDXCircle TDXVCCircleMsgList::getTargetMsg() {
    if (rows.empty()) {
        auto empty = TDXDataMsgCircle::init();
        empty->setZoneType(zoneType);
        return empty;
    }
    return *std::min_element(rows.begin(), rows.end(), [](const TDXCircle& a, const TDXCircle& b) {
        return a->msgTimeMicro() < b->msgTimeMicro();
    });
}

void TDXVCCircleMsgList::loadOldMsg() {
    if (isLoading) return;
    if (!isFirstLoad && rows.empty()) {
        if (auto* f = footer()) f->endRefreshing();
        return;
    }
    isLoading = true;
    const uint64_t serial = serial_;
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    TDXLAPIMsg::msgRecordCircleRelatedList(
        getTargetMsg(), [weak, serial](std::optional<std::vector<TDXLAPIMsg::MsgPtr>> list,
                                       const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            std::optional<std::vector<TDXCircle>> records;
            if (list) {
                records.emplace();
                for (const auto& m : *list)
                    if (auto c = std::dynamic_pointer_cast<TDXDataMsgCircle>(m))
                        records->push_back(c);
            }
            s->pageArrived(serial, records, e->succeed());
        });
}

void TDXVCCircleMsgList::pageArrived(uint64_t serial,
                                     const std::optional<std::vector<TDXCircle>>& list,
                                     bool succeeded) {
    isLoading = false;
    // A page asked for before the list was cleared belongs to the list that is gone.
    if (serial != serial_) return;
    auto* f = footer();
    if (!succeeded) {
        // The page is still to come: the footer offers a retry, and a first load stays first.
        if (f) f->endRefreshingWithFailure();
        return;
    }
    const bool got = list && !list->empty();
    if (got) {
        rows.insert(rows.end(), list->begin(), list->end());
        reload();
        if (f) f->endRefreshing();
    } else {
        if (!rows.empty() && f) f->endRefreshingWithNoMoreData();
        if (rows.empty() && f) f->endRefreshing();
        if (isFirstLoad) removeClearButton();
    }
    isFirstLoad = false;
}

void TDXVCCircleMsgList::removeClearButton() {
    hasClear_ = false;
    TDXNavigationItem::setItemWithTarget(navigationItem(), false, nullptr, std::nullopt,
                                         std::nullopt);
}

void TDXVCCircleMsgList::reload() {
    if (auto tv = tableView.lock()) tv->reloadData();
}

int64_t TDXVCCircleMsgList::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

double TDXVCCircleMsgList::heightOf(const TDXCircle& record) {
    if (!record) return 0;
    if (record->contentHeight > 0) return record->contentHeight;
    if (record->msgReceiver != 0) {
        auto& theme = TDXThemeConfig::sharedInstance();
        auto own = record->text();
        auto reply = TDXDataText::initWithText("回复");
        if (auto name = record->replyToName())
            for (const auto& part : name->array) {
                auto p = part->copySelf();
                p->color = tdxColorFromColor(theme.color_16a8ef());
                reply->array.push_back(p);
            }
        reply->addText(":");
        if (own)
            for (const auto& part : own->array) reply->array.push_back(part);
        if (own) {
            own->array = reply->array;
            own->clearLayout();
        } else {
            record->setText(reply);
        }
    }
    return RelatedRow::getCellHeight(*record);
}

pf::CGFloat TDXVCCircleMsgList::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(rows.size())) return 0;
    auto record = rows[static_cast<size_t>(ip.row)];
    if (record->hasNew()) {
        std::weak_ptr<TDXVCCircleMsgList> weak = me();
        // The command marks the gap as being filled, so it is asked for once per placeholder.
        TDXLAPIMsg::msgRecordCircleDummy(record, [weak](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (e->succeed())
                s->reload();
            else
                TDXHUD::showWithText(e->errDesc());
        });
        return 0;
    }
    return heightOf(record);
}

std::shared_ptr<pf::UITableViewCell> TDXVCCircleMsgList::cellForRow(pf::UITableView& tv,
                                                                    pf::NSIndexPath ip) {
    auto cell = tv.dequeue<RelatedRow>(kRelatedReuse);
    if (!cell) {
        cell = std::make_shared<RelatedRow>(pf::UITableViewCellStyle::Subtitle, kRelatedReuse);
        cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(me());
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        cell->setRightButtons({TDXSwipeTableCell::buttonWithTitle(
            "", imageWithFileName("ic_circle_left_delete"), std::nullopt, kSwipeWidth)});
    }
    // An opaque row hides the swipe button waiting behind it.
    cell->contentView()->setBackgroundColor(colorWithARGBString("#f0f4f7"));
    TDXCircle record = ip.row >= 0 && ip.row < static_cast<int64_t>(rows.size())
                           ? rows[static_cast<size_t>(ip.row)]
                           : nullptr;
    cell->setFrame(
        pf::CGRect{{0, 0}, {tv.bounds().size.width, record ? record->contentHeight : 0}});
    cell->setupData(record);
    return cell;
}

void TDXVCCircleMsgList::willDisplayCell(pf::UITableView&, pf::UITableViewCell& cell,
                                         pf::NSIndexPath) {
    cell.setBackgroundColor(pf::UIColor::clearColor());
}

void TDXVCCircleMsgList::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(rows.size())) return;
    auto record = rows[static_cast<size_t>(ip.row)];
    auto* row = dynamic_cast<RelatedRow*>(tv.cellForRow(ip).get());
    auto open = [this](const TDXCircle& post) {
        auto screen = TDXScreenRegistry::create("TDXVCCircleDetail");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen))
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                std::map<std::string, std::any>{{"msgDetail", post}});
        if (auto* nav = aNavigationController(*this)) nav->pushViewController(screen, true);
    };
    if (row && row->circleMain) {
        open(row->circleMain);
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("加载中"));
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    std::weak_ptr<pf::UITableViewCell> weakRow =
        row ? std::static_pointer_cast<pf::UITableViewCell>(row->sharedView()) : nullptr;
    TDXLAPIMsg::msgGetMsgDetail(
        record, [weak, weakRow, record](TDXLAPIMsg::MsgPtr post, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            auto main = std::dynamic_pointer_cast<TDXDataMsgCircle>(post);
            if (!main || !e->succeed()) {
                TDXHUD::showWithText(std::string("未取到主消息，无法查看详细"));
                return;
            }
            TDXHUD::dismiss();
            // The row keeps the post only while it still shows the record it was asked for.
            if (auto r = std::dynamic_pointer_cast<RelatedRow>(weakRow.lock()))
                r->circleMain = main;
            auto screen = TDXScreenRegistry::create("TDXVCCircleDetail");
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen))
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                    std::map<std::string, std::any>{{"msgDetail", main}});
            if (auto* nav = aNavigationController(*s)) nav->pushViewController(screen, true);
        });
}

bool TDXVCCircleMsgList::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t,
                                                    Direction direction) {
    if (direction != RightToLeft) return true;
    auto tv = tableView.lock();
    auto ip = tv ? tv->indexPathForCell(&cell) : std::nullopt;
    if (!ip || ip->row < 0 || ip->row >= static_cast<int64_t>(rows.size())) return true;
    auto record = rows[static_cast<size_t>(ip->row)];
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    TDXAlertView::alertWithTitle(TDXAlertView::Title(std::string("确定要删除这条消息?")),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak, record](int64_t index, bool isCancel) {
                                     TDXAlertView::dismiss();
                                     auto s = weak.lock();
                                     if (!s || s->hadCleaned() || isCancel || index != 1) return;
                                     s->deleteRecord(record);
                                 });
    return false;
}

void TDXVCCircleMsgList::deleteRecord(const TDXCircle& record) {
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    TDXLAPIMsg::msgRecordCircleRelatedMsg(
        record, kRelatedDeleteOne, [weak, record](uint32_t, uint64_t, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            // The record is looked up again: rows may have moved while the answer was away.
            auto it = std::find(s->rows.begin(), s->rows.end(), record);
            if (it == s->rows.end()) return;
            const auto row = static_cast<int64_t>(it - s->rows.begin());
            s->rows.erase(it);
            if (auto tv = s->tableView.lock())
                tv->deleteRows({pf::NSIndexPath{0, row}}, pf::UITableViewRowAnimation::Left);
        });
}

void TDXVCCircleMsgList::btnClicked() {
    std::weak_ptr<TDXVCCircleMsgList> weak = me();
    TDXAlertView::alertWithTitle(
        TDXAlertView::Title(std::string("确定清空消息列表吗?")),
        std::vector<std::string>{"取消", "确定"}, [weak](int64_t index, bool isCancel) {
            TDXAlertView::dismiss();
            auto s = weak.lock();
            if (!s || s->hadCleaned() || isCancel || index != 1) return;
            auto all = TDXDataMsgCircle::init();
            all->setZoneType(s->zoneType);
            TDXLAPIMsg::msgRecordCircleRelatedMsg(
                all, kRelatedClearAll, [weak](uint32_t, uint64_t, const TDXDataErrorPtr& e) {
                    auto s = weak.lock();
                    if (!s || s->hadCleaned() || !e->succeed()) return;
                    ++s->serial_;
                    s->rows.clear();
                    s->reload();
                    s->removeClearButton();
                });
        });
}

std::shared_ptr<pf::NSAttributedString> TDXVCCircleMsgList::titleForEmptyDataSet(
    pf::UIScrollView&) {
    auto& t = TDXThemeConfig::sharedInstance();
    pf::TextAttributes a;
    a.font = pf::UIFont::systemFontOfSize(t.fontSize_15());
    a.foregroundColor = t.color_666666();
    return std::make_shared<pf::NSAttributedString>(emptyTitleText(), a);
}

std::shared_ptr<pf::UIImage> TDXVCCircleMsgList::imageForEmptyDataSet(pf::UIScrollView&) {
    return imageWithFileName("ic_error_empty");
}

void TDXVCCircleMsgList::cleanSelf() {
    if (hadCleaned()) return;
    if (auto tv = tableView.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
    }
    tableView.reset();
    TDXViewController::cleanSelf();
}
