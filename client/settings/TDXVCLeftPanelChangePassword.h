// The change-password screen: the current password, the new one twice, checked here and sent to
// the service; an accepted change ends in a logout, so the new password takes effect with a
// fresh login.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/settings/TDXVCLeftPanelRoot.h"
#include "platform/ui/UITextField.h"

class TDXVCLeftPanelChangePassword : public TDXVCLeftPanelRoot, public pf::UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelChangePassword";
    // A password field takes at most this many UTF-16 units.
    static constexpr size_t kMaxLength = 16;
    static constexpr size_t kMinLength = 6;
    static constexpr int64_t kFieldTagBase = 10002;

    TDXVCLeftPanelChangePassword();
    ~TDXVCLeftPanelChangePassword() override;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    struct Row {
        std::string title;
        std::string desc;
    };
    std::vector<Row> mDataInfo;
    std::string strOldPW;
    std::string strNewPW;

    // The finish button: checks the fields and sends the change.
    void btnClicked();
    // The first complaint about the fields as they stand, or nothing when they may be sent.
    static std::optional<std::string> checkFields(const std::vector<std::string>& texts);

    int64_t numberOfSections(pf::UITableView&) override { return 1; }
    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(mDataInfo.size());
    }
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    bool textFieldShouldBeginEditing(pf::UITextField& tf) override;
    bool textFieldShouldClear(pf::UITextField&) override { return true; }
    void textFieldDidEndEditing(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;

private:
    std::shared_ptr<pf::UIView> customFooterView();
    void changed();
};
