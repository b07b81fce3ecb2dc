// One page of a face board: its entries in a grid of item buttons sized by the kind of the first
// entry. Pages of emoji and animated stickers take touches themselves, so a long press can show
// the preview bubble over the item under the finger and follow it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXLModeChatMore;
class TDXFaceBoardBubble;

using TDXChatMorePtr = std::shared_ptr<TDXLModeChatMore>;
using TDXChatMoreList = std::vector<TDXChatMorePtr>;

class TDXFaceBoardPageDelegate {
public:
    virtual ~TDXFaceBoardPageDelegate() = default;
    virtual void pageItemClicked(const TDXChatMorePtr& mode) = 0;
};

// An item: a square icon centred above its title, the icon's side and the title by the kind.
class TDXFAceBoardPageButton : public pf::UIButton {
public:
    static std::shared_ptr<TDXFAceBoardPageButton> initWithFrame(const pf::CGRect& frame,
                                                                 const TDXChatMorePtr& mode);
    explicit TDXFAceBoardPageButton(const pf::CGRect& frame);

    const TDXChatMorePtr& mode() const { return mode_; }
    pf::CGRect frame_Image() const { return frameImage_; }
    pf::CGRect frame_Label() const { return frameLabel_; }
    pf::UIImageView* iconView() const { return icon_.get(); }
    pf::UILabel* titleView() const { return title_.get(); }

private:
    void setupFrame();
    void setupUI();

    TDXChatMorePtr mode_;
    pf::CGRect frameImage_, frameLabel_;
    std::shared_ptr<pf::UIImageView> icon_;
    std::shared_ptr<pf::UILabel> title_;
};

class TDXFaceBoardPage : public pf::UIView {
public:
    static std::shared_ptr<TDXFaceBoardPage> initWithFrame(
        const pf::CGRect& frame, const std::shared_ptr<TDXFaceBoardPageDelegate>& target);
    explicit TDXFaceBoardPage(const pf::CGRect& frame);

    // Rows and columns of a page whose first entry has this kind.
    static void getPageRowColumnWithType(int8_t eType,
                                         const std::function<void(int64_t, int64_t)>& block);
    // Redraws the page with these entries of the category `mode`.
    void updateWithArray(const TDXChatMoreList& items, const TDXChatMorePtr& mode);

    void btnClicked(pf::UIControl& button);
    void actionTapGesture(pf::UIGestureRecognizer& g);
    void actionLongPressGesture(pf::UIGestureRecognizer& g);
    void resetHighlightSatus();
    TDXFaceBoardBubble& boardBubble();

    std::weak_ptr<TDXFaceBoardPageDelegate> delegate;
    const TDXChatMoreList& mArrItem() const { return items_; }
    const std::vector<std::shared_ptr<TDXFAceBoardPageButton>>& mArrBtn() const { return buttons_; }
    TDXFaceBoardBubble* bubbleIfMade() const { return bubble_.get(); }
    TDXFAceBoardPageButton* btnSelected() const { return selected_.get(); }
    int64_t rowCount() const { return rows_; }
    int64_t columnCount() const { return columns_; }

private:
    void drawItem();
    void addGesture();

    TDXChatMoreList items_;
    TDXChatMorePtr mode_;
    std::vector<std::shared_ptr<TDXFAceBoardPageButton>> buttons_;
    std::shared_ptr<TDXFaceBoardBubble> bubble_;
    std::shared_ptr<TDXFAceBoardPageButton> selected_;
    std::shared_ptr<pf::UIGestureRecognizer> tap_, longPress_;
    int64_t rows_ = 0, columns_ = 0;
    double rowHeight_ = 0, columnWidth_ = 0;
};
