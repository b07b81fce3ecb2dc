#include "client/feeds/centre/TDXDiaryCells.h"

#include <algorithm>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace {

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

std::shared_ptr<pf::UILabel> label(const pf::CGRect& frame, const pf::UIFont& font,
                                   const pf::UIColor& color) {
    auto l = std::make_shared<pf::UILabel>(frame);
    l->setFont(font);
    l->setTextColor(color);
    return l;
}

// Coloured runs joined into one attributed text.
std::shared_ptr<pf::NSAttributedString> runs(
    const std::vector<std::pair<std::string, pf::UIColor>>& parts) {
    auto text = std::make_shared<pf::NSMutableAttributedString>();
    for (const auto& [s, color] : parts) {
        pf::TextAttributes a;
        a.font = TDXThemeConfig::sharedInstance().font_13();
        a.foregroundColor = color;
        text->appendAttributedString(pf::NSAttributedString(s, a));
    }
    return text;
}

template <class F>
void onTap(pf::UIView& view, F&& f) {
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([f](pf::UIGestureRecognizer&) { f(); }));
}

}  // namespace

// --- TDXImageViewRed ---

std::shared_ptr<TDXImageViewRed> TDXImageViewRed::initWithFrame(const pf::CGRect& frame) {
    return std::make_shared<TDXImageViewRed>(frame);
}

TDXImageViewRed::TDXImageViewRed(const pf::CGRect& frame) : pf::UIView(frame) {
    setBackgroundColor(pf::UIColor::clearColor());
    imgV_ =
        std::make_shared<pf::UIImageView>(pf::CGRect{0, 0, frame.size.width, frame.size.height});
    addSubview(imgV_);
    imgRed_ = std::make_shared<pf::UIView>(pf::CGRect{frame.size.width - 6, 0, 6, 6});
    imgRed_->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Badge());
    imgRed_->layer().cornerRadius = 3;
    imgRed_->setClipsToBounds(true);
    imgV_->addSubview(imgRed_);
}

void TDXImageViewRed::setImgIcon(std::shared_ptr<pf::UIImage> image) {
    imgV_->setImage(std::move(image));
}

void TDXImageViewRed::setIsShowRed(bool show) {
    imgRed_->setHidden(!show);
}

// --- TDXTableViewCellDiaryGet ---

std::shared_ptr<TDXTableViewCellDiaryGet> TDXTableViewCellDiaryGet::make() {
    auto cell = std::make_shared<TDXTableViewCellDiaryGet>();
    cell->setupUI();
    return cell;
}

TDXTableViewCellDiaryGet::TDXTableViewCellDiaryGet()
    : pf::UITableViewCell(pf::UITableViewCellStyle::Default, kReuseID) {}

void TDXTableViewCellDiaryGet::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = screenWidth();
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    setBackgroundColor(theme.color_ffffff());
    auto* content = contentView();
    std::weak_ptr<TDXTableViewCellDiaryGet> weak = sharedAs<TDXTableViewCellDiaryGet>();

    imgFish_ = std::make_shared<pf::UIImageView>(pf::CGRect{36, 27, 36, 36});
    imgFish_->setImage(imageWithFileName("ic_diary_fishroom"));
    onTap(*imgFish_, [weak] {
        if (auto c = weak.lock())
            if (auto d = c->delegate.lock()) d->diaryFishImgClick();
    });
    content->addSubview(imgFish_);

    imgVR_ = TDXImageViewRed::initWithFrame({36, imgFish_->frame().maxY() + 16, 36, 36});
    imgVR_->setImgIcon(imageWithFileName("ic_diary_fishtank"));
    onTap(*imgVR_, [weak] {
        auto c = weak.lock();
        if (!c) return;
        auto d = c->delegate.lock();
        if (!d) return;
        d->diaryTankImgClick();
        // The new fish has been seen once the tank was opened.
        if (c->fishAdded) c->imgVR_->setIsShowRed(false);
    });
    content->addSubview(imgVR_);

    const double bubbleX = imgFish_->frame().maxX() + 15;
    auto bubble = imageWithFileName("ic_diary_chatbubble");
    auto first = std::make_shared<pf::UIImageView>(pf::CGRect{bubbleX, 27, W - 120, 36});
    auto second = std::make_shared<pf::UIImageView>(
        pf::CGRect{bubbleX, first->frame().maxY() + 16, W - 120, 36});
    for (auto& b : {first, second}) {
        if (bubble)
            b->setImage(bubble->stretchableImageWithLeftCapWidth(int(bubble->size().width / 2), 0));
        content->addSubview(b);
    }
    labFish_ = label({18, 0, W - 120 - 18, 36}, theme.font_13(), theme.color_666666());
    first->addSubview(labFish_);
    labTank_ = label({18, 0, W - 120 - 18, 36}, theme.font_13(), theme.color_666666());
    second->addSubview(labTank_);

    const double line11 = lineHeightUsed(theme.font_11());
    labGet_ =
        label({0, second->frame().maxY() + 23, 65, line11}, theme.font_11(), theme.color_16a8ef());
    labGet_->setCenter({W / 2, labGet_->center().y});
    labGet_->setTextAlignment(pf::NSTextAlignment::Center);
    labGet_->setText("今日无贴章");
    content->addSubview(labGet_);
    for (int side = 0; side < 2; ++side) {
        const double x =
            side == 0 ? labGet_->frame().minX() - 15 - 36 : labGet_->frame().maxX() + 15;
        auto rule = std::make_shared<pf::UIView>(pf::CGRect{x, labGet_->center().y, 36, 1});
        rule->setBackgroundColor(theme.color_d7d7d7());
        content->addSubview(rule);
    }

    viewIcon_ = std::make_shared<pf::UIView>(pf::CGRect{0, labGet_->frame().maxY() + 13, 251, 29});
    viewIcon_->setBackgroundColor(pf::UIColor::clearColor());
    onTap(*viewIcon_, [weak] {
        if (auto c = weak.lock())
            if (auto d = c->delegate.lock()) d->diaryViewSealClick();
    });
    content->addSubview(viewIcon_);

    labtxt_ = label({0, 217 - line11, W, line11}, theme.font_11(), theme.color_999999());
    labtxt_->setTextAlignment(pf::NSTextAlignment::Center);
    labtxt_->setText("投资专家就是我，又有收益可以赚了~");
    onTap(*labtxt_, [weak] {
        if (auto c = weak.lock())
            if (auto d = c->delegate.lock()) d->diarylabDescClick();
    });
    content->addSubview(labtxt_);
}

void TDXTableViewCellDiaryGet::setFishRoom(uint32_t grams) {
    auto& theme = TDXThemeConfig::sharedInstance();
    labFish_->setAttributedText(runs({{"今日收获 ", theme.color_666666()},
                                      {std::to_string(grams) + "g,", theme.color_16a8ef()},
                                      {"加油挣鱼ING", theme.color_666666()}}));
}

void TDXTableViewCellDiaryGet::setFishTank(uint32_t count, bool isNew,
                                           const std::vector<std::string>& names) {
    auto& theme = TDXThemeConfig::sharedInstance();
    if (isNew) {
        std::vector<std::pair<std::string, pf::UIColor>> parts = {
            {"新诞生了一条小鱼:", theme.color_666666()}};
        if (!names.empty()) parts.push_back({names.front(), theme.color_ff9800()});
        labTank_->setAttributedText(runs(parts));
        imgVR_->setIsShowRed(true);
        return;
    }
    labTank_->setAttributedText(runs({{"今日有", theme.color_666666()},
                                      {std::to_string(count) + "条鱼,", theme.color_ff9800()},
                                      {"在茁壮成长", theme.color_666666()}}));
    imgVR_->setIsShowRed(false);
}

void TDXTableViewCellDiaryGet::setSealImgIcon(const std::vector<TDXDiarySeal>& seals) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = screenWidth();
    const double line11 = lineHeightUsed(theme.font_11());
    for (auto* v : std::vector<pf::UIView*>([&] {
             std::vector<pf::UIView*> subs;
             for (auto& s : viewIcon_->subviews()) subs.push_back(s.get());
             return subs;
         }()))
        v->removeFromSuperview();
    if (seals.empty()) {
        labGet_->setText("今日无贴章");
        labtxt_->setFrame({0, 217 - line11 - 29 - 15, W, line11});
        labtxt_->setText("贴个鱼章鱼儿滚滚来~");
        return;
    }
    labGet_->setText("今日贴章");
    labtxt_->setText("投资专家就是我，又有收益可以赚了~");
    auto txt = labtxt_;
    pf::UIView::animate(0.25, [txt, W, line11] { txt->setFrame({0, 217 - line11, W, line11}); });
    const size_t n = std::min<size_t>(seals.size(), 7);
    for (size_t i = 0; i < n; ++i) {
        auto icon = TDXImageViewRed::initWithFrame({37.0 * double(i), 0, 29, 29});
        icon->setTag(int64_t(2000 + i));
        icon->setIsShowRed(seals[i].getSeal);
        if (seals[i].nameText) setImageDataText(*icon->imgV(), seals[i].nameText);
        if (i == 6) {
            icon->imgV()->setBackgroundColor(theme.color_Bg_VC());
            icon->imgV()->layer().cornerRadius = 14.5;
            icon->imgV()->setImage(imageWithFileName("ic_circle_more"));
        }
        viewIcon_->addSubview(icon);
    }
    const pf::CGRect f = viewIcon_->frame();
    viewIcon_->setFrame({f.minX(), f.minY(), double(n) * 37 - 8, f.size.height});
    viewIcon_->setCenter({W / 2, viewIcon_->center().y});
}

// --- TDXTableViewCellDiaryShow ---

std::shared_ptr<TDXTableViewCellDiaryShow> TDXTableViewCellDiaryShow::make() {
    auto cell = std::make_shared<TDXTableViewCellDiaryShow>();
    cell->setupUI();
    return cell;
}

TDXTableViewCellDiaryShow::TDXTableViewCellDiaryShow()
    : pf::UITableViewCell(pf::UITableViewCellStyle::Default, kReuseID) {}

void TDXTableViewCellDiaryShow::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = screenWidth();
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto* content = contentView();
    labTitle_ = label({15, 0, W - 15, 26.5}, theme.font_12(), theme.color_999999());
    content->addSubview(labTitle_);
    auto rule = std::make_shared<pf::UIView>(pf::CGRect{15, 26.5, W - 15, 0.5});
    rule->setBackgroundColor(theme.color_d7d7d7());
    content->addSubview(rule);

    imgV_ = std::make_shared<pf::UIImageView>(pf::CGRect{15, 27 + 12, 36, 36});
    content->addSubview(imgV_);
    txtVTitle_ =
        label({15 + 36 + 10, 27, W - 15 - 36 - 10 - 60, 60}, theme.font_15(), theme.color_666666());
    content->addSubview(txtVTitle_);
    labRDesc_ = label({W - 60, 27, 45, 60}, theme.font_13(), theme.color_f44336());
    labRDesc_->setTextAlignment(pf::NSTextAlignment::Right);
    content->addSubview(labRDesc_);
    redView_ = std::make_shared<pf::UIView>(pf::CGRect{36, -3, 6, 6});
    redView_->setBackgroundColor(theme.color_f44336());
    redView_->layer().cornerRadius = 3;
    redView_->setClipsToBounds(true);
    redView_->setHidden(true);
    imgV_->addSubview(redView_);

    auto gap = std::make_shared<pf::UIView>(pf::CGRect{0, 87, W, 8});
    gap->setBackgroundColor(theme.color_Bg_VC());
    content->addSubview(gap);
}
