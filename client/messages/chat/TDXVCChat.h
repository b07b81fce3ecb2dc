// The conversation screen: one chat with a player (or the file-transfer assistant). It loads
// and pages the history, takes the messages the engine pushes, and applies every change of
// its list in timed merges: one kind of change per pass (deletes, then inserts, then updates),
// only while the screen shows, the table rests and no history loads. It sends text, pictures
// and videos with a local echo and acts on what its cells report (menus, links, drops).
//
// Opened by class name through the screen registry: the opener sets `receiver` (a player
// record) or `receiverCode`, and optionally `session` and `isFimaly`, before the view loads.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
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
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXDataPokerDetail;
class URLHelper;
class TDXMenuDropItem;
class TDXDataRoom;
class TDXDataTowerPoker;
class TDXDataMedia;
class TDXDataSession;
class TDXLModeChatMore;
class TDXLModeChatMoreFish;
class TDXRefreshHeader;
class TDXTLV;
namespace pf {
class UIImage;
}

// What the chat asks of the shared voice player. The input bar's player fills the slot; the
// chat plays, stops and follows it only through this.
class TDXChatVoicePlayer {
public:
    virtual ~TDXChatVoicePlayer() = default;
    virtual bool isPlaying() const = 0;
    virtual void stopPlay() = 0;
    virtual TDXMsg dataMsg() const = 0;
    virtual void setDataMsg(const TDXMsg& msg) = 0;
    virtual void playAudio() = 0;
    // Through the earpiece while held to the ear.
    virtual void setIsProxi(bool on) = 0;
    // Follows the loudspeaker/earpiece setting in the running playback.
    virtual void updateVoiceModel() = 0;
    // 2 ended unsuccessfully, 3 ended successfully; errorKind 1 a failure with a text.
    virtual int state() const = 0;
    virtual int errorKind() const = 0;
    // The slot the chat reads; empty until a player is installed.
    static std::shared_ptr<TDXChatVoicePlayer>& shared();
};

// A picture or video the photo picker hands over.
struct TDXChatPicked {
    std::shared_ptr<pf::UIImage> image;  // a picture
    std::string videoPath;               // a film (its extension after "&ext=" for the library)
    bool isOrigin = false;               // send the picture at full size too
};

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
    void hideKeyBoard();
    void alertOprChanged(bool shown);
    // A finished voice recording: the file at `path`, `durationMs` long.
    void chatInputSendAudio(const std::string& path, double durationMs) override;
    // An item of the input bar's "more" panel, by its eType; fish items are the fish subclass.
    void chatInputSendMode(const std::shared_ptr<TDXLModeChatMore>& item) override;
    // A place picked on the location screen, in degrees.
    void locationSendWithLatitude(double latitude, double longitude, const std::string& desc);
    // A sticker of the sticker panel, named by its title.
    void sendSticker(const std::string& title);
    // A name card of a player, with the name shown on the card.
    void sendNameCard(uint64_t playerCode, const std::string& name);

    // The player picker, opened through the registry and presented over the chat. Its
    // `mDicParam` holds the options and, under kPickerBlock, a PickerBlock that the picker calls
    // with its cancel flag and the chosen players (TDXDataPlayer) or rooms (TDXDataRoom).
    static constexpr const char* kPickerBlock = "block";
    using PickerBlock =
        std::function<void(bool cancel, const std::vector<std::shared_ptr<TDXData>>& picked)>;
    std::shared_ptr<pf::UIViewController> presentPlayerPicker(
        std::map<std::string, std::any> options, PickerBlock block);
    // Closes the picker or browser the chat presented.
    void dismissPicker();
    std::shared_ptr<pf::UIViewController> presentedPicker() const { return picker_.lock(); }

    // The photo picker: "more" items 50 (up to nine pictures) and 51 (one video) ask for the
    // library's permission and open the picker screen through the registry; its mDicParam
    // holds "isPickImage", "maxSelectCount" and, under kPickerBlock, a PhotoBlock.
    using PhotoBlock = std::function<void(const std::vector<TDXChatPicked>& picked)>;
    // The picker of videos also carries, under kTakeVideo, a block that opens the recorder.
    static constexpr const char* kTakeVideo = "takeVideo";
    void openPhotoPicker(bool isPickImage);
    // The in-app video recorder, presented in its own navigation stack. Its options carry,
    // under kPickerBlock, a RecordedVideoBlock; the recorded film is sent as a video message.
    using RecordedVideoBlock =
        std::function<void(const std::string& path, std::shared_ptr<pf::UIImage> thumb,
                           double duration, uint64_t size)>;
    void openVideoRecorder();
    // Sends every picked item in order: pictures at once, films through sendVideoFile.
    void prepareToSendImage(const std::vector<TDXChatPicked>& picked);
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

    // In-chat game alerts: the content views the alert widget shows. The poker start view
    // names the game and its round; the result view shows the table's seats and, by the
    // user's place at it, a button tagged 1001 (take a free seat), 1002 (look at the played
    // cards) or 1003 (play).
    std::shared_ptr<pf::UIView> alertPokerStart(const std::string& title, uint8_t level);
    std::shared_ptr<pf::UIView> alertPokerResult(const TDXDataPokerDetail& detail);
    // The fish and link alerts, read back by tag: a fish scene dropped into a room (greeting
    // input 1001, count 1002), an award (grams 1001), a fish gift (amount 1001), and a link
    // card about to be sent (title 1001, picture 1002 with a spinner 10002 while the preview
    // loads, description 1003, cancel 1004, send 1005; send acts only once the title is known).
    std::shared_ptr<pf::UIView> alertSendSence(const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    std::shared_ptr<pf::UIView> alertSendAward(const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    std::shared_ptr<pf::UIView> alertSendFish(const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    std::shared_ptr<pf::UIView> alertSendUrl(const TDXMsg& msg);
    // A typed text that is one web link and nothing else leaves as a link card, confirmed in
    // the link alert while its preview is read; the address gets "http://" when it has no
    // scheme.
    static bool isWebLink(const std::string& text);
    static std::string chatLinkAddress(const std::string& text);
    void sendUrl(const TDXMsg& msg);
    void btnSendUrl(int64_t tag);

    // Room poker. The game of the "more" panel item: started, resumed, or moved here from
    // another room. The poker window (a registry screen presented over the chat) plays it and
    // reports back through the pokerWindow... calls; `fromWindow` says the window asked.
    void pokerStart(const std::shared_ptr<TDXLModeChatMore>& item);
    void openPokerWindow(const std::shared_ptr<TDXDataTowerPoker>& data, uint64_t start);
    std::shared_ptr<pf::UIViewController> pokerWindow() const { return pokerWindow_.lock(); }
    void closePokerWindow();
    void pokerWindowDidShowCard(const TDXDataTowerPoker& hand);
    void pokerWindowDidContinue(bool fromWindow);
    void pokerWindowDidFinish(bool fromWindow);
    void pokerWindowDidDisapper();
    // The poker result's button: 1001 take a free seat, 1002 look at the cards, 1003 play.
    void btnPokerRobClicked(int64_t tag);
    uint64_t pokerStartTime = 0;
    // What the window was last told of its play (a stand-in window has nowhere to show it).
    std::string pokerWindowResult;
    std::shared_ptr<TDXDataRoom> dataRoom;

    // Rows and their menu.
    void needUpdate(const TDXMsg& msg) override;
    // Menu kinds: 0 delete, 1 revoke, 3 forward, 6 give fish to the sender, 7 switch the
    // loudspeaker, 8 ask to resend a failed message, 9 resend.
    void actionMenuOpr(const TDXMsg& msg, int8_t menuType) override;
    // Forwards a message to the players or the room chosen in the picker.
    void forwardMsg(const TDXMsg& msg);

    // Opening cards: the picture browser, voice, video player, document explorer, preview,
    // location, link and name card of a content card.
    void actionWithFullBoard(const TDXMsg& msg) override;
    void actionWithCode(uint64_t code) override;
    // Starts a voice, or stops it when it is the one playing.
    void playAudio(const TDXMsg& msg);
    void actionRichRun(const TDXMsg& msg, const TDXRun& run) override;
    // Card buttons by action type.
    void actionBoard(const TDXMsg& msg, int64_t actionType, const std::any& config) override;
    void actionFinish(const TDXMsg& msg, bool needReload);
    void chatSetting();
    // A mission link card's share targets: WeChat (a chat or moments) and the user's circle.
    void actionMissionShared(const TDXMsg& msg);
    void actionShareToWeChat(const TDXMsg& msg, uint8_t shareType);
    std::vector<std::shared_ptr<TDXMenuDropItem>> mArrDrop;

    // Notices, media progress and voice.
    void handleMediaPull(const std::shared_ptr<TDXDataMedia>& progress);
    void handleMSGSystem(const TDXMsg& last);
    void handleVoiceStatusChanged();
    void checkMsgAudio(const TDXMsg& msg);
    void startVoice(const TDXMsg& msg);
    void deelNotice(const TDXMsg& msg, bool isDel);
    // The bar's close button (true) or a tap on the bar (false).
    void cleanNotice(bool closeAll);
    void hideNotice();
    TDXVChatCell* getTargetVisiableCell(const TDXDataMsg& msg) const;
    std::vector<TDXMsg> mArrRelated;
    std::vector<TDXMsg> mArrAudios;
    TDXMsg msgAudio;
    pf::UIView* cellNotice() const { return cellNotice_.get(); }
    pf::UILabel* noticeCount() const { return noticeCount_.get(); }
    static constexpr double noticeShowY = 64;
    static constexpr double noticeHideY = 14;

    // Fish gifts: "more" items 102 (give) and 103 (drop), and a fish for a message's sender.
    void sendFish(const std::vector<std::shared_ptr<TDXDataPlayer>>& receivers,
                  const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    void sendFishEx(const std::vector<std::shared_ptr<TDXDataPlayer>>& receivers,
                    const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    void dropFish(const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    void faceBoardItemClicked(const std::shared_ptr<TDXLModeChatMoreFish>& fish);
    // Makes the fish sticker board a long-press "send fish" shows; the sticker board fills it.
    static std::function<std::shared_ptr<pf::UIView>(const std::shared_ptr<TDXVCChat>&)>&
    fishBoard();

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
    uint64_t pokerRoomCode() const;
    uint64_t pokerSponsor() const;
    void pokerOfferStart(const std::shared_ptr<TDXLModeChatMore>& item);
    void pokerStartNew();
    void pokerOfferMove(uint64_t otherRoom);
    void pokerOfferResume(const std::shared_ptr<TDXLModeChatMore>& item, uint64_t start,
                          bool canContinue, bool showed, uint8_t level);
    void pokerMarkGame(const TDXMsg& msg, uint16_t tag);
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

    void setupNotice();
    TDXMsg mirrorOf(const TDXMsg& msg);
    // A message that mentions the user, not sent by the user, whose mention waits.
    bool mentionsMe(TDXDataMsg& msg) const;
    void actionMenuOprMore(const TDXMsg& msg, int8_t menuType);
    std::shared_ptr<pf::UIViewController> preview_;
    // The voice this screen started; the row's cache that also marks it is dropped whenever
    // the row is measured again.
    TDXMsg voiceStarted_;
    // The picker or browser the chat presented, for closing it again.
    std::weak_ptr<pf::UIViewController> picker_;
    // The shared video player laid over the window (a pushed stand-in until it exists).
    void openVideoPlayer(const TDXMsg& msg, const std::string& file);
    void openScreen(const std::string& name, std::map<std::string, std::any> params,
                    std::shared_ptr<TDXData> data = nullptr);

    std::shared_ptr<pf::UIView> cellNotice_;
    std::shared_ptr<pf::UILabel> noticeTitle_, noticeText_, noticeCount_;
    pf::RecursiveLock listLock_;
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<TDXVChatInput> chatInput_;
    std::shared_ptr<pf::UIButton> btnNewMsg_;
    std::shared_ptr<TDXRefreshHeader> refresh_;
    std::shared_ptr<pf::Timer> timerDisp_;
    void startNextDrop();
    bool dropping_ = false;
    std::shared_ptr<TDXCAKeyAnimation> dropAnimation_;
    std::weak_ptr<pf::UIView> urlAlert_;
    std::weak_ptr<pf::UIViewController> pokerWindow_;
    std::shared_ptr<URLHelper> urlView_;
    bool loaded_ = false;
    bool observing_ = false;
};
