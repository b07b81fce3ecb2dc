// What the system-message list and the notice list share: the notices of one system session,
// newest first, loaded page by page from the engine's history (pull up for older pages, pull
// down to fill history gaps), merged with what arrives while the screen is open, cleared as a
// whole from the navigation bar, and the session's unread mark cleared when the screen goes.
// The two lists differ in which notices they take and in what a row or its button does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/tab/TDXVMsgUniverseCell.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXDataSession;
class TDXRefreshComponent;
class TDXRefreshFooter;
class TDXRefreshHeader;

// The answers the notice lists ask of features built elsewhere (rooms, friends, catering, bills,
// work). A missing source does nothing. `Answer` runs on the main queue with the command's
// status (0 success) and the status's display text.
struct TDXNoticeSources {
    using Answer = std::function<void(uint32_t status, const std::string& errDesc)>;
    // Room operation 131 (accept an invitation) or 132 (approve an applicant).
    std::function<void(const TDXMsg& msg, uint8_t opr, uint64_t session, Answer)> roomOperator;
    // Confirms a friend request (the sender, the session, the notice's code).
    std::function<void(uint64_t player, uint64_t session, uint64_t msgCode, Answer)> friendConfirm;
    // The cupboard switch: 1 when the cupboard may be shown; anything else on failure.
    std::function<void(std::function<void(uint8_t)>)> cupboardSwitch;
    std::function<void(uint16_t cookie, Answer)> cateShare;
    // 0 when the player is a friend already.
    std::function<void(uint64_t player, std::function<void(uint8_t)>)> isMyFriend;
    // Claims a greeting gift of a food notice (sender, token, message id).
    std::function<void(uint64_t sender, uint32_t token, uint64_t msgID, Answer)> receiveGift;
    // Claims a merchant's greeting gift (entity, notice time, grams, fish type).
    std::function<void(uint64_t entity, uint32_t time, uint32_t count, uint32_t fishType, Answer)>
        receiveEntityHello;
    // Accepts a mission applicant (entity, sponsor, link).
    std::function<void(uint64_t entity, uint64_t sponsor, uint64_t link, Answer)> workMissionAccept;
    // Accepts an invitation to become staff of a company.
    std::function<void(const TDXMsg& msg, Answer)> workAccept;
    // Tells the catering game the food notices were seen; no answer is awaited.
    std::function<void()> foodBail;
};

class TDXVCNoticeList : public TDXViewController,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public TDXTableViewCellDelegate,
                        public TDXVMsgUniverseCellDelegate {
public:
    static constexpr uint32_t kStatusNotDelivered = 0x10066;
    // Widths of the stored handled mark.
    static constexpr uint8_t kValueByte = 1, kValueLarge = 4;
    static TDXNoticeSources& sources();

    // The system session shown; the opener sets it (or aData) before the screen loads.
    std::shared_ptr<TDXDataSession> dataSession;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // From the header: fill the first history gap; from the footer: the next older page.
    void loadNewData(TDXRefreshComponent& sender);
    void updateMsg(const TDXMsg& msg);
    void handleMessage(const pf::Notification& n);
    void handleSessionChanged(const pf::Notification& n);
    virtual void handleMessageChanged(const pf::Notification& n) = 0;
    void navBtnClicked();
    void msgCellNeedReload(TDXVMsgUniverseCell& cell) override;

    // Sets the handled mark and stores it in the message (value width: 1 byte or 8 bytes).
    static void markHandled(TDXDataMsg& msg, uint8_t valueType);

    int64_t numberOfSections(pf::UITableView&) override { return 1; }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    // The notice of a row, or nothing beyond the list.
    TDXMsg msgAt(int64_t row) const;
    size_t msgCount() const { return mArrData ? mArrData->size() : 0; }
    const std::vector<TDXMsg>& placeholders() const { return dummies_; }
    bool isLoading() const { return loading_; }
    pf::UITableView* tableView() const { return tableView_.get(); }
    TDXRefreshHeader* header() const { return header_.get(); }
    TDXRefreshFooter* footer() const { return footer_.get(); }
    uint8_t sessionClass() const;
    uint64_t sessionCode() const;

protected:
    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::static_pointer_cast<T>(sharedController());
    }
    // A single pushed record this list takes (its class is checked separately).
    virtual bool takesSingle(const TDXDataMsg& msg) const = 0;
    // A notice that never becomes a row.
    virtual bool dropsMsg(const TDXDataMsg&) const { return false; }
    // The footer after an older page answered: idle again, or no more data.
    virtual void pageAnswered(TDXRefreshFooter& footer) = 0;
    // The first page's request answered successfully.
    virtual void firstPageAnswered() {}
    // The cell of a row; the universal card unless a list draws a notice differently.
    virtual std::shared_ptr<pf::UITableViewCell> cellForMsg(pf::UITableView& tv, const TDXMsg& msg);
    virtual double heightForMsg(const TDXMsg& msg);
    virtual void selectMsg(const TDXMsg& msg, TDXTableViewCell* cell);
    void pushScreen(const std::shared_ptr<pf::UIViewController>& vc);
    // A screen of another feature by name, given its parameters.
    void pushNamed(const std::string& cls, std::map<std::string, std::any> params);
    void reloadCellOf(const TDXDataMsg& msg);
    void reload();
    // The greeting-gift panel: the fish's icon above a centred text, 270 pt wide.
    static std::shared_ptr<pf::UIView> giftView(const std::shared_ptr<TDXDataText>& fishIcon,
                                                const std::shared_ptr<TDXDataText>& text);

    void observe(const std::string& name,
                 std::function<void(TDXVCNoticeList&, const pf::Notification&)> handler);

private:
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<TDXRefreshHeader> header_;
    std::shared_ptr<TDXRefreshFooter> footer_;
    std::vector<TDXMsg> dummies_;
    bool loading_ = false;
};
