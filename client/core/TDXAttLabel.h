// A label that lays out attributed text together with inline views and named images, each
// attachment a box in its line with margins around it. It reports taps on attachments to a
// delegate; what a tap means is the owner's business.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIView.h"

namespace pf {
class TextLayout;
}

enum class TDXAttachmentPlacement { Top, Centre, Bottom };

struct TDXAttachment {
    std::shared_ptr<pf::UIView> view;  // null for an image
    std::string imageName;
    pf::CGSize size;
    int64_t tag = 0;
    uint8_t imageAlignment = 0;
    TDXAttachmentPlacement placement = TDXAttachmentPlacement::Centre;
    pf::UIEdgeInsets margins;
    pf::CGRect frame;  // where the last layout put it, in the label
};

class TDXAttLabel;

class TDXAttLabelDelegate {
public:
    virtual ~TDXAttLabelDelegate() = default;
    virtual void attLabelClickedAttachment(TDXAttLabel& label, const TDXAttachment& a,
                                           pf::CGPoint p) {}
    virtual void attLabelLongPressedAttachment(TDXAttLabel& label, const TDXAttachment& a,
                                               pf::CGPoint p, int state) {}
};

class TDXAttLabel : public pf::UIView {
public:
    explicit TDXAttLabel(const pf::CGRect& frame);
    ~TDXAttLabel() override;

    pf::UIFont font = pf::UIFont::systemFontOfSize(15);
    pf::UIColor textColor = pf::UIColor::blackColor();
    int ctTextAlignment = 0;  // 0 left, 1 right, 2 centre
    int64_t numberOfLines = 0;
    double characterSpacing = 0;
    std::weak_ptr<TDXAttLabelDelegate> delegate;

    void appendAttributedString(const pf::NSAttributedString& s);
    // A named image at its own size, or at a given size with a vertical alignment.
    void appendImageNamed(const std::string& name);
    void appendImageNamed(const std::string& name, pf::CGSize size, uint8_t verticalAlignment);
    void appendView(const std::shared_ptr<pf::UIView>& view, int64_t tag,
                    TDXAttachmentPlacement placement, pf::UIEdgeInsets margins);
    void appendImage(const std::string& name, uint8_t imageAlignment,
                     TDXAttachmentPlacement placement, pf::CGSize size, pf::UIEdgeInsets margins);

    const std::vector<TDXAttachment>& attachments() const { return attachments_; }
    // The text with one object-replacement character per attachment.
    const pf::NSMutableAttributedString& text() const { return text_; }

    pf::CGSize sizeThatFits(const pf::CGSize& size) const override;
    void layoutSubviews() override;
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;

private:
    void appendAttachment(TDXAttachment a);
    pf::NSAttributedString styled() const;
    pf::TextLayout layoutFor(double width) const;
    void placeAttachments(const pf::TextLayout& layout);

    pf::NSMutableAttributedString text_;
    std::vector<TDXAttachment> attachments_;
};
