#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPartion.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

std::shared_ptr<TDXDataMsgSysWork> workNotice(uint8_t msgType, const TDXTLV& ext, uint64_t sender) {
    TDXTLV t =
        messageTlv({.code = 9, .flags = flagsOf(18, msgType), .sender = sender, .from = 0x55}, ext);
    return std::dynamic_pointer_cast<TDXDataMsgSysWork>(
        TDXDataMsg::parseSystemMsg(TDXDataMsg::initWithTlv(&t)));
}

std::string workLine(const std::shared_ptr<TDXDataMsg>& m) {
    return m && m->hasText() ? m->text()->showText() : std::string();
}

std::string editionWork() {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer ? issuer->nameWork : std::string();
}

std::string editionDiary() {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer ? issuer->issuerNameDiary : std::string();
}

// The ranking value: ten 16-byte entries with the account code first.
TDXBytes ranking(std::vector<uint64_t> codes) {
    TDXBytes b;
    for (uint64_t c : codes) {
        for (int k = 0; k < 8; ++k) b.push_back(static_cast<uint8_t>(c >> (8 * k)));
        b.insert(b.end(), 8, 0);
    }
    return b;
}

}  // namespace

using MsgSysWork = MsgTest;

TEST_F(MsgSysWork, ApplicationsReadTheApplicant) {
    TDXTLV bare;
    bare.addTagWithString(0x100, "小林");
    bare.addTagWithLargeInt(0x4, 13800000000);
    bare.addTagWithLargeInt(0x840D, 0x3A);
    bare.addTagWithString(0x2CE, "想上船");
    auto plain = workNotice(100, bare, kOther);
    EXPECT_EQ(plain->typeName, "申请加入");
    EXPECT_EQ(plain->name, "小林");
    EXPECT_EQ(plain->phoneNumber, 13800000000u);
    EXPECT_EQ(plain->msgDesc, "想上船");
    EXPECT_EQ(plain->code, kOther);
    EXPECT_TRUE(plain->address.empty() && plain->IDCard.empty());
    EXPECT_EQ(plain->age, 0);
    EXPECT_NE(workLine(plain).find("申请加入您的公司:"), std::string::npos);
    ASSERT_EQ(plain->text()->array.size(), 2u);
    EXPECT_EQ(plain->text()->array[1]->code, 0x3Au);

    TDXTLV details;
    details.addTagWithString(0x100, "林小海");
    details.addTagWithString(0x116, "码头路1号");
    details.addTagWithString(0x318, "渔业公司");
    details.addTagWithByte(0x10C, 1);
    details.addTagWithByte(0x120, 31);
    details.addTagWithString(0x4, "13800000000");
    details.addTagWithString(0x3, "110101199001011234");
    TDXTLV full = bare;
    full.addTagWithData(0x28A, details.data());
    for (uint8_t type : {100, 111, 115}) {
        auto n = workNotice(type, full, kOther);
        EXPECT_EQ(n->name, "林小海") << int(type);
        EXPECT_EQ(n->address, "码头路1号");
        EXPECT_EQ(n->work, "渔业公司");
        EXPECT_EQ(n->age, 31);
        EXPECT_EQ(n->IDCard, "110101199001011234");
        EXPECT_EQ(n->entityCode, 0x3Au);
    }
    EXPECT_NE(workLine(workNotice(111, full, kOther)).find("我是林小海，我想加入"),
              std::string::npos);
}

TEST_F(MsgSysWork, LinesByType) {
    const std::string W = editionWork();
    const std::string D = editionDiary();
    auto with = [](std::initializer_list<std::pair<uint16_t, uint64_t>> v) {
        TDXTLV t;
        for (auto [tag, value] : v) t.addTagWithLargeInt(tag, value);
        return t;
    };
    TDXTLV cup1, cup2, cup3, cup4;
    cup1.addTagWithByte(0x2C3, 1);
    cup2.addTagWithByte(0x2C3, 2);
    cup3.addTagWithByte(0x2C3, 3);
    cup4.addTagWithByte(0x2C3, 4);
    TDXTLV task;
    TDXTLV record;
    record.addTagWithString(0x100, "清理渔网");
    task.addTagWithData(0x28B, record.data());
    TDXTLV grabFull;
    grabFull.addTagWithByte(0xA0A, 1);
    struct Case {
        uint8_t type;
        TDXTLV ext;
        uint64_t sender;
        std::string title;
        std::string text;
    };
    const std::vector<Case> cases = {
        {101, {}, kOther, "申请反馈", "您已被拒绝加入"},
        {102, with({{0x33, kSelf}}), kSelf, "创建" + W, "您的" + W + "已创建成功"},
        {102, with({{0x33, kSelf}}), kOther, "加入" + W, "您加入了该" + W},
        {102, with({{0x33, 0x44}}), kOther, "加入" + W, "加入了该" + W},
        {102, with({{0x33, 0x44}, {0x30, 1}}), kOther, "加入" + W, "已同意加入该" + W},
        {103, with({{0x33, kSelf}}), kOther, "退出" + W + " ", "您被移除了该" + W},
        {103, with({{0x33, 0x44}}), kOther, "退出" + W + " ", "退出了您的" + W},
        {104, {}, kOther, W + "解散", "该" + W + "已被解散"},
        {105, {}, kOther, "职位变动", "您的职位有变动"},
        // The title is the company's shown name: its code while the name is unknown.
        {106, {}, kOther, "0", "对方留意了您"},
        {108, {}, kOther, D + "评论", "评论了"},
        {110, {}, kOther, "投超", "恭喜您，被投了超级票"},
        {112, with({{0x2BA, 70}}), kOther, "解散得鱼", "解散了该工作圈,您获得了70g鱼"},
        {113, {}, kOther, "申请任务", "申请领取任务"},
        {113, task, kOther, "申请任务", "申请领取\"清理渔网\""},
        {114, cup1, kOther, D + "提级", "[铜杯]"},
        {114, cup2, kOther, D + "提级", "[银杯]"},
        {114, cup3, kOther, D + "提级", "[金杯]"},
        {114, cup4, kOther, D + "提级", "[铜杯]"},
        {117, {}, kOther, W + "邀请", " 添加您为该公司职员"},
        {120, {}, kOther, "奖状消息", "的会员证不允许绑定"},
        {44, {}, kOther, "抢任务", "成功抢到任务"},
        {44, grabFull, kOther, "抢任务", "任务人数已满，抢任务失败"},
        {35, {}, kOther, "每月积分排行榜", "数据获取失败"},
    };
    for (const auto& c : cases) {
        auto n = workNotice(c.type, c.ext, c.sender);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->typeName, c.title) << int(c.type);
        EXPECT_NE(workLine(n).find(c.text), std::string::npos)
            << int(c.type) << ": " << workLine(n);
    }
    // Leaving names the company in the title; the one who left is the notice's party.
    auto left = workNotice(103, with({{0x33, 0x44}}), 0x3B);
    EXPECT_EQ(left->code, 0x44u);
    ASSERT_NE(left->typeNameText, nullptr);
    EXPECT_EQ(left->typeNameText->array.back()->code, 0x3Bu);
    EXPECT_EQ(left->typeNameText->array.back()->type, TDXDataPartion::kCompany);
    // A worker is named within the company of tag 0x32.
    auto diary = workNotice(114, with({{0x32, 0x3C}}), kOther);
    ASSERT_EQ(diary->codeText->array.size(), 1u);
    EXPECT_EQ(diary->codeText->array[0]->code, kOther);
    EXPECT_EQ(diary->codeText->array[0]->type, 33u);
    EXPECT_EQ(diary->codeText->array[0]->elementCode, 0x3Cu);
    // Other types go to the message parse.
    EXPECT_FALSE(workNotice(45, {}, kOther)->hasText());
}

TEST_F(MsgSysWork, CertificateSerialAndMonthlyRanking) {
    // Number 3, sub 2: serial 3 * 16 + 2.
    auto code = TDXCode::dataWithCode(0);
    code->setNumber(3);
    code->setSub(2);
    TDXTLV bound;
    bound.addTagWithLargeInt(0x30, static_cast<uint64_t>(code->data()));
    bound.addTagWithByte(0x294, 1);
    bound.addTagWithLargeInt(0x37, 0x45);
    auto n = workNotice(118, bound, kOther);
    EXPECT_NE(workLine(n).find("绑定了您编号为：ZF00050的会员证"), std::string::npos)
        << workLine(n);
    EXPECT_EQ(n->code, 0u);

    TDXTLV third;
    third.addTagWithData(0x81, ranking({0x1, 0x2, kSelf}));
    EXPECT_NE(workLine(workNotice(35, third, kOther)).find("月积分排行您获得第3名"),
              std::string::npos);
    TDXTLV second;
    second.addTagWithData(0x83, ranking({0x1, kSelf}));
    EXPECT_NE(workLine(workNotice(35, second, kOther)).find("第2名"), std::string::npos);
    TDXTLV absent;
    absent.addTagWithData(0x81, ranking({0x1}));
    EXPECT_EQ(workLine(workNotice(35, absent, kOther)).find("获得第"), std::string::npos);
}
