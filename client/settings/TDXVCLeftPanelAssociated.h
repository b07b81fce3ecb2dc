// Vice accounts: the associated-accounts list (the account in use, the others with a switch
// button, and an "add" row for a main account with room for more), the form that opens a vice
// account for diamond fish, and the introduction page that leads to the form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/settings/TDXVCLeftPanelRoot.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITextField.h"

class TDXDataAccount;
namespace pf {
class UIScrollView;
}

using TDXAccountList = std::vector<std::shared_ptr<TDXDataAccount>>;

class TDXVCLeftPanelAssociated : public TDXVCLeftPanelRoot, public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelAssociated";
    static constexpr const char* kNotifyDeputySuccess = "DeputyCode_Success";
    static constexpr const char* kAddTitle = "添加副账号";
    static constexpr size_t kMaxVice = 3;

    void viewDidLoad() override;
    void setupData() override;
    void btnClicked();
    void cellItemOperation(TDXTableViewCell& cell) override;
    // Switches the app to `record`'s account.
    void switchTo(const std::shared_ptr<TDXDataAccount>& record);

    // Sections of account records: in use, associated, and (maybe) the add row.
    std::vector<TDXAccountList> sections;

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCLeftPanelAssociated> me();
};

class TDXVCLeftPanelDeputyCode : public TDXVCLeftPanelRoot,
                                 public pf::UITextFieldDelegate,
                                 public TDXVLimitTextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelDeputyCode";
    static constexpr int64_t kFieldTag = 10002;
    static constexpr size_t kIdMax = 20;
    static constexpr size_t kIdMin = 4;
    static constexpr int64_t kNickMax = 8;
    // What a submitted ID must look like.
    static constexpr const char* kIdPattern = "^[A-Za-z][A-Za-z0-9]{3,19}$";

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    // The header's three lines for `existing` vice accounts, with the ranges drawn in red.
    struct DescLine {
        std::string strDesc;
        std::vector<pf::NSRange> rang;
    };
    static std::vector<DescLine> getDescAry(size_t existing);
    // The check before sending; the complaint shown, or empty when the form may be sent.
    std::string complaint() const;
    void tfChang();
    void btnClicked();

    // The existing vice accounts, set by the opener; only their count is read.
    TDXAccountList existing;
    std::vector<std::string> mData;
    std::string strFishNum, strNickName;
    pf::UITextField* fishText() const { return fishText_.lock().get(); }
    TDXVTextLimitInput* nickText() const { return nickText_.lock().get(); }

    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& text) override;
    bool textFieldShouldBeginEditing(pf::UITextField& tf) override;
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override;

    int64_t numberOfSections(pf::UITableView&) override { return 2; }
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 95; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        tv.deselectRow(ip, true);
    }

private:
    std::string idWord() const;
    std::weak_ptr<pf::UITextField> fishText_;
    std::weak_ptr<TDXVTextLimitInput> nickText_;
    std::shared_ptr<pf::UITextField> fishField_;
    std::shared_ptr<TDXVTextLimitInput> nickField_;
};

class TDXVCLeftPanelReleAccount : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelReleAccount";
    void viewDidLoad() override;
    void setUI();
    void btnAdd();
    TDXAccountList existing;

private:
    std::weak_ptr<pf::UIScrollView> scroll_;
};
