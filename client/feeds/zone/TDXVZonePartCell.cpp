#include "client/feeds/zone/TDXVZonePartCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextLayout.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

enum class Kind {
    Tide,
    Walk,
    Cub,
    PondStart,
    PondEnd,
    Pond,
    PayShare,
    Shop,
    Net,
    Boat,
    Cate,
    CateOther,
    Paper,
    Other
};

Kind kindOf(const TDXDataMsgCircle& m) {
    if (m.isTide) return Kind::Tide;
    switch (m.msgClass) {
        case 10:
            return m.msgType == 32 ? Kind::Walk : Kind::Cub;
        case 6:
            return m.msgType == 32 ? Kind::PondStart : m.msgType == 39 ? Kind::PondEnd : Kind::Pond;
        case 5:
            return m.msgType == 38 ? Kind::PayShare : Kind::Shop;
        case 2:
            return m.msgType == 34 ? Kind::Net : Kind::Other;
        case 29:
            return m.msgType == 60 ? Kind::Boat : Kind::Other;
        case 27:
            return m.msgType == 34 ? Kind::Cate : Kind::CateOther;
        case 7:
            return Kind::Paper;
        default:
            return Kind::Other;
    }
}

bool hasWaves(TDXDataMsgCircle& m) {
    auto waves = m.getSubArrayWithType(TDXDataMsgCircle::kCircleWave);
    return waves && !waves->empty();
}

double rowWidth() {
    return zonem::isWide() ? 390 : zonem::W() - 24;
}

bool hidesZoneFish() {
    auto issuer = zonem::issuer();
    return issuer && issuer->hideZoneFish;
}

// Growth of a cub in percent: its deposit against what it needs. A cub that needs nothing is
// fully grown once fed at all.
double growth(const TDXDataGift& gift) {
    const uint32_t need = gift.feedInfo ? gift.feedInfo->feedFish : 0;
    if (!gift.feedInfo) return 0;
    if (need == 0) return gift.deposit > 0 ? 100 : 0;
    return std::min(static_cast<double>(gift.deposit) / need, 1.0) * 100;
}

double luck(const TDXDataGift& gift) {
    if (gift.friendFeed == 0 || gift.deposit == 0) return 0;
    return static_cast<double>(gift.friendFeed) / gift.deposit;
}

std::shared_ptr<TDXDataText> waveText(TDXDataMsgCircle& m, const std::vector<TDXCircle>& waves,
                                      bool comment) {
    auto text = comment
                    ? TDXVCircleHelper::analyzeTextObj(waves, TDXDataMsgCircle::kCircleWave)
                    : TDXVCircleHelper::analyzeTextObj(waves, TDXDataMsgCircle::kCircleWave, false);
    text->numberOfline = 0;
    return text;
}

double waveRowHeight(TDXDataMsgCircle& m, bool comment) {
    auto waves = m.getSubArrayWithType(TDXDataMsgCircle::kCircleWave);
    if (!waves) return 0;
    std::vector<TDXCircle> sorted = *waves;
    for (auto& w : sorted) TDXVZonePartCell::getIndex(*w);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TDXCircle& a, const TDXCircle& b) {
        return a->waveTypeIndex < b->waveTypeIndex;
    });
    auto text = waveText(m, sorted, comment);
    TDXRichTextLayout::sizeOfTDXDataText(*text, zonem::likesWidth());
    const double h = text->heightUsed;
    return h + 5 > 20 ? h + 10 : 25;
}

std::string countText(uint64_t history) {
    return std::to_string(std::min<uint64_t>(history, 999));
}

std::shared_ptr<UIButton> cardButton(TDXVZonePartCell& cell, CGRect frame, int64_t tag) {
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(frame);
    b->setTag(tag);
    b->addTarget(cell.sharedAs<TDXVZoneCell>(), &TDXVZoneCell::actionClicked,
                 UIControlEventTouchUpInside);
    return b;
}

std::shared_ptr<UIImageView> picture(const std::string& name, CGRect frame) {
    auto v = std::make_shared<UIImageView>(frame);
    v->setImage(imageWithFileName(name));
    return v;
}

std::shared_ptr<UIButton> orangeButton(TDXVZonePartCell& cell, const std::string& title,
                                       CGRect frame, int64_t tag) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto b = cardButton(cell, frame, tag);
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    b->setTitleFont(theme.font_Button());
    b->setBackgroundColor(theme.color_Btn_Orange());
    b->layer().cornerRadius = 3;
    b->setClipsToBounds(true);
    return b;
}

}  // namespace

// --- Heights. ---

double TDXVZonePartCellKind::height_PayShare(TDXDataMsgCircle& m) {
    const size_t n = m.mArrPayShare.size();
    return static_cast<double>((n + 3) / 4) * 70;
}

double TDXVZonePartCellKind::height_Assist_Tide(TDXDataMsgCircle& m) {
    return waveRowHeight(m, false);
}

double TDXVZonePartCellKind::height_Comment_Tide(TDXDataMsgCircle& m) {
    return waveRowHeight(m, true);
}

double TDXVZonePartCellKind::getCellH_Image(TDXDataMsgCircle& m) const {
    switch (kindOf(m)) {
        case Kind::Tide:
            return height_Paper(m);
        case Kind::Walk:
            return height_Walk(m);
        case Kind::PondStart:
            return height_Yutang_Share(m);
        case Kind::PondEnd:
            return height_PoolGameOver(m);
        case Kind::PayShare:
            return height_PayShare(m);
        case Kind::Net:
            return height_Net(m);
        case Kind::Boat:
            return height_Boat(m);
        case Kind::Cate:
            return height_Cate(m);
        default:
            return TDXVZoneCellKind::getCellH_Image(m);
    }
}

double TDXVZonePartCellKind::getCellH_Expand(TDXDataMsgCircle& m) const {
    return m.isTide ? 0 : TDXVZoneCellKind::getCellH_Expand(m);
}

double TDXVZonePartCellKind::getCellH_Action(TDXDataMsgCircle& m) const {
    if (m.isTide && hasWaves(m)) return m.isDetailPage ? height_Assist_Tide(m) : 50;
    return TDXVZoneCellKind::getCellH_Action(m);
}

double TDXVZonePartCellKind::getCellH_Comment(TDXDataMsgCircle& m) const {
    if (m.isTide) return hasWaves(m) && m.isDetailPage ? height_Comment_Tide(m) : 0;
    return TDXVZoneCellKind::getCellH_Comment(m);
}

const TDXVZoneCellKind& TDXVZonePartCell::kind() {
    static const TDXVZonePartCellKind k;
    return k;
}

// --- Header, image and time rows. ---

void TDXVZonePartCell::updateView_Header(UIView&, TDXDataMsgCircle& m) {
    auto header = drawHeader(m);
    header->setWidthRightOprBtn(36);
    header->btnRightOpr()->setHidden(true);
    const double w = zonem::W();
    if (m.isTide) {
        auto rob =
            cardButton(*this, CGRect{w - 48, 12, 36, 36}, TDXVZoneCellDelegate::kActionTideRob);
        rob->setUserInteractionEnabled(m.tideCanRob);
        if (m.tideCanRob) {
            const char* image = m.flagOperated   ? "ic_tide_rob_ex"
                                : m.tideFishType ? "ic_tide_rob_salted"
                                                 : "ic_tide_rob_fresh";
            rob->setImage(imageWithFileName(image), UIControlStateNormal);
            // A robbed tide only shows that it was.
            if (m.flagOperated) rob->removeAllActions(UIControlEventAllTouchEvents);
        }
        header->addSubview(rob);
    } else {
        auto more =
            cardButton(*this, CGRect{w - 43, 5, 36, 36}, TDXVZoneCellDelegate::kActionOperations);
        more->setImage(imageWithFileName("ic_circle_more"), UIControlStateNormal);
        header->addSubview(more);
    }
    if (m.txtSeal) {
        auto second = header->txtVSecond();
        second->redrawViewWithTDXDataText(m.txtSeal);
        second->setUserInteractionEnabled(true);
        std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
        second->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
                if (auto c = weak.lock()) c->sendAction(c->msg, TDXVZoneCellDelegate::kActionShip);
            }));
    }
}

void TDXVZonePartCell::updateView_Image(UIView& row, TDXDataMsgCircle& m) {
    switch (kindOf(m)) {
        case Kind::Tide:
            drawUrl(m);
            return;
        case Kind::Walk:
            drawWalk(m);
            return;
        case Kind::Cub:
        case Kind::Pond:
            return;
        case Kind::PondStart:
            drawYuTangShare(m);
            return;
        case Kind::PondEnd:
            drawPoolGameOver(m);
            return;
        case Kind::PayShare:
            drawPayShareWithArr(m.mArrPayShare, m);
            return;
        case Kind::Net:
            drawNet(m);
            return;
        case Kind::Boat:
            drawBoat(m);
            return;
        case Kind::Cate:
            drawCate(m);
            return;
        default:
            TDXVZoneCell::updateView_Image(row, m);
            return;
    }
}

void TDXVZonePartCell::updateView_Time(UIView& row, TDXDataMsgCircle& m) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double l = lineHeightUsed(theme.font_Text());
    const std::string time =
        TDXDate::date2StringWithInterval(static_cast<int64_t>(m.msgTime()), false);
    auto text = TDXDataText::init();
    bool touches = false;
    if (m.isTide) {
        text->addText(time);
    } else {
        const TDXColor blue = tdxColorFromColor(theme.color_16a8ef());
        text->addText(time + " ", tdxColorFromColor(theme.color_999999()));
        auto issuer = zonem::issuer();
        switch (kindOf(m)) {
            case Kind::Walk:
                if (m.gift) {
                    if (auto name = m.gift->nameText()) {
                        for (const auto& part : name->array) {
                            if (!part) continue;
                            part->color = blue;
                            text->addTextPartion(part);
                        }
                        if (name->needPullText()) {
                            std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
                            name->pullDataWithConfig(
                                [weak](bool, const std::shared_ptr<TDXDataText>&) {
                                    if (auto c = weak.lock())
                                        c->sendAction(c->msg, TDXVZoneCellDelegate::kActionRefresh);
                                });
                        }
                    }
                }
                touches = true;
                break;
            case Kind::PondStart:
            case Kind::PondEnd:
                text->addText("鱼塘", blue);
                break;
            case Kind::PayShare:
            case Kind::Shop:
                text->addText("商城", blue);
                break;
            case Kind::Net:
                text->addText("鱼网", blue);
                break;
            case Kind::Boat:
                if (m.boatTeam) text->addCode(m.boatTeam->entityCode, std::string(), blue);
                touches = true;
                break;
            case Kind::Cate:
            case Kind::CateOther:
                if (issuer) text->addText(issuer->issuerNameCate, blue);
                break;
            case Kind::Paper:
                if (issuer) text->addText(issuer->issuerNamePaper, blue);
                break;
            default:
                break;
        }
    }
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    auto view = TDXRichTextView::initWithTDXDataText(
        text, self, CGRect{zonem::kMargin, (40 - l) / 2, row.frame().size.width - 52, l});
    view->setUserInteractionEnabled(touches);
    row.addSubview(view);
    if (!m.isTide) TDXVZoneCell::updateView_Time(row, m);
}

void TDXVZonePartCell::updateView_Expand(UIView& row, TDXDataMsgCircle& m) {
    if (!m.isTide) TDXVZoneCell::updateView_Expand(row, m);
}

void TDXVZonePartCell::updateView_Action(UIView& row, TDXDataMsgCircle& m) {
    if (m.isTide) {
        drawAssist_Tide(m);
    } else {
        TDXVZoneCell::updateView_Action(row, m);
    }
}

void TDXVZonePartCell::updateView_Comment(UIView& row, TDXDataMsgCircle& m) {
    if (m.isTide) {
        drawComment_Tide(m);
    } else {
        TDXVZoneCell::updateView_Comment(row, m);
    }
}

std::optional<std::vector<std::string>> TDXVZonePartCell::getOpration() {
    std::vector<std::string> entries;
    if (!msg) return entries;
    const bool noFish = hidesZoneFish();
    if (kindOf(*msg) == Kind::Walk) {
        entries.push_back("ic_circle_dropleft_wishNumber");
        if (!noFish) entries.push_back("ic_circle_dropleft_feed");
        entries.push_back("ic_circle_dropleft_comment");
        return entries;
    }
    const bool own = msg->msgSender == TDXClientEnv::loginAccountCode();
    const bool content =
        msg->msgClass == 100 || (msg->msgClass == 7 && msg->msgType == 32) || msg->isURL;
    if (!noFish && !own && content) entries.push_back("ic_circle_dropleft_feed");
    entries.push_back("ic_circle_dropleft_assist");
    entries.push_back("ic_circle_dropleft_comment");
    return entries;
}

void TDXVZonePartCell::circleOpr(int64_t index, const std::string& imgName) {
    if (imgName == "ic_circle_dropleft_wishNumber") {
        sendAction(msg, TDXVZoneCellDelegate::kActionCubWishes);
    } else if (imgName == "ic_circle_dropleft_feed" && msg && kindOf(*msg) == Kind::Walk) {
        sendAction(msg, TDXVZoneCellDelegate::kActionCubTouch);
    } else {
        TDXVZoneCell::circleOpr(index, imgName);
    }
}

void TDXVZonePartCell::tapGestureHandle_Ads(UIGestureRecognizer&) {
    sendAction(msg, TDXVZoneCellDelegate::kActionCubPage);
}

void TDXVZonePartCell::tapGestureHandle_Touch(UIGestureRecognizer&) {
    if (!hidesZoneFish()) sendAction(msg, TDXVZoneCellDelegate::kActionCubTouch);
}

// --- Tide waves. ---

void TDXVZonePartCell::getIndex(TDXDataMsgCircle& wave) {
    static const std::map<uint16_t, uint32_t> order = {
        {40, 1},  {42, 2},  {41, 3},  {44, 4},  {24, 5},  {32, 6},  {39, 7},
        {38, 8},  {36, 9},  {37, 10}, {21, 11}, {45, 12}, {16, 13}, {35, 14},
        {34, 15}, {33, 16}, {43, 17}, {17, 18}, {18, 19}, {25, 21},
    };
    if (auto it = order.find(wave.waveType); it != order.end()) wave.waveTypeIndex = it->second;
}

const std::vector<TDXCircle>& TDXVZonePartCell::sortedWaves(TDXDataMsgCircle& m) {
    if (wavesOf_ != &m || mArrWave.empty()) {
        wavesOf_ = &m;
        mArrWave.clear();
        if (auto waves = m.getSubArrayWithType(TDXDataMsgCircle::kCircleWave)) mArrWave = *waves;
        for (auto& w : mArrWave) getIndex(*w);
        std::stable_sort(mArrWave.begin(), mArrWave.end(),
                         [](const TDXCircle& a, const TDXCircle& b) {
                             return a->waveTypeIndex < b->waveTypeIndex;
                         });
    }
    return mArrWave;
}

void TDXVZonePartCell::drawAssist_Tide(TDXDataMsgCircle& m) {
    UIView& row = *viewAction();
    const double w = zonem::W();
    row.layer().addSublayer(lineWithFrame(CGRect{zonem::kMargin, 0, std::min(w, 414.0) - 24, 0.5}));
    auto own = m.getSubArrayWithType(TDXDataMsgCircle::kCircleWave, false);
    const auto& sorted = sortedWaves(m);
    if (!own || own->empty()) return;
    auto mode = UIScreen::mainScreen().currentMode().size;
    const size_t most = mode.width == 1242 && mode.height == 2208 ? 5 : 4;
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    if (m.isDetailPage) {
        auto text = waveText(m, sorted, false);
        TDXRichTextLayout::sizeOfTDXDataText(*text, w - 44);
        auto view = TDXRichTextView::initWithTDXDataText(
            text, self, CGRect{zonem::kMargin, 10, w - 44, text->heightUsed});
        view->setUserInteractionEnabled(false);
        view->circleType = TDXDataMsgCircle::kCircleWave;
        row.addSubview(view);
        return;
    }
    auto& theme = TDXThemeConfig::sharedInstance();
    const TDXColor orange = tdxColorFromColor(theme.color_ff9800());
    auto label = [&](double x, double y, uint64_t history, uint64_t added) {
        auto t = TDXDataText::initWithText(countText(history));
        if (added) t->addText("(+" + std::to_string(std::min<uint64_t>(added, 99)) + ")", orange);
        t->numberOfline = 1;
        t->textAlignment = 1;
        auto v = TDXRichTextView::initWithTDXDataText(t, self, CGRect{x, y, 55, 20});
        v->font = theme.font_11();
        v->textAlignment = 1;
        v->setUserInteractionEnabled(false);
        row.addSubview(v);
    };
    const bool more = own->size() > most;
    const std::vector<TDXCircle>& shown = more ? sorted : *own;
    const size_t icons = more ? most : own->size();
    for (size_t i = 0; i < icons; ++i) {
        const auto& wave = shown[i];
        auto icon = picture(TDXDataMsgCircle::getWaveToolImageName(wave->waveType),
                            CGRect{27.5 + 60.0 * i, 3, 24, 24});
        icon->setBackgroundColor(UIColor::clearColor());
        row.addSubview(icon);
        label(12 + 60.0 * i, 27, wave->waveCountHistory, wave->waveCount);
    }
    if (more) {
        uint64_t history = 0, added = 0;
        for (size_t i = most; i < sorted.size(); ++i) {
            history += sorted[i]->waveCountHistory;
            added += sorted[i]->waveCount;
        }
        auto icon = picture("ic_tide_more", CGRect{27.5 + 60.0 * most, 3, 24, 24});
        icon->setBackgroundColor(UIColor::clearColor());
        row.addSubview(icon);
        label(12 + 60.0 * most, 30, history, added);
    }
}

void TDXVZonePartCell::drawComment_Tide(TDXDataMsgCircle& m) {
    UIView& row = *viewComment();
    const double w = zonem::W();
    row.layer().addSublayer(lineWithFrame(CGRect{zonem::kMargin, 0, w > 414 ? 390 : w - 24, 0.5}));
    if (!m.isDetailPage) return;
    auto text = waveText(m, sortedWaves(m), true);
    TDXRichTextLayout::sizeOfTDXDataText(*text, w - 44);
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    auto view = TDXRichTextView::initWithTDXDataText(
        text, self, CGRect{zonem::kMargin, 10, w - 44, text->heightUsed});
    view->setUserInteractionEnabled(false);
    view->circleType = TDXDataMsgCircle::kCircleWave;
    row.addSubview(view);
    if (!text->needPullText()) return;
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>&) {
        auto c = weak.lock();
        if (!c || !c->msg) return;
        c->msg->isChangedComment = true;
        c->sendAction(c->msg, TDXVZoneCellDelegate::kActionLayout);
    });
}

// --- Cards. ---

void TDXVZonePartCell::drawWalk(TDXDataMsgCircle& m) {
    UIView& row = *viewImage();
    const double w = zonem::W(), rw = rowWidth();
    const bool wide = zonem::isWide();
    TDXDataGift none;
    const TDXDataGift& gift = m.gift ? *m.gift : none;
    const double p = growth(gift), q = luck(gift);
    const int stage = p < 35 ? 0 : p > 50 ? 2 : 1;

    auto road = std::make_shared<UIView>(CGRect{12, 78, rw, 6});
    if (auto image = imageWithFileName("ic_circle_walk03"))
        road->setBackgroundColor(UIColor::colorWithPatternImage(image));
    row.addSubview(road);
    auto grass = std::make_shared<UIView>(CGRect{12, 84, rw, 17});
    grass->setBackgroundColor(UIColor::colorWithRGBValue(0x9fc564));
    row.addSubview(grass);
    row.addSubview(
        picture("ic_circle_walk02", CGRect{stage == 2 ? (wide ? 361 : w - 53) : 17, 55, 24, 29}));

    std::weak_ptr<TDXVZonePartCell> weak = sharedAs<TDXVZonePartCell>();
    if (stage != 1) {
        const double b = stage == 0 ? (wide ? 312 : w - 102) : 17;
        row.addSubview(picture("ic_circle_walk_01", CGRect{b, 12, 90, 77}));
        frameAd = CGRect{b + 3, 15, 84.5, 44};
        auto ad = picture("pombi_img_lodaFailed", frameAd);
        ad->setContentMode(UIViewContentMode::ScaleAspectFill);
        ad->setClipsToBounds(true);
        ad->setUserInteractionEnabled(true);
        ad->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
                if (auto c = weak.lock()) c->tapGestureHandle_Ads(g);
            }));
        row.addSubview(ad);
    }
    auto& theme = TDXThemeConfig::sharedInstance();
    auto lucky =
        std::make_shared<UILabel>(CGRect{stage == 2 ? (wide ? 258 : w - 156) : 12, 0, 120, 20});
    lucky->setFont(theme.font_12());
    lucky->setTextColor(theme.color_ff9800());
    lucky->setUserInteractionEnabled(true);
    char buf[48];
    std::snprintf(buf, sizeof buf, "福气指数:%.2f%%", q);
    lucky->setText(buf);
    lucky->setTextAlignment(stage == 2 ? NSTextAlignment::Right : NSTextAlignment::Left);
    row.addSubview(lucky);

    const double track = wide ? 234 : w - 180;
    auto cub = picture("ic_circle_walk_cub", CGRect{p * track / 100 + 50, 37, 55, 55});
    cub->setBackgroundColor(UIColor::clearColor());
    cub->setUserInteractionEnabled(true);
    cub->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (auto c = weak.lock()) c->tapGestureHandle_Touch(g);
        }));
    row.addSubview(cub);

    if (stage != 1) {
        auto product = picture("ic_board_image_loading", frameAd);
        product->setUserInteractionEnabled(false);
        if (m.gift) setImageDataText(*product, m.gift->nameText());
        row.addSubview(product);
    }
    auto progress = std::make_shared<UIView>(CGRect{12, 101, rw, 6});
    progress->setBackgroundColor(UIColor::colorWithRGBValue(0x16854a));
    row.addSubview(progress);
    auto done = std::make_shared<UIView>(CGRect{12, 103.5, p / 100 * 300, 1});
    done->setBackgroundColor(UIColor::colorWithRGBValue(0xf5b725));
    done->setTag(999);
    row.addSubview(done);
}

void TDXVZonePartCell::drawYuTangShare(TDXDataMsgCircle& m) {
    UIView& row = *viewImage();
    if (m.isAddFishPK) {
        row.addSubview(picture("ic_circle_game_startL", CGRect{19, 5, 158, 145}));
        auto b =
            cardButton(*this, CGRect{62, 160, 57, 30}, TDXVZoneCellDelegate::kActionPondResult);
        b->setBackgroundImage(imageWithFileName("ic_circle_pk_nor"), UIControlStateNormal);
        b->setBackgroundImage(imageWithFileName("ic_circle_pk_sel"), UIControlStateSelected);
        row.addSubview(b);
        return;
    }
    auto board = picture("ic_circle_game_addFishTop", CGRect{12, 5, 158, 145});
    row.addSubview(board);
    auto b = cardButton(*this, CGRect{62, 160, 57, 30}, TDXVZoneCellDelegate::kActionPond);
    b->setBackgroundImage(imageWithFileName("ic_circle_gofish_nor"), UIControlStateNormal);
    b->setBackgroundImage(imageWithFileName("ic_circle_gofish_sel"), UIControlStateSelected);
    row.addSubview(b);
    auto& theme = TDXThemeConfig::sharedInstance();
    auto line = [&](CGRect f, const std::string& text) {
        auto l = std::make_shared<UILabel>(f);
        l->setFont(theme.font_9());
        l->setTextColor(UIColor::colorWithRGBValue(0x553823));
        l->setText(text);
        board->addSubview(l);
    };
    line(CGRect{44, 50, 128, 14}, "加鱼数:" + std::to_string(m.fishGold) + "g");
    line(CGRect{44, 64, 128, 18}, "位置:" + std::to_string(m.poolSetCount));
    line(CGRect{44, 82, 128, 18}, "时间:" + TDXDate::date2StringWithInterval(
                                                static_cast<int64_t>(m.poolActNumber), int8_t{16}));
}

void TDXVZonePartCell::drawBoat(TDXDataMsgCircle& m) {
    UIView& row = *viewImage();
    row.addSubview(picture("ic_circle_game_boat", CGRect{12, 5, 158, 145}));
    auto join = cardButton(*this, CGRect{22, 160, 57, 30}, TDXVZoneCellDelegate::kActionBoatJoin);
    join->setBackgroundImage(imageWithFileName("ic_circle_game_boat_start_nor"),
                             UIControlStateNormal);
    for (unsigned s : {UIControlStateHighlighted, UIControlStateSelected})
        join->setBackgroundImage(imageWithFileName("ic_circle_game_boat_start_press"), s);
    auto cheer =
        cardButton(*this, CGRect{103, 160, 57, 30}, TDXVZoneCellDelegate::kActionBoatCheer);
    cheer->setBackgroundImage(imageWithFileName("ic_circle_game_boat_encou_nor"),
                              UIControlStateNormal);
    for (unsigned s : {UIControlStateHighlighted, UIControlStateSelected})
        cheer->setBackgroundImage(imageWithFileName("ic_circle_game_boat_encou_press"), s);
    cheer->setBackgroundImage(imageWithFileName("ic_circle_game_boat_encou_dis"),
                              UIControlStateDisabled);
    if (m.boatTeam && m.boatTeam->isOrdered) {
        join->setHidden(true);
        cheer->setFrame(CGRect{(158 - 57) / 2.0, 160, 57, 30});
    }
    row.addSubview(join);
    row.addSubview(cheer);
}

void TDXVZonePartCell::drawCate(TDXDataMsgCircle&) {
    UIView& row = *viewImage();
    row.addSubview(picture("ic_circle_game_cate", CGRect{12, 5, 158, 145}));
    auto b = cardButton(*this, CGRect{62, 160, 57, 30}, TDXVZoneCellDelegate::kActionCate);
    b->setBackgroundImage(imageWithFileName("ic_circle_game_cate_start_nor"), UIControlStateNormal);
    for (unsigned s : {UIControlStateHighlighted, UIControlStateSelected})
        b->setBackgroundImage(imageWithFileName("ic_circle_game_cate_start_press"), s);
    row.addSubview(b);
}

void TDXVZonePartCell::drawNet(TDXDataMsgCircle& m) {
    drawMap(m);
    viewImage()->addSubview(orangeButton(*this, "进入鱼网", CGRect{30, 128, 158, 25},
                                         TDXVZoneCellDelegate::kActionNet));
}

void TDXVZonePartCell::drawPayShareWithArr(
    const std::vector<std::shared_ptr<TDXDataMsgSysShop>>& products, TDXDataMsgCircle& m) {
    if (products.empty()) return;
    auto all = TDXDataText::init();
    for (size_t i = 0; i < products.size(); ++i) {
        auto name = products[i] ? products[i]->nameText() : nullptr;
        if (!name) continue;
        drawImage(name, CGRect{12 + static_cast<double>(i % 4) * 70,
                               static_cast<double>(i / 4) * 70, 65, 65});
        all->addDataText(name);
    }
    if (!all->needPullText()) return;
    for (const auto& p : products)
        if (p) p->setNameText(nullptr);
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    all->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>&) {
        auto c = weak.lock();
        if (!c || !c->msg) return;
        c->msg->isChangedImage = true;
        c->sendAction(c->msg, TDXVZoneCellDelegate::kActionLayout);
    });
}

void TDXVZonePartCell::drawImage(const std::shared_ptr<TDXDataText>& text, const CGRect& f) {
    UIView& row = *viewImage();
    auto& theme = TDXThemeConfig::sharedInstance();
    auto tile = std::make_shared<UIImageView>(f);
    tile->setBackgroundColor(theme.color_Bg_VC());
    row.addSubview(tile);
    const double h = f.size.height;
    text->clearLayout();
    text->numberOfline = 0;
    text->font = specFromFont(theme.font_10());
    TDXRichTextLayout::sizeOfTDXDataText(*text, h - 5);
    const int64_t lines = std::max<int64_t>(1, std::min<int64_t>(text->numberOflineDrawed, 2));
    const double t = static_cast<double>(lines) * lineHeightUsed(theme.font_10());
    const double side = h - t - 10;
    auto icon = std::make_shared<UIImageView>(
        CGRect{f.origin.x + (h - side) / 2, f.origin.y + 5, side, side});
    setImageDataText(*icon, text);
    row.addSubview(icon);
    text->font = specFromFont(lines >= 2 ? theme.font_9() : theme.font_10());
    text->numberOfline = 2;
    text->textAlignment = 1;
    text->clearLayout();
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    auto view = TDXRichTextView::initWithTDXDataText(
        text, self, CGRect{f.origin.x + 2.5, f.origin.y + 5 + side, f.size.width - 5, t});
    view->textAlignment = 1;
    view->numberOfline = 2;
    row.addSubview(view);
}

// --- Pond result. ---

std::pair<int64_t, std::string> TDXVZonePartCell::scaledCount(int64_t v) {
    if (v > 99999999) return {std::llround(v / 100000000.0), "ic_circle_game_aHundredMillion"};
    if (v >= 10000) return {std::llround(v / 10000.0), "ic_circle_tenThousand"};
    return {v, "ic_circle_game_commonCircle"};
}

void TDXVZonePartCell::drawPoolGameOver(TDXDataMsgCircle& m) {
    UIView& row = *viewImage();
    auto& theme = TDXThemeConfig::sharedInstance();
    const bool wide = zonem::isWide();
    row.addSubview(picture("ic_circle_game_fishResult", CGRect{wide ? 66.0 : 42.0, 0, 174, 27}));
    drawMatchEnd({{"poolEndPeople", m.poolJoin},
                  {"poolEndPush", m.poolPodCount},
                  {"poolEndFishNum", m.poolFishCount},
                  {"poolEndFishTotal", m.poolFishWeight}},
                 32, CGRect{0, 32, 264, 60});
    const double l2 = wide ? 64 : 40;
    auto line = std::make_shared<UIImageView>(CGRect{l2, 102, 174, theme.height_Separate()});
    line->setBackgroundColor(theme.color_Separate());
    row.addSubview(line);
    double y = 107;
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    for (const auto& entry : m.mArrObject) {
        auto list = std::dynamic_pointer_cast<TDXDataRankList>(entry);
        if (!list || list->ranks.empty() || !list->ranks[0]) continue;
        const auto& first = list->ranks[0];
        auto name = TDXDataText::initWithCode(first->playerCode, std::string());
        name->addText(" " + std::to_string(first->sum) + "g");
        row.addSubview(TDXRichTextView::initWithTDXDataText(
            name, self, CGRect{l2, y, frame().size.width - 2 * l2, 25}));
        y += 25;
    }
    y += 5;
    row.addSubview(orangeButton(*this, "查看全部榜单", CGRect{l2, y, 174, 25},
                                TDXVZoneCellDelegate::kActionFishingRank));
}

void TDXVZonePartCell::drawMatchEnd(const std::map<std::string, int64_t>& numbers, double d,
                                    const CGRect& rect) {
    UIView& row = *viewImage();
    auto& theme = TDXThemeConfig::sharedInstance();
    const double c = rect.size.width / 4, g = (c - 45) / 2;
    double x = g + (zonem::isWide() ? 24 : 0);
    static const char* keys[] = {"poolEndPeople", "poolEndPush", "poolEndFishNum",
                                 "poolEndFishTotal"};
    static const char* captions[] = {"参与人数", "下竿总次数", "钓鱼条数", "钓鱼总克数"};
    for (int i = 0; i < 4; ++i) {
        auto it = numbers.find(keys[i]);
        auto [shown, badge] = scaledCount(it == numbers.end() ? 0 : it->second);
        row.addSubview(picture(badge, CGRect{x, d, 45, 45}));
        auto number = std::make_shared<UILabel>(CGRect{x, d + 10, 45, 22});
        number->setFont(theme.font_11());
        number->setTextAlignment(NSTextAlignment::Center);
        number->setTextColor(theme.color_999999());
        number->setText(std::to_string(shown));
        row.addSubview(number);
        auto caption = std::make_shared<UILabel>(CGRect{i == 0 ? 0 : x - g, d + 32.5, c, 45});
        caption->setFont(theme.font_12());
        caption->setTextAlignment(NSTextAlignment::Center);
        caption->setTextColor(theme.color_Text());
        caption->setText(captions[i]);
        row.addSubview(caption);
        x += c;
    }
}
