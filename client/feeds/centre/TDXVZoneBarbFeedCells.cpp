#include "client/feeds/centre/TDXVZoneBarbFeedCells.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/date.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;

namespace {

constexpr double kTimeRow = 36;
constexpr double kSecondsPerDay = 86400;

TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}

std::shared_ptr<UILabel> label(UIView& into, const CGRect& frame, NSTextAlignment align,
                               const UIColor& color, const UIFont& font) {
    auto l = std::make_shared<UILabel>(frame);
    l->setTextAlignment(align);
    l->setTextColor(color);
    l->setFont(font);
    l->setUserInteractionEnabled(false);
    into.addSubview(l);
    return l;
}

std::shared_ptr<UIImageView> arrow(UIView& into, double width, double height) {
    auto a = std::make_shared<UIImageView>(CGRect{{width - 20, (height - 15) / 2}, {15, 15}});
    a->setImage(imageWithFileName("ic_extend_arrow_right"));
    into.addSubview(a);
    return a;
}

// The text with its last `tail` UTF-16 units in a smaller font and another colour.
std::shared_ptr<NSAttributedString> withTail(const std::string& text, size_t tail,
                                             const UIFont& font, const UIColor& headColor,
                                             const UIFont& tailFont, const UIColor& tailColor) {
    TextAttributes head;
    head.font = font;
    head.foregroundColor = headColor;
    auto s = std::make_shared<NSMutableAttributedString>(text, head);
    const size_t n = s->length();
    const size_t from = tail < n ? n - tail : 0;
    s->setFont(tailFont, NSRange{from, n - from});
    s->setForegroundColor(tailColor, NSRange{from, n - from});
    return s;
}

size_t units(const std::string& text) {
    return pf::utf16Length(text);
}

std::shared_ptr<TDXDataText> playerText(uint64_t code) {
    return TDXDataText::initWithCode(code, std::string());
}

}  // namespace

namespace TDXBarbFeedMetrics {
double lineHeight() {
    return tdxw::isLargeScreen() ? 46 : 43;
}
}  // namespace TDXBarbFeedMetrics

// ---- one line of a card ----

TDXVZoneBarbFeedRankSingle::TDXVZoneBarbFeedRankSingle(const CGRect& frame) : UIView(frame) {
    setupUI();
}

void TDXVZoneBarbFeedRankSingle::setupUI() {
    const double w = bounds().size.width, h = bounds().size.height;
    labName = label(*this, CGRect{{5, 0}, {100, h}}, NSTextAlignment::Left, theme().color_333333(),
                    theme().font_Title());
    layerLine = lineWithFrame(CGRect{{5, h - 0.5}, {w - 10, 0.5}});
    layer().addSublayer(layerLine);
    labRank = label(*this, CGRect{{100, 0}, {w - 200, h}}, NSTextAlignment::Center,
                    UIColor::colorWithHex("#ff5e5e", theme().color_333333()), theme().font_Title());
    labRank->setNumberOfLines(0);
    labElement = label(*this, CGRect{{100, 0}, {w - 200, h}}, NSTextAlignment::Center,
                       theme().color_16a8ef(), theme().font_13());
    labElement->setHidden(true);
    labTotal = label(*this, CGRect{{w - 155, 0}, {150, h}}, NSTextAlignment::Center,
                     theme().color_16a8ef(), theme().font_13());
    viewDetail = std::make_shared<UIView>(CGRect{{12, h}, {w - 24, 22}});
    addSubview(viewDetail);
    imgVIcon = std::make_shared<UIImageView>(CGRect{{0, 0}, {22, 22}});
    imgVIcon->setUserInteractionEnabled(true);
    viewDetail->addSubview(imgVIcon);
    labDetail = label(*viewDetail, CGRect{{27, 0}, {250, 22}}, NSTextAlignment::Left,
                      theme().color_666666(), theme().font_13());
}

void TDXVZoneBarbFeedRankSingle::setupData(const std::shared_ptr<TDXDataFiveRank>& rank) {
    dataFiveRank = rank;
    if (!rank) return;
    const auto& t = theme();
    static const TDXDataRankItem kNone;
    const TDXDataRankItem& e = rank->rankSelf ? *rank->rankSelf : kNone;
    labName->setText(rank->strRankType);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%u%s", e.itemSelf, rank->strRankUnit.c_str());
    labTotal->setAttributedText(withTail(buf, units(rank->strRankUnit), t.font_13(),
                                         t.color_16a8ef(), t.font_9(), t.color_Title()));
    const bool champion = rank->rankDay != 0;
    viewDetail->setHidden(!champion);
    labElement->setHidden(!champion);
    if (champion) {
        labRank->setFont(UIFont::systemFontOfSize(22));
        // The change is a signed count carried in an unsigned field.
        const auto change = static_cast<int32_t>(e.itemEnvelop);
        std::snprintf(buf, sizeof buf, "%+d%s", change, rank->strElement.c_str());
        labElement->setAttributedText(withTail(buf, units(rank->strElement), t.font_13(),
                                               t.color_16a8ef(), t.font_9(), t.color_Title()));
        labElement->setHidden(change == 0);
        setImageDataText(*imgVIcon, playerText(e.itemTopper));
        std::snprintf(buf, sizeof buf, "以%u%s夺得%s榜冠军", e.itemTop, rank->strRankUnit.c_str(),
                      rank->strRankType.c_str());
        labDetail->setText(buf);
    } else {
        labRank->setFont(t.font_Title());
    }
    std::snprintf(buf, sizeof buf, "%u\n名次", rank->rankIndex);
    labRank->setAttributedText(
        withTail(buf, 2, labRank->font(), labRank->textColor(), t.font_9(), t.color_333333()));
    setNeedsLayout();
    layoutIfNeeded();
}

void TDXVZoneBarbFeedRankSingle::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    const double r = TDXBarbFeedMetrics::lineHeight();
    if (dataFiveRank && dataFiveRank->rankDay != 0) {
        const double c = w / 5;
        labName->setFrame(CGRect{{12, 0}, {c, r}});
        labTotal->setFrame(CGRect{{c, 0}, {c, r}});
        labElement->setFrame(CGRect{{2 * c, 0}, {c, r}});
        labRank->setFrame(CGRect{{w - 50, 0}, {50, r}});
        viewDetail->setFrame(CGRect{{12, r}, {w - 24, 22}});
    } else {
        const double c = w / 3;
        labName->setFrame(CGRect{{12, 0}, {c, h}});
        labTotal->setFrame(CGRect{{c, 0}, {c, h}});
        labRank->setFrame(CGRect{{w - 50, 0}, {50, h}});
    }
    layerLine->frame = CGRect{{5, h - 0.5}, {w - 10, 0.5}};
}

// ---- the ranking card ----

TDXVZoneBarbFeedRank::TDXVZoneBarbFeedRank(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::weak_ptr<TDXVZoneBarbFeedRank> TDXVZoneBarbFeedRank::weakMe() {
    return std::static_pointer_cast<TDXVZoneBarbFeedRank>(shared_from_this());
}

std::shared_ptr<TDXVZoneBarbFeedRank> TDXVZoneBarbFeedRank::cellForTableView(UITableView& tv) {
    if (auto cell = tv.dequeue<TDXVZoneBarbFeedRank>(kReuse)) return cell;
    auto cell = std::make_shared<TDXVZoneBarbFeedRank>();
    cell->setupUI();
    cell->delegate = std::dynamic_pointer_cast<TDXVZoneBarbFeedRankDelegate>(tv.tableDelegate());
    return cell;
}

void TDXVZoneBarbFeedRank::setupUI() {
    const double W = tdxw::screenWidth(), R = TDXBarbFeedMetrics::lineHeight();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    selectionStyle = UITableViewCellSelectionStyle::None;
    labTime = label(*contentView(), CGRect{{0, 0}, {W, kTimeRow}}, NSTextAlignment::Center,
                    theme().color_Content(), theme().font_Content());
    const double cw = W - 24;
    viewBg = std::make_shared<UIView>(CGRect{{12, kTimeRow}, {cw, 6 * R}});
    viewBg->setBackgroundColor(UIColor::whiteColor());
    viewBg->layer().cornerRadius = 5;
    viewBg->setClipsToBounds(true);
    contentView()->addSubview(viewBg);
    for (int64_t i = 0; i < 5; ++i) {
        auto line =
            std::make_shared<TDXVZoneBarbFeedRankSingle>(CGRect{{0, double(i) * R}, {cw, R}});
        line->setTag(kTagLine + i);
        line->imgVIcon->setTag(kTagChampion + i);
        viewBg->addSubview(line);
        mArrSingle.push_back(line);
    }
    viewArrow = std::make_shared<UIView>(CGRect{{0, 5 * R}, {cw, R}});
    viewBg->addSubview(viewArrow);
    labMonth = label(*viewArrow, CGRect{{10, 0}, {200, R}}, NSTextAlignment::Left,
                     theme().color_16a8ef(), theme().font_Title());
    imgVArrow = arrow(*viewArrow, cw, R);

    // One recognizer reads the place of a tap, so a champion picture wins over its line.
    auto weak = weakMe();
    viewBg->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            auto me = weak.lock();
            if (!me || g.state() != UIGestureRecognizerState::Ended) return;
            auto d = me->delegate.lock();
            if (!d) return;
            for (const auto& line : me->mArrSingle) {
                const CGPoint p = g.locationInView(line.get());
                if (!line->bounds().contains(p)) continue;
                if (!line->viewDetail->isHidden() &&
                    line->imgVIcon->bounds().contains(g.locationInView(line->imgVIcon.get()))) {
                    d->feedRankCellDidClickedPlayerIndex(*me, line->imgVIcon->tag() - kTagChampion);
                    return;
                }
                d->feedRankCellDidClickedIndex(*me, line->tag() - kTagLine);
                return;
            }
            if (me->viewArrow->bounds().contains(g.locationInView(me->viewArrow.get())))
                d->feedRankCellDidClicked(*me);
        }));
    viewBg->addGestureRecognizer(
        std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& g) {
            auto me = weak.lock();
            if (!me || g.state() != UIGestureRecognizerState::Began) return;
            if (auto d = me->delegate.lock()) d->feedRankCellDidClickedToDelete(*me);
        }));
}

void TDXVZoneBarbFeedRank::setupData(const TDXFiveRankGroup& group) {
    mArrDataFiveRank = group;
    if (group.empty() || !group.front()) return;
    const auto& f = *group.front();
    const double W = tdxw::screenWidth(), R = TDXBarbFeedMetrics::lineHeight();
    labTime->setText(TDXDate::date2StringWithInterval(static_cast<int64_t>(f.rankTime), false));
    // A ranking of the fifth day is the day before's.
    double d = static_cast<double>(f.rankTime);
    if (f.rankDay == 5) d -= kSecondsPerDay;
    char buf[96];
    std::snprintf(buf, sizeof buf, "查看%s月%s日排行榜", pf::formatDate(d, "MM").c_str(),
                  pf::formatDate(d, "dd").c_str());
    labMonth->setText(buf);
    const bool champion = f.rankDay != 0;
    const double q = champion ? (tdxw::isLargeScreen() ? 83 : 80) : R;
    const double cardH = champion ? 5 * q + R : 6 * R;
    const double cw = W - 24;
    viewBg->setFrame(CGRect{{12, labTime->frame().maxY()}, {cw, cardH}});
    for (size_t i = 0; i < mArrSingle.size(); ++i) {
        mArrSingle[i]->setFrame(CGRect{{0, double(i) * q}, {cw, q}});
        mArrSingle[i]->setupData(i < group.size() ? group[i] : nullptr);
    }
    CGRect bar = viewArrow->frame();
    bar.origin.y = mArrSingle.back()->frame().maxY();
    viewArrow->setFrame(bar);
}

double TDXVZoneBarbFeedRank::getCellHeightWithData(const TDXFiveRankGroup& group) {
    const double e = tdxw::isLargeScreen() ? 3 : 0;
    const bool champion = !group.empty() && group.front() && group.front()->rankDay != 0;
    if (champion) return (80 + e) * 5 + kTimeRow + TDXBarbFeedMetrics::lineHeight() + 5;
    return (43 + e) * 6 + kTimeRow + 5;
}

// ---- the praise notice ----

TDXVZoneBarbFeedPraise::TDXVZoneBarbFeedPraise(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::weak_ptr<TDXVZoneBarbFeedPraise> TDXVZoneBarbFeedPraise::weakMe() {
    return std::static_pointer_cast<TDXVZoneBarbFeedPraise>(shared_from_this());
}

std::shared_ptr<TDXVZoneBarbFeedPraise> TDXVZoneBarbFeedPraise::cellForTableView(UITableView& tv) {
    if (auto cell = tv.dequeue<TDXVZoneBarbFeedPraise>(kReuse)) return cell;
    auto cell = std::make_shared<TDXVZoneBarbFeedPraise>();
    cell->setupUI();
    cell->delegate = std::dynamic_pointer_cast<TDXVZoneBarbFeedPraiseDelegate>(tv.tableDelegate());
    return cell;
}

double TDXVZoneBarbFeedPraise::getCellHeight() {
    return tdxw::isLargeScreen() ? 87 : 84;
}

void TDXVZoneBarbFeedPraise::setupUI() {
    const double W = tdxw::screenWidth(), H = TDXBarbFeedMetrics::lineHeight();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    selectionStyle = UITableViewCellSelectionStyle::None;
    labTime = label(*contentView(), CGRect{{0, 0}, {W, kTimeRow}}, NSTextAlignment::Center,
                    theme().color_Content(), theme().font_Content());
    const double cw = W - 24;
    viewBg = std::make_shared<UIView>(CGRect{{12, kTimeRow}, {cw, H}});
    viewBg->setBackgroundColor(UIColor::whiteColor());
    viewBg->layer().cornerRadius = 5;
    contentView()->addSubview(viewBg);
    const double s = tdxw::isLargeScreen() ? 25 : 22;
    imgVIcon = std::make_shared<UIImageView>(CGRect{{5, (H - s) / 2}, {s, s}});
    imgVIcon->setUserInteractionEnabled(true);
    viewBg->addSubview(imgVIcon);
    const double l = lineHeightUsed(theme().font_Title());
    // The text runs up to the arrow, so a long name still leaves the ranking readable.
    const double x = imgVIcon->frame().maxX() + 5;
    richTxt = TDXRichTextView::initWithTDXDataText(
        TDXDataText::init(), nullptr, CGRect{{x, (H - l) / 2}, {std::max(200.0, cw - 25 - x), l}});
    richTxt->font = theme().font_Title();
    richTxt->textColor = theme().color_Title();
    richTxt->setUserInteractionEnabled(false);
    viewBg->addSubview(richTxt);
    arrow(*viewBg, cw, H);

    auto weak = weakMe();
    contentView()->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            auto me = weak.lock();
            if (!me || g.state() != UIGestureRecognizerState::Ended) return;
            auto d = me->delegate.lock();
            if (!d) return;
            if (me->imgVIcon->bounds().contains(g.locationInView(me->imgVIcon.get())))
                d->feedPraiseCellDidClickedPlayer(*me);
            else
                d->feedPraiseCellDidClicked(*me);
        }));
    contentView()->addGestureRecognizer(
        std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& g) {
            auto me = weak.lock();
            if (!me || g.state() != UIGestureRecognizerState::Began) return;
            if (auto d = me->delegate.lock()) d->feedPraiseCellDidClickedToDelete(*me);
        }));
}

void TDXVZoneBarbFeedPraise::setupUpData(const std::shared_ptr<TDXDataFiveRankUp>& up) {
    dataUp = up;
    if (!up) return;
    setImageDataText(*imgVIcon, playerText(up->upSender));
    auto text = TDXDataText::initWithText(std::string());
    text->addCode(up->upSender, std::string());
    text->addText("赞了你的" + up->upRankName);
    richTxt->redrawViewWithTDXDataText(text);
    labTime->setText(TDXDate::date2StringWithInterval(static_cast<int64_t>(up->upTime), false));
}
