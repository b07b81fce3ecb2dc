// The notice list: the notices of one system session of friends, games, the fish tower, the
// pond, fish cubs, work, rallies or merchants. It answers friend requests, work applications
// and invitations and merchants' greeting gifts in place, and opens the screen a notice is about.
#pragma once

#include "client/messages/tab/TDXVCNoticeList.h"

class TDXVCMessageNotice : public TDXVCNoticeList {
public:
    // Registers the screen by its class name.
    static void install();

    void handleMessageChanged(const pf::Notification& n) override;
    void cellItemOperation(TDXTableViewCell& cell) override;
    void cellElementClicked(TDXTableViewCell& cell) override;

protected:
    bool takesSingle(const TDXDataMsg&) const override { return true; }
    // A friend-deleted notice never becomes a row.
    bool dropsMsg(const TDXDataMsg& msg) const override {
        return msg.msgClass == 1 && msg.msgType == 34;
    }
    void pageAnswered(TDXRefreshFooter& footer) override;
    void selectMsg(const TDXMsg& msg, TDXTableViewCell* cell) override;

private:
    void confirmFriend(const TDXMsg& msg);
    void merchantGift(const TDXMsg& msg);
    void openBySender(const TDXMsg& msg);
    // Shows the answer; a success marks the notice handled and redraws its row.
    TDXNoticeSources::Answer handledOnSuccess(const TDXMsg& msg, const std::string& done);
};
