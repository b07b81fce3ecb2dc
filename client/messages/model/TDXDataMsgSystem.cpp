// Titles, texts and records of the general system notices, chosen by message class and type.
#include "client/messages/model/TDXDataMsgSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMediaTag.h"

namespace {

struct SysTag {
    static constexpr uint16_t kPhoneText = 0x4;
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kEntity = 0x32;
    static constexpr uint16_t kOther = 0x33;
    static constexpr uint16_t kAddress = 0x3C;
    static constexpr uint16_t kName = 0x100;
    static constexpr uint16_t kLand = 0x152;
    static constexpr uint16_t kAssociation = 0x153;
    static constexpr uint16_t kRecord = 0x28B;
    static constexpr uint16_t kTime = 0x290;
    static constexpr uint16_t kInvitor = 0x291;
    static constexpr uint16_t kWords = 0x292;
    static constexpr uint16_t kKind = 0x296;
    static constexpr uint16_t kArea = 0x29B;
    static constexpr uint16_t kGrams = 0x29D;
    static constexpr uint16_t kGone = 0x2A8;
    static constexpr uint16_t kPassed = 0x2AA;
    static constexpr uint16_t kScores = 0x2B8;
    static constexpr uint16_t kFish = 0x2BA;
    static constexpr uint16_t kFishNumber = 0x2C2;
    static constexpr uint16_t kSize = 0x2C6;
    static constexpr uint16_t kPType = 0x2C8;
    static constexpr uint16_t kTicketTime = 0x2C9;
    static constexpr uint16_t kDesc = 0x2CE;
    static constexpr uint16_t kToken = 0x30A;
    static constexpr uint16_t kTrip = 0x30B;
    static constexpr uint16_t kSex = 0x10C;
    static constexpr uint16_t kPlaced = 0x328;
    static constexpr uint16_t kDiaryEntity = 0x32F;
    static constexpr uint16_t kFishKind = 0x334;
    static constexpr uint16_t kSecTitle = 0x347;
    static constexpr uint16_t kCar = 0x500;
    static constexpr uint16_t kRoom = 0x800;
    static constexpr uint16_t kRoomName = 0x903;
    static constexpr uint16_t kResult = 0xA0A;
    static constexpr uint16_t kAmount = 0x1453;
    static constexpr uint16_t kAuditDesc = 0x1437;
    static constexpr uint16_t kAudit = 0x1438;
    static constexpr uint16_t kFloor = 0x1501;
    static constexpr uint16_t kUnit = 0x1502;
    static constexpr uint16_t kRoomNo = 0x1503;
    static constexpr uint16_t kMediaTag = 0x8408;
    static constexpr uint16_t kMD5 = 0x860F;
};

// A fish ticket can no longer be used two hours after its notice.
constexpr int32_t kTicketLifetime = 7201;

template <class... A>
std::string noticeFormat(const char* format, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

TDXColor noticeColor(pf::UIColor c) {
    return tdxColorFromColor(c);
}
const TDXThemeConfig& noticeTheme() {
    return TDXThemeConfig::sharedInstance();
}
bool noticeDiagnostics() {
    return noticeTheme().runingMode() == 0;
}

// The proof photos or notice pictures: each 0x8408 element holds an item TLV of record and MD5.
template <class F>
void eachNoticePhoto(TDXTLV& ext, F&& f) {
    for (bool ok = ext.seekTag(SysTag::kMediaTag); ok; ok = ext.nextTLV()) {
        TDXTLV item(ext.getAsData().value_or(TDXBytes{}));
        auto tag =
            TDXDataMediaTag::initWithData(item.seekData(SysTag::kMediaTag).value_or(TDXBytes{}));
        tag->mD5_32 = item.seekString(SysTag::kMD5);
        tag->pullTag = 10;
        f(tag);
    }
}

// Little-endian 64-bit codes of a tag's value; a trailing remainder is ignored.
void appendCodes(const std::optional<TDXBytes>& bytes, std::vector<uint64_t>& out) {
    if (!bytes) return;
    TDXPacked p(*bytes);
    for (size_t off = 0; off + 8 <= bytes->size(); off += 8) out.push_back(p.u64(off));
}

std::shared_ptr<TDXDataRoom> noticeRoom(uint64_t code, std::string name = {}) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = code;
    room->roomName = std::move(name);
    return room;
}

}  // namespace

std::shared_ptr<TDXDataText> TDXDataMsgSystem::typeNameText() {
    if (!typeNameText_ && !typeName.empty()) typeNameText_ = TDXDataText::initWithText(typeName);
    return typeNameText_;
}

void TDXDataMsgSystem::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    switch (msgClass) {
        case 2:
            parseGame(ext, *t);
            break;
        case 12:
            parseSystem(ext, *t);
            break;
        case 14:
            parseDiary(ext, *t);
            break;
        case 23:
            if (msgType == 32) {
                typeName = "新手礼包";
                t->addText("恭喜您获得新手礼包道具");
            }
            break;
        case 24:
            parseMeeting(ext, *t);
            break;
        case 27:
            parseCatering(ext, *t);
            break;
        case 28:
            parseWallet(ext, *t);
            break;
        case 30:
            parseResidential(ext, *t);
            break;
        case 33:
            parseRally(ext, *t);
            break;
        case 200:
            parseRoomNotice(ext, *t);
            break;
        case 202:
            parseMerchant(ext, *t);
            break;
        default:
            break;
    }
    if (t->isEmpty()) {
        TDXDataMsg::parseMore(extIn);
        return;
    }
    t->elementCode = msgFrom;
    text_ = t;
}

void TDXDataMsgSystem::parseSystem(TDXTLV& ext, TDXDataText& t) {
    const TDXColor blue = noticeColor(noticeTheme().color_16a8ef());
    const TDXColor orange = noticeColor(noticeTheme().color_ff9800());
    switch (msgType) {
        case 41:
            typeName = "系统消息";
            t.addText("个人资料更新成功");
            break;
        case 42:
        case 43:
            typeName = "角色分配";
            t.addText(ext.seekString(SysTag::kDesc));
            break;
        case 44:
            typeName = "股东中奖";
            t.addText("您中奖了😏");
            break;
        case 45:
            typeName = "回收消息";
            t.addText(
                noticeFormat("系统为您回收了%dg鱼", static_cast<int>(ext.seekInt(SysTag::kGrams))));
            break;
        case 46: {
            typeName = "被捞提醒";
            const uint64_t land = ext.seekLargeInt(SysTag::kLand);
            const uint64_t placed = ext.seekLargeInt(SysTag::kPlaced);
            const bool gone = ext.seekData(SysTag::kGone).has_value();
            t.addText("您投放在");
            t.addCodeLand(land, "", blue);
            t.addText("的");
            t.addCode(placed, "", blue);
            t.addText(gone ? "被钓光了" : "被捞了");
            break;
        }
        case 47: {
            typeName = "审核结果";
            const bool passed = ext.seekByte(SysTag::kPassed) == 1;
            msgSender = ext.seekLargeInt(SysTag::kEntity);
            if (passed) {
                t.addText("营业执照审核已通过");
            } else {
                t.addText("营业执照审核未通过");
                if (auto why = ext.seekCharArray(SysTag::kWords)) t.addText("：" + *why);
            }
            break;
        }
        case 48:
            typeName = "身份变更";
            t.addText("您被指定为鱼网消息接收者");
            break;
        case 49:
            typeName = "身份变更";
            t.addText("您被取消鱼网消息接收者身份");
            break;
        case 50:
            typeName = "银鱼回退";
            mArrSaltSend.clear();
            for (bool ok = ext.seekTag(SysTag::kRecord); ok; ok = ext.nextTLV()) {
                auto rec = TDXData::initWithData<TDXDataSaltSendRecord>(
                    ext.getAsData().value_or(TDXBytes{}));
                mArrSaltSend.push_back(rec);
                t.addText("赠送给好友“");
                t.addCode(rec->code, "", orange);
                t.addText(noticeFormat("”%dg的银鱼，由于对方7天未领取，已退回至您的账户\n",
                                       static_cast<int>(rec->weight)));
            }
            break;
        case 51:
            typeName = "银鱼过期";
            mArrSalt.clear();
            for (bool ok = ext.seekTag(SysTag::kRecord); ok; ok = ext.nextTLV()) {
                auto rec =
                    TDXData::initWithData<TDXDataSaltRecord>(ext.getAsData().value_or(TDXBytes{}));
                mArrSalt.push_back(rec);
                t.addText("您银鱼账户上“");
                t.addCode(rec->code, "", orange);
                t.addText(noticeFormat("”的%llug银鱼已过期\n",
                                       static_cast<unsigned long long>(rec->weight / 1000)));
            }
            break;
        default:
            break;
    }
}

void TDXDataMsgSystem::parseGame(TDXTLV& ext, TDXDataText& t) {
    if (msgType == 32) {
        objCode = ext.seekLargeInt(SysTag::kCode);
        landCode = ext.seekLargeInt(SysTag::kLand);
        count = ext.seekInt(SysTag::kSize);
        t.addText("您投放的物品被捞了");
    } else if (msgType == 50) {
        objCode = ext.seekLargeInt(SysTag::kCar);
        t.addText("您已成功获得");
        t.addCode(objCode, "");
        t.addText("一辆，快去试试吧");
    }
}

void TDXDataMsgSystem::parseRoomNotice(TDXTLV& ext, TDXDataText& t) {
    const TDXColor blue = noticeColor(noticeTheme().color_16a8ef());
    switch (msgType) {
        case 37: {
            typeName = "解散群";
            const uint32_t grams = ext.seekInt(SysTag::kFish);
            t.addText("该群已被解散");
            if (grams != 0) t.addText(noticeFormat(",您获得%d克散伙鱼", static_cast<int>(grams)));
            typeNameText_ = TDXDataText::initWithText(typeName);
            dataRoom = noticeRoom(msgSender, ext.seekString(SysTag::kRoomName));
            break;
        }
        case 38:
            typeName = "退群";
            t.addText("您被移出了聊天室");
            typeNameText_ = TDXDataText::initWithText(typeName);
            dataRoom =
                noticeRoom(ext.seekLargeInt(SysTag::kRoom), ext.seekString(SysTag::kRoomName));
            break;
        case 45:
            typeName = "群主变更";
            t.addText("您已被设置为群主");
            dataRoom = noticeRoom(msgSender);
            break;
        case 50: {
            typeName = "邀请入群";
            invitorCode = ext.seekLargeInt(SysTag::kInvitor);
            t.addText("邀请您加入群");
            auto title = TDXDataText::initWithText("邀请人：");
            title->addCode(invitorCode, "");
            typeNameText_ = title;
            dataRoom = noticeRoom(msgSender, ext.seekString(SysTag::kRoomName));
            break;
        }
        case 51: {
            typeName = "申请加群";
            msgDesc = ext.seekString(SysTag::kDesc);
            const uint64_t room = ext.seekLargeInt(SysTag::kRoom);
            const std::string roomName = ext.seekString(SysTag::kRoomName);
            t.addCode(msgSender, "");
            t.addText("请求进入群:");
            t.addCode(room, roomName, blue);
            auto title = TDXDataText::initWithText("申请加入群 ");
            title->addCode(room, roomName, blue);
            typeNameText_ = title;
            dataRoom = noticeRoom(room, roomName);
            dataPlayer = TDXData::init<TDXDataPlayer>();
            dataPlayer->playerCode = msgSender;
            break;
        }
        case 53: {
            typeName = "加群失败";
            const uint64_t room = ext.seekLargeInt(SysTag::kRoom);
            if (room != 0)
                t.addText("您申请加入的群已被解散");
            else
                t.addText(ext.seekString(SysTag::kDesc));
            if (t.isEmpty() && noticeDiagnostics())
                t.addText(noticeFormat("%lld:怎么会有空数据过来", static_cast<long long>(room)));
            dataRoom = noticeRoom(room != 0 ? room : ext.seekLargeInt(SysTag::kOther));
            break;
        }
        default:
            break;
    }
}

void TDXDataMsgSystem::parseMeeting(TDXTLV& ext, TDXDataText& t) {
    switch (msgType) {
        case 33: {
            typeName = "打招呼";
            tripDistance = ext.seekInt(SysTag::kTrip);
            fishSize = ext.seekInt(SysTag::kSize);
            token = ext.seekInt(SysTag::kToken);
            fishNumber = ext.seekInt(SysTag::kFishNumber);
            sex = ext.seekByte(SysTag::kSex);
            const bool hasWords = !ext.seekString(SysTag::kWords).empty();
            auto desc = TDXDataText::init();
            if (hasWords) {
                desc->addText("向您打了招呼");
            } else {
                desc->addText("送您一条");
                desc->addFish(TDXCode::getFishCode(fishNumber), "");
            }
            t.addCode(msgSender, "");
            t.addDataText(desc);
            dataTextDesc = desc;
            break;
        }
        case 34: {
            typeName = "鱼被领走";
            fishSize = ext.seekInt(SysTag::kSize);
            fishNumber = ext.seekInt(SysTag::kFishNumber);
            const std::string line = noticeFormat("领走了你的%dg鱼", static_cast<int>(fishSize));
            t.addCode(msgSender, "");
            t.addText(line);
            dataTextDesc = TDXDataText::initWithText(line);
            break;
        }
        case 35:
            typeName = "水牌";
            parseLandPoker(ext);
            t.addText("牌局结果");
            break;
        default:
            break;
    }
}

void TDXDataMsgSystem::parseLandPoker(TDXTLV& ext) {
    landCode = ext.seekLargeInt(SysTag::kLand);
    // Scores the value does not hold read as 0.
    const TDXBytes scores = ext.seekData(SysTag::kScores).value_or(TDXBytes{});
    TDXPacked p(scores);
    mArrScore.clear();
    for (size_t i = 0; i < TDXDataLandPoker::kSeats; ++i)
        mArrScore.push_back(static_cast<int32_t>(p.u32(i * 4)));
    dataPoker =
        TDXData::initWithData<TDXDataLandPoker>(ext.seekData(SysTag::kRecord).value_or(TDXBytes{}));
    dataPoker->mArrScore = mArrScore;
    winnerCode = ext.seekLargeInt(SysTag::kCode);
    const int64_t self = static_cast<int64_t>(TDXClientEnv::loginAccountCode());
    for (size_t seat = 0; seat < TDXDataLandPoker::kSeats && seat < dataPoker->mArrPlayers.size();
         ++seat) {
        if (static_cast<int64_t>(dataPoker->mArrPlayers[seat]) == self) {
            selfScore = static_cast<uint32_t>(dataPoker->mArrScore[seat]);
            break;
        }
    }
}

void TDXDataMsgSystem::parseCatering(TDXTLV& ext, TDXDataText& t) {
    const auto& m = media();
    const auto& theme = noticeTheme();
    switch (msgType) {
        case 32: {
            typeName = "扫鱼票消息";
            m->fishCount = ext.seekInt(SysTag::kFish);
            m->fishType = ext.seekShort(SysTag::kFishKind);
            entityCode = ext.seekLargeInt(SysTag::kEntity);
            m->setEntityCode(entityCode);
            sysTime = ext.seekInt(SysTag::kTicketTime);
            ticketCode = ext.seekLargeInt(SysTag::kCode);
            associationCode = ext.seekLargeInt(SysTag::kAssociation);
            const int64_t now = TDXClientEnv::deviceTimeMicro() / 1000000;
            const int32_t age = static_cast<int32_t>(now - static_cast<int64_t>(msgTime()));
            if (std::abs(static_cast<int64_t>(age)) >= kTicketLifetime && flagOperated == 0) {
                flagOperated = 1;
                updateExtend(0x8B00, int64_t{1}, 4);
            }
            t.addText(noticeFormat("您今日消费获得%dg", static_cast<int>(m->fishCount)));
            t.addDataText(m->fishName());
            t.addText("，并获得一次偷菜机会");
            break;
        }
        case 33:
            typeName = "奖励消息";
            m->fishCount = ext.seekInt(SysTag::kFish);
            associationCode = ext.seekLargeInt(SysTag::kAssociation);
            m->setEntityCode(associationCode);
            t.addText("您今日获得来自");
            t.addCode(associationCode, "");
            t.addText(noticeFormat("的%dg食客奖励", static_cast<int>(m->fishCount / 1000)));
            break;
        case 34:
            typeName = "游戏消息";
            result = ext.seekInt(SysTag::kResult);
            m->fishCount = ext.seekInt(SysTag::kFish);
            m->fishType = ext.seekShort(SysTag::kFishKind);
            entityCode = ext.seekLargeInt(SysTag::kEntity);
            if (result != 0) {
                t.addText("今日偷菜收获丰盛!\n");
                t.addText(noticeFormat("获得菜品：一道%dg的", static_cast<int>(m->fishCount)));
                t.addFish(TDXCode::getFishCode(m->fishType), "");
            } else {
                t.addText("今日偷菜失败~\n");
                t.addText("且被御膳房总管抓了个正着!");
            }
            break;
        case 35:
            typeName = "游戏消息";
            result = ext.seekInt(SysTag::kResult);
            entityCode = ext.seekLargeInt(SysTag::kEntity);
            t.addText(result == 1 ? "您被朋友保释成功~\n为表示祝贺在您的鱼缸放了一条保释鱼!"
                                  : "虽没有保释成功但恭喜您刑满释放，下次可别再被抓啦!");
            break;
        case 36: {
            typeName = "搭讪消息";
            tableName = ext.seekString(SysTag::kName);
            entityCode = ext.seekLargeInt(SysTag::kEntity);
            m->fishType = ext.seekInt(SysTag::kKind);
            m->fishCount = ext.seekInt(SysTag::kFish);
            const std::string words = ext.seekString(SysTag::kDesc);
            auto title = TDXDataText::initWithText("来自 ");
            title->addText(tableName, noticeColor(theme.color_ff9800()));
            title->addText(" 的搭讪");
            typeNameText_ = title;
            const TDXColor content = noticeColor(theme.color_Content());
            if (!words.empty()) {
                t.addText("“" + words + "”", noticeColor(theme.color_Title()));
                t.addText("\n并送了您一条 ", content);
            } else {
                t.addText("送了您一条 ", content);
            }
            t.addDataText(m->fishName());
            break;
        }
        case 37:
            typeName = "搭讪成功";
            t.addText("接受了您的招呼，快开始对话吧");
            break;
        default:
            break;
    }
}

void TDXDataMsgSystem::parseWallet(TDXTLV& ext, TDXDataText& t) {
    switch (msgType) {
        case 32: {
            const uint8_t status = ext.seekByte(SysTag::kAudit);
            const char* word = "未知";
            switch (status) {
                case 0:
                    word = "待审核";
                    break;
                case 1:
                    word = "审核通过";
                    break;
                case 2:
                    word = "审核未通过";
                    break;
                case 9:
                    word = "未提交审核";
                    break;
                default:
                    break;
            }
            t.addText(std::string("审核状态：") + word);
            if (auto desc = ext.seekCharArray(SysTag::kAuditDesc)) t.addText("\n描述：" + *desc);
            msgSenderName_ = TDXDataText::initWithText("审核消息");
            break;
        }
        case 33:
            t.addText(noticeFormat("给你转账:￥%.2f元", ext.seekInt(SysTag::kAmount) / 100.0));
            msgSenderName_ = TDXDataText::initWithCode(ext.seekLargeInt(SysTag::kCode), "");
            break;
        case 34:
            t.addText("收到了钱包消费消息");
            break;
        case 35:
            t.addText("收到了钱包提现消息");
            break;
        case 36:
            t.addText("收到了钱包给人转账消息");
            break;
        case 37:
            t.addText("收到了钱包充值消息");
            break;
        default:
            if (noticeDiagnostics())
                t.addText(noticeFormat("收到了钱包未处理消息:%d->%d", static_cast<int>(msgClass),
                                       static_cast<int>(msgType)));
            break;
    }
}

void TDXDataMsgSystem::parseMerchant(TDXTLV& ext, TDXDataText& t) {
    const auto& m = media();
    if (msgType == 32) {
        typeName = "打招呼消息";
        m->fishCount = ext.seekInt(SysTag::kFish);
        m->fishType = ext.seekInt(SysTag::kKind);
        m->setEntityCode(ext.seekLargeInt(SysTag::kEntity));
        sysTime = ext.seekInt(SysTag::kTime);
        t.addCode(m->entityCode(), "");
        t.addText("给您打招呼");
        textOther = TDXDataText::initWithText("送您一条");
        textOther->addDataText(m->fishName());
    } else if (msgType == 34) {
        typeName = "商户回馈";
        m->fishType = ext.seekInt(SysTag::kKind);
        m->fishCount = ext.seekInt(SysTag::kFish);
        m->setEntityCode(ext.seekLargeInt(SysTag::kEntity));
        t.addText(
            noticeFormat("赠送了您一条%dg的贵宾鱼到您的鱼缸", static_cast<int>(m->fishCount)));
    }
}

void TDXDataMsgSystem::parseResidential(TDXTLV& ext, TDXDataText& t) {
    switch (msgType) {
        case 32: {
            auto r = TDXData::init<TDXDataResident>();
            r->code = ext.seekLargeInt(SysTag::kOther);
            r->liveCode = ext.seekLargeInt(SysTag::kLand);
            r->phone = ext.seekString(SysTag::kPhoneText);
            r->name = ext.seekString(SysTag::kName);
            r->address = ext.seekString(SysTag::kAddress);
            applyReason = ext.seekString(SysTag::kDesc);
            r->rType = static_cast<uint8_t>(ext.seekInt(SysTag::kKind));
            if (r->rType != 3) {
                r->areaCode = ext.seekInt(SysTag::kArea);
                r->floor = ext.seekInt(SysTag::kFloor);
                r->unit = ext.seekInt(SysTag::kUnit);
                r->room = ext.seekInt(SysTag::kRoomNo);
                r->pType = ext.seekByte(SysTag::kPType);
            }
            dataResident = r;
            eachNoticePhoto(ext, [this](const std::shared_ptr<TDXDataMediaTag>& tag) {
                mArrObject.push_back(tag);
            });
            auto title = TDXDataText::initWithText("申请加入 ");
            title->addCodeLive(r->liveCode, "");
            typeNameText_ = title;
            t.addText("我是");
            t.addText(r->name);
            t.addText("，我想加入社区");
            break;
        }
        case 33:
            typeNameText_ = TDXDataText::initWithText("加入居住圈");
            landCode = ext.seekLargeInt(SysTag::kLand);
            t.addText("已成功加入该社区");
            break;
        case 34:
            typeNameText_ = TDXDataText::initWithText("申请回复");
            landCode = ext.seekLargeInt(SysTag::kLand);
            reply = ext.seekString(SysTag::kDesc);
            break;
        case 35:
            typeNameText_ = TDXDataText::initWithText("移除消息");
            landCode = ext.seekLargeInt(SysTag::kLand);
            t.addText("您已被移除该居住圈");
            break;
        case 39: {
            typeNameText_ = TDXDataText::initWithText("通知消息");
            dataSec = TDXData::init<TDXDataLiveSecBase>();
            dataSec->liveCode = ext.seekLargeInt(SysTag::kCode);
            dataSec->title = ext.seekString(SysTag::kSecTitle);
            dataSec->content = ext.seekString(SysTag::kDesc);
            eachNoticePhoto(ext, [this](const std::shared_ptr<TDXDataMediaTag>& tag) {
                dataSec->mArrPhoto.push_back(tag);
            });
            landCode = ext.seekLargeInt(SysTag::kCode);
            t.addText(dataSec->content);
            break;
        }
        case 44:
            dataResident = TDXData::init<TDXDataResident>();
            dataResident->code = ext.seekLargeInt(SysTag::kOther);
            dataResident->liveCode = ext.seekLargeInt(SysTag::kLand);
            landCode = dataResident->liveCode;
            t.addText("居住圈被解散了");
            break;
        default:
            break;
    }
}

void TDXDataMsgSystem::parseDiary(TDXTLV& ext, TDXDataText& t) {
    typeName = "日记栏消息";
    t.addText("让每天都成为有收获的一天");
    if (msgType == 34) {
        media()->setEntityCode(ext.seekLargeInt(SysTag::kDiaryEntity));
    } else if (msgType == 35) {
        media()->setEntityCode(ext.seekLargeInt(SysTag::kEntity));
    } else if (msgType == 32) {
        mArrCodes.clear();
        appendCodes(ext.seekData(SysTag::kEntity), mArrCodes);
        appendCodes(ext.seekData(SysTag::kDiaryEntity), mArrCodes);
    }
}

void TDXDataMsgSystem::parseRally(TDXTLV& ext, TDXDataText& t) {
    switch (msgType) {
        case 32:
            t.addText("遇到障碍物停下了");
            break;
        case 33:
            t.addText("您的油不够了");
            break;
        case 34: {
            t.addText(noticeFormat("前方%dm", static_cast<int>(ext.seekInt(SysTag::kScores))));
            t.addText("有");
            const char* word = "";
            switch (ext.seekByte(SysTag::kKind)) {
                case 1:
                    word = "地雷";
                    break;
                case 2:
                    word = "诃";
                    break;
                case 3:
                    word = "泥地";
                    break;
                case 4:
                    word = "杂树";
                    break;
                case 5:
                    word = "坑";
                    break;
                case 6:
                    word = "骆驼";
                    break;
                case 51:
                    word = "加油站";
                    break;
                case 52:
                    word = "修理点";
                    break;
                case 53:
                    word = "商店";
                    break;
                default:
                    break;
            }
            t.addText(word);
            break;
        }
        case 35:
            t.addText(noticeFormat("前方%dm", static_cast<int>(ext.seekInt(SysTag::kScores))));
            t.addText("发生事故");
            break;
        case 60:
            t.addText("分享拉力赛");
            break;
        default:
            break;
    }
}
