#include "client/contacts/TDXLAPIFriends.h"

#include <functional>
#include <map>
#include <utility>

#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXAnswerRead.h"
#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"

using namespace friend_tags;

namespace {

using TDXAnswerRead::answerOf;
using TDXAnswerRead::recordsOf;

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIFriends::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

template <class N>
std::vector<N> numbersOf(TDXTLV& t, uint16_t tag) {
    std::vector<N> out;
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV())
        out.push_back(static_cast<N>(t.getAsCValue()));
    return out;
}

void addPlayers(TDXTLV& t, const TDXPlayerList& players) {
    for (const auto& p : players) t.addTagWithLargeInt(kFriend, p ? p->playerCode : 0);
}

void symbolsRequest(const std::function<void(TDXTLV&)>& fill, TDXLAPIFriends::SymbolBlock block) {
    auto t = request(_Cmd_Friend_List_Symbol);
    fill(*t);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        block(recordsOf<TDXDataSymbol>(r, kCharm), e);
    });
}

}  // namespace

// ---- requests, confirmation and removal ----

void TDXLAPIFriends::friendRequest(uint64_t code, const std::string& text, uint64_t systemCode,
                                   uint64_t msgCode, TDXResultBlock block) {
    // Codes of every kind are addressed as the target: the module takes its target from the
    // friend tag only, and the server refuses a code that is not a user's.
    auto t = request(_Cmd_Friend_Ask);
    t->addTagWithInt(kPart, 1);
    t->addTagWithLargeInt(kFriend, code);
    if (systemCode) t->addTagWithLargeInt(kSession, systemCode);
    if (msgCode) t->addTagWithLargeInt(kMsgCode, msgCode);
    if (!text.empty()) t->addTagWithString(kText, text);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendRequestConfirm(uint64_t requesterCode, uint64_t systemCode,
                                          uint64_t msgCode, TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Ack);
    t->addTagWithLargeInt(kFriend, requesterCode);
    t->addTagWithLargeInt(kSession, systemCode);
    t->addTagWithLargeInt(kMsgCode, msgCode);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendChatTemp(uint64_t code, uint64_t sessionCode, uint64_t msgCode,
                                    uint64_t othersCode, const std::string& text,
                                    TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Reply);
    t->addTagWithLargeInt(kFriend, code);
    t->addTagWithLargeInt(kSession, sessionCode);
    t->addTagWithLargeInt(kReplyMsg, msgCode);
    if (othersCode) t->addTagWithLargeInt(kOtherParty, othersCode);
    t->addTagWithString(kText, text);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendDelete(uint64_t friendCode, TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Del);
    t->addTagWithLargeInt(kFriend, friendCode);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendDelAllWithBlock(TDXResultBlock block) {
    post(request(_Cmd_Friend_Del_All), std::move(block));
}

// ---- lists ----

void TDXLAPIFriends::friendGetList(uint32_t kind, uint32_t sign, ListBlock block) {
    auto t = request(_Cmd_Friend_List_Friend);
    t->addTagWithInt(kPart, kind);
    t->addTagWithInt(kSelector, sign);
    if (!block) {
        post(t, nullptr);
        return;
    }
    // A long list is parsed off the main queue, where a later, shorter answer could finish
    // first: answers are handed back in the order they came, each parsed list whole.
    struct Order {
        uint64_t issued = 0, delivered = 0;
        std::map<uint64_t, std::function<void()>> ready;
    };
    auto order = std::make_shared<Order>();
    post(t, [block, order](const TDXDataErrorPtr& e) {
        const uint64_t seq = order->issued++;
        TDXClientEnv::globalQueue()([block, order, e, seq] {
            auto list = std::make_shared<TDXFriendList>(friendListWithTLV(e->tlvResult.get()));
            TDXClientEnv::mainQueue()([block, order, e, seq, list] {
                order->ready[seq] = [block, e, list] { block(*list, e); };
                for (auto it = order->ready.find(order->delivered); it != order->ready.end();
                     it = order->ready.find(order->delivered)) {
                    auto deliver = std::move(it->second);
                    order->ready.erase(it);
                    ++order->delivered;
                    deliver();
                }
            });
        });
    });
}

TDXFriendList TDXLAPIFriends::friendListWithTLV(const TDXTLV* tlv) {
    if (!tlv) return {};
    TDXTLV t(tlv->data());
    return recordsOf<TDXDataFriend>(t, kFriend);
}

void TDXLAPIFriends::friendGetNoteListWithSymbol(uint8_t mode, ListBlock block) {
    auto t = request(_Cmd_Friend_List_Note);
    t->addTagWithInt(kMode, mode);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXFriendList list;
        if (e->succeed()) {
            TDXTLV r = answerOf(e);
            for (bool ok = r.seekTag(kFriend); ok; ok = r.nextTLV()) {
                TDXTLV element(r.currentValue());
                auto f = TDXData::init<TDXDataFriend>();
                f->playerCode = element.seekLargeInt(kCode);
                f->setNoteName(element.seekString(kName));
                f->dataSign = TDXData::initWithTlv<TDXDataSign>(&element);
                list.push_back(f);
            }
        }
        block(list, e);
    });
}

// ---- one friend ----

void TDXLAPIFriends::friendInfo(const TDXFriendPtr& aFriend, FriendBlock block) {
    auto t = request(_Cmd_Friend_Get_Friend);
    t->addTagWithLargeInt(kFriend, aFriend ? aFriend->playerCode : 0);
    t->addTagWithInt(kMode, kFriendGetLocalThenServer);
    post(t, [aFriend, block](const TDXDataErrorPtr& e) {
        if (aFriend && e->succeed()) {
            TDXTLV r = answerOf(e);
            if (auto value = r.seekData(kFriend)) {
                TDXTLV element(*value);
                aFriend->dataRecord = TDXData::initWithTlv<TDXDataFriendRecord>(&element);
                aFriend->settings = TDXData::initWithTlv<TDXDataFriendSetting>(&element);
                TDXTLV daily(element.seekData(kDaily).value_or(TDXBytes{}));
                aFriend->dataDaily = TDXData::initWithTlv<TDXDataFriendDaily>(&daily);
            }
        }
        if (block) block(aFriend, e);
    });
}

void TDXLAPIFriends::friendNote(const TDXFriendPtr& aFriend, NoteBlock block) {
    auto t = request(_Cmd_Friend_Get_Note);
    t->addTagWithLargeInt(kFriend, aFriend ? aFriend->playerCode : 0);
    t->addTagWithInt(kMode, kFriendGetLocalThenServer);
    post(t, [aFriend, block](const TDXDataErrorPtr& e) {
        TDXTLV r = answerOf(e);
        const std::string note = r.seekString(kNote);
        if (aFriend) {
            // The note is the record's shown name: an answer without one (a failure, or a
            // friend without a note) must not blank the name the record has.
            if (!note.empty()) aFriend->setNoteName(note);
            if (e->succeed()) {
                TDXTLV element(r.seekData(kFriend).value_or(TDXBytes{}));
                aFriend->dataSign = TDXData::initWithTlv<TDXDataSign>(&element);
            }
        }
        if (block) block(note, e);
    });
}

void TDXLAPIFriends::friendSetting(const TDXFriendPtr& aFriend, uint32_t type,
                                   const std::shared_ptr<TDXDataFriendSetting>& data,
                                   TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Set);
    t->addTagWithInt(kPart, type);
    t->addTagWithLargeInt(kFriend, aFriend ? aFriend->playerCode : 0);
    const TDXDataFriendSetting none;
    const TDXDataFriendSetting& s = data ? *data : none;
    switch (type) {
        case kFriendSetNote:
            if (aFriend && !aFriend->noteName().empty())
                t->addTagWithString(kName, aFriend->noteName());
            break;
        case kFriendSetHideSendCycle:
            t->addTagWithByte(kScoreSend, s.hideSendCycle);
            break;
        case kFriendSetNoticeOff:
            t->addTagWithByte(kNoticeOff, s.hideWarningMsg);
            break;
        case kFriendSetSoundOff:
            t->addTagWithByte(kSoundOff, s.hideWarningSound);
            break;
        case kFriendSetVibrateOff:
            t->addTagWithByte(kVibrateOff, s.hideWarningVibrate);
            break;
        case kFriendSetHideRecvCycle:
            t->addTagWithByte(kScoreRecv, s.hideRecvCycle);
            break;
        case kFriendSetBlack:
            t->addTagWithByte(kBlackValue, s.blackFriend);
            break;
        default:
            break;
    }
    post(t, std::move(block));
}

void TDXLAPIFriends::playerIsMyFriend(uint64_t playerCode, FriendshipBlock block) {
    auto t = request(_Cmd_Friend_Check);
    t->addTagWithLargeInt(kFriend, playerCode);
    t->addTagWithInt(kMode, kFriendGetServer);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        block(r.seekByte(kFriendship), e);
    });
}

void TDXLAPIFriends::friendGetInfo(const TDXFriendPtr& aFriend, uint32_t infoPart,
                                   TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Local_Get_Friend);
    t->addTagWithLargeInt(kFriend, aFriend ? aFriend->playerCode : 0);
    t->addTagWithInt(kPart, infoPart);
    post(t, [aFriend, infoPart, block](const TDXDataErrorPtr& e) {
        if (aFriend && e->succeed()) {
            TDXTLV r = answerOf(e);
            TDXTLV element(r.seekData(kFriend).value_or(TDXBytes{}));
            // The module answers part 1 with relation and settings tags, and part 2 with the
            // seal tags, directly in the friend element.
            if (infoPart & 1) {
                aFriend->dataRecord = TDXData::initWithTlv<TDXDataFriendRecord>(&element);
                aFriend->settings = TDXData::initWithTlv<TDXDataFriendSetting>(&element);
            } else if (infoPart & 2) {
                aFriend->dataSign = TDXData::initWithTlv<TDXDataSign>(&element);
            }
        }
        if (block) block(e);
    });
}

void TDXLAPIFriends::friendLink(const TDXFriendPtr& aFriend, TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Get_Link);
    t->addTagWithLargeInt(kFriend, aFriend ? aFriend->playerCode : 0);
    t->addTagWithInt(kMode, kFriendGetLocalThenServer);
    post(t, [aFriend, block](const TDXDataErrorPtr& e) {
        if (aFriend && e->succeed()) {
            TDXTLV r = answerOf(e);
            TDXTLV element(r.seekData(kFriend).value_or(TDXBytes{}));
            TDXTLV link(element.seekData(kLink).value_or(TDXBytes{}));
            aFriend->dataSign = TDXData::initWithTlv<TDXDataSign>(&link);
        }
        if (block) block(e);
    });
}

void TDXLAPIFriends::friendGetSignList(ListBlock block) {
    auto t = request(_Cmd_Friend_List_Link);
    t->addTagWithInt(kMode, kFriendGetLocalThenServer);
    t->addTagWithInt(kSelector, 0);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        block(recordsOf<TDXDataFriend>(r, kFriend), e);
    });
}

// ---- groups ----

void TDXLAPIFriends::friendGroupModify(uint32_t type, uint32_t groupCode, const std::string& name,
                                       const TDXPlayerList& friends, GroupModifyBlock block) {
    auto t = request(_Cmd_Friend_Set_Team);
    t->addTagWithInt(kPart, type);
    if (type == kFriendGroupCreate) {
        t->addTagWithString(kName, name);
        addPlayers(*t, friends);
    } else {
        t->addTagWithInt(kGroup, groupCode);
        if (type == kFriendGroupRename) t->addTagWithString(kNewName, name);
    }
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        block(r.seekLargeInt(kGroup), r.seekInt(kCount), e);
    });
}

void TDXLAPIFriends::friendSetGroup(const TDXPlayerList& players, uint32_t type, uint32_t groupCode,
                                    TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Team_Join);
    addPlayers(*t, players);
    t->addTagWithInt(kGroup, groupCode);
    t->addTagWithInt(kCount, static_cast<uint32_t>(players.size()));
    t->addTagWithInt(kPart, type);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendGetAllGroupsGetType(uint8_t mode, GroupListBlock block) {
    auto t = request(_Cmd_Friend_List_Team);
    t->addTagWithInt(kMode, mode);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        block(recordsOf<TDXDataFriendGroup>(r, kGroup), e);
    });
}

void TDXLAPIFriends::friendGroupDetail(uint32_t groupCode, TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Get_Team);
    t->addTagWithInt(kGroup, groupCode);
    t->addTagWithInt(kMode, kFriendGetLocalThenServer);
    post(t, std::move(block));
}

// ---- fish charms and seals ----

void TDXLAPIFriends::friendSetSymbol(uint64_t friendCode, uint16_t symbolType,
                                     TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Symbol);
    t->addTagWithLargeInt(kFriend, friendCode);
    t->addTagWithShort(kCharmType, symbolType);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendSymbolDetail(uint64_t playerCode, SymbolBlock block) {
    symbolsRequest(
        [playerCode](TDXTLV& t) {
            t.addTagWithLargeInt(kFriend, playerCode);
            t.addTagWithInt(kMode, kFriendGetServer);
            t.addTagWithInt(kPart, 0);
        },
        std::move(block));
}

void TDXLAPIFriends::friendSymbolCount(uint64_t playerCode, SymbolCountBlock block) {
    auto t = request(_Cmd_Friend_List_Symbol);
    t->addTagWithLargeInt(kFriend, playerCode);
    t->addTagWithInt(kPart, 1);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        auto sent = recordsOf<TDXDataSymbol>(r, kScoreSend);
        auto received = recordsOf<TDXDataSymbol>(r, kScoreRecv);
        block(sent, received, e);
    });
}

void TDXLAPIFriends::friendSymbolSendDetail(const TDXSymbolPtr& symbol, SymbolBlock block) {
    const uint16_t type = symbol ? symbol->symbolType : 0;
    symbolsRequest(
        [type](TDXTLV& t) {
            t.addTagWithShort(kCharmType, type);
            t.addTagWithInt(kPart, 2);
        },
        std::move(block));
}

void TDXLAPIFriends::friendSymbolRecvDetail(const TDXSymbolPtr& symbol, SymbolBlock block) {
    const uint16_t type = symbol ? symbol->symbolType : 0;
    symbolsRequest(
        [type](TDXTLV& t) {
            t.addTagWithShort(kCharmType, type);
            t.addTagWithInt(kPart, 3);
        },
        std::move(block));
}

void TDXLAPIFriends::friendSymbolShow(uint64_t playerCode, SymbolBlock block) {
    auto t = request(_Cmd_Friend_Symbol_Public);
    t->addTagWithLargeInt(kPlayer, playerCode);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXTLV r = answerOf(e);
        auto list = recordsOf<TDXDataSymbol>(r, kScoreRecv);
        if (block) block(list, e);
    });
}

void TDXLAPIFriends::friendSign(uint64_t friendCode, uint8_t signType, uint8_t week,
                                TDXResultBlock block) {
    auto t = request(_Cmd_Friend_Send_Seal);
    t->addTagWithLargeInt(kFriend, friendCode);
    t->addTagWithByte(kSelector, signType);
    t->addTagWithByte(kSealDay, week);
    post(t, std::move(block));
}

void TDXLAPIFriends::friendGetSealDetail(uint8_t mode, uint32_t part, SealDetailBlock block) {
    auto t = request(_Cmd_Friend_Seal_Detail);
    t->addTagWithInt(kMode, mode);
    t->addTagWithInt(kPart, part);
    post(t, [part, block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        std::vector<uint64_t> friends;
        std::vector<uint32_t> seals, charms;
        if (part & kSealPartFriends) friends = numbersOf<uint64_t>(r, kSealFriends);
        if (part & kSealPartSeals) seals = numbersOf<uint32_t>(r, kSealCounts);
        if (part & kSealPartCharms) charms = numbersOf<uint32_t>(r, kCharm);
        block(friends, seals, charms, e);
    });
}

// ---- failure texts ----

std::optional<std::string> TDXLAPIFriends::parseMoreError(TDXDataError& e) {
    using Key = std::pair<int32_t, int32_t>;
    static const std::string kNotUser = "该号码不是本平台的用户";
    static const std::map<Key, std::string> byCommand = {
        {{_Cmd_Friend_Ask, 338}, "插入数据失败"},
        {{_Cmd_Friend_Ask, 527}, "该好友已存在"},
        {{_Cmd_Friend_Ask, 537}, kNotUser},
        {{_Cmd_Friend_Ask, 566}, "好友个数已达上限，无法继续添加"},
        {{_Cmd_Friend_Ask, kStatusFailed}, "不能添加自己为好友"},
        {{_Cmd_Friend_Ack, 337}, "新增数据插入失败"},
        {{_Cmd_Friend_Ack, 527}, "该好友已存在"},
        {{_Cmd_Friend_Ack, 537}, kNotUser},
        {{_Cmd_Friend_Ack, 566}, "好友个数已达上限，无法继续添加"},
        {{_Cmd_Friend_Ack, 1542}, "不是临时好友"},
        {{_Cmd_Friend_Reply, 512}, "留言消息为空"},
        {{_Cmd_Friend_Reply, 522}, "该临时好友不存在"},
        {{_Cmd_Friend_Set, 337}, "新增数据插入失败"},
        {{_Cmd_Friend_Set, 512}, "入参code为空"},
        {{_Cmd_Friend_Set, 513}, "备注名为空"},
        {{_Cmd_Friend_Set, 566}, "备注名超过最大输入长度"},
        {{_Cmd_Friend_Set, 1536}, "该好友不存在"},
        {{_Cmd_Friend_Team_Join, 522}, "code不存在"},
        {{_Cmd_Friend_Team_Join, 552}, "存放分组好友code内存不足"},
        {{_Cmd_Friend_List_Team, 522}, "分组code不存在"},
        {{_Cmd_Friend_List_Team, 552}, "存放分组code空间不足"},
        {{_Cmd_Friend_Symbol, 338}, "数据插入文件失败"},
        {{_Cmd_Friend_Symbol, 532}, "热度不够"},
        {{_Cmd_Friend_Symbol, 542}, "鱼数不足"},
        {{_Cmd_Friend_Symbol, 547}, "不能给自己贴符"},
        {{_Cmd_Friend_Symbol, 560}, "核间访问失败"},
        {{_Cmd_Friend_Symbol, 1539}, "对方不是好友"},
    };
    static const std::map<int32_t, std::string> groupCreate = {
        {512, "分组名称为空"},         {527, "分组名称已存在"},           {528, "分组code已存在"},
        {552, "存放分组code空间不足"}, {566, "分组名称超过最大输入长度"},
    };
    static const std::map<int32_t, std::string> groupChange = {
        {513, "分组名称为空"},
        {523, "修改的分组code不存在"},
        {529, "修改的分组名称已存在"},
        {567, "分组名称超过最大输入长度"},
    };
    static const std::map<int32_t, std::string> byDefault = {
        {512, "好友code为空"},
        {1536, "该好友不存在"},
    };

    const int32_t cmd = e.errCMD();
    const int32_t status = e.errStatus;
    if (cmd == _Cmd_Friend_Set_Team) {
        TDXTLV original(e.tlvOriginal ? e.tlvOriginal->data() : TDXBytes{});
        const uint32_t type = original.seekInt(kPart);
        const std::map<int32_t, std::string>* table = nullptr;
        if (type == kFriendGroupCreate) {
            table = &groupCreate;
        } else if (type == kFriendGroupRename || type == kFriendGroupDelete) {
            if (type == kFriendGroupRename && status == 522) return std::string("分组code不存在");
            table = &groupChange;
        } else {
            return std::nullopt;
        }
        auto it = table->find(status);
        if (it == table->end()) return std::nullopt;
        return it->second;
    }
    if (cmd >= _Cmd_Friend_Ask && cmd <= _Cmd_Friend_Symbol) {
        auto it = byCommand.find({cmd, status});
        if (it != byCommand.end()) return it->second;
        // Commands with tables of their own give nothing beyond them.
        static const int32_t own[] = {
            _Cmd_Friend_Ask,       _Cmd_Friend_Ack,       _Cmd_Friend_Reply, _Cmd_Friend_Set,
            _Cmd_Friend_Team_Join, _Cmd_Friend_List_Team, _Cmd_Friend_Symbol};
        for (int32_t c : own)
            if (c == cmd) return std::nullopt;
    }
    auto it = byDefault.find(status);
    if (it == byDefault.end()) return std::nullopt;
    return it->second;
}
