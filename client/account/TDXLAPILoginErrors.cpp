// Display texts of the server statuses only the login-type commands produce, per command.
#include <map>
#include <utility>

#include "client/account/TDXLAPILogin.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

using Table = std::map<int32_t, const char*>;

const std::map<int32_t, Table>& tables() {
    static const std::map<int32_t, Table> k = {
        {_Cmd_Acct_Verify,
         {{30, "客户端版本错误"},
          {512, "电话不能为空"},
          {556, "非法客户端"},
          {1024, "该号码已被注册"},
          {1025, "该号码已被注册"}}},
        {_Cmd_Acct_Register,
         {{26, "注册失败"},
          {30, "客户端版本错误"},
          {80, "无此账号"},
          {513, "电话不能为空"},
          {514, "昵称不能为空"},
          {515, "密码不能为空"},
          {516, "验证数据错误"},
          {563, "昵称不能有Velto关键字"},
          {1025, "该手机号码已注册"},
          {1028, "请获取验证码"},
          {1029, "验证码错误"}}},
        {_Cmd_Acct_Login,
         {{80, "无此账号"},
          {82, "密码错误"},
          {83, "用户被锁"},
          {84, "账号异常"},
          {90, "副号不能登录"},
          {512, "登录数据错误"},
          {521, "登录失败，请稍候再试！"},
          {522, "账号不存在"},
          {605, ""},
          {606, "帐号异常，登录失败！"}}},
        {_Cmd_Acct_QueryVerifyCode,
         {{80, "尚未获取验证码"}, {517, "验证码错误"}, {532, "请求参数错误"}, {548, "异常操作"}}},
        {_Cmd_Acct_Tourism_Source,
         {{14, "服务器编号错误"}, {385, "存储过程执行失败"}, {1696, "没有Code资源可以分配"}}},
        {_Cmd_Acct_Tourism_Register,
         {{385, "存储过程失败"},
          {532, "已注册过游客"},
          {566, "ID串太长（36字符）"},
          {1025, "ID已经注册过正式帐号"},
          {1032, "ID已被其他正式帐号绑定过"},
          {1695, "ID字符串空"},
          {1696, "没有资源给游客，注册失败"}}},
        {_Cmd_Acct_Tourism_Verify,
         {{1025, "ID已经注册过正式帐号"},
          {1032, "ID已被其他正式帐号绑定过"},
          {1695, "ID字符串空"}}},
        {_Cmd_Acct_Request_Verify,
         {{385, "数据库执行失败"},
          {512, "电话不能为空"},
          {548, "执行异常"},
          {1034, "此手机号码未注册"},
          {65535, "未定义错误"}}},
        {_Cmd_Acct_Forget_Password,
         {{386, "删除数据库短信验证码失败"},
          {388, "无短信验证码"},
          {512, "电话号码不能为空"},
          {513, "验证码不能为空"},
          {514, "密码不能为空"},
          {518, "密码长度不对"},
          {1029, "短信验证码不对"},
          {1034, "未注册的手机号码"}}},
        {_Cmd_Acct_Select_Verify,
         {{388, "请先获取短信验证码"},
          {512, "请输入电话号码"},
          {513, "请输入验证码"},
          {1029, "验证码错误"}}},
        {_Cmd_Operator_Ins_Scan, {{517, "二维码数据错误"}}},
    };
    return k;
}

}  // namespace

std::string TDXLAPILogin::hotline() {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer ? issuer->phoneService : std::string();
}

std::optional<std::string> TDXLAPILogin::parseNormal(TDXDataError& e) {
    if (e.errStatus == kStatusBadPhone) return std::string("无效手机号码");
    return std::nullopt;
}

std::optional<std::string> TDXLAPILogin::parseMoreError(TDXDataError& e) {
    std::optional<std::string> text;
    auto t = tables().find(e.errCMD());
    if (t != tables().end()) {
        auto row = t->second.find(e.errStatus);
        if (row != t->second.end()) {
            if (t->first == _Cmd_Acct_Login && row->first == kStatusSuspended)
                text = "因您的帐号存在异常，已被暂停使用，如有疑问，请联系客服" + hotline() + "!";
            else
                text = row->second;
        }
    }
    if (!text || text->empty()) text = parseNormal(e);
    return text;
}
