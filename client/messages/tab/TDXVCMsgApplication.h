// The screen that answers one application: a friend request, a player's wish to join one of
// the user's rooms, an invitation into a room, or the user's own wish to join a room. It learns
// whether the application was already answered, so the action button opens in its final state,
// and for a friend request it offers a short reply. It never refuses an application.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITextField.h"

class TDXDataSession;
class TDXDataText;
namespace pf {
class UIButton;
class UIControl;
class UILabel;
}  // namespace pf

// What the screen asks of the friends, players and rooms features. A missing source answers
// nothing. Completions run on the main queue; `ok` is the command's success.
struct TDXApplicationSources {
    struct Player {
        uint64_t playerCode = 0;
        std::string tidemarID;
        std::string nickName;
    };
    struct Room {
        uint64_t code = 0;
        uint32_t token = 0;
        uint8_t flag = 0;  // 1: the user is a member
        bool freeEntry = false;
        uint32_t memberCount = 0;
        std::string name;
    };
    using Done = std::function<void(bool ok, const std::string& errDesc)>;
    std::function<void(uint64_t player, std::function<void(std::optional<Player>, bool ok,
                                                           const std::string& errDesc)>)>
        playerBasic;
    // The relation value: 0 when the two are friends already.
    std::function<void(uint64_t player, std::function<void(uint8_t relation, bool ok)>)> isMyFriend;
    std::function<void(uint64_t player, uint64_t session, uint64_t msgCode, Done)> friendConfirm;
    std::function<void(uint64_t player, uint64_t session, uint64_t msgCode, uint64_t otherPre,
                       const std::string& text, Done)>
        friendChatTemp;
    std::function<void(uint64_t room, std::function<void(std::optional<Room>, bool ok,
                                                         const std::string& errDesc)>)>
        room;
    std::function<void(const Room& room, uint64_t player,
                       std::function<void(bool member, bool ok)>)>
        isMember;
    // Operation 132 approves a join application, 131 accepts an invitation.
    std::function<void(const Room& room, uint8_t opr, uint64_t player, uint64_t msgCode,
                       uint64_t session, Done)>
        roomOperator;
    std::function<void(const Room& room, const std::string& text, uint64_t msgCode, Done)>
        roomRequest;
    // Stores the notice's handled mark (extension tag 0x8B00 = 1).
    std::function<void(TDXDataMsg& msg)> storeHandled;
};

class TDXVCMsgApplication : public TDXViewController, public pf::UITextViewDelegate {
public:
    enum class Kind { FriendRequest, JoinApplication, RoomInvitation, JoinRoom };
    static constexpr size_t kReplyLimit = 50;

    static TDXApplicationSources& sources();

    std::shared_ptr<TDXDataSession> dataSession;
    std::shared_ptr<TDXDataMsg> dataMsg;
    std::optional<TDXApplicationSources::Room> dataRoom;
    TDXApplicationSources::Player dataPlayer;
    // For the friend request: the exchange so far, and the sender's previous code.
    std::string textHis;
    uint64_t otherPreCode = 0;
    std::string strRepplyReason;
    std::string strBtnTitle;

    Kind kind() const;
    void viewDidLoad() override;
    void setupData() override;
    void cleanSelf() override;
    void buttonClicked(pf::UIControl& sender);
    void setBtnState(bool enabled);
    // Sends a reply unless it is empty; whether it was sent.
    bool sendReply(const std::string& text);
    void showAlert();
    // Whether an edit of the reply box may go in: the current length plus the inserted one,
    // in UTF-16 units, stays within 50 (the replaced range is not subtracted).
    static bool allowsReplyEdit(const std::string& current, const std::string& inserted);
    bool shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange range,
                                 const std::string& text) override;

    pf::UIButton* btnComfirm() const { return confirm_.get(); }
    pf::UIButton* btnReply() const { return reply_.get(); }
    bool isLoading() const { return loading_; }

private:
    std::weak_ptr<TDXVCMsgApplication> weakMe() {
        return std::static_pointer_cast<TDXVCMsgApplication>(sharedController());
    }
    void setLoading(bool on);
    void addHeader(const std::string& title, const std::string& line);
    void buildButton(bool enabled);
    void buildReply();
    void markHandled(bool post);
    uint64_t sessionCode() const;

    double height_ = 64;
    std::shared_ptr<pf::UIButton> confirm_, reply_;
    std::shared_ptr<pf::UITextView> replyBox_;
    bool loading_ = false;
};
