// The conversation screen: one chat with a player (or the file-transfer assistant). It loads
// and pages the history, takes the messages the engine pushes, and applies every change of
// its list in timed merges: one kind of change per pass (deletes, then inserts, then updates),
// only while the screen shows, the table rests and no history loads. It sends text, pictures
// and videos with a local echo and acts on what its cells report (menus, links, drops).
//
// Opened by class name through the screen registry: the opener sets `receiver` (a player
// record) or `receiverCode`, and optionally `session` and `isFimaly`, before the view loads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"
#include "client/messages/chat/TDXCAKeyAnimation.h"
#include "client/messages/chat/TDXVChatCell.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"
#include "platform/dispatch/lock.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UITableView.h"

class TDXDataSession;
class TDXRefreshHeader;
class TDXTLV;

class TDXVCChat : public TDXViewController,
                  public pf::UITableViewDataSource,
                  public pf::UITableViewDelegate,
                  public TDXVChatInputDelegate,
                  public TDXVChatCellDelegate,
                  public TDXKeyAnimationDelegate {
public:
    static constexpr const char* kClassName = "TDXVCChat";
    // Registers the screen under its class name.
    static void registerScreens();

    // Merge intervals: while changes wait, and while none do.
    static constexpr double kMergeBusy = 0.5;
    static constexpr double kMergeIdle = 1.0;
    // A merge applies at most this many counted changes; the rest waits for the next.
    static constexpr int kMergeLimit = 100;
    // Messages further apart than this show a time line between them.
    static constexpr uint32_t kStampGap = 180;
    // Longer texts leave as several messages of this many UTF-16 units.
    static constexpr size_t kTextLimit = 5000;
    // Own messages older than this may not be revoked.
    static constexpr uint32_t kRevokeLimit = 180;

    // Set by the opener.
    std::shared_ptr<TDXData> receiver;
    uint64_t receiverCode = 0;
    std::weak_ptr<TDXDataSession> session;
    bool isFimaly = false;

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setup() override;
    void setupReceiver();
    void setupApi();
    void setupData() override;
    void updateTitle();
    void cleanSelf() override;

    // Receiving, history and merging.
    void handleMessageChanged(const pf::Notification& n);
    void updateMessage(const TDXMsg& msg);
    void deelPrepared(const TDXMsg& msg, uint8_t oprType);
    void mergePrepared();
    // REQUIRES: the list lock is held and isDeeling is set.
    void mergeInsert(const std::vector<TDXMsg>& msgs);
    void loadMsg(const TDXMsg& anchor, bool loadOld);
    void loadNewData();
    void pullMsg(const TDXMsg& msg);
    TDXMsg getTargetMsg(bool ascending) const;
    void updateHistory(const std::shared_ptr<TDXTLV>& batch);
    bool canScrollBottom() const;
    void scrollToBottomAnimated(bool animated) { scrollToMessagegAnimated(animated, nullptr); }
    void scrollToMessagegAnimated(bool animated, const TDXMsg& msg);
    void btnNewClicked() { scrollToBottomAnimated(true); }
    void hideNewButton(bool hide);

    // Sending.
    TDXMsg getSendMsg() const;
    void sendMsg(const TDXMsg& msg);
    void chatInputSendText(const std::string& text,
                           const std::vector<TDXChatMention>& config) override;
    // A recorded voice clip (an AMR file) of `durationMs`, sent as a voice message.
    void chatInputSendAudio(const std::string& path, double durationMs) override;
    void hideKeyBoard();
    void alertOprChanged(bool shown);
    // Pictures the photo pickers hand over, each sent as its own message in the given order;
    // `isOrigin` keeps the full-size picture as well.
    void sendImages(const std::vector<std::shared_ptr<pf::UIImage>>& images, bool isOrigin);
    // The picture message of one picture: a chat thumbnail, a normal picture and, when asked
    // for and different, the full-size one; named by the normal picture's MD5.
    TDXMsg pictureMsg(const pf::UIImage& image, bool isOrigin) const;

    // Videos. A film from the library or the camera: an MPEG-4 file is copied, any other is
    // converted first; both land in the temporary video folder under `name` and are sent.
    void sendVideoFile(const std::string& path, const std::string& name);
    // Sends one MPEG-4 file as a video message; a file whose size cannot be read is not sent.
    void sendVideo(const std::string& path, bool isAV);
    enum class VideoExport { Completed, Failed };
    // Exports a film to MPEG-4 at medium quality. The film is written under a temporary name
    // and takes `output` only when complete, so a failed or cut export never passes for a
    // converted film; an existing `output` is used at once. `done` runs on the main queue.
    static void videoConverter(const std::string& source, const std::string& output,
                               std::function<void(VideoExport)> done);
    // 0 unknown, 1 ogg, 2 h264, 3 MPEG-4, 4 webm, 5 mov, 6 wmf; from what follows "&ext=".
    static uint8_t getVideoType(const std::string& path);
    static constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
    static uint32_t getFileSize(const std::string& path);

    // Opens a web page from a message: `url`, or the link of the message's card. Only http and
    // https pages open, in the in-app browser and without its script bridge.
    void openUrl(const TDXMsg& msg, const std::optional<std::string>& url);

    // Drops: a shown message that carries one queues it; one plays at a time, oldest queued
    // first, and a message plays its drop once.
    void startDrop(const TDXMsg& msg);
    void animationKeyDidStop() override;
    TDXCAKeyAnimation* dropAnimation() const { return dropAnimation_.get(); }
    std::vector<TDXMsg> mArrDropObj;
    bool isDropping() const { return dropping_; }

    // Rows and their menu.
    void needUpdate(const TDXMsg& msg) override;
    // Menu kinds: 0 delete, 1 revoke, 8 ask to resend a failed message, 9 resend.
    void actionMenuOpr(const TDXMsg& msg, int8_t menuType) override;

    // Table.
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;
    void scrollViewDidEndScrollingAnimation(pf::UIScrollView& sv) override;

    // State, readable by tests and by the screen's other parts.
    std::shared_ptr<TDXDataPlayer> dataPlayer;
    bool isStranger = false;
    bool isFree = false;
    bool isLoading = false;
    bool isDeeling = false;
    bool isFirstLoad = false;
    uint32_t hideNewMsgCount = 0;
    std::vector<TDXMsg> mArrPrepared;
    std::vector<TDXMsg> mArrDummy;
    TDXMsg msgSend, msgAction;

    // The shown messages, oldest first.
    size_t msgCount() const { return mArrData ? mArrData->size() : 0; }
    TDXMsg msgAt(size_t i) const;
    pf::UITableView* tableView() const { return tableView_.get(); }
    TDXVChatInput* chatInput() const { return chatInput_.get(); }
    pf::UIButton* btnNewMsg() const { return btnNewMsg_.get(); }
    pf::Timer* timerDisp() const { return timerDisp_.get(); }

private:
    std::shared_ptr<TDXVCChat> self() {
        return std::static_pointer_cast<TDXVCChat>(sharedController());
    }
    void armTimer(double seconds);
    TDXMsg parseElement(const std::vector<uint8_t>& record) const;
    std::vector<TDXMsg> parseBatch(const TDXTLV& batch, size_t limit, bool& endedInDummy) const;
    // The first shown message equal to `msg`, or -1.
    int64_t indexOf(const TDXDataMsg& msg) const;
    void removeQueued(const TDXDataMsg& msg);
    void sendText(const std::string& text);
    void resend(const TDXMsg& msg);

    pf::RecursiveLock listLock_;
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<TDXVChatInput> chatInput_;
    std::shared_ptr<pf::UIButton> btnNewMsg_;
    std::shared_ptr<TDXRefreshHeader> refresh_;
    std::shared_ptr<pf::Timer> timerDisp_;
    void startNextDrop();
    bool dropping_ = false;
    std::shared_ptr<TDXCAKeyAnimation> dropAnimation_;
    bool loaded_ = false;
    bool observing_ = false;
};
