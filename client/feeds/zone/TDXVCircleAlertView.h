// The send-fish selection shown in the shared alert: the people who reacted to a post as rows
// that can be ticked, the selection in the order it was made, and the title row that asks to
// send fish to the selected people.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXDataText;

// One selectable person.
class TDXVCCircleMutlSelModel {
public:
    std::shared_ptr<TDXDataText> nameText;
    bool isSelected = false;
    uint64_t code = 0;
};
using TDXCircleSelModel = std::shared_ptr<TDXVCCircleMutlSelModel>;

class TDXVCCircleAlertViewDelegate {
public:
    virtual ~TDXVCCircleAlertViewDelegate() = default;
    virtual void selSendFish(const std::vector<TDXCircleSelModel>& selected) { (void)selected; }
};

class TDXVCCircleMutableCell : public TDXTableViewCellOneSmall {
public:
    using TDXTableViewCellOneSmall::TDXTableViewCellOneSmall;
    void setup() override;
    void refreshWithModel(const TDXVCCircleMutlSelModel& model);
    int64_t cellIndex = 0;
};

class TDXVCircleAlertView : public pf::UIView,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate {
public:
    static constexpr const char* kReuse = "TDXVCReportNewCellReuse";
    static constexpr int64_t kTagTitleRow = 1005;

    TDXVCircleAlertView();
    // The size stays 270 x 270 whatever is asked.
    void setFrame(const pf::CGRect& frame);
    // The content view for the candidates' account codes, given as numbers or numeric texts (a
    // text that is not a number gives the code 0); resets the selection.
    std::shared_ptr<pf::UIView> getSendFishAlertV(const std::string& title,
                                                  const std::string& message,
                                                  const std::string& imgName,
                                                  const std::vector<std::string>& friendsArr);
    std::shared_ptr<pf::UIView> getSendFishAlertV(const std::string& title,
                                                  const std::vector<uint64_t>& friendsArr);
    void btnClickSel();
    void tableReload();

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    std::vector<TDXCircleSelModel> mArrSendFish;
    std::vector<TDXCircleSelModel> mArrSelectCodes;
    std::weak_ptr<pf::UITableView> tableV;
    std::weak_ptr<TDXVCCircleAlertViewDelegate> delegate;
};
