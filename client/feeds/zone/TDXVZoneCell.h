// The feed cell: one circle post drawn as a stack of nine rows (header, text, pictures or a link
// card, location, time, counts bar, likes, notices, comments) whose heights are measured once
// per post and cached on the post itself, and whose user actions go to the zone screen as
// numbered requests.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXRichTextView.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"

class TDXImageView;
class TDXVZoneCell;
class TDXDataText;
class TDXPageControl;
namespace pf {
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UINavigationController;
}  // namespace pf

// The configuration of a request: "code" (uint64_t), "index" (int), "frame" (pf::CGRect),
// "url" (std::string), "replyToCode" and "relatedMsgCode" (int64_t), "replyToName"
// (std::string). Empty when the request has none.
using TDXZoneConfig = std::map<std::string, std::any>;

// What a feed cell asks of its zone screen. Every request is optional; unanswered ones drop.
class TDXVZoneCellDelegate {
public:
    // The request numbers the cells send.
    enum Action : int64_t {
        kActionRefresh = 1,
        kActionLayout = 2,
        kActionResend = 3,
        kActionOperations = 4,
        kActionDetail = 5,
        kActionFullText = 6,
        kActionElement = 7,
        kActionFoldText = 8,
        kActionBrowse = 9,
        kActionAllPictures = 10,
        kActionLink = 11,
        kActionGiveFish = 12,
        kActionLike = 13,
        kActionComment = 14,
        kActionReply = 15,
        kActionFoldReactions = 16,
        kActionTideRob = 17,
        kActionCubWishes = 18,
        kActionCubTouch = 19,
        kActionCubPage = 20,
        kActionTower = 21,
        kActionFishingRank = 22,
        kActionPond = 23,
        kActionPondResult = 24,
        kActionNet = 25,
        kActionBoatJoin = 26,
        kActionBoatCheer = 27,
        kActionCate = 28,
        kActionShip = 29,
        kActionWorkMap = 35,
    };
    virtual ~TDXVZoneCellDelegate() = default;
    // `post` is normally the cell's post, a like record for a tapped avatar, or none.
    virtual void actionZoneCell(const std::shared_ptr<TDXData>& post, int64_t actionType,
                                const TDXZoneConfig& config) {}
};

// The class-level operations of a feed cell kind: the row heights a kind may replace, and the
// height of a whole post built from them. One shared instance per kind.
class TDXVZoneCellKind {
public:
    virtual ~TDXVZoneCellKind() = default;

    // Height of the whole post in points: the cached one while the post is clean, else every
    // row measured, cached on the post under "height_<row>", and summed.
    double getCellHeight(TDXDataMsgCircle& msg) const;

    virtual double getCellH_Header(TDXDataMsgCircle& msg) const;
    virtual double getCellH_Text(TDXDataMsgCircle& msg) const { return height_Text(msg); }
    virtual double getCellH_Image(TDXDataMsgCircle& msg) const { return height_Image(msg); }
    virtual double getCellH_Loc(TDXDataMsgCircle& msg) const;
    virtual double getCellH_Time(TDXDataMsgCircle& msg) const { return 40; }
    virtual double getCellH_Expand(TDXDataMsgCircle& msg) const { return height_Expand(msg); }
    virtual double getCellH_Action(TDXDataMsgCircle& msg) const { return height_Assist(msg); }
    virtual double getCellH_Notify(TDXDataMsgCircle& msg) const { return height_Notify(msg); }
    virtual double getCellH_Comment(TDXDataMsgCircle& msg) const { return height_Comment(msg); }

    virtual double height_Text(TDXDataMsgCircle& msg) const;
    virtual double height_Image(TDXDataMsgCircle& msg) const;
    // 113 for a work post with a map (msgType 36), else 0; for kinds that draw a map.
    virtual double height_Map(TDXDataMsgCircle& msg) const { return msg.msgType == 36 ? 113 : 0; }
    virtual double height_Time(TDXDataMsgCircle& msg) const { return 40; }
    virtual double height_Expand(TDXDataMsgCircle& msg) const;
    virtual double height_Assist(TDXDataMsgCircle& msg) const;
    virtual double height_Comment(TDXDataMsgCircle& msg) const;
    virtual double height_Notify(TDXDataMsgCircle& msg) const;
};

class TDXVZoneCell : public TDXTableViewCell,
                     public TDXTableViewCellDelegate,
                     public TDXRichTextViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "cellIdentifier";
    static constexpr const char* kProgressChanged = "Notification_Message_Progress_Changed";
    static constexpr const char* kMessageChanged = "Notification_Message_Changed";
    static constexpr const char* kStatusChanged = "Notification_Circle_Status_Changed";
    // The band above each post that separates it from the one before.
    static constexpr double kBand = 10;
    static constexpr double kMargin = 12;

    // The rows, in the order they are made.
    enum Row { Header, Text, Image, Loc, Time, Expand, Action, Comment, Notify, RowCount };
    // The post's cache key of a row's height ("height_header", ...).
    static const char* heightKey(Row row);

    TDXVZoneCell(pf::UITableViewCellStyle style, const std::string& reuseIdentifier);
    ~TDXVZoneCell() override;
    // Makes a cell of kind T with its rows, taps and notifications in place.
    template <class T = TDXVZoneCell>
    static std::shared_ptr<T> initWithStyle(pf::UITableViewCellStyle style,
                                            const std::string& reuseIdentifier) {
        auto c = std::make_shared<T>(style, reuseIdentifier);
        c->setupCell();
        return c;
    }

    // This kind's class-level operations; each kind hides these three with its own.
    static const TDXVZoneCellKind& kind();
    static double getCellHeight(TDXDataMsgCircle& msg) { return kind().getCellHeight(msg); }
    static double getCellHeight(const TDXCircle& msg) { return msg ? getCellHeight(*msg) : 0; }
    // The kind of this cell's class, for the instance's own use.
    virtual const TDXVZoneCellKind& cellKind() const { return kind(); }

    // Binds a post: moves the rows to their cached heights and redraws the flagged ones.
    void setupData(const TDXCircle& post);
    using TDXTableViewCell::setupData;
    void update();
    void prepareForReuse() override;

    // Row drawers: draw one row into its emptied row view. Cell kinds replace them.
    virtual void updateView_Header(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Text(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Image(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Loc(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Time(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Expand(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Action(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Comment(pf::UIView& row, TDXDataMsgCircle& msg);
    virtual void updateView_Notify(pf::UIView& row, TDXDataMsgCircle& msg);

    // The header's standard two-line row, built for the post and put into the header row.
    std::shared_ptr<TDXTableViewCellTwo> drawHeader(TDXDataMsgCircle& msg);
    // The line limit the text row chose for the post's text (0: none).
    static constexpr const char* kTextLinesKey = "lines_text";
    static int64_t textLines(const TDXDataMsgCircle& msg);
    // The post's text: in full, cut to five lines with a more/less button, or one grey line.
    void drawText(TDXDataMsgCircle& msg);
    // The publishing time (and work department) at the left of the time row.
    void drawTime(TDXDataMsgCircle& msg);
    // A comment button (request 14) at the right of a row.
    void drawCommentButton(pf::UIView& row);
    // Pictures: one at its own size, or a grid of up to nine with a count badge.
    void drawImage(TDXDataMsgCircle& msg);
    void adaptImageView(pf::UIImageView& view);
    void handleSingleTap_ImageV(pf::UIGestureRecognizer& g);
    // The link card: a web link, a paper, or the placeholder of a merchant without a paper.
    void drawUrl(TDXDataMsgCircle& msg);
    // The static map picture of a located post.
    void drawMap(TDXDataMsgCircle& msg);

    // The likes (isNoti NO) or notices icon of a kind of post.
    static std::string getExpImg(const TDXDataMsgCircle& msg, bool isNoti);
    // The counts bar: likes, notices and comments counts and the fold arrow.
    void drawExpand(TDXDataMsgCircle& msg);
    // Likers' names, or in the detail page their avatars.
    void drawAssist(TDXDataMsgCircle& msg);
    void drawAssistDetail(const std::vector<TDXCircle>& likers, uint8_t actionType);
    void btnMoreAssistClicked(pf::UIControl& sender);
    void tap_handle_Icon(pf::UIGestureRecognizer& g);
    // One line per notice or comment, cut in feeds with a "查看更多" button.
    void drawNotify(TDXDataMsgCircle& msg);
    void drawComment(TDXDataMsgCircle& msg);
    bool richTextViewReplyTo(TDXRichTextView& view, int64_t replyTo) override;
    bool richTextViewLongPressCopy(TDXRichTextView& view) override;

    // The operation menu of the time row's button: image names, none for no menu.
    virtual std::optional<std::vector<std::string>> getOpration() { return std::nullopt; }
    void handleSingleTapOpr(pf::UIGestureRecognizer& g);
    virtual void circleOpr(int64_t index, const std::string& imgName);
    // A view's x + 5 and its y in the table's superview (or that view's superview).
    pf::CGPoint getPointFromMainView(pf::UIView& view, bool isOpr = false);
    pf::UITableView* parentTableView() const;
    void btnMoreDescClicked(pf::UIControl& sender);

    // Opens the small operations menu: anchor, item width, host view, image names, direction,
    // and the block told the chosen index and name. The circle drop menu installs itself.
    using DropMenu = std::function<void(pf::CGPoint origin, double itemWidth, pf::UIView& host,
                                        const std::vector<std::string>& items, int direction,
                                        std::function<void(int64_t, const std::string&)> block)>;
    static DropMenu& dropMenu();

    bool canExpand() const { return canExpand_; }
    void setCanExpand(bool on);

    void handleMSGProgressChanged(const pf::Notification& n);
    void handleMSGChanged(const pf::Notification& n);
    void handleMSGStatusChanged(const pf::Notification& n);

    // Taps: the rows with a tap recogniser, and the buttons that carry a request as their tag.
    void handleSingleTap(pf::UIGestureRecognizer& g);
    void actionClicked(pf::UIControl& sender);
    void cellElementClicked(TDXTableViewCell& cell) override;
    bool richTextViewTouchEndRun(TDXRichTextView& view, const TDXRun& run) override;

    // The send-state button of the time row shows the post's state now.
    virtual void adaptStatus();

    // The picture record an image view of the image row shows.
    static TDXCircle pictureOf(const pf::UIView& view);
    static void setPictureOf(pf::UIView& view, const TDXCircle& picture);
    // Loads a picture into its image view, or shows its download progress.
    virtual void pullMedia(const TDXCircle& picture, const std::shared_ptr<pf::UIImageView>& imgV);

    // Sends a request to the zone; dropped without one.
    void sendAction(const std::shared_ptr<TDXData>& post, int64_t type,
                    const TDXZoneConfig& config = {});

    TDXCircle msg;
    std::weak_ptr<TDXVZoneCellDelegate> delegateZone;
    std::weak_ptr<pf::UINavigationController> dropSuperVC;
    std::weak_ptr<TDXImageView> imgLoadView;
    pf::CGRect frameOprLoad;
    // The background of the link card of the image row.
    std::shared_ptr<pf::UIImageView> imgVURL;
    // The page control of the likes avatars in the detail page.
    std::shared_ptr<TDXPageControl> pageControl;

    pf::UIView* row(Row r) const { return rows_[r].get(); }
    pf::UIView* viewHeader() const { return row(Header); }
    pf::UIView* viewText() const { return row(Text); }
    pf::UIView* viewImage() const { return row(Image); }
    pf::UIView* viewLoc() const { return row(Loc); }
    pf::UIView* viewTime() const { return row(Time); }
    pf::UIView* viewExpand() const { return row(Expand); }
    pf::UIView* viewAction() const { return row(Action); }
    pf::UIView* viewComment() const { return row(Comment); }
    pf::UIView* viewNotify() const { return row(Notify); }

protected:
    // Builds the band, the rows, their taps and the subscriptions; runs once after making.
    virtual void setupCell();
    // Whether the post shows its likes, notices and comments.
    static bool showsReactions(const TDXDataMsgCircle& msg);
    void drawRow(Row r, TDXDataMsgCircle& msg);
    static bool& changeFlag(TDXDataMsgCircle& msg, Row r);
    // The likes, notices and comments rows ask for a new layout once a pulled name arrives.
    void askLayoutWhenPulled(const std::shared_ptr<TDXDataText>& text);

private:
    std::array<std::shared_ptr<pf::UIView>, RowCount> rows_;
    std::shared_ptr<pf::UIView> band_;
    std::vector<pf::ObserverToken> tokens_;
    bool canExpand_ = true;
};
