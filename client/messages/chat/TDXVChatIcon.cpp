#include "client/messages/chat/TDXVChatIcon.h"

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"

std::shared_ptr<TDXVChatIcon> TDXVChatIcon::initWithTarget(
    const std::shared_ptr<TDXVChatIconDelegate>& target) {
    auto v = std::make_shared<TDXVChatIcon>();
    v->setBackgroundColor(std::nullopt);
    v->delegate = target;
    std::weak_ptr<TDXVChatIcon> self = v;
    auto press = std::make_shared<pf::UILongPressGestureRecognizer>([self](auto& g) {
        if (auto s = self.lock()) s->handleLongPress(g);
    });
    press->minimumPressDuration = 0.4;
    v->addGestureRecognizer(press);
    v->addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>([self](auto& g) {
        if (auto s = self.lock()) s->handleSingleTap(g.locationInView(s.get()));
    }));
    return v;
}

void TDXVChatIcon::updateWidthMsg(const TDXMsg& m, const std::shared_ptr<TDXData>& r) {
    msg = m;
    receiver = r;
    needsRebuild_ = true;
    setNeedsLayout();
}

void TDXVChatIcon::layoutSubviews() {
    if (!needsRebuild_) return;
    needsRebuild_ = false;
    rebuild();
}

void TDXVChatIcon::rebuild() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    auto m = msg.lock();
    if (!m) return;
    const double a = TDXChatMetrics::isLargeScreen() ? 43 : 40;
    frameIcon_ = pf::CGRect(m->direction() ? 4 : 12, 0, a, a);
    auto icon = std::make_shared<pf::UIImageView>(frameIcon_);
    auto name = m->msgSenderName();
    auto player = std::dynamic_pointer_cast<TDXDataPlayer>(receiver.lock());
    if (name && player && player->playerCode == TDXClientEnv::loginAccountCode()) {
        // The file-transfer chat with oneself shows which device sent the message.
        auto img =
            imageWithFileName(m->msgChannel == 0 ? "ic_default_file_client" : "ic_default_file_pc");
        if (img) name->dataIcon = std::make_shared<const TDXBytes>(img->pngData());
    }
    setImageDataText(*icon, name);
    addSubview(icon);
}

void TDXVChatIcon::handleSingleTap(pf::CGPoint p) {
    auto m = msg.lock();
    if (!m || frameIcon_.isEmpty()) return;
    if (!frameIcon_.intersects({p.x - 5, p.y - 5, 10, 10})) return;
    if (auto d = delegate.lock()) d->actionWithCode(m->msgSender);
}

void TDXVChatIcon::handleLongPress(pf::UIGestureRecognizer& g) {
    if (g.state() != pf::UIGestureRecognizerState::Began) return;
    auto m = msg.lock();
    if (!m || !TDXChatMetrics::isRoomReceiver(receiver.lock())) return;
    auto code = TDXCode::dataWithCode(m->msgSender);
    if (!code || code->type() != 0 || m->isSendBySelf()) return;
    if (auto d = delegate.lock()) d->chatSpecial(false);
}
