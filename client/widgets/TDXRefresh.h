// Pull-to-refresh for any list (table or collection view): a header above the content that
// follows the pull (an arrow and a text per state, frames while refreshing) and starts a
// refresh when released past its height, and a load-more footer under the last row that
// loads the next page when the user scrolls to it, says when there is no more, and offers a
// retry after a failure. Each rides on its list: it watches the list's scrolling and keeps
// its own room in the list's insets while it needs it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIScrollView.h"

namespace pf {
class UIActivityIndicatorView;
class UIImage;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXRefreshComponent : public pf::UIView {
public:
    enum State {
        Idle = 1,     // header: pull to refresh; footer: scroll or tap to load more
        Pulling = 2,  // header only: releasing now refreshes
        Refreshing = 3,
        NoMoreData = 4,  // footer only: the last page is in
        Failed = 5,      // footer only: the last load failed; a tap retries
    };
    using Action = std::function<void()>;

    ~TDXRefreshComponent() override;

    // Puts it on `list` (replacing a component of the same kind already there) and starts
    // watching the list; removeFromList takes it off again.
    virtual void installIn(pf::UIScrollView& list) = 0;
    void removeFromList();
    // The list it rides on, while both are attached.
    std::shared_ptr<pf::UIScrollView> list() const;

    State state() const { return state_; }
    bool isRefreshing() const { return state_ == Refreshing; }
    // Starts a refresh as if the user had pulled (or scrolled) for it: the action runs.
    virtual void beginRefreshing() = 0;
    virtual void endRefreshing() = 0;
    Action refreshingAction;

    // The text and the pictures of a state; pictures play as frames over `duration` seconds
    // (one picture stands still). Without pictures for Refreshing a spinner turns.
    void setTitle(const std::string& title, State state);
    std::string titleForState(State state) const;
    void setImages(std::vector<std::shared_ptr<pf::UIImage>> images, double duration, State state);
    pf::UILabel* stateLabel() const { return label_.get(); }
    pf::UIImageView* imageView() const { return image_.get(); }
    pf::UIActivityIndicatorView* spinner() const { return spinner_.get(); }

protected:
    TDXRefreshComponent();
    void setState(State s);
    virtual void stateDidChange(State old) {}
    // The list scrolled, resized or started or stopped a drag.
    virtual void listChanged() = 0;
    void attach(pf::UIScrollView& list, const void* slot);
    // Gives back the room it keeps in the list's insets.
    virtual void releaseRoom(pf::UIScrollView& list) {}
    // The picture for a state: frames if any, else none.
    virtual void showLook();
    void layoutParts(double contentWidth);

    std::weak_ptr<pf::UIView> list_;
    const void* slot_ = nullptr;
    int observer_ = 0;
    State state_ = Idle;
    std::shared_ptr<pf::UILabel> label_;
    std::shared_ptr<pf::UIImageView> image_;
    std::shared_ptr<pf::UIActivityIndicatorView> spinner_;
    std::map<State, std::string> titles_;
    struct Frames {
        std::vector<std::shared_ptr<pf::UIImage>> images;
        double duration = 0;
    };
    std::map<State, Frames> frames_;
};

class TDXRefreshHeader : public TDXRefreshComponent {
public:
    static constexpr double kHeight = 54;
    // Texts "下拉可以刷新", "松开立即刷新", "正在刷新数据中..." and the arrow "refresh_arrow".
    static std::shared_ptr<TDXRefreshHeader> headerWithRefreshingAction(Action action);
    TDXRefreshHeader();

    void installIn(pf::UIScrollView& list) override;
    void beginRefreshing() override;
    // Slides away and returns to Idle.
    void endRefreshing() override;
    // How far the list is pulled, as a share of the header's height (0 while not pulled).
    double pullingPercent() const { return percent_; }
    // The header on a list, if one is installed.
    static TDXRefreshHeader* headerOf(const pf::UIScrollView& list);
    void layoutSubviews() override;

protected:
    void listChanged() override;
    void stateDidChange(State old) override;
    void showLook() override;
    void releaseRoom(pf::UIScrollView& list) override;

private:
    double insetTopWithout_ = 0;  // the list's top inset without the header's room
    double percent_ = 0;
};

class TDXRefreshFooter : public TDXRefreshComponent {
public:
    static constexpr double kHeight = 44;
    // Texts "点击或上拉加载更多", "正在加载更多的数据...", "已经全部加载完毕" and
    // "加载失败，点击重试".
    static std::shared_ptr<TDXRefreshFooter> footerWithRefreshingAction(Action action);
    TDXRefreshFooter();

    void installIn(pf::UIScrollView& list) override;
    void beginRefreshing() override;
    void endRefreshing() override;
    void endRefreshingWithNoMoreData();
    void endRefreshingWithFailure();
    // Back to Idle from NoMoreData (a new first page, say).
    void resetNoMoreData();
    static TDXRefreshFooter* footerOf(const pf::UIScrollView& list);
    void layoutSubviews() override;

protected:
    void listChanged() override;
    void releaseRoom(pf::UIScrollView& list) override;

private:
    void tapped();
    void place();
};
