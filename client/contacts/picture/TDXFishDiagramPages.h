// The pages of the friends picture: the pager, which keeps one main view still on screen under
// the pages sliding over it, and the page view, a strip with the friend's avatar and name whose
// avatar opens the friend's profile.
#pragma once

#include <cstdint>
#include <memory>

#include "client/core/TDXRichTextView.h"
#include "client/widgets/TDXPageScrollView.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIControl;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXDataFriend;
class TDXViewController;

// A 3.5-inch screen: current screen mode 320 x 480 or 640 x 960 pixels.
bool isThreeAndHalfInchScreen();

class TDXPageFishDiagram : public TDXPageScrollView {
public:
    static std::shared_ptr<TDXPageFishDiagram> initWithFrame(const pf::CGRect& frame);
    using TDXPageScrollView::TDXPageScrollView;

    std::shared_ptr<pf::UIView> mainView() const { return mainView_.lock(); }
    // Held weakly, and put below every page view.
    void setMainView(const std::shared_ptr<pf::UIView>& view);

    void scrollViewDidScroll(pf::UIScrollView& sv) override;

private:
    std::weak_ptr<pf::UIView> mainView_;
};

class TDXVFishDiagramReuseView : public pf::UIView, public TDXRichTextViewDelegate {
public:
    // Use make(): the avatar button targets the view weakly.
    static std::shared_ptr<TDXVFishDiagramReuseView> make(const pf::CGRect& frame);
    explicit TDXVFishDiagramReuseView(const pf::CGRect& frame);
    ~TDXVFishDiagramReuseView() override;

    int32_t diagramType() const { return diagramType_; }
    void setDiagramType(int32_t type);
    const std::shared_ptr<TDXDataFriend>& dataFriend() const { return dataFriend_; }
    // Held strongly, as the page pushes the profile on its navigation stack.
    std::shared_ptr<TDXViewController> controller;

    // Shows a friend; a reused page forgets the friend it showed before.
    void setupData(const std::shared_ptr<TDXDataFriend>& aFriend);
    void reset();
    void pushToDetail(pf::UIControl& sender);

    std::shared_ptr<pf::UIImageView> headerView() const { return headerView_.lock(); }
    std::shared_ptr<TDXRichTextView> playerNameView() const { return playerNameView_.lock(); }
    std::shared_ptr<pf::UILabel> labelLevel() const { return labelLevel_.lock(); }
    std::shared_ptr<pf::UILabel> labelTitle() const { return labelTitle_.lock(); }
    std::shared_ptr<pf::UILabel> labelDesc() const { return labelDesc_.lock(); }
    std::shared_ptr<pf::UIControl> avatarButton() const { return avatarButton_.lock(); }

    void drawRect(pf::CGContext&, const pf::CGRect&) override {}

private:
    void setup();

    int32_t diagramType_ = 0;
    std::shared_ptr<TDXDataFriend> dataFriend_;
    std::weak_ptr<pf::UIImageView> headerView_;
    std::weak_ptr<pf::UIControl> avatarButton_;
    std::weak_ptr<TDXRichTextView> playerNameView_;
    std::weak_ptr<pf::UILabel> labelLevel_, labelTitle_, labelDesc_;
};
