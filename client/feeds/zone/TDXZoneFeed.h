// The list of a zone screen and the one path that changes it: records become queued operations
// (insert, update, delete) on the prepared queue, and the queue is merged into the list in small
// passes while the screen is visible and its table at rest. Also the page loads of the zone and
// the routing of pushed circle records into the queue. The zone screen owns one feed and draws
// its list; the feed never touches views itself but asks its host.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "platform/base/notification.h"

class TDXTLV;
class TDXDataMedia;
namespace pf {
class Timer;
}

// What the feed needs of its screen. Every method runs on the main queue.
class TDXZoneFeedHost {
public:
    virtual ~TDXZoneFeedHost() = default;
    // The list changed: redraw the table from the feed's list.
    virtual void reloadTable() = 0;
    virtual void scrollToTopAnimated(bool animated) = 0;
    // Brings the row of a listed post to the top, animated.
    virtual void scrollToPost(const TDXCircle& post) = 0;
    // The pull-down refresh view: whether it is refreshing, and ending it; `hidden` runs once
    // it has finished hiding.
    virtual bool dropRefreshIsLoading() const { return false; }
    virtual void dropRefreshFinished(std::function<void()> hidden) {
        if (hidden) hidden();
    }
    // The spinning picture of the game-event zone's first load.
    virtual bool hasLoadingImage() const { return false; }
    virtual void stopLoading() {}
    // The load-more footer: present and not idle; putting it back to idle.
    virtual bool footerIsBusy() const { return false; }
    virtual void footerEndRefreshing() {}
    // Counts shown by the navigation bar, the header bubble and the tab badge.
    virtual void getUnSendCount() {}
    virtual void updateRelated(uint64_t code, uint32_t count) {
        (void)code;
        (void)count;
    }
    // The post a "Notification_Circle_Status_Changed" or progress post is about.
    virtual void postStatusChanged(const TDXCircle& post) { (void)post; }
    // A screen that keeps the merge timer itself; the feed then asks it to stop and restart it.
    virtual bool ownsMergeTimer() const { return false; }
    virtual bool hasMergeTimer() const { return false; }
    virtual void stopMergeTimer() {}
    virtual void startMergeTimer(double seconds) { (void)seconds; }
};

class TDXZoneFeed : public std::enable_shared_from_this<TDXZoneFeed> {
public:
    // Queued operations (oprType).
    enum : uint8_t { kOprInsert = 0, kOprUpdate = 1, kOprDelete = 2 };
    // One pass counts at most this many records, so a long page merges in short passes.
    static constexpr int kMergeBatch = 11;
    // Open history gaps are asked again on every this-many calls of the merge.
    static constexpr uint32_t kDummyEvery = 50;

    TDXZoneFeed(uint8_t zoneType, std::weak_ptr<TDXZoneFeedHost> host);
    ~TDXZoneFeed();

    // --- The prepared queue and the merge. ---
    void updateMessage(const TDXCircle& r);
    void deelPrepared(const TDXCircle& r, uint8_t oprType, bool isUrgent = false);
    void mergePrepared();
    void updateDummy(const TDXCircle& p);
    void deelDummy();
    void deelNewDummy(const TDXCircle& p);

    // Runs `fn` holding the list's lock: the one lock of the list, re-entrant, so a merge that
    // calls back into the feed (a reload asking for rows, an urgent queueing) never deadlocks.
    template <class F>
    decltype(auto) withList(F&& fn) {
        std::lock_guard<std::recursive_mutex> g(listLock_);
        return fn(mArrData);
    }

    // --- Loading pages. ---
    void loadMsg(bool isOld);
    void loadOldMsg();
    // The pull-down refresh was released past its threshold.
    void dropRefreshStartRefresh();
    void loadEnd(bool value);
    bool canLoadMsg() const { return !isLoading; }
    // The oldest (ascending) or newest known record of list and queue; with nothing known, a
    // blank record of the zone when `needDefault`, else nullptr.
    TDXCircle getTargetMsg(bool ascending, bool needDefault) const;

    // --- Pushes. ---
    void handleCircleChanged(const pf::Notification& n);
    // The object of a "Notification_MSG_Circle" post: a record, a batch TLV or a media report.
    void handleObject(const std::any& obj);
    void handleMultiMain(const TDXTLV& batch);
    void handleMultiWave(const TDXTLV& batch);
    void handleMedia(const TDXDataMedia& m);
    struct CircleMain {
        TDXCircle main;
        bool statusChanged = false;
        bool fromPrepared = false;
    };
    CircleMain getCircleMain(const TDXDataMsgCircle& r) const;
    void getUnReadCount();
    // Starts observing "Notification_MSG_Circle"; stopped by `clean`.
    void observe();
    // Tears the feed down once: observers, the merge timer and the queues.
    void clean();

    // The merge timer: scheduled when the screen appears, replaced by each pass that merged.
    // Kept by the host when it owns one.
    void startTimer(double seconds);
    void stopTimer();
    bool hasTimer() const;
    const std::shared_ptr<pf::Timer>& timerDisp() const { return timerDisp_; }

    // Feed state (main queue only, the list under its lock).
    uint8_t zoneType;
    uint64_t fromCode = 0;
    std::vector<TDXCircle> mArrData;
    std::vector<TDXCircle> mArrPrepared;
    std::vector<TDXCircle> mArrDummy;
    bool isLoading = false;
    bool hadInitLoad = false;
    bool isFirstLoad = true;
    bool isFree = true;
    bool isAction = false;
    bool isScrollTop = false;
    bool hasNewDiary = false;
    bool isActived = false;
    uint64_t newMsgCode = 0;
    uint32_t checkCount = 0;
    // The post of a detail screen; only its own records are taken. `isCircleDetail` says the
    // screen is the detail screen itself rather than another screen built on it.
    TDXCircle msgDetail;
    bool isCircleDetail = false;

private:
    std::shared_ptr<TDXZoneFeedHost> host() const { return host_.lock(); }
    void onPost(const TDXCircle& r, const CircleMain& found);
    void onSub(const TDXCircle& copy, const TDXDataMsgCircle& pushed, const CircleMain& found);
    void requestDummy(const TDXCircle& p);
    static void showFailure(const std::string& text);

    std::weak_ptr<TDXZoneFeedHost> host_;
    std::recursive_mutex listLock_;
    std::shared_ptr<pf::Timer> timerDisp_;
    std::vector<pf::ObserverToken> tokens_;
    bool cleaned_ = false;
};
