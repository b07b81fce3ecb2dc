#include "client/messages/tab/TDXVMessageCell.h"

#include <cmath>

#include "client/core/TDXCode.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr uint8_t kKindRecommendFriends = 4;
constexpr uint8_t kKindRecommendRooms = 21;
constexpr uint8_t kRoomTypeTask = 7;

double avatarSide() {
    return tdxw::isLargeScreen() ? 53 : 50;
}

}  // namespace

TDXMessageCellSources& TDXVMessageCell::sources() {
    static TDXMessageCellSources s;
    return s;
}

void TDXVMessageCell::setup() {
    TDXTableViewCellTwo::setup();
    auto& theme = tdxw::theme();
    setWidthLeftIcon(avatarSide());
    auto time = labRightDesc();
    time->setNumberOfLines(1);
    time->setTextAlignment(pf::NSTextAlignment::Right);
    setOffsetY_RightLabDesc(12);
    txtVSecond()->isDrawAsyc = true;
    txtVTitle()->isAutoPullRefuse = true;

    auto* content = contentView();
    // The row covers its swipe buttons until it is swiped open.
    content->setBackgroundColor(theme.color_ffffff());
    auto badge = std::make_shared<pf::UILabel>();
    badge->setBackgroundColor(theme.color_Badge());
    badge->layer().cornerRadius = 4;
    badge->setClipsToBounds(true);
    badge->setTextColor(theme.color_ffffff());
    badge->setTextAlignment(pf::NSTextAlignment::Center);
    badge->setHidden(true);
    content->addSubview(badge);
    badge_ = badge;

    auto task = std::make_shared<pf::UIImageView>(imageWithFileName("ic_task_symbol"));
    task->setHidden(true);
    content->addSubview(task);
    task_ = task;

    auto top = std::make_shared<pf::UIView>();
    top->setBackgroundColor(theme.color_16a8ef());
    top->setHidden(true);
    content->addSubview(top);
    top_ = top;

    auto intro = std::make_shared<pf::UIView>();
    intro->setClipsToBounds(true);
    intro->setHidden(true);
    auto strip = std::make_shared<pf::UILabel>();
    strip->setBackgroundColor(theme.color_Badge());
    strip->setFont(theme.font_8());
    strip->setTextColor(theme.color_ffffff());
    strip->setTextAlignment(pf::NSTextAlignment::Center);
    strip->setText("NEW");
    strip->setTag(1);
    intro->addSubview(strip);
    content->addSubview(intro);
    intro_ = intro;

    auto notice = std::make_shared<TDXRichTextView>();
    notice->setUserInteractionEnabled(false);
    notice->font = theme.font_Content();
    content->addSubview(notice);
    notice_ = notice;
}

void TDXVMessageCell::layoutSubviews() {
    TDXTableViewCellTwo::layoutSubviews();
    // The hairlines ride on the white content, which covers the swipe buttons.
    auto& contentLayer = contentView()->layer();
    for (auto line : {topLineIfAny(), bottomLineIfAny()})
        if (line && line->superlayer() != &contentLayer) contentLayer.addSublayer(line);
    auto icon = iconIfAny();
    if (!icon) return;
    const pf::CGRect a = icon->frame();
    const double side = a.size.width;
    if (auto b = badge_.lock()) b->setFrame({12 + side - 8, a.origin.y, 8, 8});
    if (auto t = task_.lock())
        t->setFrame({a.origin.x + side - 15, a.origin.y + side - 15, 15, 15});
    const double h = bounds().size.height;
    if (auto bar = top_.lock()) bar->setFrame({0, (h - side * 2 / 3) / 2, 4, side * 2 / 3});
    if (auto intro = intro_.lock()) {
        intro->setFrame({12, (h - side) / 2, side, side});
        intro->layer().cornerRadius = side / 2;
        const double line = tdxw::theme().font_8().lineHeight();
        if (auto* strip = intro->viewWithTag(1)) strip->setFrame({0, side - line, side, line});
    }
    if (auto n = notice_.lock()) {
        const double line = tdxw::theme().font_Content().lineHeight();
        n->setFrame({bounds().size.width - 12 - 60, h - 12 - line, 60, line});
    }
}

void TDXVMessageCell::setupData(const std::shared_ptr<TDXDataSession>& s) {
    data = s;
    session_ = s;
    if (!s) return;
    updateNotice();
    updateName();
    updateDesc();
    updateTime();
    updateBadge();
    updateTop();
    setNeedsLayout();
}

void TDXVMessageCell::updateNotice() {
    auto s = session_.lock();
    if (!s) return;
    if (auto n = notice_.lock()) n->redrawViewWithTDXDataText(s->txtNotice());
    std::weak_ptr<TDXVMessageCell> weak = sharedAs<TDXVMessageCell>();
    std::weak_ptr<TDXDataSession> asked = s;
    const uint64_t target = s->targetCode;
    auto& src = sources();
    if (s->sessionType() == 0 && !s->friendHidesWarning && src.friendNotice) {
        src.friendNotice(target, [weak, asked, target](uint64_t player, std::optional<bool> hide) {
            auto s = asked.lock();
            if (!s || !hide || s->targetCode != player || player != target) return;
            s->friendHidesWarning = hide;
            if (auto c = weak.lock(); c && c->shows(s.get())) c->updateNotice();
        });
    } else if (s->sessionType() == 5 && !s->sessionName()->needPullText() && !s->roomType &&
               src.room) {
        src.room(target, [weak, asked, target](std::optional<TDXMessageCellSources::Room> r) {
            auto s = asked.lock();
            if (!s || !r || r->code != target || s->targetCode != target) return;
            s->roomType = r->roomType;
            s->roomMsgNotice = r->msgNotice;
            if (auto c = weak.lock(); c && c->shows(s.get())) {
                c->updateNotice();
                c->updateName();
            }
        });
    }
}

void TDXVMessageCell::updateName() {
    auto s = session_.lock();
    if (!s) return;
    if (auto t = task_.lock()) t->setHidden(true);
    const uint8_t kind = s->msgClass();
    const bool system = s->sessionType() == 31;
    if (auto intro = intro_.lock())
        intro->setHidden(
            !(system && (kind == kKindRecommendFriends || kind == kKindRecommendRooms)));
    auto name = s->sessionName();
    auto title = TDXDataText::initWithDataText(name);
    std::weak_ptr<TDXVMessageCell> weak = sharedAs<TDXVMessageCell>();
    std::weak_ptr<TDXDataSession> asked = s;
    if (s->sessionType() == 5 && s->roomType) {
        const bool taskRoom = *s->roomType == kRoomTypeTask;
        if (auto t = task_.lock()) t->setHidden(!taskRoom);
        if (taskRoom && s->missionLevel) {
            if (*s->missionLevel == 2 || *s->missionLevel == 3) title->addText("[高危]");
        } else if (taskRoom && sources().missionLevel) {
            const uint64_t target = s->targetCode;
            sources().missionLevel(target, [weak, asked](std::optional<uint32_t> level) {
                auto s = asked.lock();
                if (!s || !level) return;
                s->missionLevel = level;
                if (auto c = weak.lock(); c && c->shows(s.get())) c->updateName();
            });
        }
    }
    txtVTitle()->redrawViewWithTDXDataText(title);
    setImageDataText(*imgVIcon(), name);
    if (!name->needPullText()) return;
    // Runs again only once the pull resolved the name, so a name that never resolves cannot
    // start an endless chain of pulls.
    name->pullDataWithConfig([weak, asked](bool ok, const std::shared_ptr<TDXDataText>& text) {
        auto s = asked.lock();
        if (!ok || !s || !text || text->needPullText() || s->sessionName() != text) return;
        if (auto c = weak.lock(); c && c->shows(s.get())) {
            c->updateName();
            c->updateNotice();
        }
    });
}

void TDXVMessageCell::updateDesc() {
    if (auto s = session_.lock()) txtVSecond()->redrawViewWithTDXDataText(s->txtDesc());
}

void TDXVMessageCell::updateTime() {
    auto s = session_.lock();
    auto lab = labRightDesc();
    if (!s) return;
    lab->setHidden(!s->isTimeDisp);
    if (!s->isTimeDisp) return;
    const std::string text = s->sessionTime();
    setWidthRightLabDesc(std::ceil(pf::sizeWithFont(text, lab->font()).width));
    lab->setText(text);
}

void TDXVMessageCell::updateBadge() {
    auto s = session_.lock();
    if (auto b = badge_.lock()) b->setHidden(!s || s->unreadCount == 0);
}

void TDXVMessageCell::updateTop() {
    auto s = session_.lock();
    if (auto t = top_.lock()) t->setHidden(!s || s->top == 0);
}
