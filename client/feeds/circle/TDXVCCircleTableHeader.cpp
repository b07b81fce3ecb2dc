#include "client/feeds/circle/TDXVCCircleTableHeader.h"

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {
constexpr double kAvatar = 56;
constexpr uint32_t kDownloadEntity = 0x600, kDownloadPlayer = 0x200;
constexpr uint8_t kGetType = 4, kImageStyle = 1;
}  // namespace

std::shared_ptr<TDXVCCircleTableHeader> TDXVCCircleTableHeader::initWithFrame(
    const CGRect& frame, const std::vector<uint8_t>&, uint8_t type, uint64_t code) {
    auto h = std::make_shared<TDXVCCircleTableHeader>(frame);
    h->setup(type, code);
    return h;
}

std::string TDXVCCircleTableHeader::badgeText(int64_t count) {
    return count <= 99 ? std::to_string(count) : std::string("99+");
}

double TDXVCCircleTableHeader::badgeWidth(int64_t count) {
    return count <= 9 ? 18 : count <= 99 ? 23 : 31;
}

void TDXVCCircleTableHeader::setup(uint8_t type, uint64_t code) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double s = tdxw::screenWidth();
    const double w = frame().size.width;
    const double h = coverHeight(s);

    auto cover = std::make_shared<UIImageView>(CGRect{0, 0, w, h});
    cover->setContentMode(UIViewContentMode::ScaleAspectFill);
    cover->setClipsToBounds(true);
    const char* builtIn = type == kTypeEntity ? "ic_work_entity_banner" : "ic_friend_rank_bg";
    // The edition's own cover first, else the app's.
    originBackImage = imageWithFileNameIssuer(builtIn);
    if (!originBackImage) originBackImage = imageWithFileName(builtIn);
    cover->setImage(originBackImage);
    addSubview(cover);
    backImageV = cover;

    const uint64_t own = TDXClientEnv::loginAccountCode();
    // The download keeps the header until it answers, so a late cover still lands.
    auto self = std::static_pointer_cast<TDXVCCircleTableHeader>(sharedView());
    TDXLAPIPublic::getElementImage(
        code != 0 ? code : own, kGetType, type == kTypeEntity ? kDownloadEntity : kDownloadPlayer,
        false, kImageStyle,
        [self](std::shared_ptr<const TDXBytes> bytes, const TDXDataErrorPtr& e) {
            if (!e || !TDXDataError::isSuccessStatus(e->errStatus) || !bytes || bytes->empty())
                return;
            auto picture = UIImage::imageWithData(std::span<const uint8_t>(*bytes));
            if (auto c = self->backImageV.lock(); c && picture) c->setImage(picture);
        });

    std::weak_ptr<TDXVCCircleTableHeader> weak = self;
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto s = weak.lock()) s->tapHandler(g);
    }));

    auto avatar = std::make_shared<UIImageView>(CGRect{15, h - 28, kAvatar, kAvatar});
    avatar->setContentMode(UIViewContentMode::ScaleAspectFill);
    avatar->setClipsToBounds(true);
    avatar->layer().cornerRadius = kAvatar / 2;
    setImageDataText(*avatar, TDXDataText::initWithCode(own, std::string()));
    addSubview(avatar);
    imageVMyHead = avatar;

    auto bubble = std::make_shared<UIView>(CGRect{s - kBubbleW, h + 6, kBubbleW, kBubbleH});
    bubble->setBackgroundColor(UIColor::whiteColor());
    bubble->layer().cornerRadius = kBubbleH / 2;
    auto sender = std::make_shared<UIImageView>(CGRect{4, 4, 20, 20});
    sender->setContentMode(UIViewContentMode::ScaleAspectFill);
    sender->setClipsToBounds(true);
    sender->layer().cornerRadius = 10;
    sender->setTag(1);
    bubble->addSubview(sender);
    auto label = std::make_shared<UILabel>(CGRect{30, 8, 45, 12});
    label->setFont(theme.font_Text());
    label->setText("新消息");
    bubble->addSubview(label);
    const CGRect lf = label->frame();
    auto badge =
        std::make_shared<UILabel>(CGRect{lf.origin.x + lf.size.width + 4, lf.origin.y - 2, 28, 18});
    badge->layer().cornerRadius = 9;
    badge->setClipsToBounds(true);
    badge->setFont(theme.font_Notify());
    badge->setTextAlignment(NSTextAlignment::Center);
    badge->setTextColor(theme.color_ffffff());
    badge->setBackgroundColor(theme.color_Badge());
    badge->setTag(2);
    bubble->addSubview(badge);
    const CGRect bf = badge->frame();
    auto arrow = std::make_shared<UIImageView>(CGRect{bf.origin.x + bf.size.width + 5, 8, 10, 12});
    arrow->setImage(imageWithFileName("ic_cell_arrow_right"));
    bubble->addSubview(arrow);
    addSubview(bubble);
    msgView = bubble;
    lblMsgCount = badge;
    rightArrow = arrow;
}

void TDXVCCircleTableHeader::updateBackGroundImage(const std::shared_ptr<UIImage>& picture) {
    originBackImage = picture;
    if (auto c = backImageV.lock()) c->setImage(picture);
}

void TDXVCCircleTableHeader::updateMyheadVeiw(const std::shared_ptr<UIImage>& picture) {
    if (auto a = imageVMyHead.lock()) a->setImage(picture);
}

void TDXVCCircleTableHeader::updateNewMsgView(uint64_t code, uint32_t msgCount) {
    updateNewMsgView(code, static_cast<int64_t>(msgCount));
}

void TDXVCCircleTableHeader::updateNewMsgView(uint64_t code, int64_t count) {
    auto bubble = msgView.lock();
    auto badge = lblMsgCount.lock();
    auto arrow = rightArrow.lock();
    if (!bubble || !badge || !arrow) return;
    badge->setText(badgeText(count));
    CGRect bf = badge->frame();
    bf.size.width = badgeWidth(count);
    badge->setFrame(bf);
    CGRect af = arrow->frame();
    af.origin.x = bf.origin.x + bf.size.width + 5;
    arrow->setFrame(af);
    auto* sender = dynamic_cast<UIImageView*>(bubble->viewWithTag(1));
    const double s = tdxw::screenWidth();
    double x;
    bubbleOpen_ = count >= 1;
    if (!bubbleOpen_) {
        if (sender) sender->setImage(imageWithFileName("ic_circle_noNew"));
        x = s - bubble->frame().size.height;
    } else {
        if (sender) setImageDataText(*sender, TDXDataText::initWithCode(code, std::string()));
        x = s - (af.origin.x + af.size.width);
    }
    std::weak_ptr<UIView> wb = bubble;
    UIView::animateSpring(0.2, 0, 1.0, 4.0, UIViewAnimationOptionCurveEaseOut, [wb, x] {
        if (auto b = wb.lock()) {
            CGRect f = b->frame();
            f.origin.x = x;
            b->setFrame(f);
        }
    });
}

void TDXVCCircleTableHeader::cleanSelf() {
    imageVMyHead.reset();
}

void TDXVCCircleTableHeader::tapHandler(UIGestureRecognizer& g) {
    if (g.state() != UIGestureRecognizerState::Ended) return;
    const CGPoint p = g.locationInView(this);
    auto inside = [&p](const CGRect& r) {
        return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
               p.y < r.origin.y + r.size.height;
    };
    if (auto a = imageVMyHead.lock(); a && inside(a->frame())) {
        if (myHeadViewClick) myHeadViewClick();
        return;
    }
    if (auto b = msgView.lock(); b && inside(b->frame())) {
        if (newMsgViewClick) newMsgViewClick();
        return;
    }
    if (backgroundClick) backgroundClick();
}
