// Records of a conversation with one person: player events and claims of fish gifts.
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_store_log.h"

Gable_Message* TDMsgPlayer::getCurTable() {
    return m_pStore ? m_pStore->Chat_Table(0) : nullptr;
}

uint32_t TDMsgPlayer::msgProcess(uint32_t ui) {
    if (!m_pCsg) return 0;
    const Record_Cessage h = *Head();
    if (h.Class() == 1) {
        if (!ui && h.Type() == 38) {
            if (GTDUser* u = User())
                u->Delete_ChatCast(User_Code(), Csg_Ext_Large(m_pCsg, m_nLen, _Tag_Player));
        }
        return 1;
    }
    if (h.Class() != 16) return TDMsg::msgProcess(ui);
    if (ui || h.Type() != 44) return 1;

    // A silver fish of the user was claimed: mark the gift once, and keep no trace of the claim.
    DRIVE_LOG(
        "收到银鱼被领取的消息了，account=%llu,sender=%llu,receiver=%llu,link=%llu,player=%llu",
        static_cast<unsigned long long>(User_Code()), static_cast<unsigned long long>(h.nSender),
        static_cast<unsigned long long>(h.nReceiver), static_cast<unsigned long long>(h.nLinker),
        static_cast<unsigned long long>(h.nFrom));
    if (h.nSender != User_Code()) {
        std::vector<uint8_t> gift;
        if (m_pStore->Read_Cessage(0, h.nFrom, h.nLinker, 0, gift)) {
            DRIVE_LOG("收到银鱼被领取的消息了，并取到关联消息了");
            uint32_t n = static_cast<uint32_t>(gift.size());
            if (!Csg_Ext_Has(gift.data(), n, _Tag_Taken)) {
                CDriveTLV ext(gift.data() + kCessage_Head, static_cast<int>(n - kCessage_Head));
                ext.AddChar(_Tag_Taken, 1);
                if (Rewrite_Stored(gift.data(), n, ext) > 0)
                    DRIVE_LOG("收到银鱼被领取的消息了，并准备重抛消息了");
            }
        }
    }
    deleteMsg(0);
    return 0;
}
