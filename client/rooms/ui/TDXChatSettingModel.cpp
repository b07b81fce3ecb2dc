#include "client/rooms/ui/TDXChatSettingModel.h"

#include <algorithm>
#include <cmath>

std::vector<std::vector<std::string>> chatSettingSections(const TDXChatSettingKind& k) {
    if (!k.isRoom) return {{"群成员"}, {"置顶聊天", "消息免打扰", "清空聊天消息"}};
    const bool task = k.roomType == kChatRoomTypeTask;
    const bool work = k.roomType == kChatRoomTypeWork;
    const bool owner = k.role == kRoomRoleOwner;
    std::vector<std::vector<std::string>> out;
    if (!k.hideZoneFish && !task) out.push_back({"冒泡鱼详情"});
    out.push_back({"群成员"});
    if (owner && !work) out.push_back({"群赞助商"});
    if (k.hasPoliceMission) out.push_back({"报警电话"});
    std::vector<std::string> profile = {"群头像", "群名称", "群签名", "我的群昵称"};
    if (!task) profile.push_back("群二维码");
    out.push_back(profile);
    if (owner) {
        if (task || work)
            out.push_back({"管理员"});
        else
            out.push_back({"管理员", "自由进入"});
    }
    if (task)
        out.push_back({"群消息设置", "置顶聊天"});
    else
        out.push_back({"群消息设置", "将群放入群助手", "置顶聊天"});
    out.push_back({"清空聊天消息"});
    if (!work || !owner) out.push_back({"退出群聊天"});
    return out;
}

std::string chatNoticeText(uint8_t msgNotice) {
    if (msgNotice == 0) return "消息提醒";
    if (msgNotice == 1) return "消息不提醒";
    return "屏蔽消息";
}

TDXMemberSplit splitMembers(const std::vector<std::shared_ptr<TDXDataRoomMember>>& answer,
                            uint64_t selfCode) {
    TDXMemberSplit s;
    for (const auto& m : answer) {
        if (!m) continue;
        auto same = [&](const std::shared_ptr<TDXDataRoomMember>& o) {
            return o->playerCode == m->playerCode;
        };
        if (std::any_of(s.members.begin(), s.members.end(), same) ||
            std::any_of(s.scope.begin(), s.scope.end(), same))
            continue;
        if (m->playerCode == selfCode) s.own = m;
        if (m->roleType == kRoomRoleOwner) s.main = m;
        if (m->roleType == kRoomRoleAdmin)
            s.scope.push_back(m);
        else
            s.members.push_back(m);
    }
    return s;
}

double memberTileStep(double scale) {
    return scale <= 2.0 ? 54.5 : 57.5;
}

int maxMemberTiles(double width, double scale, bool canInvite, bool isManager) {
    double fit = (width - 12) / memberTileStep(scale);
    if (canInvite) fit -= 1;
    if (isManager) fit -= 1;
    return std::max(0, static_cast<int>(std::floor(fit)));
}

std::vector<TDXMemberTile> roomMemberTiles(const TDXMemberSplit& split, int max, bool canInvite,
                                           bool isManager) {
    std::vector<TDXMemberTile> tiles;
    auto add = [&](const std::shared_ptr<TDXDataRoomMember>& m) {
        TDXMemberTile t;
        t.member = m;
        tiles.push_back(t);
    };
    if (split.own) add(split.own);
    if (split.main && split.main != split.own) add(split.main);
    for (const auto* list : {&split.scope, &split.members})
        for (const auto& m : *list) {
            if (static_cast<int>(tiles.size()) >= max) break;
            if (m == split.own || m == split.main) continue;
            add(m);
        }
    if (canInvite) tiles.push_back({TDXMemberTile::Kind::Add, nullptr, nullptr, ""});
    if (isManager) tiles.push_back({TDXMemberTile::Kind::Remove, nullptr, nullptr, ""});
    return tiles;
}

std::vector<TDXMemberTile> partnerTiles(const std::shared_ptr<TDXDataPlayer>& partner) {
    std::vector<TDXMemberTile> tiles;
    if (partner) tiles.push_back({TDXMemberTile::Kind::Partner, nullptr, partner, ""});
    tiles.push_back({TDXMemberTile::Kind::Add, nullptr, nullptr, "创建群聊"});
    return tiles;
}

std::vector<TDXMemberTile> adminTiles(const std::vector<std::shared_ptr<TDXDataRoomMember>>& admins,
                                      bool deleting) {
    std::vector<TDXMemberTile> tiles;
    for (const auto& a : admins) tiles.push_back({TDXMemberTile::Kind::Member, a, nullptr, ""});
    if (deleting) {
        // With nobody left to delete, adding is the one thing to do.
        tiles.push_back({admins.empty() ? TDXMemberTile::Kind::Add : TDXMemberTile::Kind::Back,
                         nullptr, nullptr, ""});
        return tiles;
    }
    if (admins.size() < kRoomMaxAdmins)
        tiles.push_back({TDXMemberTile::Kind::Add, nullptr, nullptr, ""});
    if (!admins.empty()) tiles.push_back({TDXMemberTile::Kind::Remove, nullptr, nullptr, ""});
    return tiles;
}
