// Player information: the player record's reads and writes, the profile set command and the
// account-protection switch.
#include <cinttypes>
#include <cstring>
#include <memory>
#include <string>

#include "engine/cate/account/account_main.h"
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kInfoPhoto = 1;
constexpr uint32_t kInfoName = 2;
constexpr uint32_t kInfoBasic = 3;
constexpr uint32_t kInfoAccount = 4;
constexpr uint32_t kInfoPhone = 5;
constexpr uint32_t kInfoCache = 6;

constexpr uint32_t kSetPhoto = 1;
constexpr uint32_t kSetPersonal = 2;
constexpr uint32_t kSetAccount = 3;
constexpr uint32_t kSetHome = 4;
constexpr uint32_t kSetRegion = 5;

constexpr uint32_t kPersonalSize = 88;
constexpr uint32_t kListEntry = 16;
constexpr uint32_t kKindPersonal = 1;
constexpr uint32_t kKindLists = 3;
constexpr uint32_t kSwitchRecordMask = 1;
constexpr uint16_t kPictureHeader = 0x01F0;
constexpr uint64_t kRegionBits = 0x7FCull << 40;  // bits 42-50

uint32_t Bits(uint32_t word, int shift, int width) {
    return (word >> shift) & ((1u << width) - 1);
}
uint32_t With_Bits(uint32_t word, int shift, int width, uint32_t v) {
    uint32_t mask = ((1u << width) - 1) << shift;
    return (word & ~mask) | ((v << shift) & mask);
}

}  // namespace

void CPlayerMain::Cmd_Get_PlayerInfo() {
    uint32_t part = mAsk.SeekInt(_Tag_Access);
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode < 1 || mode > 4) mode = 4;
    TD_LOG("player: info part %u mode %u", part, mode);
    if (part == 0 || part > kInfoCache) return;
    if (part == kInfoName) {
        Get_Player_Pame(mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekLargeInt(_Tag_From),
                        mAsk.SeekInt(_Tag_Mode), nullptr);
        return;
    }
    if (part == kInfoCache) {
        Get_Cache_Names();
        return;
    }
    if (part == kInfoPhoto) {
        CEngAskData ask = mAsk;
        switch (mode) {
            case 1:
                Get_Photo_Local(ask);
                return;
            case 2:
                Get_Photo_Server();
                return;
            case 3: {
                Get_Photo_Local(ask);
                CEngRspData local = mRsp;
                Get_Photo_Server();
                Answer_Local_First(local);
                return;
            }
            default:
                if (!Get_Photo_Local(ask)) Get_Photo_Server();
                return;
        }
    }
    auto server = [this, part](bool addKind) {
        if (part == kInfoBasic) {
            if (addKind) mAsk.AddInt(_Tag_Mode, kKindPersonal);
            Player_Get_PlayerInfo(nullptr);
        } else if (part == kInfoAccount) {
            mAsk.AddInt(_Tag_Mode, 1);
            Cmd_Operator_Ins_Public(nullptr);
        } else {
            mAsk.AddInt(_Tag_Mode, 4);
            Cmd_Operator_Ins_SetInfo();
        }
    };
    CEngAskData ask = mAsk;
    switch (mode) {
        case 1:
            Get_PlayerInfo_Local(ask, part);
            return;
        case 2:
            server(false);
            return;
        case 3: {
            Get_PlayerInfo_Local(ask, part);
            CEngRspData local = mRsp;
            server(false);
            Answer_Local_First(local);
            return;
        }
        default:
            if (!Get_PlayerInfo_Local(ask, part)) server(true);
            return;
    }
}

bool CPlayerMain::Get_PlayerInfo_Local(CDriveTLV& ask, uint32_t part) {
    mRsp.Reset();
    uint64_t code = ask.SeekLargeInt(_Tag_Code);
    if (code == 0) code = User_Code();
    Record_Player_Info r = Player_Read_Record(code);
    if (part == kInfoBasic) {
        if (Bits(r.nFlag, 1, 26) == 0 && r.nBirthday == 0) return false;
        mRsp.AddInt(_Tag_Zodiac, Bits(r.nFlag, 3, 4));
        mRsp.AddInt(_Tag_Horoscope, Bits(r.nFlag, 7, 4));
        mRsp.AddLargeInt(_Tag_Birthday, r.nBirthday);
        mRsp.AddInt(_Tag_Gender, Bits(r.nFlag, 1, 2));
        mRsp.AddInt(_Tag_Surname, Bits(r.nFlag, 11, 16));
    } else if (part == kInfoAccount) {
        std::string account = Player_Field_Text(r.aAccount, sizeof r.aAccount);
        if (r.nRegister == 0 && account.empty() && (r.nRegion & kRegionBits) == 0) return false;
        mRsp.AddInt(_Tag_Time, r.nRegister);
        mRsp.AddString(_Tag_Name, account.c_str());
        mRsp.AddLargeInt(_Tag_Region, r.nRegion);
    } else if (part == kInfoPhone) {
        std::string phone = Player_Field_Text(r.aPhone, sizeof r.aPhone);
        if (phone.empty()) return false;
        mRsp.AddString(_Tag_Phone, phone.c_str());
    } else {
        return false;
    }
    mRsp.m_nStatus = 0;
    return true;
}

void CPlayerMain::Player_Get_PlayerInfo(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    CEngAskData kept = mAsk;
    Ins_Fish_Ins_GetInfo([this, kind, kept, callback](uint32_t status, CEngRetPacket* ret,
                                                      void* ctx) -> CEngRspData {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0 && ret && ret->GetLen() && kind == kKindPersonal) {
            uint32_t len = 0;
            const unsigned char* v = ret->SeekData(_Tag_Data, &len);
            if (v && len < kPersonalSize) {
                mRsp.m_nStatus = kStatusFailed;
            } else if (v) {
                uint32_t birthday = 0;
                uint64_t word = 0;
                std::memcpy(&birthday, v, 4);
                std::memcpy(&word, v + 4, 8);
                uint32_t gender = word & 3, zodiac = (word >> 2) & 15, horoscope = (word >> 6) & 15,
                         surname = (word >> 10) & 0xFFFF;
                mRsp.AddInt(_Tag_Birthday, birthday);
                mRsp.AddInt(_Tag_Gender, gender);
                mRsp.AddInt(_Tag_Zodiac, zodiac);
                mRsp.AddInt(_Tag_Horoscope, horoscope);
                mRsp.AddInt(_Tag_Surname, surname);
                mRsp.AddChar(_Tag_From_Server, 1);
                CEngAskData ask = kept;
                uint64_t code = ask.SeekLargeInt(_Tag_Code);
                Player_Update_Record(code ? code : User_Code(), [&](Record_Player_Info& r) {
                    r.nBirthday = birthday;
                    r.nFlag = With_Bits(r.nFlag, 1, 2, gender);
                    r.nFlag = With_Bits(r.nFlag, 3, 4, zodiac);
                    r.nFlag = With_Bits(r.nFlag, 7, 4, horoscope);
                    r.nFlag = With_Bits(r.nFlag, 11, 16, surname);
                });
            }
        } else if (status == 0 && ret && ret->GetLen() && kind == kKindLists) {
            for (uint16_t tag : {uint16_t{_Tag_Info_List}, uint16_t{_Tag_Entity}}) {
                uint32_t len = 0;
                const unsigned char* v = ret->SeekData(tag, &len);
                if (!v) continue;
                if (len >= kListEntry && len % kListEntry == 0)
                    mRsp.AddTLV(tag, v, len);
                else
                    mRsp.m_nStatus = 0x10101;
            }
        }
        if (callback) callback(status, ret, ctx);
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Set_PlayerInfo() {
    CEngAskData kept = mAsk;
    Ins_Fish_Ins_SetInfo([this, kept](uint32_t status, CEngRetPacket*, void*) -> CEngRspData {
        if (status != 0) return mRsp;
        CEngAskData ask = kept;
        Player_Update_Record(User_Code(), [&](Record_Player_Info& r) {
            if (uint32_t v = ask.SeekInt(_Tag_Birthday)) r.nBirthday = v;
            if (uint32_t v = ask.SeekInt(_Tag_Zodiac)) r.nFlag = With_Bits(r.nFlag, 3, 4, v);
            if (uint32_t v = ask.SeekInt(_Tag_Horoscope)) r.nFlag = With_Bits(r.nFlag, 7, 4, v);
            if (uint32_t v = ask.SeekInt(_Tag_Surname)) r.nFlag = With_Bits(r.nFlag, 11, 16, v);
            // Gender 0 is a gender: present is enough.
            if (ask.SeekTLV(_Tag_Gender))
                r.nFlag = With_Bits(r.nFlag, 1, 2, ask.SeekInt(_Tag_Gender));
        });
        return mRsp;
    });
}

void CPlayerMain::Wrap_Photo_Data() {
    Wrap_Photo(mAsk);
}

void CPlayerMain::Wrap_Photo(CEngAskData& ask) {
    uint32_t size = ask.SeekInt(_Tag_Type);
    uint8_t sizeClass = size >= 1 && size <= 4 ? static_cast<uint8_t>(size) : 0;
    for (uint16_t tag : {uint16_t{_Tag_Raw}, uint16_t{_Tag_Media}, uint16_t{_Tag_Thumb}}) {
        uint32_t len = 0;
        const unsigned char* v = ask.SeekData(tag, &len);
        if (!v || len == 0) continue;
        std::string wrapped(8 + len, '\0');
        uint16_t type = kPictureHeader;
        std::memcpy(wrapped.data(), &type, 2);
        wrapped[2] = static_cast<char>(sizeClass);
        wrapped[3] = tag == _Tag_Raw ? 1 : 0;
        std::memcpy(wrapped.data() + 4, &len, 4);
        std::memcpy(wrapped.data() + 8, v, len);
        ask.DeleteTag(tag);
        ask.AddTLV(tag, wrapped.data(), static_cast<uint32_t>(wrapped.size()));
    }
}

void CPlayerMain::Get_Photo_Server() {
    auto* photo = dynamic_cast<CPhotoMain*>(Looper()->Get_Cate(0x900));
    if (!photo) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    Add_Photo_Parameters(mAsk);
    photo->mAsk = mAsk;
    photo->mRsp.Reset();
    mRsp.m_bPost = 0;
    photo->Cmd_Acct_Player_Get_Server([this, photo](uint32_t status, CEngRetPacket*, void*) {
        mRsp.Reset();
        if (status == 0) mRsp.Assign(photo->mRsp);
        mRsp.m_nStatus = status;
        return mRsp;
    });
}

// The photo module wraps the pictures itself: a second header here would be uploaded too.
void CPlayerMain::Set_Photo_Server() {
    auto* photo = dynamic_cast<CPhotoMain*>(Looper()->Get_Cate(0x900));
    if (!photo) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    Add_Photo_Parameters(mAsk);
    photo->mAsk = mAsk;
    photo->mRsp.Reset();
    mRsp.m_bPost = 0;
    photo->Cmd_Acct_Player_Set_System([this](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        uint64_t picture = status == 0 && ret ? ret->SeekLargeInt(_Tag_Upload) : 0;
        if (picture) mRsp.AddLargeInt(_Tag_Upload, picture);
        return mRsp;
    });
}

void CPlayerMain::Add_Photo_Parameters(CDriveTLV& ask) {
    ask.AddChar(kPhoto_Tag_Sub, 0);
    ask.AddChar(kPhoto_Tag_Index, 1);
    ask.AddChar(kPhoto_Tag_Kind, 0);
}

void CPlayerMain::Cmd_Set_PlayerInfo() {
    uint32_t part = mAsk.SeekInt(_Tag_Part);
    auto* account = static_cast<CAccountMain*>(Looper()->Get_Cate(0x100));
    switch (part) {
        case kSetPhoto:
            Set_Photo_Server();
            return;
        case kSetPersonal:
            Cmd_Player_Set_PlayerInfo();
            return;
        case kSetAccount: {
            if (!account) {
                mRsp.m_nStatus = kStatusNoModule;
                return;
            }
            std::string text = mAsk.SeekString(_Tag_Name) ? mAsk.SeekString(_Tag_Name) : "";
            account->mAsk = mAsk;
            mRsp.m_bPost = 0;
            account->Cmd_Operator_Ins_Tidemar([this, text](uint32_t status, CEngRetPacket*,
                                                           void*) -> CEngRspData {
                mRsp.Reset();
                mRsp.m_nStatus = status;
                if (status == 0 && !text.empty())
                    Player_Update_Record(User_Code(), [&](Record_Player_Info& r) {
                        Player_Copy_Text(r.aAccount, sizeof r.aAccount, text.data(), text.size());
                    });
                return mRsp;
            });
            return;
        }
        case kSetHome:
            if (!account) {
                mRsp.m_nStatus = kStatusNoModule;
                return;
            }
            account->mAsk = mAsk;
            mRsp.m_bPost = 0;
            account->Cmd_Element_Ins_Home([this](uint32_t status, CEngRetPacket*, void*) {
                mRsp.Reset();
                mRsp.m_nStatus = status;
                return mRsp;
            });
            return;
        case kSetRegion:
            mAsk.AddInt(_Tag_Mode, 1);
            Cmd_Operator_Ins_SetInfo();
            return;
        default:
            return;
    }
}

void CPlayerMain::Cmd_Player_Get_PlayerSafe() {
    // The switch lives in the settings record the server keeps for the user.
    mAsk.DeleteTag(_Tag_Mode);
    mAsk.AddInt(_Tag_Mode, kSwitchRecordMask);
    mAsk.DeleteTag(_Tag_Account);
    mAsk.AddLargeInt(_Tag_Account, User_Code());
    Ins_Player_Get_InfoA(nullptr);
}
