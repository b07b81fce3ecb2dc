// The chat screen's fish and link alerts: the content views of a fish scene dropped into a room,
// an award to registered members, a fish gift, and the confirmation of a link card with its
// preview, which the alert fills in once the page has been read.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/URLHelper.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXLinkCard.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/base/regex.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

constexpr uint32_t kAlertFishAward = 175;
constexpr uint32_t kAlertFishSafe = 50013;

std::shared_ptr<pf::UILabel> chatAlertLabel(pf::UIView& parent, const pf::CGRect& r,
                                            const std::string& text, const pf::UIFont& font,
                                            const pf::UIColor& color) {
    auto l = std::make_shared<pf::UILabel>(r);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    parent.addSubview(l);
    return l;
}

std::shared_ptr<pf::UITextField> chatAlertNumberField(pf::UIView& parent, const pf::CGRect& r,
                                                      int64_t tag) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto f = std::make_shared<pf::UITextField>(r);
    f->setFont(t.font_AlertInput());
    f->setTextColor(t.color_666666());
    f->keyboardType = pf::UIKeyboardType::NumberPad;
    f->setTag(tag);
    parent.addSubview(f);
    return f;
}

void chatAlertLine(pf::UIView& parent, const pf::CGRect& r) {
    auto v = std::make_shared<pf::UIView>(r);
    v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Separate());
    parent.addSubview(v);
}

std::string chatFishName(TDXLModeChatMoreFish& fish) {
    auto text = fish.nameText();
    return text ? text->showText() : fish.title;
}

// The icon, name and description every fish input opens with, in a view 270 wide.
std::shared_ptr<pf::UIView> chatFishHeader(TDXLModeChatMoreFish& fish) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto view = std::make_shared<pf::UIView>(pf::CGRect{0, 0, 270, 69});
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{12, 12, 45, 45});
    setImageDataText(*icon, fish.nameText());
    view->addSubview(icon);
    const double lTitle = lineHeightUsed(t.font_Title());
    chatAlertLabel(*view, {62, 12, 196, lTitle}, chatFishName(fish), t.font_Title(),
                   t.color_333333());
    chatAlertLabel(*view, {62, 12 + lTitle + 5, 166, lineHeightUsed(t.font_Chat_Desc())},
                   fish.modeDesc, t.font_Chat_Desc(), t.color_666666());
    return view;
}

}  // namespace

std::shared_ptr<pf::UIView> TDXVCChat::alertSendSence(
    const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    if (!fish) return nullptr;
    auto& t = TDXThemeConfig::sharedInstance();
    auto view = chatFishHeader(*fish);
    chatAlertLine(*view, {0, 62, 270, t.height_Separate()});
    auto input = TDXVTextLimitInput::initWithFrame({12, 67, 246, 45}, 1);
    input->setPlaceholder("说点什么吧...");
    input->setMaxLength(100);
    input->setTag(1001);
    if (auto* tv = input->textView()) {
        tv->setFont(t.font_Chat_Desc());
        tv->setTextColor(t.color_666666());
    }
    view->addSubview(input);
    const double h = lineHeightUsed(t.font_Chat_Desc());
    const bool award = fish->fishType == kAlertFishAward;
    auto count = chatAlertNumberField(*view, {12, 117, 196, h}, 1002);
    count->setPlaceholder(award ? "参加人数" : "输入条数");
    if (award) count->setText("10");
    auto unit = chatAlertLabel(
        *view, {208, 117, 50, h},
        award ? std::string("人") : TDXBoardDraw::format("%dg/条", int(fish->fishWeight)),
        t.font_AlertInput(), t.color_666666());
    unit->setTextAlignment(pf::NSTextAlignment::Right);
    view->setFrame({0, 0, 270, 117 + h + 5});
    return view;
}

std::shared_ptr<pf::UIView> TDXVCChat::alertSendAward(
    const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    if (!fish) return nullptr;
    auto& t = TDXThemeConfig::sharedInstance();
    auto view = chatFishHeader(*fish);
    chatAlertLine(*view, {12, 62, 246, t.height_Separate()});
    const double h = lineHeightUsed(t.font_Chat_Desc());
    auto grams = chatAlertNumberField(*view, {12, 67, 196, h}, 1001);
    grams->textAlignment = pf::NSTextAlignment::Center;
    grams->setPlaceholder("每人获得鱼克数（默认10克）");
    auto unit =
        chatAlertLabel(*view, {208, 67, 50, h}, "克", t.font_AlertInput(), t.color_666666());
    unit->setTextAlignment(pf::NSTextAlignment::Right);
    view->setFrame({0, 0, 270, 67 + h + 5});
    return view;
}

std::shared_ptr<pf::UIView> TDXVCChat::alertSendFish(
    const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    if (!fish) return nullptr;
    auto& t = TDXThemeConfig::sharedInstance();
    const bool safe = fish->fishType == kAlertFishSafe;
    auto view = std::make_shared<pf::UIView>(pf::CGRect{0, 0, 270, 69});
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{12, 12, 45, 45});
    setImageDataText(*icon, fish->nameText());
    icon->setHidden(safe);
    view->addSubview(icon);
    const double lTitle = lineHeightUsed(t.font_Title());
    if (safe)
        chatAlertLabel(*view, {62, 12, 196, lTitle}, "送平安所需鱼数(10g/份)", t.font_15(),
                       t.color_666666());
    else
        chatAlertLabel(*view, {62, 12, 196, lTitle}, chatFishName(*fish), t.font_Title(),
                       t.color_333333());
    const double y = 12 + lTitle + 5, h = 40 - lTitle;
    auto amount = chatAlertNumberField(*view, {62, y, 166, h}, 1001);
    if (safe)
        amount->setPlaceholder("输入送平安次数");
    else
        amount->setText(std::to_string(fish->fishWeight));
    chatAlertLabel(*view, {228, y, 30, h}, safe ? "份" : "克", t.font_AlertInput(),
                   t.color_666666());
    amount->becomeFirstResponder();
    return view;
}

std::shared_ptr<pf::UIView> TDXVCChat::alertSendUrl(const TDXMsg& msg) {
    std::weak_ptr<TDXVCChat> weak = self();
    const auto media = msg && msg->hasMediaObject() ? msg->media() : nullptr;
    return TDXLinkCard::make(media.get(), [weak](int64_t tag) {
        if (auto s = weak.lock()) s->btnSendUrl(tag);
    });
}

bool TDXVCChat::isWebLink(const std::string& text) {
    static const auto scheme =
        pf::Regex::compile("[a-zA-z]+://[^\\s]*", pf::Regex::kCaseInsensitive);
    static const auto link = pf::Regex::compile(
        "(^(((ht|f)tp(s?))\\://)?(www.|[a-zA-Z].)[a-zA-Z0-9\\-\\.]+\\.(com|edu|gov|mil|net|org|biz|"
        "info|name|museum|us|ca|uk)(\\:[0-9]+)*(/($|[a-zA-Z0-9\\.\\\\,\\;\\?\\'\\\\+&amp;%\\$#\\=~_"
        "\\-]+))*$)|((http[s]{0,1}|ftp)://[a-zA-Z0-9\\.\\-]+\\.([a-zA-Z]{2,4})(:\\d+)?(/"
        "[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\\.\\-]+\\.([a-zA-Z]{2,4})(:\\d+)?"
        "(/[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)|((((http[s]{0,1}|ftp)://)?((2[0-4]\\d|25[0-5]|"
        "[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?))(\\:[0-9]+)(/"
        "[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)",
        pf::Regex::kCaseInsensitive);
    if (!scheme || !link) return false;
    std::string prepared = chatLinkAddress(text);
    for (auto& c : prepared) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto m = link->firstMatch(prepared);
    return m && m->range.location == 0 && m->range.length == pf::utf16Length(prepared);
}

std::string TDXVCChat::chatLinkAddress(const std::string& text) {
    static const auto scheme =
        pf::Regex::compile("[a-zA-z]+://[^\\s]*", pf::Regex::kCaseInsensitive);
    auto trimmed = [](std::string s) {
        const char* ws = " \t\r\n";
        s.erase(0, s.find_first_not_of(ws));
        const auto last = s.find_last_not_of(ws);
        s.erase(last == std::string::npos ? 0 : last + 1);
        return s;
    };
    std::string s = trimmed(text);
    if (scheme && !scheme->contains(s)) s = "http://" + s;
    return s;
}

void TDXVCChat::sendUrl(const TDXMsg& msg) {
    if (!msg || !msg->hasMediaObject()) return;
    msgSend = msg;
    alertOprChanged(true);
    auto view = alertSendUrl(msg);
    urlAlert_ = view;
    TDXAlertView::alertWithView(view, [](int64_t, bool) {});
    auto media = msg->media();
    if (!media->urlTitle.empty()) return;
    auto preview = std::make_shared<TDXLinkPreview>();
    preview->urlLink = media->urlLink;
    urlView_ = URLHelper::shareInstatance();
    std::weak_ptr<TDXVCChat> weak = self();
    urlView_->getUrlInfo(preview, [weak, msg](const std::shared_ptr<TDXLinkPreview>& got,
                                              const std::shared_ptr<TDXDataError>&) {
        auto s = weak.lock();
        // A preview that arrives after the alert closed belongs to no card any more.
        if (!s || s->hadCleaned() || s->msgSend != msg) return;
        auto view = s->urlAlert_.lock();
        auto media = msg->media();
        if (got) {
            media->urlTitle = got->urlTitle;
            media->urlDesc = got->urlDesc;
            if (got->mediaData)
                media->mediaData = std::make_shared<const TDXBytes>(got->mediaData->begin(),
                                                                    got->mediaData->end());
        }
        if (!view) return;
        std::weak_ptr<TDXVCChat> w = s;
        TDXLinkCard::fill(*view, *media, [w](int64_t tag) {
            if (auto c = w.lock()) c->btnSendUrl(tag);
        });
    });
}

void TDXVCChat::btnSendUrl(int64_t tag) {
    if (tag == 1005 && msgSend) sendMsg(msgSend);
    msgSend.reset();
    alertOprChanged(false);
    TDXAlertView::dismiss();
}
