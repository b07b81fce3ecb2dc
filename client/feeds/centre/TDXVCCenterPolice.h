// The police centre: a full-screen map of one district with a flag over each of its sixteen
// areas; a flag opens the profile of the organisation in charge of its area.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

// A flag with the area's name under it.
class TDXVButtonLocation : public pf::UIButton {
public:
    explicit TDXVButtonLocation(const pf::CGRect& frame);
    void setImageFlag(std::shared_ptr<pf::UIImage> image);
    void setLocTitle(const std::string& title);
    const std::string& locTitle() const { return locTitle_; }

    uint64_t locOrgCode = 0;
    std::shared_ptr<pf::UIImageView> imgView;
    std::shared_ptr<pf::UILabel> labTitle;

private:
    std::string locTitle_;
};

class TDXVCCenterPolice : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCCenterPolice";
    static void registerScreens();

    struct Area {
        const char* name;
        uint64_t orgCode;
        pf::CGPoint position;  // top-left on a 375 x 667 reference screen
    };
    // The district's areas, in flag order.
    static const std::vector<Area>& areas();
    // A flag's top-left on the main screen.
    static pf::CGPoint flagOrigin(pf::CGPoint reference);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setup() override;
    std::shared_ptr<pf::UIImageView> tableHeader();
    void locationBtnClicked(pf::UIControl& button);

    bool isPush = false;
    std::shared_ptr<pf::UITableView> tableView;
    std::vector<std::shared_ptr<TDXVButtonLocation>> flags;
};
