// The drawn tab bar of the custom tab controller: a row of equal items, each with an icon, a
// title, an unread bubble and a lock mark. Taps reach the controller through the delegate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/shell/tabbar/TDXLModeTab.h"
#include "client/shell/tabbar/UnReadBubbleView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

class TDXTabBar;

class TDXTabBarItem : public pf::UIButton {
public:
    // The bubble is made here but shown by the tab controller in its own view.
    static std::shared_ptr<TDXTabBarItem> create(const pf::CGRect& frame, bool isDot,
                                                 std::shared_ptr<TDXLModeTab> mode);
    TDXTabBarItem(const pf::CGRect& frame, std::shared_ptr<TDXLModeTab> mode);

    void setSelected(bool on) override;
    void layoutSubviews() override;

    int32_t badge() const { return badge_; }
    // Stored always; shown by the bubble only while the item is unlocked.
    void setBadge(int32_t count);
    bool isLock() const { return isLock_; }
    void setIsLock(bool lock);
    // The centre item: no title, a slightly larger icon centred in the 49-point bar.
    void setCenterSpecial();

    std::shared_ptr<TDXLModeTab> mode;
    bool isDot = false;
    const std::shared_ptr<pf::UIImageView>& imgVIcon() const { return imgVIcon_; }
    const std::shared_ptr<pf::UILabel>& labTitle() const { return labTitle_; }
    const std::shared_ptr<pf::UIImageView>& imgVLock() const { return imgVLock_; }
    const std::shared_ptr<UnReadBubbleView>& viewBadge() const { return viewBadge_; }

private:
    void layoutParts();
    pf::CGRect badgeFrame() const;

    int32_t badge_ = 0;
    bool isLock_ = false;
    std::shared_ptr<pf::UIImageView> imgVIcon_;
    std::shared_ptr<pf::UILabel> labTitle_;
    std::shared_ptr<pf::UIImageView> imgVLock_;
    std::shared_ptr<UnReadBubbleView> viewBadge_;
};

class TDXTabBarDelegate {
public:
    virtual ~TDXTabBarDelegate() = default;
    virtual void tabBarDidSelectIndex(TDXTabBar& tabBar, int64_t index) {}
};

class TDXTabBar : public pf::UIView {
public:
    static std::shared_ptr<TDXTabBar> create(const pf::CGRect& frame,
                                             std::vector<std::shared_ptr<TDXTabBarItem>> items,
                                             std::shared_ptr<TDXLModeTab> mode);
    TDXTabBar(const pf::CGRect& frame, std::shared_ptr<TDXLModeTab> mode);
    ~TDXTabBar() override;

    void layoutSubviews() override;

    // Deselects every item, then selects the one at the index; only the messages tab keeps
    // taking touches while selected, so only it hears a second tap.
    void selectTabAtIndex(int64_t index);
    std::shared_ptr<TDXTabBarItem> getSelectedItemAtIndex(int64_t index) const;
    // Locks or unlocks the items at 1, 3 and 4.
    void changeLockStatus(bool lock);
    void setBackgroundImage(std::shared_ptr<pf::UIImage> image);
    void tabBarButtonClicked(TDXTabBarItem& item);

    const std::vector<std::shared_ptr<TDXTabBarItem>>& items() const { return items_; }
    std::shared_ptr<TDXLModeTab> mode;
    std::weak_ptr<TDXTabBarDelegate> delegate;
    const std::shared_ptr<pf::UIImageView>& backgroundView() const { return backgroundView_; }

private:
    std::vector<std::shared_ptr<TDXTabBarItem>> items_;
    std::shared_ptr<pf::UIImageView> backgroundView_;
};
