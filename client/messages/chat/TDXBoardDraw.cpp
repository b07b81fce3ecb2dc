#include "client/messages/chat/TDXBoardDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/messages/chat/TDXBoardBase.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

// Paints one text; it takes no touches so the card's gestures see them.
class TDXBoardPaintedText : public pf::UIView {
public:
    TDXBoardPaintedText(const pf::CGRect& frame, std::string text, pf::UIColor color,
                        pf::UIFont font, int64_t alignment)
        : pf::UIView(frame),
          text_(std::move(text)),
          color_(color),
          font_(std::move(font)),
          alignment_(alignment) {
        setUserInteractionEnabled(false);
        setBackgroundColor(std::nullopt);
    }
    void drawRect(pf::CGContext& ctx, const pf::CGRect&) override {
        drawText(ctx, text_, bounds(), color_, font_, alignment_);
    }
    std::string accessibilityText() const override { return text_; }

private:
    std::string text_;
    pf::UIColor color_;
    pf::UIFont font_;
    int64_t alignment_;
};

}  // namespace

namespace TDXBoardDraw {

std::string format(const char* f, ...) {
    va_list ap;
    va_start(ap, f);
    char buf[256];
    const int n = std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return n < 0 ? std::string() : std::string(buf, std::min<size_t>(n, sizeof buf - 1));
}

std::shared_ptr<pf::UILabel> label(TDXBoardBase& board, const pf::CGRect& frame,
                                   const std::string& text, const pf::UIColor& color,
                                   const pf::UIFont& font, pf::NSTextAlignment align) {
    auto l = std::make_shared<pf::UILabel>(frame);
    l->setText(text);
    l->setTextColor(color);
    l->setFont(font);
    l->setTextAlignment(align);
    board.addSubview(l);
    return l;
}

std::shared_ptr<pf::UIImageView> picture(TDXBoardBase& board, const pf::CGRect& frame,
                                         const std::string& name) {
    auto v = std::make_shared<pf::UIImageView>(frame);
    v->setImage(TDXChatArt::imageNamed(name));
    board.addSubview(v);
    return v;
}

pf::CGSize pictureSize(const std::string& name) {
    auto img = TDXChatArt::imageNamed(name);
    return img ? img->size() : pf::CGSize{0, 0};
}

void separator(TDXBoardBase& board, const pf::CGRect& frame) {
    board.drawLine(frame, false);
}

void drawnText(TDXBoardBase& board, const pf::CGRect& frame, const std::string& text,
               const pf::UIColor& color, const pf::UIFont& font, int64_t alignment) {
    // Frames count lines of the chat's line height, which is a little less than the font's
    // drawn line; a line that does not fit whole would not be drawn, so the frame keeps its
    // number of lines at the drawn height (centred lines stay centred on the frame).
    const double line = TDXChatMetrics::lineOf(font);
    const double drawn = pf::sizeWithFont("字", font).height;
    pf::CGRect f = frame;
    if (line > 0 && drawn > line) {
        const double lines = std::max(1.0, std::floor(frame.size.height / line + 1e-6));
        const double h = std::max(frame.size.height, lines * drawn);
        if (alignment < 100) f.origin.y -= (h - frame.size.height) / 2;
        f.size.height = h;
    }
    board.addSubview(std::make_shared<TDXBoardPaintedText>(f, text, color, font, alignment));
}

std::shared_ptr<pf::UIButton> button(TDXBoardBase& board, const pf::CGRect& frame,
                                     const std::string& title,
                                     const std::optional<pf::UIColor>& color,
                                     const pf::UIFont& font, int64_t tag) {
    auto b = std::make_shared<pf::UIButton>(frame);
    b->setTitle(title, pf::UIControlStateNormal);
    if (color) b->setTitleColor(color, pf::UIControlStateNormal);
    b->setTitleFont(font);
    b->setTag(tag);
    board.addSubview(b);
    return b;
}

void pullNames(TDXBoardBase& board, const std::shared_ptr<TDXDataText>& text) {
    if (!text || !text->needPullText()) return;
    std::weak_ptr<TDXBoardBase> weak = board.sharedAs<TDXBoardBase>();
    text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>&) {
        auto b = weak.lock();
        if (!b) return;
        if (auto d = b->delegate.lock()) d->needUpdate();
    });
}

std::shared_ptr<TDXRichTextView> richText(TDXBoardBase& board,
                                          const std::shared_ptr<TDXDataText>& text,
                                          const pf::CGRect& frame, bool tappable) {
    std::shared_ptr<TDXRichTextViewDelegate> target;
    if (tappable)
        target = std::static_pointer_cast<TDXRichTextViewDelegate>(board.sharedAs<TDXBoardBase>());
    auto v = TDXRichTextView::initWithTDXDataText(text, target, frame);
    board.addSubview(v);
    if (tappable) pullNames(board, text);
    return v;
}

double lineDesc() {
    return TDXChatMetrics::lineOf(TDXThemeConfig::sharedInstance().font_Chat_Desc());
}

double measure(const std::shared_ptr<TDXDataText>& text, double width) {
    if (!text) return 0;
    TDXRichTextView::sizeOfTDXDataText(*text, width);
    return text->heightUsed;
}

}  // namespace TDXBoardDraw
