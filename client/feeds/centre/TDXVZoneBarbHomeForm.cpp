#include "client/feeds/centre/TDXVZoneBarbHomeForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/date.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIGestureRecognizer.h"

std::shared_ptr<TDXVZoneBarbHomeForm> TDXVZoneBarbHomeForm::initWithFrame(const pf::CGRect& frame) {
    auto form = std::make_shared<TDXVZoneBarbHomeForm>(frame);
    form->setupUI();
    return form;
}

TDXVZoneBarbHomeForm::TDXVZoneBarbHomeForm(const pf::CGRect& frame) : pf::UIView(frame) {}

std::optional<std::string> TDXVZoneBarbHomeForm::getNameOfType(int8_t type) {
    TDXDataFiveRank rank;
    rank.setRankType(type);
    if (rank.strRankType.empty()) return std::nullopt;
    return rank.strRankType;
}

std::optional<std::string> TDXVZoneBarbHomeForm::getUnitOfType(int8_t type) {
    // The daily ranking record is the one place the units are kept, so the chart and the
    // rankings always agree (charm counts grams of fish, luck counts points).
    TDXDataFiveRank rank;
    rank.setRankType(type);
    if (rank.strRankUnit.empty()) return std::nullopt;
    return rank.strRankUnit;
}

std::string TDXVZoneBarbHomeForm::getDaysInfoBefore(int64_t n) {
    const double day = TDXDate::dateLocal() - double(n) * 86400;
    const int month = std::atoi(pf::formatDate(day, "M").c_str());
    const int date = std::atoi(pf::formatDate(day, "d").c_str());
    char text[32];
    if (n == 7 || date == 1)
        std::snprintf(text, sizeof text, "%d月%d日", month, date);
    else
        std::snprintf(text, sizeof text, "%d", date);
    return text;
}

void TDXVZoneBarbHomeForm::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(theme.color_16a8ef());
    layer().cornerRadius = 5;
    setClipsToBounds(true);

    auto line = pf::CALayer::layer();
    line->backgroundColor = theme.color_ffffff();
    layer().addSublayer(line);
    layerLine_ = line;

    auto type = std::make_shared<pf::UILabel>();
    type->setTextAlignment(pf::NSTextAlignment::Left);
    type->setFont(theme.font_15());
    type->setTextColor(theme.color_ffffff());
    type->setUserInteractionEnabled(true);
    std::weak_ptr<TDXVZoneBarbHomeForm> weak = sharedAs<TDXVZoneBarbHomeForm>();
    auto tap = std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->actionTapedTypeName();
    });
    type->addGestureRecognizer(tap);
    addSubview(type);
    labType_ = type;

    auto self = std::make_shared<pf::UILabel>();
    self->setTextAlignment(pf::NSTextAlignment::Right);
    self->setFont(theme.font_15());
    self->setTextColor(theme.color_ffffff());
    addSubview(self);
    labSelf_ = self;

    auto bottom = pf::CALayer::layer();
    bottom->backgroundColor = theme.color_d7d7d7();
    layer().addSublayer(bottom);
    layerLineBottom_ = bottom;

    for (int i = 0; i < kDays; ++i) {
        auto date = std::make_shared<pf::UILabel>();
        date->setFont(pf::UIFont::systemFontOfSize(7));
        date->setTextColor(theme.color_ffffff());
        date->setTag(2000 + i);
        addSubview(date);
        mArrDaysLab_.push_back(date);

        auto value = std::make_shared<pf::UILabel>();
        value->setFont(pf::UIFont::systemFontOfSize(7));
        value->setTextColor(theme.color_ffffff());
        value->setTag(3000 + i);
        value->setHidden(true);
        addSubview(value);
        mArrCountLab_.push_back(value);

        auto dot = pf::CALayer::layer();
        dot->frame = pf::CGRect{0, 0, 5, 5};
        dot->cornerRadius = 2.5;
        dot->masksToBounds = true;
        dot->backgroundColor = theme.color_ffffff();
        dot->hidden = true;
        layer().addSublayer(dot);
        mArrPointLab_.push_back(dot);
    }
}

void TDXVZoneBarbHomeForm::layoutSubviews() {
    const double W = bounds().size.width, H = bounds().size.height;
    auto* line = layerLine();
    if (!line) return;
    line->frame = pf::CGRect{15, 36, W - 30, 0.5};
    if (auto* t = labType()) t->setFrame(pf::CGRect{line->frame.minX(), 0, 100, 36});
    if (auto* s = labSelf()) s->setFrame(pf::CGRect{line->frame.maxX() - 200, 0, 200, 36});
    if (auto* b = layerLineBottom())
        b->frame = pf::CGRect{line->frame.minX(), H - 29, line->frame.size.width, 0.5};
}

void TDXVZoneBarbHomeForm::setRankType(int8_t type) {
    rankType_ = type;
    if (auto* t = labType()) t->setText(getNameOfType(type).value_or(""));
}

void TDXVZoneBarbHomeForm::setupData(const std::shared_ptr<TDXDataOmenRank>& rank) {
    if (!rank) return;
    dataOmenRank_ = rank;
    mArrSevenValue_.assign(rank->mArrDays.begin(), rank->mArrDays.end());

    const std::string unit = getUnitOfType(rank->rankType).value_or("");
    auto text = std::make_shared<pf::NSMutableAttributedString>(
        pf::NSAttributedString(std::to_string(rank->rankToday) + unit));
    const size_t units = pf::utf16Length(unit);
    text->setFont(pf::UIFont::systemFontOfSize(9), pf::NSRange{text->length() - units, units});
    if (auto* s = labSelf()) s->setAttributedText(text);

    layoutSubviews();
    drawLine();
}

double TDXVZoneBarbHomeForm::step() const {
    auto* line = layerLine();
    return line ? line->frame.size.width / 6 : 0;
}

void TDXVZoneBarbHomeForm::reset() {
    if (auto* p = layerPath()) p->removeFromSuperlayer();
    if (auto* c = layerCover()) c->removeFromSuperlayer();
    layerPath_.reset();
    layerCover_.reset();
    mArrSevenPoint_.clear();
}

void TDXVZoneBarbHomeForm::drawLine() {
    reset();
    auto* line = layerLine();
    auto* bottom = layerLineBottom();
    if (!line || !bottom) return;

    auto valueAt = [this](int i) {
        return size_t(i) < mArrSevenValue_.size() ? mArrSevenValue_[size_t(i)] : int64_t(0);
    };
    int64_t M = 0;
    for (int i = 0; i < kDays; ++i) M = std::max(M, valueAt(i));
    maxCount_ = M;

    const double T = line->frame.maxY(), B = bottom->frame.minY();
    const double s = step();
    const double P = B - T - 30;
    for (int i = 0; i < kDays; ++i) {
        const double v = double(valueAt(i));
        // With no value above 0 there is no scale: every point sits on the zero level.
        const double y = M > 0 ? T + 15 + (P - P * v / double(M)) : B - 15;
        mArrSevenPoint_.push_back({line->frame.minX() + i * s, y});
    }

    auto& theme = TDXThemeConfig::sharedInstance();
    auto makePath = [] {
        pf::UIBezierPath p;
        p.lineWidth = 1;
        p.lineCapStyle = pf::CGLineCap::Round;
        p.lineJoinStyle = pf::CGLineJoin::Round;
        return p;
    };
    pf::UIBezierPath linePath = makePath(), areaPath = makePath();
    auto makeLayer = [&theme] {
        auto l = pf::CAShapeLayer::layer();
        l->frame = pf::CGRect{};
        l->fillColor = pf::UIColor::clearColor();
        l->lineCap = pf::CGLineCap::Round;
        l->lineJoin = pf::CGLineJoin::Round;
        l->lineWidth = 1;
        l->strokeColor = theme.color_ffffff();
        return l;
    };
    auto pathLayer = makeLayer();
    auto cover = makeLayer();
    cover->frame = bounds();
    pathLayer->frame = bounds();
    cover->hidden = true;
    layer().addSublayer(cover);
    layer().addSublayer(pathLayer);
    layerCover_ = cover;
    layerPath_ = pathLayer;

    mArrCountFrame_.clear();
    const std::string unit = getUnitOfType(rankType_).value_or("");
    for (int i = 0; i < kDays; ++i) {
        const pf::CGPoint p = mArrSevenPoint_[size_t(i)];
        auto& dot = mArrPointLab_[size_t(i)];
        dot->setPosition(p);
        dot->hidden = false;
        if (i == 0) {
            linePath.moveToPoint(p);
            areaPath.moveToPoint(p);
        } else {
            linePath.addLineToPoint(p);
            areaPath.addLineToPoint(p);
        }
        double left = p.x - s / 2;
        pf::NSTextAlignment align = pf::NSTextAlignment::Center;
        if (i == 0) {
            left = p.x;
            align = pf::NSTextAlignment::Left;
        } else if (i == kDays - 1) {
            left = p.x - s;
            align = pf::NSTextAlignment::Right;
        }
        auto& date = mArrDaysLab_[size_t(i)];
        date->setTextAlignment(align);
        date->setFrame(pf::CGRect{left, bottom->frame.maxY(), s, 29});
        date->setText(getDaysInfoBefore(kDays - i));
        auto& value = mArrCountLab_[size_t(i)];
        value->setTextAlignment(align);
        const pf::CGRect rest{left, p.y - 15, s, 10};
        mArrCountFrame_.push_back(rest);
        value->setFrame(rest);
        value->setText(std::to_string(valueAt(i)) + unit);
    }
    areaPath.addLineToPoint({bottom->frame.maxX(), bottom->frame.minY()});
    areaPath.addLineToPoint({bottom->frame.minX(), bottom->frame.minY()});
    cover->path = areaPath;
    cover->fillColor = colorWithARGBString("#ffffff", 0.15);
    cover->strokeColor = pf::UIColor::clearColor();

    pathLayer->path = linePath;
    auto anim = pf::CABasicAnimation::animationWithKeyPath("strokeEnd");
    anim->fromValue = 0.0;
    anim->toValue = 1.0;
    anim->timingFunction = pf::CAMediaTimingFunction::EaseInEaseOut;
    anim->duration = 1.8;
    std::weak_ptr<pf::CAShapeLayer> weakCover = cover;
    // An interrupted drawing leaves the area hidden.
    anim->completion = [weakCover](bool finished) {
        if (auto c = weakCover.lock(); c && finished) {
            c->hidden = false;
            c->invalidate();
        }
    };
    pathLayer->addAnimation(anim, "layerPath");
    setNeedsDisplay();
}

void TDXVZoneBarbHomeForm::actionTapedTypeName() {
    for (size_t i = 0; i < mArrCountLab_.size(); ++i) {
        mArrCountLab_[i]->setHidden(true);
        if (i < mArrCountFrame_.size()) mArrCountLab_[i]->setFrame(mArrCountFrame_[i]);
    }
}

void TDXVZoneBarbHomeForm::touchesBegan(const pf::UITouchSet& touches, pf::UIEvent*) {
    actionTapedTypeName();
    if (touches.empty() || !touches.front()) return;
    const double s = step();
    // A card too narrow for a chart has no columns to pick.
    if (!(s > 0)) return;
    const double x = touches.front()->locationInView(this).x;
    const double column = std::floor(x / s);
    if (!(column >= 0 && column < kDays)) return;
    auto label = mArrCountLab_[size_t(column)];
    if (!label->isHidden() || size_t(column) >= mArrCountFrame_.size()) return;
    label->setAlpha(0);
    label->setHidden(false);
    const pf::CGRect f = label->frame();
    const double top = layerLine() ? layerLine()->frame.maxY() : f.minY();
    pf::UIView::animate(0.25, [label, f, top] {
        label->setFrame(pf::CGRect{f.minX(), top, f.size.width, f.size.height});
        label->setAlpha(1);
    });
}
