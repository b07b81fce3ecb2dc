#include "client/messages/chat/TDXVCChatPreview.h"

#include <cctype>

#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace TDXChatMetrics;

namespace {
// Letters, "://" and then something that is not blank.
bool previewHasScheme(const std::string& text) {
    for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 1)) {
        const bool letters = at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]));
        const bool rest =
            at + 3 < text.size() && !std::isspace(static_cast<unsigned char>(text[at + 3]));
        if (letters && rest) return true;
    }
    return false;
}
}  // namespace

void TDXVCChatPreview::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    pf::UIApplication::sharedApplication().setStatusBarHidden(true);
    std::weak_ptr<TDXVCChatPreview> self = sharedAs<TDXVCChatPreview>();
    auto tap = std::make_shared<pf::UITapGestureRecognizer>([self](auto&) {
        if (auto s = self.lock()) s->handleTap();
    });
    view()->addGestureRecognizer(tap);
}

void TDXVCChatPreview::handleTap() {
    pf::UIApplication::sharedApplication().setStatusBarHidden(false);
    TDXAlertView::dismiss();
}

void TDXVCChatPreview::setup() {
    auto m = msg.lock();
    if (!m) return;
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = screenWidth(), H = screenHeight();
    const int8_t mc = m->mediaClass();
    double w = 0, h = 0;
    std::shared_ptr<TDXDataText> text;
    if (mc == TDXDataMedia::kText) {
        text = TDXDataText::initWithDataText(m->text());
        text->font = specFromFont(t.font_21());
        text->color = tdxColorFromColor(t.color_333333());
        text->numberOfline = 0;
        TDXRichTextView::sizeOfTDXDataText(*text, W - 24);
        w = text->widthUsed;
        h = text->heightUsed;
    } else if (mc == TDXDataMedia::kSticker) {
        w = m->contentWidth * 1.5;
        h = m->boardHeight * 1.5;
    } else {
        return;
    }
    const double x = (W - w) * 0.5;
    const bool tall = h > H - 24;
    const double y = tall ? 12 : (H - h) * 0.5;
    if (text) {
        txtView = TDXRichTextView::initWithTDXDataText(
            nullptr,
            std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVCChatPreview>()),
            {x, y, w, h});
        txtView->setUserInteractionEnabled(true);
        txtView->redrawViewWithTDXDataText(text);
        if (tall) {
            auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
            scroll->setContentSize({scroll->bounds().size.width, h + 24});
            scroll->addSubview(txtView);
            view()->addSubview(scroll);
            scrollView = scroll;
        } else {
            view()->addSubview(txtView);
        }
        return;
    }
    auto image = std::make_shared<pf::UIImageView>(pf::CGRect(x, y, w, h));
    std::string name;
    if (auto it = m->mDicCache.find(TDXBoardMedia::kAnimateKey); it != m->mDicCache.end())
        if (auto* s = std::any_cast<std::string>(&it->second)) name = *s;
    if (!name.empty()) {
        auto frames = getAnimationImages(name);
        for (auto& f : frames) image->animationImages.push_back(f.image);
        if (!frames.empty()) {
            image->setImage(frames.front().image);
            image->startAnimating();
        }
    }
    view()->addSubview(image);
    imgVAnimate = image;
}

bool TDXVCChatPreview::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun& run) {
    actionRichRun(run);
    return true;
}

void TDXVCChatPreview::actionRichRun(const TDXRun& run) {
    if (!run) return;
    switch (run->textType) {
        case TDXRichTextBase::kNumber: {
            const std::string number = run->originalText;
            // Alerts queue one at a time: the preview (itself shown in one) makes way for the
            // sheet.
            handleTap();
            TDXAlertView::actionSheetWithTitle(
                number + "\n可能是一个电话号码，你可以", {"呼叫", "发信息"},
                [number](int64_t index, bool isCancel) {
                    if (isCancel) return;
                    const char* scheme = index == 0 ? "telprompt" : "sms";
                    pf::UIApplication::sharedApplication().openURL(std::string(scheme) + "://" +
                                                                   number);
                });
            return;
        }
        case TDXRichTextBase::kHtml:
            return openUrl(run->originalText);
        case TDXRichTextBase::kURL:
            if (run->code >= 1) actionWithCode(static_cast<uint64_t>(run->code));
            return;
        default:
            return;
    }
}

void TDXVCChatPreview::openUrl(const std::string& text) {
    const std::string url = previewHasScheme(text) ? text : "http://" + text;
    handleTap();
    if (onOpenUrl) onOpenUrl(url);
}

void TDXVCChatPreview::actionWithCode(uint64_t code) {
    auto c = TDXCode::dataWithCode(code);
    if (!c || c->type() != 0) return;
    handleTap();
    if (onOpenPlayer) onOpenPlayer(code);
}

void TDXVCChatPreview::cleanSelf() {
    if (hadCleaned()) return;
    if (auto image = imgVAnimate.lock()) image->removeFromSuperview();
    if (txtView) txtView->removeFromSuperview();
    txtView.reset();
    imgVAnimate.reset();
    TDXViewController::cleanSelf();
}
