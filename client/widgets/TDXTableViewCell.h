// The generic rows of lists and settings pages: an optional left label, a square icon, one to
// three lines of display text, and on the right an optional arrow and one accessory (switch,
// description, operation button or image), with hairlines at the edges. Heights are per class
// and screen scale so tables size rows without building them. Subviews appear on first use
// and are placed by one layout pass that works only from the layout width and height.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXRichTextView.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/UITableView.h"

class TDXData;
class TDXTableViewCell;
namespace pf {
class CALayer;
class UIImage;
class UIGestureRecognizer;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UISwitch;
}  // namespace pf

// Both events are optional; the defaults ignore them.
class TDXTableViewCellDelegate {
public:
    virtual ~TDXTableViewCellDelegate() = default;
    // The operation button was tapped or the switch changed.
    virtual void cellItemOperation(TDXTableViewCell& cell) {}
    // The icon was tapped while it shows an element.
    virtual void cellElementClicked(TDXTableViewCell& cell) {}
};

class TDXTableViewCell : public pf::UITableViewCell {
public:
    explicit TDXTableViewCell(pf::UITableViewCellStyle style = pf::UITableViewCellStyle::Default,
                              std::string reuseIdentifier = std::string());

    // 43 (46 on screens of scale above 2).
    static double getCellHeight();
    // The main screen's width.
    static double getCellWidth();
    // getCellHeight of the most derived row class.
    virtual double cellHeight() const { return getCellHeight(); }

    // Hooks for derived cells; overrides call the inherited version first.
    virtual void setup() {}
    virtual void setupConfig() {}
    virtual void setupData() {}

    bool isChanged = false;
    std::weak_ptr<TDXData> data;
    std::weak_ptr<pf::Json> dic;
    std::weak_ptr<TDXTableViewCellDelegate> delegateCell;

protected:
    // The content view follows the cell's bounds, also outside a table.
    void boundsSizeDidChange(const pf::CGSize& oldSize) override;
};

class TDXSwipeTableCell;

// Told of the taps on a row's swipe buttons; every message is optional.
class TDXSwipeTableCellDelegate {
public:
    enum Direction { LeftToRight = 0, RightToLeft = 1 };
    virtual ~TDXSwipeTableCellDelegate() = default;
    // Whether the row may swipe open now.
    virtual bool swipeTableCellCanSwipe(TDXSwipeTableCell& cell, Direction direction) {
        return true;
    }
    // The button at `index` (counted from the row's edge) was tapped; true closes the buttons.
    virtual bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                            Direction direction) {
        return true;
    }
    virtual void swipeTableCellDidChangeState(TDXSwipeTableCell& cell, bool open) {}
};

// Rows that may carry buttons on their right, shown by swiping the row to the left. One row of
// a list is open at a time, and a tap on an open row's content closes it.
class TDXSwipeTableCell : public TDXTableViewCell {
public:
    static constexpr double kButtonWidth = 70;

    using TDXTableViewCell::TDXTableViewCell;
    // A swipe button: a title (none for an icon-only button), an icon, a background and a
    // width (0 or less: kButtonWidth); title and icon sit centred, the icon above the title.
    static std::shared_ptr<pf::UIButton> buttonWithTitle(const std::string& title,
                                                         std::shared_ptr<pf::UIImage> icon,
                                                         const std::optional<pf::UIColor>& color,
                                                         double width);
    // Laid out from the row's right edge in order; a button without a width gets kButtonWidth.
    // Empty: the row does not swipe. A tap on a button runs its own actions, tells the
    // delegate, and closes unless the delegate answers false.
    void setRightButtons(std::vector<std::shared_ptr<pf::UIButton>> buttons);
    const std::vector<std::shared_ptr<pf::UIButton>>& rightButtons() const { return buttons_; }
    std::weak_ptr<TDXSwipeTableCellDelegate> delegate;
    bool isSwipeOpen() const { return open_; }
    void setSwipeOpen(bool open, bool animated = true);
    // A reused row comes back closed; nothing else of it is reset.
    void prepareForReuse() override;
    double revealWidth() const;

protected:
    void boundsSizeDidChange(const pf::CGSize& oldSize) override;

private:
    void panned(pf::UIGestureRecognizer& g);
    void place(double offset);
    void buttonTapped(size_t index);
    void closeOtherRows();

    std::vector<std::shared_ptr<pf::UIButton>> buttons_;
    std::shared_ptr<pf::UIGestureRecognizer> pan_, closeTap_;
    bool open_ = false;
    double panStart_ = 0, panLimit_ = 0;
};

class TDXTableViewCellBase : public TDXSwipeTableCell {
public:
    using TDXSwipeTableCell::TDXSwipeTableCell;
    // Makes a row and sets it up once.
    template <class T>
    static std::shared_ptr<T> initWithStyle(pf::UITableViewCellStyle style,
                                            const std::string& reuseIdentifier) {
        auto c = std::make_shared<T>(style, reuseIdentifier);
        c->setup();
        return c;
    }
};

class TDXTableViewCellOne : public TDXTableViewCellBase, public TDXRichTextViewDelegate {
public:
    // Identifier of the icon's tap; only this one is handled.
    static constexpr const char* kElementItem = "ElementItem";

    using TDXTableViewCellBase::TDXTableViewCellBase;
    static double getCellHeight();
    double cellHeight() const override { return getCellHeight(); }

    void setup() override;
    void willMoveToSuperview(pf::UIView* newSuperview) override;
    void layoutSubviews() override;
    double txtWidthDefault() const;

    // Subviews: made on first access (the icon and the bottom line by setup), held weakly;
    // an assigned view must be put into the tree by whoever assigns it.
    std::shared_ptr<pf::UIImageView> imgVIcon();
    std::shared_ptr<pf::UILabel> labLeft();
    std::shared_ptr<TDXRichTextView> txtVTitle();
    std::shared_ptr<TDXRichTextView> txtVSecond();
    std::shared_ptr<TDXRichTextView> txtVThird();
    std::shared_ptr<pf::UIButton> btnRight();
    std::shared_ptr<pf::UIButton> btnRightOpr();
    std::shared_ptr<pf::UILabel> labRightDesc();
    std::shared_ptr<pf::UIImageView> imgVRight();
    std::shared_ptr<pf::UISwitch> switchView();
    std::shared_ptr<pf::CALayer> layerTopLine();
    std::shared_ptr<pf::CALayer> layerBottomLine();
    // Existing subviews only (null when not made or gone).
    std::shared_ptr<pf::UIImageView> iconIfAny() const { return icon_.lock(); }
    std::shared_ptr<TDXRichTextView> titleIfAny() const { return title_.lock(); }
    std::shared_ptr<TDXRichTextView> secondIfAny() const { return second_.lock(); }
    std::shared_ptr<TDXRichTextView> thirdIfAny() const { return third_.lock(); }
    std::shared_ptr<pf::UILabel> labLeftIfAny() const { return labLeft_.lock(); }
    std::shared_ptr<pf::UIButton> btnRightIfAny() const { return btnRight_.lock(); }
    std::shared_ptr<pf::UIButton> btnRightOprIfAny() const { return btnOpr_.lock(); }
    std::shared_ptr<pf::UILabel> labRightDescIfAny() const { return labDesc_.lock(); }
    std::shared_ptr<pf::UIImageView> imgVRightIfAny() const { return imgRight_.lock(); }
    std::shared_ptr<pf::UISwitch> switchIfAny() const { return switch_.lock(); }
    std::shared_ptr<pf::CALayer> topLineIfAny() const { return topLine_.lock(); }
    std::shared_ptr<pf::CALayer> bottomLineIfAny() const { return bottomLine_.lock(); }
    void setImgVIcon(const std::shared_ptr<pf::UIImageView>& v) { icon_ = v; }
    void setLabLeft(const std::shared_ptr<pf::UILabel>& v) { labLeft_ = v; }
    void setTxtVTitle(const std::shared_ptr<TDXRichTextView>& v) { title_ = v; }
    void setTxtVSecond(const std::shared_ptr<TDXRichTextView>& v) { second_ = v; }
    void setTxtVThird(const std::shared_ptr<TDXRichTextView>& v) { third_ = v; }
    void setBtnRight(const std::shared_ptr<pf::UIButton>& v) { btnRight_ = v; }
    void setBtnRightOpr(const std::shared_ptr<pf::UIButton>& v) { btnOpr_ = v; }
    void setLabRightDesc(const std::shared_ptr<pf::UILabel>& v) { labDesc_ = v; }
    void setImgVRight(const std::shared_ptr<pf::UIImageView>& v) { imgRight_ = v; }
    void setSwitchView(const std::shared_ptr<pf::UISwitch>& v) { switch_ = v; }
    void setLayerTopLine(const std::shared_ptr<pf::CALayer>& v) { topLine_ = v; }
    void setLayerBottomLine(const std::shared_ptr<pf::CALayer>& v) { bottomLine_ = v; }

    // Style and layout values; these setters mark the cell for layout.
    const std::optional<pf::UIColor>& colorSeparate() const { return colorSeparate_; }
    void setColorSeparate(const std::optional<pf::UIColor>& c) {
        colorSeparate_ = c;
        setNeedsLayout();
    }
    const std::optional<pf::UIColor>& colorRightOpr() const { return colorRightOpr_; }
    void setColorRightOpr(const std::optional<pf::UIColor>& c) {
        colorRightOpr_ = c;
        setNeedsLayout();
    }
    const std::optional<pf::UIColor>& colorRightOprBorder() const { return colorRightOprBorder_; }
    void setColorRightOprBorder(const std::optional<pf::UIColor>& c) {
        colorRightOprBorder_ = c;
        setNeedsLayout();
    }
    bool hideTopSeparate() const { return hideTop_; }
    // Makes the top line when there is none yet.
    void setHideTopSeparate(bool on);
    bool hideBottomSeparate() const { return hideBottom_; }
    void setHideBottomSeparate(bool on) {
        hideBottom_ = on;
        setNeedsLayout();
    }
    bool hideLeftIcon() const { return hideLeftIcon_; }
    void setHideLeftIcon(bool on) {
        hideLeftIcon_ = on;
        setNeedsLayout();
    }
    bool hideRightOprBorder() const { return hideOprBorder_; }
    void setHideRightOprBorder(bool on) {
        hideOprBorder_ = on;
        setNeedsLayout();
    }
    bool isSeparateCenter() const { return separateCenter_; }
    void setIsSeparateCenter(bool on) {
        separateCenter_ = on;
        setNeedsLayout();
    }
    double separateTopX() const { return separateTopX_; }
    void setSeparateTopX(double v) {
        separateTopX_ = v;
        setNeedsLayout();
    }
    double separateBottomX() const { return separateBottomX_; }
    void setSeparateBottomX(double v) {
        separateBottomX_ = v;
        setNeedsLayout();
    }
    double paddingH() const { return paddingH_; }
    void setPaddingH(double v) {
        paddingH_ = v;
        setNeedsLayout();
    }
    double widthRightLabDesc() const { return widthRightLabDesc_; }
    void setWidthRightLabDesc(double v) {
        widthRightLabDesc_ = v;
        setNeedsLayout();
    }
    double widthRightOprBtn() const { return widthRightOprBtn_; }
    void setWidthRightOprBtn(double v) {
        widthRightOprBtn_ = v;
        setNeedsLayout();
    }
    double widthRightBtn() const { return widthRightBtn_; }
    void setWidthRightBtn(double v) {
        widthRightBtn_ = v;
        setNeedsLayout();
    }
    double widthLeftIcon() const { return widthLeftIcon_; }
    void setWidthLeftIcon(double v) {
        widthLeftIcon_ = v;
        setNeedsLayout();
    }
    double widthCell() const { return widthCell_; }
    void setWidthCell(double v) {
        widthCell_ = v;
        setNeedsLayout();
    }
    double heightCell() const { return heightCell_; }
    void setHeightCell(double v) {
        heightCell_ = v;
        setNeedsLayout();
    }
    double offsetY_RightLabDesc() const { return offsetYRightLabDesc_; }
    void setOffsetY_RightLabDesc(double v) {
        offsetYRightLabDesc_ = v;
        setNeedsLayout();
    }
    // These take effect at the next layout pass. A length of 0 or less means the default.
    double widthLeftLab = 0;
    double widthRightImage = 0;
    double offsetX_LeftIcon = 0;
    double offsetY_LeftIcon = 0;
    int64_t align_V_LeftIcon = 1;  // 1: centred; else at y 12
    int64_t align_V_Txt = 1;

    // A tap recognised on the icon, by its identifier.
    void handleElementClicked(const std::string& identifier);
    // The operation button or the switch.
    void btnClicked(pf::UIControl& sender);

private:
    std::shared_ptr<TDXRichTextView> makeLine(const std::string& placeholder,
                                              const pf::UIFont& font, const pf::UIColor& color);
    void placeLine(TDXRichTextView& line, const pf::CGRect& frame);
    void placeSeparator(pf::CALayer& line, double inset, double y, double width, bool hidden);
    std::string placeholder(const char* text) const;

    std::weak_ptr<pf::UIImageView> icon_, imgRight_;
    std::weak_ptr<pf::UILabel> labLeft_, labDesc_;
    std::weak_ptr<TDXRichTextView> title_, second_, third_;
    std::weak_ptr<pf::UIButton> btnRight_, btnOpr_;
    std::weak_ptr<pf::UISwitch> switch_;
    std::weak_ptr<pf::CALayer> topLine_, bottomLine_;
    std::optional<pf::UIColor> colorSeparate_, colorRightOpr_, colorRightOprBorder_;
    bool hideTop_ = true, hideBottom_ = false, hideLeftIcon_ = false, hideOprBorder_ = true;
    bool separateCenter_ = false;
    double separateTopX_ = 0, separateBottomX_ = 0, paddingH_ = 0, widthRightLabDesc_ = 0;
    double widthRightOprBtn_ = 0, widthRightBtn_ = 0, widthLeftIcon_ = 0, widthCell_ = 0,
           heightCell_ = 0;
    double offsetYRightLabDesc_ = 0;
};

class TDXTableViewCellOneSmall : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static double getCellHeight();
    double cellHeight() const override { return getCellHeight(); }
};

class TDXTableViewCellTwo : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static double getCellHeight();
    double cellHeight() const override { return getCellHeight(); }
    void willMoveToSuperview(pf::UIView* newSuperview) override;
};

class TDXTableViewCellThree : public TDXTableViewCellTwo {
public:
    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    static double getCellHeight();
    double cellHeight() const override { return getCellHeight(); }
    void willMoveToSuperview(pf::UIView* newSuperview) override;
};
