// Work-area notices: the party each is about, the details an approval screen needs, and its
// line, worded with the edition's names for the work area and for diaries.
#include <cstdio>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsgSystem.h"

namespace {

struct WorkTag {
    static constexpr uint16_t kPhone = 0x4;
    static constexpr uint16_t kIDCard = 0x3;
    static constexpr uint16_t kFlag = 0x30;
    static constexpr uint16_t kCompany = 0x32;
    static constexpr uint16_t kPlayer = 0x33;
    static constexpr uint16_t kBinder = 0x37;
    static constexpr uint16_t kRanking = 0x81;
    static constexpr uint16_t kRankingAlt = 0x83;
    static constexpr uint16_t kName = 0x100;
    static constexpr uint16_t kSex = 0x10C;
    static constexpr uint16_t kAddress = 0x116;
    static constexpr uint16_t kAge = 0x120;
    static constexpr uint16_t kApplicant = 0x28A;
    static constexpr uint16_t kTask = 0x28B;
    static constexpr uint16_t kClockIn = 0x290;
    static constexpr uint16_t kReason = 0x292;
    static constexpr uint16_t kSwitch = 0x294;
    static constexpr uint16_t kOtherPlayer = 0x295;
    static constexpr uint16_t kFish = 0x2BA;
    static constexpr uint16_t kCup = 0x2C3;
    static constexpr uint16_t kRole = 0x2CA;
    static constexpr uint16_t kDesc = 0x2CE;
    static constexpr uint16_t kWork = 0x318;
    static constexpr uint16_t kRoom = 0x800;
    static constexpr uint16_t kEntity = 0x840D;
    static constexpr uint16_t kGrab = 0xA0A;
    static constexpr uint16_t kDepartment = 0xA11;
};

// Ten 16-byte entries, the account code first in each.
constexpr size_t kRankEntries = 10;
constexpr size_t kRankEntrySize = 16;
// A worker named within a company.
constexpr uint32_t kPartWorker = 33;

template <class... A>
std::string workFormat(const char* format, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// The 16-bit serial a certificate is printed with.
int certificateSerial(uint64_t code) {
    auto c = TDXCode::dataWithCode(code);
    return c->number() * 16 + c->sub();
}

std::shared_ptr<TDXDataText> companyText(uint64_t code) {
    auto t = TDXDataText::init();
    t->addCodeCompany(code, "");
    return t;
}

std::shared_ptr<TDXDataText> elementText(uint64_t code) {
    auto t = TDXDataText::init();
    t->addCode(code, "");
    return t;
}

std::shared_ptr<TDXDataText> workerText(uint64_t code, uint64_t company) {
    auto t = TDXDataText::init();
    t->addCode(code, kPartWorker, company, "");
    return t;
}

}  // namespace

void TDXDataMsgSysWork::readApplicant(TDXTLV& ext) {
    auto inner = ext.seekData(WorkTag::kApplicant);
    if (!inner) return;
    TDXTLV a(*inner);
    address = a.seekString(WorkTag::kAddress);
    name = a.seekString(WorkTag::kName);
    work = a.seekString(WorkTag::kWork);
    sex = a.seekByte(WorkTag::kSex);
    age = a.seekByte(WorkTag::kAge);
    phone = a.seekString(WorkTag::kPhone);
    IDCard = a.seekString(WorkTag::kIDCard);
}

void TDXDataMsgSysWork::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    codeText = TDXDataText::init();
    if (msgClass == 18) {
        const auto& theme = TDXThemeConfig::sharedInstance();
        const TDXColor blue = tdxColorFromColor(theme.color_16a8ef());
        const TDXColor orange = tdxColorFromColor(theme.color_ff9800());
        auto issuer = theme.issuer();
        const std::string W = issuer ? issuer->nameWork : std::string();
        const std::string D = issuer ? issuer->issuerNameDiary : std::string();
        const uint64_t self = TDXClientEnv::loginAccountCode();
        const char* w = W.c_str();
        const char* d = D.c_str();
        switch (msgType) {
            case 100:
                typeName = "申请加入";
                code = msgSender;
                codeText = elementText(code);
                name = ext.seekString(WorkTag::kName);
                phoneNumber = ext.seekLargeInt(WorkTag::kPhone);
                entityCode = ext.seekLargeInt(WorkTag::kEntity);
                msgDesc = ext.seekString(WorkTag::kDesc);
                readApplicant(ext);
                t->addText("申请加入您的公司:");
                t->addCodeCompany(entityCode, "", blue);
                break;
            case 101:
                typeName = "申请反馈";
                code = ext.seekLargeInt(WorkTag::kEntity);
                codeText = companyText(code);
                t->addText("您已被拒绝加入");
                break;
            case 102: {
                const uint64_t player = ext.seekLargeInt(WorkTag::kPlayer);
                const bool created = msgSender == self && player == self;
                typeName = workFormat(created ? "创建%s" : "加入%s", w);
                code = msgSender;
                codeText = companyText(code);
                if (created) {
                    t->addText(workFormat("您的%s已创建成功", w));
                } else {
                    if (player == self) {
                        t->addText("您加入了该");
                    } else {
                        t->addCode(player, "");
                        t->addText(ext.seekLargeInt(WorkTag::kFlag) == 0 ? "加入了该"
                                                                         : "已同意加入该");
                    }
                    t->addText(W);
                }
                break;
            }
            case 103: {
                typeName = workFormat("退出%s ", w);
                auto title = TDXDataText::initWithText(typeName);
                title->addCodeCompany(msgSender, "", blue);
                typeNameText = title;
                const uint64_t player = ext.seekLargeInt(WorkTag::kPlayer);
                if (player == self) {
                    code = msgSender;
                    codeText = companyText(code);
                    t->addText(workFormat("您被移除了该%s", w));
                } else {
                    code = player;
                    codeText = elementText(code);
                    t->addText(workFormat("退出了您的%s", w));
                }
                break;
            }
            case 104:
                typeName = workFormat("%s解散", w);
                code = msgSender;
                codeText = companyText(code);
                t->addText(workFormat("该%s已被解散", w));
                break;
            case 105:
                typeName = "职位变动";
                code = msgSender;
                codeText = companyText(code);
                t->addText("您的职位有变动");
                break;
            case 106:
            case 107: {
                typeNameText = companyText(ext.seekLargeInt(WorkTag::kEntity));
                typeName = typeNameText->showText();
                code = msgSender;
                codeText = workerText(code, ext.seekLargeInt(WorkTag::kCompany));
                const uint32_t at = ext.seekInt(WorkTag::kClockIn);
                const std::string hm = TDXDate::date2StringWithInterval(int64_t{at}, int8_t{7});
                if (msgType == 107)
                    t->addText(workFormat("对方标记您%s的打卡为迟到", hm.c_str()));
                else if (at == 0)
                    t->addText("对方留意了您");
                else
                    t->addText(workFormat("对方留意了您%s的打卡", hm.c_str()));
                break;
            }
            case 108:
                typeName = workFormat("%s评论", d);
                code = ext.seekLargeInt(WorkTag::kEntity);
                codeText = companyText(code);
                t->addText(workFormat("您的%s被", d));
                t->addCode(msgSender, "", blue);
                t->addText("评论了");
                break;
            case 109:
                typeName = "评论回复";
                code = ext.seekLargeInt(WorkTag::kEntity);
                codeText = companyText(code);
                t->addText("您的评论被");
                t->addCode(msgSender, "", blue);
                t->addText("回复了");
                break;
            case 110:
                typeName = "投超";
                code = ext.seekLargeInt(WorkTag::kCompany);
                codeText = companyText(code);
                t->addText("恭喜您，被投了超级票");
                break;
            case 111:
                typeName = "组织申请";
                code = msgSender;
                codeText = elementText(code);
                name = ext.seekString(WorkTag::kName);
                phoneNumber = ext.seekLargeInt(WorkTag::kPhone);
                entityCode = ext.seekLargeInt(WorkTag::kEntity);
                readApplicant(ext);
                t->addText(workFormat("我是%s，我想加入", name.c_str()));
                t->addCodeCompany(entityCode, "", blue);
                break;
            case 112:
                typeName = "解散得鱼";
                code = msgSender;
                codeText = companyText(code);
                t->addCode(ext.seekLargeInt(WorkTag::kPlayer), "", blue);
                t->addText(workFormat("解散了该工作圈,您获得了%dg鱼",
                                      static_cast<int>(ext.seekInt(WorkTag::kFish))));
                break;
            case 113: {
                typeName = "申请任务";
                reason = ext.seekString(WorkTag::kReason);
                entityCode = ext.seekLargeInt(WorkTag::kEntity);
                code = msgSender;
                codeText = workerText(msgSender, entityCode);
                TDXTLV task(ext.seekData(WorkTag::kTask).value_or(TDXBytes{}));
                const std::string title = task.seekString(WorkTag::kName);
                if (title.empty()) {
                    t->addText("申请领取任务");
                } else {
                    t->addText("申请领取\"");
                    t->addText(title, orange);
                    t->addText("\"");
                }
                break;
            }
            case 114: {
                typeName = workFormat("%s提级", d);
                const uint64_t company = ext.seekLargeInt(WorkTag::kCompany);
                typeNameText = companyText(company);
                code = msgSender;
                codeText = workerText(code, company);
                t->addText(workFormat("提级您今日的%s:", d));
                const uint8_t cup = ext.seekByte(WorkTag::kCup);
                t->addText(cup == 3 ? "[金杯]" : cup == 2 ? "[银杯]" : "[铜杯]");
                break;
            }
            case 115:
                typeName = "申请警务";
                phoneNumber = ext.seekLargeInt(WorkTag::kPhone);
                name = ext.seekString(WorkTag::kName);
                msgDesc = ext.seekString(WorkTag::kDesc);
                entityCode = ext.seekLargeInt(WorkTag::kEntity);
                code = msgSender;
                codeText = elementText(code);
                readApplicant(ext);
                t->addText("我是 ");
                t->addText(name, orange);
                t->addText(" 我想加入 ");
                t->addCodeCompany(entityCode, "", blue);
                break;
            case 116:
                typeName = "申请反馈";
                code = ext.seekLargeInt(WorkTag::kEntity);
                roomCode = ext.seekLargeInt(WorkTag::kRoom);
                entityCode = code;
                codeText = workerText(ext.seekLargeInt(WorkTag::kOtherPlayer), code);
                t->addText("同意您领取任务并且加入群“");
                t->addCode(roomCode, "", orange);
                t->addText("”");
                break;
            case 117:
                typeName = workFormat("%s邀请", w);
                codeText = companyText(msgSender);
                msgFriendCode = ext.seekLargeInt(WorkTag::kOtherPlayer);
                code = ext.seekLargeInt(WorkTag::kPlayer);
                phoneNumber = ext.seekLargeInt(WorkTag::kPhone);
                department = ext.seekInt(WorkTag::kDepartment);
                role = ext.seekByte(WorkTag::kRole);
                roleName = ext.seekString(WorkTag::kName);
                t->addCode(code, "");
                t->addText(" 添加您为该公司职员");
                break;
            case 118:
                typeName = "证书绑定";
                codeText = elementText(msgSender);
                t->addCode(ext.seekLargeInt(WorkTag::kBinder), "", blue);
                t->addText(ext.seekByte(WorkTag::kSwitch) == 1 ? "绑定了" : "解绑了");
                t->addText(workFormat("您编号为：ZF%05d的会员证",
                                      certificateSerial(ext.seekLargeInt(WorkTag::kFlag))));
                break;
            case 119:
                typeName = "证书颁发";
                codeText = elementText(msgSender);
                t->addText("收到一张");
                t->addCode(ext.seekLargeInt(WorkTag::kFlag), "", blue);
                t->addText("颁发给你的会员证");
                break;
            case 120:
                typeName = "奖状消息";
                codeText = elementText(msgSender);
                t->addText(workFormat("设置编号为：ZF%05d",
                                      certificateSerial(ext.seekLargeInt(WorkTag::kFlag))));
                t->addText("的会员证");
                if (ext.seekByte(WorkTag::kSwitch) == 0) t->addText("不");
                t->addText("允许绑定");
                break;
            case 35: {
                typeName = "每月积分排行榜";
                code = ext.seekLargeInt(WorkTag::kEntity);
                codeText = companyText(code);
                auto ranking = ext.seekData(WorkTag::kRanking);
                if (!ranking) ranking = ext.seekData(WorkTag::kRankingAlt);
                if (!ranking) {
                    t->addText("数据获取失败");
                    break;
                }
                TDXPacked p(*ranking);
                size_t place = 0;
                for (size_t i = 0; i < kRankEntries && place == 0; ++i)
                    if (self != 0 && p.u64(i * kRankEntrySize) == self) place = i + 1;
                if (place != 0)
                    t->addText(workFormat("月积分排行您获得第%d名", static_cast<int>(place)));
                else
                    t->addText("本月积分未进入前十名");
                break;
            }
            case 44:
                typeName = "抢任务";
                code = msgSender;
                codeText = elementText(code);
                t->addText(ext.seekByte(WorkTag::kGrab) == 0 ? "成功抢到任务"
                                                             : "任务人数已满，抢任务失败");
                break;
            default:
                break;
        }
    }
    if (t->isEmpty()) {
        TDXDataMsg::parseMore(extIn);
        return;
    }
    t->elementCode = msgFrom;
    text_ = t;
}
