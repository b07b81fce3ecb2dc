#include "EventCards.h"

#include <algorithm>

#include "client/core/TDXRichTextView.h"

std::shared_ptr<TDXDataMsgPlayer> EventCardsTest::playerEvent(uint64_t from, uint8_t msgClass,
                                                              uint8_t msgType,
                                                              const std::string& text) {
    auto m = TDXData::init<TDXDataMsgPlayer>();
    m->msgSender = from;
    m->msgReceiver = from == kSelf ? kOther : kSelf;
    m->msgFrom = from == kSelf ? kOther : from;
    m->msgClass = msgClass;
    m->msgType = msgType;
    m->msgStatus = 0x1000;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kText, 0);
    media->msgClass = msgClass;
    media->msgType = msgType;
    m->setMedia(media);
    if (!text.empty()) m->setText(TDXDataText::initWithText(text));
    return m;
}

std::shared_ptr<TDXDataMsgRoom> EventCardsTest::roomEvent(uint64_t from, uint8_t msgClass,
                                                          uint8_t msgType,
                                                          const std::string& text) {
    auto m = std::dynamic_pointer_cast<TDXDataMsgRoom>(roomMsg(from, msgClass, msgType, ""));
    if (!text.empty()) m->setText(TDXDataText::initWithText(text));
    return m;
}

std::vector<std::string> EventCardsTest::textsOf(const pf::UIView& view) {
    std::vector<std::string> out;
    for (auto& v : view.subviews()) {
        if (v->isHidden()) continue;
        if (auto s = v->accessibilityText(); !s.empty()) out.push_back(s);
        if (auto* rich = dynamic_cast<const TDXRichTextView*>(v.get());
            rich && rich->originalMsgText())
            out.push_back(rich->originalMsgText()->showText());
        for (auto& t : textsOf(*v)) out.push_back(t);
    }
    return out;
}

bool EventCardsTest::shows(const pf::UIView& view, const std::string& text) {
    auto all = textsOf(view);
    return std::find(all.begin(), all.end(), text) != all.end();
}

std::shared_ptr<pf::UIButton> EventCardsTest::buttonOf(const pf::UIView& view, int64_t tag) {
    for (auto& v : view.subviews()) {
        auto b = std::dynamic_pointer_cast<pf::UIButton>(v);
        if (b && !b->isHidden() && b->tag() == tag) return b;
        if (auto inner = buttonOf(*v, tag)) return inner;
    }
    return nullptr;
}

std::vector<std::string> EventCardsTest::buttonsOf(const pf::UIView& view) {
    std::vector<std::string> out;
    for (auto& v : view.subviews()) {
        auto b = std::dynamic_pointer_cast<pf::UIButton>(v);
        if (b && !b->isHidden() && b->tag() != 0)
            out.push_back(b->currentTitle() + ":" + (b->isEnabled() ? "1" : "0"));
    }
    return out;
}
