// Two plain row styles for system notices, beside the cards the lists use: a two-line row with
// the notice's kind, text and time, and a notice row with a header line (kind and time) above a
// two-line body with an optional operation button. They start no operation of their own.
#pragma once

#include <memory>
#include <string>

#include "client/widgets/TDXTableViewCell.h"

class TDXDataMsg;
namespace pf {
class UILabel;
}

class TDXVSysMsgCell : public TDXTableViewCellTwo {
public:
    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    void setup() override;
    void layoutSubviews() override;
    void setupData(const std::shared_ptr<TDXDataMsg>& msg);

    pf::UILabel* labelTime() const { return time_.lock().get(); }
    std::shared_ptr<TDXDataMsg> dataMsg;

private:
    std::weak_ptr<pf::UILabel> time_;
};

class TDXVMessageNoticeCell : public TDXTableViewCellBase {
public:
    using TDXTableViewCellBase::TDXTableViewCellBase;
    // The two-line row's height plus the 45-point header.
    static double getCellHeight();
    double cellHeight() const override { return getCellHeight(); }
    void setup() override;
    void setupData(const std::shared_ptr<TDXDataMsg>& msg);

    TDXTableViewCellTwo* cellTwo() const { return two_.lock().get(); }
    pf::UILabel* labDesc() const { return desc_.lock().get(); }
    pf::UILabel* labTime() const { return time_.lock().get(); }

private:
    void showButton(const std::string& title, bool enabled, const pf::UIColor& titleColor,
                    const pf::UIColor& bg);

    std::weak_ptr<TDXTableViewCellTwo> two_;
    std::weak_ptr<pf::UILabel> desc_, time_;
};
