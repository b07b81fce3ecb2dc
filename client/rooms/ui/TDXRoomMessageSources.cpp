#include "client/rooms/ui/TDXRoomMessageSources.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/messages/tab/TDXVCNoticeList.h"
#include "client/messages/tab/TDXVMessageCell.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"

namespace TDXRoomMessageSources {

namespace {

using AppRoom = TDXApplicationSources::Room;

std::shared_ptr<TDXDataRoom> roomOf(const AppRoom& r) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = r.code;
    room->setToken(r.token);
    room->setRoomName(r.name);
    room->freeEntry = r.freeEntry ? 1 : 0;
    return room;
}

std::shared_ptr<TDXDataRoom> roomOf(uint64_t code) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = code;
    return room;
}

std::string memberName(TDXDataRoomMember& m) {
    auto text = m.memberNameText();
    const std::string shown = text ? text->showText() : std::string();
    return shown.empty() ? m.nickName : shown;
}

// Collects the members of every room and answers once, after the last room has answered.
struct RoomCacheLoad {
    std::vector<TDXSearchRoom> rooms;
    size_t waiting = 0;
    std::function<void(std::vector<TDXSearchRoom>)> done;
    void finishOne() {
        if (--waiting == 0 && done) {
            auto d = std::move(done);
            d(std::move(rooms));
        }
    }
};

void loadSearchRooms(std::function<void(std::vector<TDXSearchRoom>)> done) {
    // The first answer with rooms is used; a later answer (there is none with this mode) or a
    // failure after it must not answer twice.
    auto answered = std::make_shared<bool>(false);
    TDXLAPIRoom::roomListWithType(
        kRoomGetLocalElseServer, 0,
        [done = std::move(done), answered](TDXRoomList list, const TDXDataErrorPtr& e) {
            if (*answered) return;
            *answered = true;
            if (!e->succeed() || !list || list->empty()) {
                done({});
                return;
            }
            auto load = std::make_shared<RoomCacheLoad>();
            load->done = done;
            load->waiting = list->size();
            load->rooms.resize(list->size());
            for (size_t i = 0; i < list->size(); ++i) {
                const auto& room = (*list)[i];
                auto& entry = load->rooms[i];
                entry.code = room->code;
                entry.nameText = room->roomNameText();
                entry.name = entry.nameText ? entry.nameText->showText() : room->roomName();
                if (entry.name.empty()) entry.name = room->roomName();
                TDXLAPIRoom::roomMemberList(
                    room->code, room->token(), 1, kRoomGetLocalElseServer,
                    [load, i](TDXRoomMembers members, const TDXDataErrorPtr&) {
                        if (members)
                            for (const auto& m : *members)
                                load->rooms[i].members.push_back(memberName(*m));
                        load->finishOne();
                    });
            }
        });
}

}  // namespace

std::optional<NoticeRoom> noticeRoom(const TDXDataMsg& msg) {
    const auto* sys = dynamic_cast<const TDXDataMsgSystem*>(&msg);
    NoticeRoom out;
    out.room = sys && sys->dataRoom ? sys->dataRoom->code : msg.msgSender;
    if (out.room == 0) return std::nullopt;
    if (sys) {
        out.invitor = sys->invitorCode;
        if (sys->dataPlayer) out.player = sys->dataPlayer->playerCode;
    }
    return out;
}

void install() {
    auto& tab = TDXVCMessage::sources();
    tab.rooms = loadSearchRooms;
    tab.roomCreate = [](const std::string& name,
                        std::function<void(uint64_t, const std::string&)> done) {
        TDXLAPIRoom::roomCreate(
            kRoomKindGroup, name,
            [done = std::move(done)](TDXRoomPtr room, const TDXDataErrorPtr& e) {
                if (!done) return;
                if (room && e->succeed())
                    done(room->code, std::string());
                else
                    done(0, e->errDesc());
            });
    };
    tab.roomInvite = [](uint64_t code, const std::vector<uint64_t>& players,
                        std::function<void(bool, const std::string&)> done) {
        std::vector<TDXRoomPlayer> list;
        for (uint64_t p : players)
            list.push_back({p, TDXDataText::initWithCode(p, "")->showText()});
        TDXLAPIRoom::roomOprator(roomOf(code), kRoomOprAdd, list, 0, 0,
                                 [done = std::move(done)](const TDXDataErrorPtr& e) {
                                     if (done) done(e->succeed(), e->errDesc());
                                 });
    };

    TDXVMessageCell::sources().room =
        [](uint64_t code, std::function<void(std::optional<TDXMessageCellSources::Room>)> done) {
            TDXLAPIRoom::roomWithCode(
                code, kRoomGetLocalElseServer,
                [code, done = std::move(done)](TDXRoomPtr room, const TDXDataErrorPtr&) {
                    if (!done) return;
                    if (!room || room->code != code) return done(std::nullopt);
                    TDXMessageCellSources::Room r;
                    r.code = room->code;
                    r.roomType = static_cast<uint8_t>(room->roomType());
                    r.msgNotice = room->msgNotice;
                    done(r);
                });
        };

    TDXVCNoticeList::sources().roomOperator = [](const TDXMsg& msg, uint8_t opr, uint64_t,
                                                 TDXNoticeSources::Answer answer) {
        auto notice = msg ? noticeRoom(*msg) : std::nullopt;
        if (!notice) {
            if (answer) answer(static_cast<uint32_t>(TDXDataError::kStatusClient), "");
            return;
        }
        std::vector<TDXRoomPlayer> players;
        if (opr == kRoomOprAgree && notice->player)
            players.push_back(
                {notice->player, TDXDataText::initWithCode(notice->player, "")->showText()});
        TDXLAPIRoom::roomOprator(
            roomOf(notice->room), opr, players, notice->invitor, msg->msgCode,
            [answer = std::move(answer)](const TDXDataErrorPtr& e) {
                if (answer)
                    answer(e->succeed() ? 0 : static_cast<uint32_t>(e->errStatus), e->errDesc());
            });
    };

    auto& app = TDXVCMsgApplication::sources();
    app.room = [](uint64_t code,
                  std::function<void(std::optional<AppRoom>, bool, const std::string&)> done) {
        TDXLAPIRoom::roomWithCode(
            code, kRoomGetLocalElseServer,
            [done = std::move(done)](TDXRoomPtr room, const TDXDataErrorPtr& e) {
                if (!done) return;
                if (!room) return done(std::nullopt, e->succeed(), e->errDesc());
                AppRoom r;
                r.code = room->code;
                r.token = room->token();
                r.freeEntry = room->freeEntry != 0;
                r.memberCount = room->memberCount();
                r.name = room->roomNameText()->showText();
                if (r.name.empty()) r.name = room->roomName();
                done(r, e->succeed(), e->errDesc());
            });
    };
    app.isMember = [](const AppRoom& room, uint64_t player, std::function<void(bool, bool)> done) {
        TDXLAPIRoom::roomIsMember(
            room.code, room.token, player, kRoomGetLocalElseServer,
            [done = std::move(done)](TDXRoomMemberPtr member, const TDXDataErrorPtr& e) {
                if (done) done(member != nullptr, e->succeed());
            });
    };
    app.roomOperator = [](const AppRoom& room, uint8_t opr, uint64_t player, uint64_t msgCode,
                          uint64_t, TDXApplicationSources::Done done) {
        std::vector<TDXRoomPlayer> players{
            {player, TDXDataText::initWithCode(player, "")->showText()}};
        // An invitation is accepted from its sender, who is the player the screen shows.
        const uint64_t invitor = opr == kRoomOprAccept ? player : 0;
        TDXLAPIRoom::roomOprator(roomOf(room), opr, players, invitor, msgCode,
                                 [done = std::move(done)](const TDXDataErrorPtr& e) {
                                     if (done) done(e->succeed(), e->errDesc());
                                 });
    };
    app.roomRequest = [](const AppRoom& room, const std::string& text, uint64_t msgCode,
                         TDXApplicationSources::Done done) {
        TDXLAPIRoom::roomRequest(roomOf(room), text, msgCode,
                                 [done = std::move(done)](const TDXDataErrorPtr& e) {
                                     if (done) done(e->succeed(), e->errDesc());
                                 });
    };
}

}  // namespace TDXRoomMessageSources
