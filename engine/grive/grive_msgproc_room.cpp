// Room messages: fish gifts kept in step with the later messages that refer to them, and
// room events, of which an invitation also marks the user's room notice.
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "share/drive/drive_store_log.h"

namespace {}  // namespace

// Rooms of both types keep their messages in the table their code's type selects, so that
// storing, loading, reading and deleting a room conversation all meet the same records.
Gable_Message* TDMsgRoom::getCurTable() {
    return m_pStore && m_pCsg ? m_pStore->Load_Table(0, Head()->nFrom) : nullptr;
}

uint32_t TDMsgRoom::msgProcess(uint32_t ui) {
    if (!m_pCsg) return 0;
    const Record_Cessage h = *Head();
    uint8_t type = h.Type();
    if (h.Class() == 16) {
        switch (type) {
            case 35:
            case 45:
                if (ui) return 1;
                DRIVE_LOG("收到发吃货表情消息了%llu", static_cast<unsigned long long>(h.nCode));
                Grab_Scan();
                return 1;
            case 36:
                if (!ui) Drop_Scan();
                return 1;
            case 39:
            case 40:
                return ui ? 1 : Update_Referred(false);
            case 46:
                if (ui) return TDMsg::msgProcess(ui);
                if (Get_Status() != kMsg_Status_Server) return 1;
                if (!Update_Referred(true)) return 0;
                return TDMsg::msgProcess(ui);
            default:
                return TDMsg::msgProcess(ui);
        }
    }
    if (h.Class() == 200 && type >= 34 && type <= 51) {
        if (type == 43) return TDMsg::msgProcess(ui);
        if (ui) return 1;
        CDriveTLV ext;
        Get_TLV(ext);
        switch (type) {
            case 37:
                DRIVE_LOG("%d", ext.SeekChar(_Tag_Flag));
                break;
            case 45:
                DRIVE_LOG("%lld", static_cast<long long>(ext.SeekLargeInt(_Tag_Room_Member)));
                break;
            case 48:
                DRIVE_LOG("%d", ext.SeekInt(_Tag_Role));
                break;
            case 50: {
                TDMsgSystem sys(m_pStore, nullptr, 0);
                sys.Throw_Cessage(h.nSender, h.nCode, Csg_System_Code(User_Code(), 32), 1);
                break;
            }
            default:
                break;
        }
        return 1;
    }
    return TDMsg::msgProcess(ui);
}

// Walks the newer messages of this room that refer to this one, newest first; `visit`
// gets each with its body and answers true to end the walk.
template <class F>
static void Walk_Referring(Gable_Message* t, const Record_Cessage& h, bool bRoomOnly, F visit) {
    uint64_t mine = Gable_Code_Us(h.nCode);
    bool stop = false;
    t->Select_Cessage(1, 0, 0, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
        if (stage == 0) {
            if (len < kStored_Size) return 0;
            TDStored s = TDStored::Read(data);
            if (Gable_Code_Us(s.nKey) <= mine) {
                stop = true;
                return 2;
            }
            if ((bRoomOnly && s.nFrom != h.nFrom) || s.Deleted() || s.nOther != h.nCode) return 0;
            return 1;
        }
        if (len < kCessage_Head) return 0;
        return visit(data, len) ? 1 : 0;
    });
}

void TDMsgRoom::Grab_Scan() {
    Gable_Message* t = Paged_Table();
    if (!t) return;
    const Record_Cessage h = *Head();
    bool taken = false;
    Walk_Referring(t, h, true, [&](const uint8_t* rec, uint32_t len) {
        if (Csg_Ext_Large(rec, len, _Tag_Taker) == User_Code() || h.Type() == 45) {
            taken = true;
            return true;
        }
        return false;
    });
    if (!taken) return;
    CDriveTLV ext;
    Get_TLV(ext);
    Tlv_Replace(ext, _Tag_Taken, "\x01", 1);
    Set_TLV(ext);
}

void TDMsgRoom::Drop_Scan() {
    Gable_Message* t = Paged_Table();
    if (!t) return;
    const Record_Cessage h = *Head();
    const uint64_t self = User_Code();
    unsigned state = h.nSender == self ? 1 : 0;
    bool taken = false;
    uint32_t nTime = 0;
    uint16_t nCount = 0;
    Walk_Referring(t, h, true, [&](const uint8_t* rec, uint32_t len) {
        if (Read_Head(rec).nSender == self) {
            taken = true;
            state |= 1;
        }
        if (!(state & 2)) {
            CDriveTLV ext(rec + kCessage_Head, static_cast<int>(len - kCessage_Head));
            uint32_t tm = ext.SeekInt(_Tag_Time);
            if (tm) {
                nTime = tm;
                nCount = ext.SeekShort(_Tag_Count);
                state |= 2;
                if (state & 1) return true;
            }
        }
        return state == 3;
    });
    if (!taken && !(state & 2)) return;
    CDriveTLV ext;
    Get_TLV(ext);
    if (taken) Tlv_Replace(ext, _Tag_Taken, "\x01", 1);
    if (state & 2) {
        Tlv_Replace(ext, _Tag_Time, &nTime, 4);
        Tlv_Replace(ext, _Tag_Count, &nCount, 2);
    }
    Set_TLV(ext);
}

// Registrations (types 39, 40) and claims (type 46) update the gift message they refer to.
uint32_t TDMsgRoom::Update_Referred(bool bClaim) {
    const Record_Cessage h = *Head();
    uint32_t status = Get_Status();
    if (status != kMsg_Status_Server && status != kMsg_Status_Sent) return 1;
    if (bClaim && status != kMsg_Status_Server) return 1;
    std::vector<uint8_t> gift;
    if (!m_pStore->Read_Cessage(0, h.nFrom, h.nLinker, 0, gift)) return 1;
    uint32_t n = static_cast<uint32_t>(gift.size());
    CDriveTLV ext(gift.data() + kCessage_Head, static_cast<int>(n - kCessage_Head));
    if (bClaim) {
        if (ext.SeekTLV(_Tag_Taken)) return 1;
        ext.AddChar(_Tag_Taken, 1);
    } else {
        CDriveTLV mine;
        Get_TLV(mine);
        uint32_t myTime = mine.SeekInt(_Tag_Time);
        if (status != kMsg_Status_Sent && myTime <= ext.SeekInt(_Tag_Time)) return 1;
        if (status == kMsg_Status_Server) {
            uint16_t count = mine.SeekShort(_Tag_Count);
            Tlv_Replace(ext, _Tag_Count, &count, 2);
            Tlv_Replace(ext, _Tag_Time, &myTime, 4);
        } else {
            uint16_t count = static_cast<uint16_t>(ext.SeekShort(_Tag_Count) + 1);
            Tlv_Replace(ext, _Tag_Count, &count, 2);
        }
        if (h.nSender == User_Code()) Tlv_Replace(ext, _Tag_Taken, "\x01", 1);
    }
    int r = Rewrite_Stored(gift.data(), n, ext);
    if (r < 0) return 0;
    if (r == 0) return 1;
    const Record_Cessage g = Read_Head(gift.data());
    DRIVE_LOG(
        "引擎重新抛完颁奖鱼消息nCode=%llu,nRoom=%llu,nSender=%llu,已报名人数=%i,更新时间=%i,tlvLen="
        "%i",
        static_cast<unsigned long long>(g.nCode), static_cast<unsigned long long>(g.nFrom),
        static_cast<unsigned long long>(g.nSender), ext.SeekShort(_Tag_Count),
        ext.SeekInt(_Tag_Time), static_cast<int>(ext.GetLen()));
    return 1;
}
