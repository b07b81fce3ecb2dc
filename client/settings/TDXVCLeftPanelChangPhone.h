// Changing the bound phone number, in three steps: the login password is confirmed, the new
// number is checked by the service, and the SMS code sent to it binds it. A bound number ends
// the session, as a password change does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

namespace pf {
class Timer;
class UIButton;
}  // namespace pf

// The number as the service takes it: "+86" and eleven digits, after a leading "+86", "86",
// "0" or "17951" is dropped; nothing when the text is not a mainland mobile number.
std::optional<std::string> TDXPhoneToSend(const std::string& text);

class TDXVCLeftPanelChangPhone : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelChangPhone";
    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    void changPhoneNum();
    // The alert's OK: the password is checked before the next step opens.
    void confirmPassword(const std::string& password);

    std::string phoneNum;
    std::shared_ptr<pf::UITextField> tfPW;
    std::shared_ptr<pf::UIButton> button;
};

class TDXVCLeftPanelTestPhone : public TDXViewController,
                                public pf::UITableViewDataSource,
                                public pf::UITableViewDelegate,
                                public pf::UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelTestPhone";
    TDXVCLeftPanelTestPhone();
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void nextStep();

    std::string phoneNum;
    std::string strNum;
    std::string strPhone;
    uint8_t flag = 0;
    std::shared_ptr<pf::UITextField> tfPhone;

    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 2; }
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 40; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::weak_ptr<pf::UITableView> tableView_;
};

class TDXVCLeftPanelGetCode : public TDXViewController,
                              public pf::UITableViewDataSource,
                              public pf::UITableViewDelegate,
                              public pf::UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelGetCode";
    static constexpr int64_t kCountdown = 60;
    TDXVCLeftPanelGetCode();
    ~TDXVCLeftPanelGetCode() override;
    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    // "获取": asks for a code and runs the countdown before another may be asked.
    void btnGetClick();
    // The finish button: sends the typed code.
    void btnClicked();

    std::string phoneNum;
    std::string phoneNew;
    uint8_t flag = 0;
    int64_t timerNum = kCountdown;
    std::shared_ptr<pf::UITextField> textFieldCode;
    std::shared_ptr<pf::UIButton> btnGet;
    bool counting() const;

    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 1; }
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 40; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    void timerStar();
    void bound();
    std::shared_ptr<pf::Timer> timer_;
    std::weak_ptr<pf::UITableView> tableView_;
};
