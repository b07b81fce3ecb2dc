#include "client/core/TDXDataError.h"

#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "client/core/TDXLAPI.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

class PermissionAPI : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIPermission"; }
    static std::optional<std::string> parseMoreError(TDXDataError& e) {
        if (e.errStatus == 547 || e.errStatus == 0) return "没有权限查看";
        return std::nullopt;
    }
};

TDXLoginAccount account(uint64_t code) {
    TDXLoginAccount a;
    a.accountCode = code;
    return a;
}

TEST(TDXDataError, StatusTexts) {
    fake::World world;
    struct Case {
        int32_t status;
        const char* text;
    } cases[] = {
        {0, "操作成功"},
        {-101, "你的账号已下线"},
        {-100, "存在参数数据错误"},
        {0x10066, "通讯失败,请检查您的网络~"},
        {0x10067, "无此模块"},
        {0x10068, "无此命令"},
        {0x100FF, "未知错误"},
        {0x10032, "状态字:0x10032"},
        {10, "状态字:0xa"},
        {1, "无此指令"},
        {34, "您的版本过低，升级版本后可正常使用此功能"},
        {82, "密码错误"},
        {81, "未登录用户"},
        {257, "状态字:0x101"},
        {259, "核间数据错误"},
        {512, "标签不存在"},
        {516, "标签不存在"},
        {517, "数据错误"},
        {544, "鱼数不够"},
        {566, "认证失败"},
        {567, "认证失败"},
        {1157, "状态字:0x485"},
        {1681, "鱼竿送修了"},
        {1683, "鱼竿送修了"},
        {2816, "未关联厂家"},
        {65535, "未定义错误"},
        {70000, "状态字:0x11170"},
    };
    for (const auto& c : cases) {
        auto e = TDXDataError::errWithStatus(c.status, nullptr);
        EXPECT_EQ(e->errDesc(), c.text) << c.status;
    }
}

TEST(TDXDataError, SuccessStatusesAndTheFailureLine) {
    fake::World world;
    for (int32_t s : {0, 0x10000, 0x10064, 0x10065, -1})
        EXPECT_TRUE(TDXDataError::errWithStatus(s, nullptr)->succeed()) << s;
    EXPECT_EQ(fake::readLog(world), "");

    auto req = std::make_shared<TDXTLV>();
    req->setCmd(2050);
    auto e = TDXDataError::errWithStatus(550, nullptr, 0, req);
    e->apiClass = apiClassOf<PermissionAPI>();
    EXPECT_FALSE(e->succeed());
    EXPECT_FALSE(e->succeed());
    const std::string line =
        "2025-12-16 00:00:00.000    所在API:TDXLAPIPermission, 指令:2050, 错误状态字:0x226, "
        "是否服务器结果:NO, 参数错误 \n";
    EXPECT_EQ(fake::readLog(world), line + line);

    EXPECT_FALSE(TDXDataError::errWithStatus(0x10001, nullptr)->succeed());
}

// The engine's refusals name the module that is missing or that refused the command.
TEST(TDXDataError, TheFailureLineNamesTheEnginesMissingModule) {
    fake::World world;
    auto req = std::make_shared<TDXTLV>();
    req->setCmd(0xF01);
    EXPECT_FALSE(TDXDataError::errWithStatus(0x10067, nullptr, 0, req)->succeed());
    EXPECT_NE(fake::readLog(world).find("指令:3841, 错误状态字:0x10067, 是否服务器结果:NO, "
                                        "无此模块（引擎没有第15号模块，指令3841未执行）"),
              std::string::npos);
    req->setCmd(0x1FF);
    EXPECT_FALSE(TDXDataError::errWithStatus(0x10068, nullptr, 0, req)->succeed());
    EXPECT_NE(fake::readLog(world).find("无此命令（引擎第1号模块不处理指令511）"),
              std::string::npos);
}

TEST(TDXDataError, CommandClassTextsComeAfterTheClientTable) {
    fake::World world;
    auto e = TDXDataError::errWithStatus(547, nullptr);
    e->apiClass = apiClassOf<PermissionAPI>();
    EXPECT_EQ(e->errDesc(), "没有权限查看");
    auto ok = TDXDataError::errWithStatus(0, nullptr);
    ok->apiClass = apiClassOf<PermissionAPI>();
    EXPECT_EQ(ok->errDesc(), "操作成功");
    auto set = TDXDataError::errWithStatus(547, nullptr);
    set->setErrDesc("自定义");
    EXPECT_EQ(set->errDesc(), "自定义");
}

TEST(TDXDataError, DescOnlyResults) {
    auto empty = TDXDataError::errWithDesc("");
    EXPECT_EQ(empty->errStatus, 0);
    EXPECT_TRUE(empty->succeed());
    EXPECT_EQ(empty->errDesc(), "操作成功");
    auto abc = TDXDataError::errWithDesc("abc");
    EXPECT_EQ(abc->errStatus, -100);
    EXPECT_EQ(abc->errDesc(), "abc");
    EXPECT_EQ(abc->errCMD(), 0);
}

TEST(TDXDataError, ReadingTheTextHasNoSideEffects) {
    fake::World world;
    TDXClientEnv::setLoginAccount(account(5));
    auto e = TDXDataError::errWithStatus(81, nullptr);
    EXPECT_TRUE(e->isSessionLost());
    EXPECT_EQ(e->errDesc(), "未登录用户");
    EXPECT_EQ(e->errDesc(), "未登录用户");
    EXPECT_TRUE(world.notifications.empty());
    TDXClientEnv::setLoginAccount(std::nullopt);
    EXPECT_FALSE(e->isSessionLost());
}

TEST(TDXDataError, ServerFlagAndRequestParameters) {
    TDXTLV fromServer, local;
    fromServer.addTagWithByte(_Tag_From_Server, 1);
    local.addTagWithByte(_Tag_From_Server, 0);
    EXPECT_TRUE(
        TDXDataError::errWithStatus(0, fromServer.data().data(), fromServer.length(), nullptr)
            ->isCallbackFromServer());
    EXPECT_FALSE(TDXDataError::errWithStatus(0, local.data().data(), local.length(), nullptr)
                     ->isCallbackFromServer());
    EXPECT_FALSE(TDXDataError::errWithStatus(0, nullptr)->isCallbackFromServer());

    auto req = std::make_shared<TDXTLV>();
    req->setCmd(33);
    req->setLParam(0x1234567890ull);
    req->setNParam(77);
    auto e = TDXDataError::errWithStatus(0, nullptr, 0, req);
    EXPECT_EQ(e->errCMD(), 33);
    EXPECT_EQ(e->errParamL(), 0x1234567890ll);
    EXPECT_EQ(e->errParamN(), 77);
    ASSERT_TRUE(e->tlvResult);
    EXPECT_EQ(e->tlvResult->length(), 0u);
}

}  // namespace
