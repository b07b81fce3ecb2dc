// The verification offered to a user whose phone is not at hand: an avatar page, a friend page
// and two result pages, one screen class per page. The candidates are placeholders and nothing
// picked is checked against anything; no page logs in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/account/ui/TDXVLoginViews.h"
#include "client/core/TDXRichTextView.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIScrollView.h"

class TDXVAccountVerifyItem : public pf::UIView, public TDXRichTextViewDelegate {
public:
    static std::shared_ptr<TDXVAccountVerifyItem> initWithFrame(const pf::CGRect& frame);
    void setupData();
    bool isSelected() const { return selected_; }
    void setSelected(bool on);
    bool showName() const { return showName_; }
    void setShowName(bool on);
    void layoutSubviews() override;

    pf::UIButton* btnIcon() const { return btnIcon_.get(); }
    pf::CAShapeLayer* sharpLayer() const { return sharpLayer_.get(); }
    TDXRichTextView* richTextView() const { return richTextView_.get(); }

private:
    void setupUI();
    void addLayerToView(pf::UIView& view);
    bool selected_ = false;
    bool showName_ = false;
    std::shared_ptr<pf::UIButton> btnIcon_;
    std::shared_ptr<pf::CAShapeLayer> sharpLayer_;
    std::shared_ptr<TDXRichTextView> richTextView_;
};

class TDXVCAccountVerifyDetail : public TDXViewController {
public:
    enum : int32_t { kAvatar = 0, kFriend = 1, kWrong = 2, kWrongThree = 3 };
    static constexpr int kCandidates = 16;

    int32_t verifyType = kAvatar;

    void setupConfig() override;
    void viewDidLoad() override;
    void setupData() override;

    void btnConfirmClicedToFriendVerify();
    void btnConfirmClicedToFinalVerify();
    void btnVerifyAgainClicked();
    void btnVerifySmsClicked();
    void btnLogoutClicek();

    const std::vector<std::shared_ptr<TDXVAccountVerifyItem>>& mArrItems() const { return items_; }
    pf::UILabel* labDesc() const { return labDesc_.get(); }
    TDXVLoginNavigationBar* navBar() const { return navBar_.get(); }

private:
    void setupUI();
    void setupVerifyAreaWithName(bool withNames);
    std::shared_ptr<pf::UILabel> setTipsText(const std::string& first, const std::string& main);
    std::shared_ptr<pf::UIButton> setButton(const pf::CGRect& frame, const std::string& title,
                                            void (TDXVCAccountVerifyDetail::*action)());
    void setupForResult(int kind, const std::string& desc, const std::string& firstTitle,
                        void (TDXVCAccountVerifyDetail::*firstAction)(),
                        const std::string& secondTitle,
                        void (TDXVCAccountVerifyDetail::*secondAction)());
    void push(int32_t type);
    std::string appName() const;

    std::shared_ptr<TDXVLoginNavigationBar> navBar_;
    std::shared_ptr<pf::UIScrollView> scrollview_;
    std::shared_ptr<pf::UILabel> labTips_, labDesc_;
    std::vector<std::shared_ptr<TDXVAccountVerifyItem>> items_;
    std::vector<std::shared_ptr<TDXVAccountVerifyItem>> selected_;
};
