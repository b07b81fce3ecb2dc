#include "client/rooms/TDXLAPIRoom.h"

#include <algorithm>
#include <map>
#include <utility>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/rooms/TDXDataRoom.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

// Room tags the bridge's table does not name, or names for another use.
enum : uint16_t {
    kTagRoomFreeLeave = 2306,
    kTagRoomInvite = 2308,
    kTagRoomNotice = 32777,      // notice mode of the user in the room
    kTagRoomInvitor = 32778,     // the player who sent an invitation
    kTagRoomMemberFlag = 35079,  // 1 a member, 2 not a member, 0 not stated
    kTagRoomNameMode = 35094,    // 1 names as the user sees them, 2 the members' own
    kTagRoomAnswersMsg = 32774,  // 1: the operation answers the message in tag 17
    kTagRoomIconMiddle = 32775,
    kTagRoomHelp = 660,
};

// Bits of the room data command.
enum : uint32_t {
    kWantRoom = 1,
    kWantMembers = 2,
    kWantMember = 4,
    kWantSilence = 16,
};

constexpr uint32_t kCmdFreeOperation = 129;
constexpr uint32_t kCmdAdminOperation = 131;
constexpr uint32_t kAdminDismiss = 1, kAdminAppoint = 2;
constexpr int32_t kStatusNotJoined = 1412, kStatusNotAccepted = 1417;

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIRoom::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

// A player's code followed by its name's bytes (no NUL).
TDXBytes playerEntry(const TDXRoomPlayer& p) {
    TDXBytes b(8);
    for (int k = 0; k < 8; ++k) b[k] = static_cast<uint8_t>(p.code >> (8 * k));
    b.insert(b.end(), p.name.begin(), p.name.end());
    return b;
}

// Each tag-651 entry of a list answer as a room.
TDXRoomList roomsOf(TDXTLV& r) {
    TDXRoomList list;
    for (bool ok = r.seekTag(_Tag_Data); ok; ok = r.nextTLV()) {
        if (!list) list = std::make_shared<std::vector<TDXRoomPtr>>();
        TDXTLV inner(r.currentValue());
        list->push_back(TDXData::initWithTlv<TDXDataRoom>(&inner));
    }
    return list;
}

}  // namespace

std::string TDXLAPIRoom::operatorName(const std::shared_ptr<TDXDataGroup>& room) {
    if (!room) return {};
    if (!room->roomName().empty()) return room->roomName();
    return room->roomNameText()->showText();
}

// ---- membership ----

void TDXLAPIRoom::roomCreate(uint16_t kind, const std::string& name, RoomBlock block) {
    auto t = request(_Cmd_Creat_Room);
    t->addTagWithInt(_Tag_Mode, kRoomOprAdd);
    t->addTagWithByte(_Tag_Type, static_cast<uint8_t>(kind));
    t->addTagWithString(_Tag_Room_Name, name);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXRoomPtr room;
        if (e->succeed()) {
            room = TDXData::initWithTlv<TDXDataRoom>(e->tlvResult.get());
            // The creation answer may name the room only beside the record, as a list does.
            if (room->roomName().empty())
                room->setRoomName(e->tlvResult->seekString(_Tag_Room_Name));
        }
        if (block) block(room, e);
    });
}

void TDXLAPIRoom::roomOprator(const std::shared_ptr<TDXDataGroup>& room, uint32_t oprType,
                              const std::vector<TDXRoomPlayer>& players, uint64_t invitorCode,
                              uint64_t msgCode, TDXResultBlock block) {
    auto t = request(_Cmd_Invite_Member);
    t->addTagWithLargeInt(_Tag_Room, room ? room->code : 0);
    if (oprType == kRoomOprAgree) {
        t->addTagWithInt(_Tag_Mode, kRoomOprAdd);
        t->addTagWithByte(kTagRoomAnswersMsg, 1);
        t->addTagWithLargeInt(_Tag_User, msgCode);
    } else {
        t->addTagWithInt(_Tag_Mode, oprType);
        if (oprType == kRoomOprAccept) {
            t->addTagWithLargeInt(kTagRoomInvitor, invitorCode);
            t->addTagWithLargeInt(_Tag_User, msgCode);
        }
    }
    if (oprType == kRoomOprRemove)
        for (const auto& p : players) t->addTagWithLargeInt(_Tag_Player, p.code);
    t->addTagWithString(_Tag_Operator_Name, operatorName(room));
    if (oprType == kRoomOprAdd || oprType == kRoomOprAgree)
        for (const auto& p : players) t->addTagWithData(_Tag_Player, playerEntry(p));
    post(t, std::move(block));
}

void TDXLAPIRoom::roomInvite(const std::shared_ptr<TDXDataGroup>& room, uint32_t mode,
                             const std::vector<TDXRoomPlayer>& players, uint64_t msgCode,
                             TDXResultBlock block) {
    auto t = request(_Cmd_Invite_Member);
    t->addTagWithLargeInt(_Tag_Account, TDXClientEnv::loginAccountCode());
    t->addTagWithLargeInt(_Tag_Room, room ? room->code : 0);
    t->addTagWithInt(_Tag_Mode, mode);
    t->addTagWithString(_Tag_Operator_Name, operatorName(room));
    if (mode == 2) {
        t->addTagWithByte(kTagRoomAnswersMsg, 1);
        t->addTagWithLargeInt(_Tag_User, msgCode);
    }
    for (const auto& p : players) {
        if (mode != 0)
            t->addTagWithData(_Tag_Player, playerEntry(p));
        else
            t->addTagWithLargeInt(_Tag_Player, p.code);
    }
    post(t, std::move(block));
}

void TDXLAPIRoom::roomFree(const std::shared_ptr<TDXDataGroup>& room, TDXResultBlock block) {
    auto t = request(_Cmd_Free_Room);
    t->addTagWithString(_Tag_Operator_Name, room ? room->roomName() : std::string());
    t->addTagWithLargeInt(_Tag_Room, room ? room->code : 0);
    t->addTagWithInt(_Tag_Mode, kCmdFreeOperation);
    post(t, std::move(block));
}

void TDXLAPIRoom::roomLeave(const std::shared_ptr<TDXDataGroup>& room, TDXResultBlock block) {
    auto t = request(_Cmd_Exit_Room);
    t->addTagWithLargeInt(_Tag_Room, room ? room->code : 0);
    t->addTagWithString(_Tag_Operator_Name, room ? room->roomName() : std::string());
    post(t, std::move(block));
}

void TDXLAPIRoom::roomRequest(const std::shared_ptr<TDXDataGroup>& room, const std::string& text,
                              uint64_t msgCode, TDXResultBlock block) {
    auto t = request(_Cmd_Enter_Room);
    t->addTagWithLargeInt(_Tag_Room, room ? room->code : 0);
    t->addTagWithString(_Tag_Room_Name, room ? room->roomName() : std::string());
    t->addTagWithString(_Tag_Detail, text);
    if (msgCode != 0) t->addTagWithLargeInt(_Tag_Notice_Code, msgCode);
    post(t, std::move(block));
}

void TDXLAPIRoom::roomDonate(uint64_t roomCode, uint32_t fish, TDXResultBlock block) {
    auto t = request(_Cmd_Room_DonateFish);
    t->addTagWithInt(_Tag_Fish, fish);
    t->addTagWithLargeInt(_Tag_Room, roomCode);
    post(t, std::move(block));
}

// ---- silence ----

void TDXLAPIRoom::roomSilenceWithCode(
    uint64_t code, std::function<void(uint32_t, uint32_t, uint8_t, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Room_Data);
    t->addTagWithLargeInt(_Tag_Room, code);
    t->addTagWithInt(_Tag_Mode, kWantSilence);
    t->addTagWithInt(_Tag_Get_Type, kRoomGetServer);
    t->addTagWithInt(kTagRoomMemberFlag, 0);
    post(t, [block](const TDXDataErrorPtr& e) {
        uint32_t a = 0, b = 0;
        uint8_t state = 0;
        if (e->succeed()) {
            TDXTLV& r = *e->tlvResult;
            a = r.seekInt(_Tag_Begin);
            b = r.seekInt(_Tag_End);
            state = r.seekByte(_Tag_Room_Silence);
        }
        if (block) block(a, b, state, e);
    });
}

void TDXLAPIRoom::removeSilenceWithCode(uint64_t code, TDXResultBlock block) {
    auto t = request(_Cmd_Room_Disable_Forbit);
    t->addTagWithLargeInt(_Tag_Room, code);
    post(t, std::move(block));
}

// ---- rooms ----

void TDXLAPIRoom::roomGroupWithCode(uint64_t code, uint8_t getType, RoomBlock block) {
    auto t = request(_Cmd_Room_List_Room);
    t->addTagWithInt(_Tag_Mode, 1);
    t->addTagWithLargeInt(_Tag_Room, code);
    t->addTagWithInt(_Tag_Get_Type, getType);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXRoomPtr room;
        if (e->succeed())
            if (auto list = roomsOf(*e->tlvResult)) room = list->front();
        if (block) block(room, e);
    });
}

void TDXLAPIRoom::roomWithCode(uint64_t code, uint8_t getType, RoomBlock block) {
    roomGroupWithCode(
        code, getType, [code, getType, block](TDXRoomPtr group, const TDXDataErrorPtr& e) {
            if (!TDXDataError::isSuccessStatus(e->errStatus) && e->errStatus != kStatusNotJoined &&
                e->errStatus != kStatusNotAccepted) {
                if (block) block(nullptr, e);
                return;
            }
            auto t = request(_Cmd_Room_Data);
            t->addTagWithLargeInt(_Tag_Room, code);
            t->addTagWithInt(_Tag_Mode, kWantRoom);
            t->addTagWithInt(_Tag_Get_Type, getType);
            t->addTagWithInt(kTagRoomMemberFlag, group ? 1 : 2);
            post(t, [group, block](const TDXDataErrorPtr& e2) {
                TDXRoomPtr room;
                if (e2->succeed() && e2->tlvResult->seekTag(_Tag_Room)) {
                    room = TDXData::initWithTlv<TDXDataRoom>(e2->tlvResult.get());
                    if (group) {
                        room->setRoleType(group->roleType());
                        room->setToken(group->token());
                        room->msgNotice = group->msgNotice;
                        room->isRoomHelp = group->isRoomHelp;
                        room->setMemberCount(std::max(room->memberCount(), group->memberCount()));
                    }
                }
                if (block) block(room, e2);
            });
        });
}

void TDXLAPIRoom::roomMemberCountWithCode(
    uint64_t code, uint8_t getType, std::function<void(uint32_t, const TDXDataErrorPtr&)> block) {
    roomGroupWithCode(code, getType, [block](TDXRoomPtr room, const TDXDataErrorPtr& e) {
        if (block) block(room ? room->memberCount() : 0, e);
    });
}

void TDXLAPIRoom::roomList(uint8_t getType, uint16_t kind, uint64_t entityCode, ListBlock block) {
    auto t = request(_Cmd_Room_List_Room);
    t->addTagWithInt(_Tag_Mode, 0);
    if (kind != 0) {
        t->addTagWithByte(_Tag_Type, static_cast<uint8_t>(kind));
        if (entityCode != 0) t->addTagWithLargeInt(_Tag_Code, entityCode);
    }
    t->addTagWithInt(_Tag_Get_Type, getType);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXRoomList list;
        if (e->succeed()) list = roomsOf(*e->tlvResult);
        if (block) block(list, e);
    });
}

void TDXLAPIRoom::roomListWithEntity(uint8_t getType, uint64_t entityCode, ListBlock block) {
    roomList(getType, kRoomKindEntity, entityCode, std::move(block));
}

// ---- members ----

void TDXLAPIRoom::roomMemberWithCode(uint64_t memberCode, uint64_t roomCode, uint32_t token,
                                     uint8_t isMember, uint8_t getType, MemberBlock block) {
    auto t = request(_Cmd_Room_Data);
    t->addTagWithLargeInt(_Tag_Room, roomCode);
    t->addTagWithLargeInt(_Tag_Player, memberCode);
    t->addTagWithInt(_Tag_Mode, kWantMember);
    t->addTagWithInt(_Tag_Get_Type, getType);
    t->addTagWithInt(kTagRoomMemberFlag, isMember);
    t->addTagWithInt(_Tag_Token, token);
    t->addTagWithInt(kTagRoomNameMode, 1);
    post(t, [roomCode, block](const TDXDataErrorPtr& e) {
        TDXRoomMemberPtr member;
        if (e->succeed() && e->tlvResult->seekTag(_Tag_Room_Single)) {
            member = TDXData::initWithTlv<TDXDataRoomMember>(e->tlvResult.get());
            member->roomCode = roomCode;
        }
        if (block) block(member, e);
    });
}

void TDXLAPIRoom::roomMemberList(uint64_t roomCode, uint32_t token, uint8_t isMember,
                                 uint8_t getType, MembersBlock block) {
    auto t = request(_Cmd_Room_Data);
    t->addTagWithLargeInt(_Tag_Room, roomCode);
    t->addTagWithInt(_Tag_Mode, kWantMembers);
    t->addTagWithInt(_Tag_Get_Type, getType);
    t->addTagWithInt(kTagRoomMemberFlag, isMember);
    t->addTagWithInt(kTagRoomNameMode, 1);
    t->addTagWithInt(_Tag_Token, token);
    post(t, [roomCode, block](const TDXDataErrorPtr& e) {
        TDXRoomMembers list;
        if (e->succeed()) {
            TDXTLV& r = *e->tlvResult;
            for (bool ok = r.seekTag(_Tag_Room_Members); ok; ok = r.nextTLV()) {
                if (!list) list = std::make_shared<std::vector<TDXRoomMemberPtr>>();
                TDXTLV one;
                one.addTagWithData(_Tag_Room_Single, r.currentValue());
                auto m = TDXData::initWithTlv<TDXDataRoomMember>(&one);
                m->roomCode = roomCode;
                list->push_back(m);
            }
        }
        if (block) block(list, e);
    });
}

// ---- settings ----

void TDXLAPIRoom::roomSetting(const std::shared_ptr<TDXDataRoom>& room, uint8_t setType,
                              TDXResultBlock block) {
    auto t = request(_Cmd_Setup_Room);
    const TDXDataRoom empty;
    const TDXDataRoom& r = room ? *room : empty;
    t->addTagWithLargeInt(_Tag_Room, r.code);
    t->addTagWithInt(_Tag_Mode, setType);
    switch (setType) {
        case kRoomSetFreeEntry:
            t->addTagWithByte(_Tag_Room_Free, static_cast<uint8_t>(r.freeEntry));
            break;
        case kRoomSetFreeLeave:
            t->addTagWithByte(kTagRoomFreeLeave, static_cast<uint8_t>(r.freeLeave));
            break;
        case kRoomSetName:
            t->addTagWithString(_Tag_Room_Name, r.roomName());
            break;
        case kRoomSetInvite:
            t->addTagWithByte(kTagRoomInvite, static_cast<uint8_t>(r.invite));
            break;
        case kRoomSetHall:
            t->addTagWithByte(_Tag_Room_Hall, static_cast<uint8_t>(r.hall));
            break;
        case kRoomSetNoGiftWalk:
            t->addTagWithByte(_Tag_Gift, r.isNoGiftWalk ? 1 : 0);
            break;
        case kRoomSetBubbleFish:
            t->addTagWithByte(_Tag_Room_Bubble, r.bubbleFish);
            break;
        case kRoomSetSponsor:
            t->addTagWithLargeInt(_Tag_Room_Sponsor, r.sponsorCode);
            break;
        case kRoomSetSilence: {
            const uint8_t state = r.forbitTime != 0 ? 2 : (r.isForbit ? 1 : 0);
            t->addTagWithByte(_Tag_Room_Silence, state);
            if (r.forbitTime != 0) t->addTagWithInt(_Tag_Time, r.forbitTime);
            break;
        }
        case kRoomSetSilenceTime:
            t->addTagWithInt(_Tag_Time, r.forbitTime);
            break;
        case kRoomSetRoomHelp:
            t->addTagWithByte(kTagRoomHelp, r.isRoomHelp ? 1 : 0);
            break;
        case kRoomSetSign:
            t->addTagWithString(_Tag_Sign, r.roomSign);
            break;
        default:
            break;
    }
    post(t, std::move(block));
}

void TDXLAPIRoom::roomSettingIcon(const std::shared_ptr<TDXDataGroup>& room, const TDXBytes& thumb,
                                  const TDXBytes& middle, const TDXBytes& raw,
                                  TDXResultBlock block) {
    auto t = request(_Cmd_Setup_Room);
    t->addTagWithLargeInt(_Tag_Room, room ? room->code : 0);
    t->addTagWithInt(_Tag_Mode, kRoomSetIcon);
    t->addTagWithData(_Tag_Thumb, thumb);
    t->addTagWithData(kTagRoomIconMiddle, middle);
    t->addTagWithData(_Tag_Raw, raw);
    post(t, std::move(block));
}

void TDXLAPIRoom::roomSettingAdmin(uint64_t roomCode, uint64_t memberCode, bool isFire,
                                   TDXResultBlock block) {
    auto t = request(_Cmd_Set_Admin);
    t->addTagWithLargeInt(_Tag_Room, roomCode);
    t->addTagWithLargeInt(_Tag_Room_Single, memberCode);
    t->addTagWithInt(_Tag_Mode, kCmdAdminOperation);
    t->addTagWithInt(_Tag_Part, isFire ? kAdminDismiss : kAdminAppoint);
    post(t, std::move(block));
}

void TDXLAPIRoom::roomSettingNickName(uint64_t roomCode, const std::string& name,
                                      TDXResultBlock block) {
    setPersonRoomNickNameWithRoomCode(roomCode, 0, name, 0, std::move(block));
}

void TDXLAPIRoom::roomSettingNotice(uint64_t roomCode, uint8_t refuse, TDXResultBlock block) {
    setPersonRoomNickNameWithRoomCode(roomCode, 1, {}, refuse, std::move(block));
}

void TDXLAPIRoom::setPersonRoomNickNameWithRoomCode(uint64_t roomCode, uint32_t param,
                                                    const std::string& nickName, uint8_t msgNotice,
                                                    TDXResultBlock block) {
    auto t = request(_Cmd_Set_Personal_Name);
    t->addTagWithLargeInt(_Tag_Room, roomCode);
    t->addTagWithInt(_Tag_Mode, param);
    if (param == 1) t->addTagWithByte(kTagRoomNotice, msgNotice);
    if (param == 0) t->addTagWithString(_Tag_NickName, nickName);
    post(t, std::move(block));
}

// ---- visited rooms ----

void TDXLAPIRoom::roomVisited(std::function<void(TDXElementList, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Mark_Room_List);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXElementList list;
        if (e->succeed()) {
            TDXTLV& r = *e->tlvResult;
            for (bool ok = r.seekTag(_Tag_Data); ok; ok = r.nextTLV()) {
                if (!list) list = std::make_shared<std::vector<std::shared_ptr<TDXData5Element>>>();
                TDXTLV inner(r.currentValue());
                auto el = TDXData::init<TDXData5Element>();
                el->code = inner.seekLargeInt(_Tag_Code);
                el->name = inner.seekString(_Tag_Room_Name);
                el->namePinyin = inner.seekString(_Tag_Spell);
                list->push_back(el);
            }
        }
        if (block) block(list, e);
    });
}

void TDXLAPIRoom::roomVisitedClean(const std::vector<std::shared_ptr<TDXData5Element>>& elements,
                                   TDXResultBlock block) {
    auto t = request(_Cmd_Mark_Room_Delete);
    for (const auto& el : elements)
        if (el && el->isSelected) t->addTagWithLargeInt(_Tag_Room, el->code);
    post(t, std::move(block));
}

// ---- status texts ----

std::optional<std::string> TDXLAPIRoom::parseMoreError(TDXDataError& e) {
    static const std::map<std::pair<int32_t, int32_t>, const char*> kTexts = {
        {{0xA01, 14}, "所在服务器非Player服务器"},
        {{0xA01, 337}, "产生群code编号失败"},
        {{0xA01, 512}, "没有群名称"},
        {{0xA01, 566}, "群名称超长"},
        {{0xA01, 1409}, "创建的群数量已达到上限"},
        {{0xA01, 1413}, "群code插入失败"},
        {{0xA02, 547}, "无此权限(不是管理员或者群主身份)"},
        {{0xA02, 1410}, "您没有权限"},
        {{0xA02, 1412}, "邀请者不是群成员"},
        {{0xA02, 1414}, "未获取到群信息"},
        {{0xA02, 1417}, "被踢对象不是群成员"},
        {{0xA02, 1425}, "群成员已达上限"},
        {{0xA05, 517}, "传入参数出错"},
        {{0xA05, 547}, "无此权限(不是管理员或者群主身份)"},
        {{0xA05, 1410}, "鱼票群不允许修改群名称"},
        {{0xA05, 1414}, "找不到此群号"},
        {{0xA06, 1410}, "设置者不是群主，不允许设置"},
        {{0xA06, 1412}, "设置者不是群成员"},
        {{0xA06, 1414}, "找不到此群号"},
        {{0xA07, 512}, "_Tag_Message标签不存在"},
        {{0xA07, 517}, "个人昵称超长，不能超过31个字节"},
        {{0xA07, 537}, "昵称为空"},
        {{0xA07, 1414}, "找不到此群号"},
        {{0xA08, 1412}, "还未加入要获取的聊天室"},
        {{0xA08, 1417}, "还未同意加入此聊天室的邀请消息"},
        {{0xA09, 547}, "群主不能主动退出"},
        {{0xA09, 1410}, "禁止自由退出"},
        {{0xA09, 1412}, "不是群成员"},
        {{0xA09, 1414}, "找不到此群号"},
        {{0xA0A, 1410}, "不允许主动加入"},
        {{0xA0A, 1414}, "找不到此群号"},
        {{0xA0A, 1416}, "添加数据出错"},
        {{0xA0A, 1424}, "已是群成员"},
        {{0xA11, 537}, "输入克数错误"},
        {{0xA11, 542}, "账户鱼数不足"},
        {{0xA11, 1414}, "不是群成员"},
    };
    auto it = kTexts.find({e.errCMD(), e.errStatus});
    if (it == kTexts.end()) return std::nullopt;
    return std::string(it->second);
}
