// The card of one system notice in the system-message and notice lists: a header with the
// notice's kind and time, the avatar and name of whom it is about, its text, and for notices
// that ask for an answer an operation button that shows whether it was answered. The cell only
// draws and reports taps; the list decides what a tap or the button does.
#pragma once

#include <memory>
#include <string>

#include "client/widgets/TDXTableViewCell.h"

class TDXDataMsg;
class TDXDataText;
class TDXRichTextView;
class TDXVMsgUniverseCell;
namespace pf {
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIView;
}  // namespace pf

class TDXVMsgUniverseCellDelegate {
public:
    virtual ~TDXVMsgUniverseCellDelegate() = default;
    // A pulled notice text changed the card's height.
    virtual void msgCellNeedReload(TDXVMsgUniverseCell& cell) = 0;
};

class TDXVMsgUniverseCell : public TDXTableViewCell {
public:
    using TDXTableViewCell::TDXTableViewCell;
    static std::shared_ptr<TDXVMsgUniverseCell> initWithStyle(pf::UITableViewCellStyle style,
                                                              const std::string& reuseIdentifier);

    // Lays the notice text out at the content width; setupData reuses that layout.
    static double getCellHeight(const std::shared_ptr<TDXDataMsg>& msg);
    void setup() override;
    void setupData(const std::shared_ptr<TDXDataMsg>& msg);

    void btnClicked(pf::UIControl& sender);
    void handleElementClicked();

    std::weak_ptr<TDXVMsgUniverseCellDelegate> delegateRefresh;

    pf::UILabel* labMsgName() const { return labName_.lock().get(); }
    pf::UILabel* labMsgTime() const { return labTime_.lock().get(); }
    TDXRichTextView* textViewName() const { return txtName_.lock().get(); }
    pf::UIImageView* imgVIcon() const { return icon_.lock().get(); }
    TDXRichTextView* textViewTitle() const { return txtTitle_.lock().get(); }
    TDXRichTextView* textViewContent() const { return txtContent_.lock().get(); }
    TDXRichTextView* textViewAddr() const { return txtAddr_.lock().get(); }
    pf::UILabel* labCount() const { return labCount_.lock().get(); }
    pf::UIButton* btnOpr() const { return btnOpr_.lock().get(); }
    pf::UIView* bottomLine() const { return bottom_.lock().get(); }

private:
    bool shows(const TDXDataMsg* msg) const { return msg && msg_.lock().get() == msg; }
    void setHeader(const std::string& plain);
    void setHeaderRich(const std::shared_ptr<TDXDataText>& text);
    void setTitle(const std::shared_ptr<TDXDataText>& text);
    void setContent(const std::shared_ptr<TDXDataText>& text, bool pulled);
    void showButton(const std::string& pending, const std::string& handled, bool handledClear,
                    bool handledWhite);
    void bindKind(const std::shared_ptr<TDXDataMsg>& msg);

    std::weak_ptr<TDXDataMsg> msg_;
    std::weak_ptr<pf::UILabel> labName_, labTime_, labCount_;
    std::weak_ptr<TDXRichTextView> txtName_, txtTitle_, txtContent_, txtAddr_;
    std::weak_ptr<pf::UIImageView> icon_;
    std::weak_ptr<pf::UIButton> btnOpr_;
    std::weak_ptr<pf::UIView> bottom_;
};
