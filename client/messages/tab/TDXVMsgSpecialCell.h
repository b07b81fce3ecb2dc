// The card of the system notices whose text is a list (silver fish returned or expired): a kind
// title and the time on one line, and the whole text across the card below. No avatar, no
// button, no taps.
#pragma once

#include <memory>
#include <string>

#include "client/widgets/TDXTableViewCell.h"

class TDXDataMsg;
class TDXDataText;
class TDXRichTextView;
namespace pf {
class UILabel;
}

class TDXVMsgSpecialCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static std::shared_ptr<TDXVMsgSpecialCell> initWithStyle(pf::UITableViewCellStyle style,
                                                             const std::string& reuseIdentifier);

    static double getCellHeight(const std::shared_ptr<TDXDataMsg>& msg);
    void setup() override;
    void setupData(const std::shared_ptr<TDXDataMsg>& msg);

    TDXRichTextView* txtVMsgTitle() const { return title_.lock().get(); }
    pf::UILabel* labTime() const { return time_.lock().get(); }
    TDXRichTextView* txtVcontent() const { return content_.lock().get(); }

private:
    void drawContent(const std::shared_ptr<TDXDataText>& text, int64_t lines);

    std::weak_ptr<TDXDataMsg> msg_;
    std::weak_ptr<TDXRichTextView> title_, content_;
    std::weak_ptr<pf::UILabel> time_;
};
