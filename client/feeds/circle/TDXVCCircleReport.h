// The report screen of a post or a chat: one reason of eight chosen with radio buttons, for a
// chat a row for the chat records, and a short explanation. It gathers the choice only; the
// finish button logs and sends nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UILabel;
}

// One reason of the list.
class TDXVCCircleReportModel {
public:
    std::string strTitle;
    bool isSelected = false;
    int64_t indexCell = 0;
};

class TDXVCCircleReportCellDelegate {
public:
    virtual ~TDXVCCircleReportCellDelegate() = default;
    virtual void didClick(int64_t index) = 0;
};

// A reason row: the reason's title and a radio button on the right.
class TDXVCCircleReportCell : public TDXTableViewCellOneSmall {
public:
    static constexpr const char* kReuse = "TDXVCCircleReportCell";
    using TDXTableViewCellOneSmall::TDXTableViewCellOneSmall;
    void setup() override;
    void refreshWithModel(const TDXVCCircleReportModel& model);
    void btnClick(pf::UIControl& sender);

    int64_t cellIndex = 0;
    std::weak_ptr<TDXVCCircleReportCellDelegate> btnDelegate;
    std::string strSelected;
    std::string strUnselected;
};

class TDXVCCircleReport : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate,
                          public TDXVCCircleReportCellDelegate,
                          public TDXVLimitTextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleReport";
    static constexpr int64_t kReasonCount = 8;
    static const std::vector<std::string>& reasons();
    static void registerScreens();

    ~TDXVCCircleReport() override;
    void viewDidLoad() override;
    void setupData() override;
    void setup() override;
    void cleanSelf() override;

    std::shared_ptr<pf::UIView> createFooter();
    void reportClick();
    void tableReload();
    void pullBack();
    // The reason chosen, if any.
    const TDXVCCircleReportModel* selectedReason() const;

    int64_t reportType = 0;
    uint64_t reportCode = 0;
    std::weak_ptr<TDXData> reportTarget;
    std::map<std::string, std::any> dictEvidence;
    std::vector<TDXVCCircleReportModel> reasonsList;
    std::weak_ptr<pf::UITableView> tableView;
    std::weak_ptr<TDXVTextLimitInput> limitTextView;
    std::weak_ptr<pf::UILabel> lblCount;
    double keyboardOffSet = 0;

    // Table.
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    pf::CGFloat heightForFooter(pf::UITableView& tv, int64_t section) override { return 0; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;

    void didClick(int64_t index) override;
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override;
    void handleWillShowKeyboard(const pf::UIKeyboardInfo& info);
    void handleWillHideKeyboard(const pf::UIKeyboardInfo& info);

private:
    void choose(int64_t index);
    void endExplanation();
    int keyboardToken_ = 0;
};
