// The system-message list: the notices of one system session of purchases, the system, food,
// the wallet, the residential circle or rooms. Food notices offer stealing, sharing the cupboard
// and claiming a greeting gift; room notices accept invitations and approve applicants in place.
#pragma once

#include "client/messages/tab/TDXVCNoticeList.h"

class TDXVCMessageSystem : public TDXVCNoticeList {
public:
    // Registers the screen by its class name.
    static void install();

    void viewDidLoad() override;
    void handleMessageChanged(const pf::Notification& n) override;
    void cellItemOperation(TDXTableViewCell& cell) override;
    void cellElementClicked(TDXTableViewCell& cell) override;
    void showAlertWithMsg(const TDXMsg& msg);

    // The silver-fish refund and expiry notices are drawn by the special card.
    static bool isSpecial(const TDXDataMsg& msg) {
        return msg.msgClass == 12 && (msg.msgType == 50 || msg.msgType == 51);
    }

protected:
    bool takesSingle(const TDXDataMsg& msg) const override;
    void pageAnswered(TDXRefreshFooter& footer) override;
    void firstPageAnswered() override;
    std::shared_ptr<pf::UITableViewCell> cellForMsg(pf::UITableView& tv,
                                                    const TDXMsg& msg) override;
    double heightForMsg(const TDXMsg& msg) override;

private:
    void shareCupboard(const TDXMsg& msg);
    void operateRoom(const TDXMsg& msg, uint8_t opr);
};
