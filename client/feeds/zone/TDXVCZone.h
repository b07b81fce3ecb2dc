// The base screen of every feed (zone) of circle posts: the table of posts with its pull-down
// refresh and load-more footer, the bar buttons for publishing and for the send box of posts
// that did not go out, the comment input bar, and the screen's set-up and teardown. Each zone
// (friends, game events, work, residential, one player, fish letters, diaries) is a subclass
// that replaces the hooks below.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/feeds/zone/TDXVCircleDropRefresh.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXImageView;
class TDXLModeChatMoreFish;
class TDXRefreshFooter;
namespace pf {
class Timer;
class UIButton;
class UILabel;
class UIWindow;
}  // namespace pf

// A table header that shows how many related messages wait; cleared when the zone is built.
class TDXZoneHeaderNewMsg {
public:
    virtual ~TDXZoneHeaderNewMsg() = default;
    virtual void updateNewMsgView(uint64_t code, uint32_t msgCount) = 0;
};

class TDXVCZone : public TDXViewController,
                  public pf::UITableViewDataSource,
                  public pf::UITableViewDelegate,
                  public TDXTableViewCellDelegate,
                  public TDXVZoneCellDelegate,
                  public TDXVCircleDropRefreshDelegate,
                  public TDXVChatInputDelegate,
                  public TDXZoneFeedHost {
public:
    static constexpr int64_t kTagSendBox = 9902;
    static constexpr int64_t kTagSendBoxBadge = 9901;
    // Red-dot keys of the zones.
    static constexpr uint32_t kRedDotFriend = 0x201A;
    static constexpr uint32_t kRedDotBarb = 0x2019;
    static constexpr uint32_t kRedDotPart = 0x201C;
    static constexpr uint32_t kRedDotWork = 0x2018;

    TDXVCZone();
    ~TDXVCZone() override;

    // --- Set-up and life cycle. ---
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void cleanSelf() override;

    // Hooks for the zones; the base behaviour is the plain feed's.
    virtual void setNavigation();
    virtual std::shared_ptr<pf::UIView> zoneHeaderView() { return nullptr; }
    virtual std::shared_ptr<pf::UIView> zoneFooterView() { return nullptr; }
    virtual void addPullViewNew();
    virtual void addPullViewOld();
    virtual void gotoPublish();
    virtual std::shared_ptr<TDXVZoneCell> getZoneCell(const TDXCircle& post);
    virtual double getZoneCellHeight(const TDXCircle& post);

    // The comment bar, made on first use.
    std::shared_ptr<TDXVChatInput> chatInput();
    // Opens the send box of this zone, showing `post` when given.
    void transmit2SendBox(const TDXCircle& post);
    void onScanBox();
    void tapRelated();
    // Asks how many posts of this zone wait in the send box and shows it on the bar.
    void getUnSendCount();
    // Shows a send-box count on the bar button and its badge.
    void showUnSendCount(uint32_t count);

    // --- The feed: loading, merging and the cells' requests. ---
    virtual void loadMsg(bool isFirst);
    virtual void loadOldMsg();
    virtual void mergePrepared();
    virtual void getUnReadCount();
    virtual void hideKeyBoard();
    virtual void handleReddotChanged(const pf::Notification& n);
    virtual void handleCircleDelete(const pf::Notification& n);
    virtual void handleTabChanged(const pf::Notification& n);
    virtual void handlePlayerInfoChanged(const pf::Notification& n);
    virtual void handleCircleChanged(const pf::Notification& n);
    void dropRefreshStartRefresh(TDXVCircleDropRefresh& view) override;
    void actionZoneCell(const std::shared_ptr<TDXData>& post, int64_t actionType,
                        const TDXZoneConfig& config) override;
    void chatInputSendText(const std::string& text,
                           const std::vector<TDXChatMention>& config) override;
    void chatInputHeightChanged(const TDXChatInputHeight& change) override;

    // --- Comments and replies. ---
    // Opens the input bar for a comment on the post.
    virtual void setComment(const TDXCircle& post);
    // A tapped comment line: a reply to its writer, or, on the user's own comment, the offer to
    // delete it.
    virtual void setReply(const TDXCircle& post, const TDXZoneConfig& config);
    // Builds the comment (or reply) on `msgAction` and sends it.
    virtual void sendText(const std::string& text);
    // Deletes one of the user's own comments on the post and redraws the post at once.
    void deleteComment(const TDXCircle& post, const TDXCircle& comment);
    // --- The more-operations panel. ---
    // Opens the panel for the post, or closes the open one.
    void toggleMoreOpr(const TDXCircle& post);
    void createMoreOprView(const TDXCircle& post);
    // A panel button: its entry's index in the panel.
    void blurClick(size_t index);
    void cancelClick();
    bool isBlur = false;

    // Opens the pictures of the post in the picture browser at the tapped one.
    virtual void imageScan(const TDXCircle& post, const TDXZoneConfig& config);
    // Likes the post, asking first when the like costs the user fish.
    virtual void setAssist(const TDXCircle& post);
    virtual void sendAction(const std::shared_ptr<TDXDataMsgCircleAction>& action);
    // Opens the page of a player or entity code tapped in a post: circle page, profile or
    // entity page by the code's type and the zone.
    virtual void openProfile(uint64_t code);
    // Opens a post's link, or the "url" of a link tapped in a text, in the in-app browser.
    virtual void actionUrl(const TDXCircle& post, const TDXZoneConfig* config);

    // Table source and delegate.
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;

    // The post shown in a row; null outside the list or for a record of another kind.
    TDXCircle postAt(int64_t row) const;

    // What the feed asks of the screen.
    void reloadTable() override;
    void scrollToTopAnimated(bool animated) override;
    void scrollToPost(const TDXCircle& post) override;
    bool dropRefreshIsLoading() const override;
    void dropRefreshFinished(std::function<void()> hidden) override;
    bool hasLoadingImage() const override;
    void stopLoading() override;
    bool footerIsBusy() const override;
    void footerEndRefreshing() override;
    void updateRelated(uint64_t code, uint32_t count) override;
    bool ownsMergeTimer() const override { return true; }
    bool hasMergeTimer() const override { return timerDisp != nullptr; }
    void stopMergeTimer() override;
    void startMergeTimer(double seconds) override;

    // The zone's list, its prepared queue, its page loads and its pushes; made with the data.
    std::shared_ptr<TDXZoneFeed> feed;

    // --- Sending fish. ---
    // One entry of the more-operations panel.
    struct MoreEntry {
        std::string text, imgName;
        bool disabled = false;
    };
    std::vector<MoreEntry> sendFishMoreArr(const TDXCircle& post);
    // Whether someone else reacted to the post; fills `sendFishArr` with those people.
    bool canSendFish(const TDXCircle& post);
    // Starts a fish gift for the post: to its author, or on the user's own post to nobody until
    // people are chosen.
    void sendFishReceivers(const TDXCircle& post);
    // The people chosen in the send-fish selection.
    void selSendFishCodes(const std::vector<uint64_t>& codes);
    // The amount typed for a fish: sends the gift to the chosen receivers when it is a whole
    // number of grams within the fish's range; false (with a toast) when nothing was sent.
    bool sendFishAmount(const std::string& text, const TDXLModeChatMoreFish& fish);
    // A whole number of grams, or nothing for an empty, non-numeric or out-of-range text.
    static std::optional<uint32_t> parseFishWeight(const std::string& text);
    // A fish gift post on `msgAction` to `receivers`.
    TDXCircle fishGiftPost(uint32_t fishType, uint32_t weight,
                           const std::vector<uint64_t>& receivers) const;
    // Sends a post and shows the failure's text.
    void sendMsg(const TDXCircle& post);
    std::vector<uint64_t> sendFishArr;
    std::vector<uint64_t> mArrSendFish;

    uint8_t zoneType = 0;
    std::optional<TDXLoginAccount> account;
    std::weak_ptr<pf::UITableView> tableView;
    std::weak_ptr<pf::UIView> headerView;
    std::weak_ptr<TDXRefreshFooter> footer;
    std::weak_ptr<TDXImageView> imgVLoading;
    std::shared_ptr<TDXVCircleDropRefresh> dropRefresh;
    std::weak_ptr<pf::UIView> toolBarView;
    TDXCircle msgAction;
    // The player a reply goes to; 0 for a plain comment.
    uint64_t replyTo = 0;
    // The answered row or comment line, in the table's superview, and the table's offset when
    // the input opened: the bar keeps that line visible above itself.
    pf::CGRect actionItemFrame{};
    pf::CGPoint tableViewOriginOffset{};
    std::vector<std::any> mArrMore;
    std::vector<std::shared_ptr<TDXData>> mArrPrepared;
    std::vector<TDXCircle> mArrDummy;
    std::shared_ptr<pf::Timer> timerDisp;
    bool isFirstLoad = false;
    bool isFree = false;
    std::weak_ptr<pf::UIWindow> window;
    std::shared_ptr<pf::UIView> frontView;

    pf::UIButton* sendBoxButton() const;
    pf::UILabel* sendBoxBadge() const;

protected:
    // The red-dot key a zone clears when it comes on screen; 0 for none.
    uint32_t redDotKeyOnAppear() const;
    uint32_t redDotKeyOnLoad() const;
    void cleanRedDot(uint32_t key);
    std::weak_ptr<TDXVCZone> weakZone();

private:
    std::weak_ptr<TDXVChatInput> chatInput_;
    std::weak_ptr<pf::UIView> barItem_;
    std::vector<pf::ObserverToken> tokens_;
};
