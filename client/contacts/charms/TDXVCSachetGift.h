// The charm gift ("赠鱼符"): choose a level (open from the heat of its threshold on, with the
// charms of that level the user still has), then one of its ten attributes, which fixes the
// kind; confirming hands the kind to the opener's block, or without one gives it from here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

class TDXVSachetView;

class TDXVSachetViewClickDelegate {
public:
    virtual ~TDXVSachetViewClickDelegate() = default;
    virtual void sachetViewClick(TDXVSachetView& view) = 0;
};

// One level of the gift page: icon, name, "剩余n个" and a check mark; the whole view takes taps
// while enabled.
class TDXVSachetView : public pf::UIView {
public:
    static std::shared_ptr<TDXVSachetView> initWithFrame(const pf::CGRect& frame);
    // Shows a level record (symbolType the level, symbolSend the charms left); enabled from the
    // level's heat on.
    void setupData(const TDXSymbolPtr& symbol, uint32_t hot);
    // Disabled, the icon turns to the disabled colour and taps are not passed on.
    void setUserInteractionEnabled(bool on);

    TDXSymbolPtr dataSymbol;
    std::weak_ptr<TDXVSachetViewClickDelegate> delegate;
    pf::UIImageView* imgVIcon() const { return imgVIcon_.get(); }
    pf::UILabel* labName() const { return labName_.get(); }
    pf::UILabel* labCount() const { return labCount_.get(); }
    pf::UIButton* btnStatus() const { return btnStatus_.get(); }

private:
    void setup();
    std::shared_ptr<pf::UIImageView> imgVIcon_;
    std::shared_ptr<pf::UILabel> labName_, labCount_;
    std::shared_ptr<pf::UIButton> btnStatus_;
};

class TDXVCSachetGift : public TDXViewController, public TDXVSachetViewClickDelegate {
public:
    static constexpr const char* kClassName = "TDXVCSachetGift";
    static constexpr int64_t kLevelTagBase = 10000;
    using ChosenBlock = std::function<void(uint16_t kind)>;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void handleOprWithBlock(ChosenBlock block) { block_ = std::move(block); }

    void updateData();
    void sachetViewClick(TDXVSachetView& view) override;
    void bottomButtonClick(pf::UIButton& button);
    void buttonCliked();

    uint64_t playerCode = 0;
    uint32_t hotValue = 0;
    int32_t crtType = 0;
    int32_t crtSubType = 0;
    TDXSymbolList mArrSymbols;

    TDXVSachetView* levelView(int level) const;
    pf::UIButton* attributeButton(int index) const;
    pf::UIButton* btnConfirm() const { return btnConfirm_.get(); }
    pf::UILabel* labDesc() const { return labDesc_.get(); }
    pf::UIView* botomView() const { return botomView_.get(); }
    pf::UIButton* tempButton() const { return tempButton_.lock().get(); }

private:
    void markAttribute(pf::UIButton& button, bool selected);
    // The charms left of the current level; none when its record is missing.
    uint16_t leftOfCurrentLevel() const;

    ChosenBlock block_;
    std::array<std::shared_ptr<TDXVSachetView>, 4> levels_;
    std::array<std::shared_ptr<pf::UIButton>, 10> attributes_;
    std::shared_ptr<pf::UIButton> btnConfirm_;
    std::shared_ptr<pf::UILabel> labDesc_;
    std::shared_ptr<pf::UIView> topView_, botomView_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::weak_ptr<pf::UIButton> tempButton_;
};
