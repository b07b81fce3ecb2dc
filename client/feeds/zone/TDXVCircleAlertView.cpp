#include "client/feeds/zone/TDXVCircleAlertView.h"

#include <charconv>
#include <cmath>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using pf::CGRect;

namespace {
constexpr double kSide = 270;
constexpr double kRowHeight = 35;
constexpr uint32_t kCheerFish = 550;

uint64_t codeOf(const std::string& s) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}
}  // namespace

void TDXVCCircleMutableCell::setup() {
    TDXTableViewCellOneSmall::setup();
    setHideLeftIcon(true);
    btnRight()->setImage(imageWithFileName("ic_check_blue_nor"), pf::UIControlStateNormal);
}

void TDXVCCircleMutableCell::refreshWithModel(const TDXVCCircleMutlSelModel& model) {
    txtVTitle()->redrawViewWithTDXDataText(model.nameText);
    btnRight()->setImage(
        imageWithFileName(model.isSelected ? "ic_check_blue_sel" : "ic_check_blue_nor"),
        pf::UIControlStateNormal);
}

TDXVCircleAlertView::TDXVCircleAlertView() {
    pf::UIView::setFrame(CGRect{{0, 0}, {kSide, kSide}});
}

void TDXVCircleAlertView::setFrame(const CGRect& frame) {
    pf::UIView::setFrame(CGRect{frame.origin, {kSide, kSide}});
}

std::shared_ptr<pf::UIView> TDXVCircleAlertView::getSendFishAlertV(
    const std::string& title, const std::string&, const std::string&,
    const std::vector<std::string>& friendsArr) {
    std::vector<uint64_t> codes;
    for (auto& s : friendsArr) codes.push_back(codeOf(s));
    return getSendFishAlertV(title, codes);
}

std::shared_ptr<pf::UIView> TDXVCircleAlertView::getSendFishAlertV(
    const std::string& title, const std::vector<uint64_t>& friendsArr) {
    mArrSelectCodes.clear();
    mArrSendFish.clear();
    for (uint64_t code : friendsArr) {
        auto m = std::make_shared<TDXVCCircleMutlSelModel>();
        m->nameText = TDXDataText::initWithCode(code, "");
        m->code = code;
        mArrSendFish.push_back(m);
    }
    auto& t = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(CGRect{{0, 0}, {kSide, kSide}});

    auto fish = TDXRichTextView::initWithTDXDataText(
        TDXDataText::initWithCode(TDXCode::getFishCode(kCheerFish), "捧场鱼"), nullptr,
        CGRect{{24, 22}, {55, 55}});
    fish->setBackgroundColor(pf::UIColor::clearColor());
    v->addSubview(fish);

    const double h = std::ceil(pf::sizeWithFont(title, t.font_15(), 120).height);
    auto label = std::make_shared<pf::UILabel>(CGRect{{105, 34}, {120, h}});
    label->setNumberOfLines(0);
    label->setFont(t.font_15());
    label->setTextColor(t.color_666666());
    label->setText(title);
    v->addSubview(label);

    auto arrow = std::make_shared<pf::UIImageView>(CGRect{{234, 34}, {24, 24}});
    arrow->setImage(imageWithFileName("ic_extend_arrow_right"));
    v->addSubview(arrow);

    auto row = std::make_shared<pf::UIButton>(CGRect{{12, 34}, {246, 55}});
    row->setBackgroundColor(pf::UIColor::clearColor());
    row->setTag(kTagTitleRow);
    std::weak_ptr<TDXVCircleAlertView> weak =
        std::static_pointer_cast<TDXVCircleAlertView>(shared_from_this());
    row->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->btnClickSel();
    });
    v->addSubview(row);

    auto caption = std::make_shared<pf::UILabel>(CGRect{{99, 97}, {70, 20}});
    caption->setText("选择好友送鱼");
    caption->setTextAlignment(pf::NSTextAlignment::Center);
    caption->setFont(t.font_11());
    caption->setTextColor(t.color_666666());
    v->addSubview(caption);
    v->layer().addSublayer(lineWithFrame(CGRect{{12, 105}, {79, 0.5}}, t.color_d7d7d7()));
    v->layer().addSublayer(lineWithFrame(CGRect{{176, 105}, {79, 0.5}}, t.color_d7d7d7()));

    auto tv = std::make_shared<pf::UITableView>(CGRect{{12, 142}, {246, 110}},
                                                pf::UITableViewStyle::Plain);
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(pf::UIColor::clearColor());
    auto self = std::static_pointer_cast<TDXVCircleAlertView>(shared_from_this());
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    tv->registerCell(kReuse, [] {
        return TDXTableViewCellBase::initWithStyle<TDXVCCircleMutableCell>(
            pf::UITableViewCellStyle::Default, kReuse);
    });
    v->addSubview(tv);
    tableV = tv;
    tv->reloadData();
    return v;
}

void TDXVCircleAlertView::btnClickSel() {
    if (mArrSelectCodes.empty()) {
        TDXHUD::showWithText(std::string("至少选择一个人"));
        return;
    }
    if (auto d = delegate.lock()) d->selSendFish(mArrSelectCodes);
}

void TDXVCircleAlertView::tableReload() {
    if (auto tv = tableV.lock()) tv->reloadData();
}

int64_t TDXVCircleAlertView::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(mArrSendFish.size());
}

pf::CGFloat TDXVCircleAlertView::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return kRowHeight;
}

std::shared_ptr<pf::UITableViewCell> TDXVCircleAlertView::cellForRow(pf::UITableView& tv,
                                                                     pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVCCircleMutableCell>(kReuse);
    if (!cell || ip.row < 0 || ip.row >= static_cast<int64_t>(mArrSendFish.size())) return cell;
    cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    cell->setHideTopSeparate(true);
    cell->setHideBottomSeparate(true);
    cell->btnRight()->setUserInteractionEnabled(false);
    cell->setWidthCell(tv.frame().size.width);
    cell->setHeightCell(kRowHeight);
    cell->cellIndex = ip.row;
    cell->refreshWithModel(*mArrSendFish[static_cast<size_t>(ip.row)]);
    return cell;
}

void TDXVCircleAlertView::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(mArrSendFish.size())) return;
    auto m = mArrSendFish[static_cast<size_t>(ip.row)];
    m->isSelected = !m->isSelected;
    if (m->isSelected)
        mArrSelectCodes.push_back(m);
    else
        std::erase(mArrSelectCodes, m);
    std::weak_ptr<TDXVCircleAlertView> weak =
        std::static_pointer_cast<TDXVCircleAlertView>(shared_from_this());
    pf::mainQueue()->after(pf::fromSeconds(0.1), [weak] {
        if (auto s = weak.lock()) s->tableReload();
    });
}
