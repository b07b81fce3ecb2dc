#include "client/core/TDXDataError.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPI.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct StatusRun {
    int32_t first, last;
    const char* text;
};

// Sorted by status; runs of consecutive statuses share one text.
constexpr StatusRun kCommon[] = {
    {1, 1, "无此指令"},
    {2, 2, "执行错误，带错误信息"},
    {3, 3, "命令请求过期"},
    {4, 4, "服务器忙"},
    {5, 5, "服务器维护"},
    {6, 6, "申请内存失败"},
    {7, 7, "服务器忙2"},
    {8, 8, "等待超时"},
    {9, 9, "命令超长"},
    {11, 11, "应答超长"},
    {12, 12, "系列号错"},
    {14, 14, "服务器编号错误"},
    {15, 15, "服务器地址已变更"},
    {16, 16, "Velto家族Code已变更"},
    {17, 17, "序列号错误"},
    {18, 18, "数据被锁"},
    {19, 19, "模块不存在"},
    {20, 20, "加载模块失败"},
    {21, 21, "IP被拒绝"},
    {22, 22, "服务器号不正确"},
    {23, 23, "添加服务器失败"},
    {24, 24, "查找方式不正确"},
    {25, 25, "服务器不存在"},
    {26, 26, "事务锁失败"},
    {27, 27, "服务器间传输失败"},
    {28, 28, "系统错误"},
    {30, 30, "客户端必须升级才能使用"},
    {31, 31, "未指明通道"},
    {32, 32, "服务器异常"},
    {33, 33, "需要用TCP来取返回的数据"},
    {34, 34, "您的版本过低，升级版本后可正常使用此功能"},
    {80, 80, "无此账号"},
    {81, 81, "未登录用户"},
    {82, 82, "密码错误"},
    {83, 83, "用户被锁"},
    {84, 84, "账号异常"},
    {85, 85, "Mac错误"},
    {86, 86, "签名错误"},
    {87, 87, "登录时间过期"},
    {88, 88, "角色漫游效验失败"},
    {89, 89, "路由MAC错误"},
    {90, 90, "副号不能登录"},
    {91, 91, "副号不能设置添加副号"},
    {92, 92, "鱼警身份被锁"},
    {93, 93, "举报次数用完"},
    {94, 94, "申诉次数用完"},
    {95, 95, "指令发错服务器"},
    {96, 96, "角色过渡失败"},
    {97, 97, "超级登陆对方无此账号"},
    {98, 98, "超级登陆对方未登录用户"},
    {99, 99, "超级登陆对方Mac错误"},
    {256, 256, "核间数据错误"},
    {258, 260, "核间数据错误"},
    {272, 274, "服务器核之间交互失败"},
    {337, 337, "新增cell失败"},
    {338, 338, "Cell失败"},
    {339, 339, "记录不存在"},
    {385, 385, "存储过程执行失败"},
    {386, 386, "数据备份失败"},
    {387, 387, "存储过程执行失败2"},
    {388, 388, "无短信验证码"},
    {512, 516, "标签不存在"},
    {517, 521, "数据错误"},
    {522, 526, "不存在"},
    {527, 531, "已经存在"},
    {532, 536, "条件不足"},
    {537, 541, "不合法的值"},
    {542, 544, "鱼数不够"},
    {545, 545, "命令版本错误"},
    {546, 546, "无效手机号码"},
    {547, 547, "无此权限"},
    {548, 548, "执行异常"},
    {549, 549, "需要指明帐号类别"},
    {550, 550, "参数错误"},
    {551, 551, "没有接收者列表"},
    {552, 552, "空间不足"},
    {553, 553, "编辑失败"},
    {554, 554, "时间不足"},
    {555, 555, "结束"},
    {556, 556, "认证失败"},
    {557, 557, "已完成"},
    {558, 558, "次数溢出"},
    {559, 559, "未开始"},
    {560, 560, "检查失败"},
    {561, 561, "用户暂停"},
    {562, 562, "客服群和迎新群 黑名单"},
    {563, 563, "Velto关键字"},
    {564, 564, "已过期"},
    {565, 565, "空指针错误"},
    {566, 567, "认证失败"},
    {568, 568, "还在进行中，未完成"},
    {569, 569, "切换/转换失败"},
    {570, 570, "加入失败"},
    {571, 571, "数量不够"},
    {572, 572, "已坏"},
    {573, 573, "开始"},
    {574, 574, "停止"},
    {575, 575, "举报"},
    {1024, 1024, "该手机号码已注册"},
    {1025, 1025, "该ID已被注册"},
    {1026, 1026, "该地区未开通服务"},
    {1027, 1027, "系统无可用账号"},
    {1028, 1028, "没有先请求注册"},
    {1029, 1029, "校样码错误"},
    {1030, 1031, "该名称已被注册"},
    {1032, 1032, "该ID已被绑定"},
    {1033, 1033, "该ID格式错误"},
    {1034, 1034, "未注册号码"},
    {1152, 1152, "当天发送信息已达最大数"},
    {1153, 1153, "信息格式错误"},
    {1154, 1154, "发送条件不满足"},
    {1155, 1155, "存储空间不足"},
    {1156, 1156, "信息还不完整"},
    {1158, 1158, "接收方不是老板"},
    {1159, 1159, "接收方不是客户"},
    {1160, 1160, "消息参数无效"},
    {1161, 1161, "消息保存无效"},
    {1162, 1162, "发送消息失败"},
    {1280, 1280, "Pombi喂养成功"},
    {1281, 1281, "Pombi失败"},
    {1282, 1282, "Pombi下架"},
    {1283, 1283, "Pombi过期"},
    {1408, 1408, "无聊天室"},
    {1409, 1409, "不能再创建群"},
    {1410, 1410, "不允许该操作"},
    {1411, 1411, "空间不足"},
    {1412, 1412, "未加入本群"},
    {1413, 1413, "创建失败"},
    {1414, 1414, "存储空间不足"},
    {1415, 1415, "群类别错误"},
    {1416, 1416, "存储空间不足"},
    {1417, 1417, "成员不存在"},
    {1424, 1424, "已是群成员"},
    {1425, 1425, "群成员已达上限"},
    {1536, 1536, "不是好友"},
    {1537, 1537, "鱼章不足"},
    {1538, 1538, "朋友未注册"},
    {1539, 1539, "对方不是好友"},
    {1540, 1540, "没有好友关联数据"},
    {1541, 1541, "鱼符不足"},
    {1664, 1664, "当天已得到访鱼"},
    {1665, 1665, "当天已达到最到捡鱼数"},
    {1666, 1666, "当天已获取聊鱼"},
    {1667, 1667, "当天聊天次数不够"},
    {1668, 1668, "已圈过该商品的鱼"},
    {1669, 1669, "已获得该鱼圈评鱼"},
    {1670, 1670, "超过当年最大炸鱼数"},
    {1671, 1671, "不是商家的VIP用户"},
    {1672, 1672, "当天已从该商家捞过鱼"},
    {1673, 1673, "当天已从该鱼圈抓过鱼"},
    {1674, 1674, "该鱼竿未下竿"},
    {1675, 1675, "该鱼竿不存在"},
    {1676, 1676, "该鱼竿存在"},
    {1677, 1677, "该鱼竿没鱼"},
    {1678, 1678, "特殊竿不能删除"},
    {1679, 1679, "鱼竿已经下竿"},
    {1680, 1680, "已经有竿在好友那里了"},
    {1681, 1681, "鱼竿送修了"},
    {1682, 1682, "大鱼"},
    {1683, 1683, "鱼竿送修了"},
    {1684, 1684, "鱼竿达到最大数了"},
    {1685, 1685, "鱼数不够了"},
    {1686, 1686, "水不够了"},
    {1687, 1687, "未开放"},
    {1688, 1688, "未报名"},
    {1689, 1689, "鱼数不够了"},
    {1690, 1690, "风不够"},
    {1691, 1691, "已开放"},
    {1692, 1692, "俱乐部关闭"},
    {1693, 1693, "不是正式用户（游客）"},
    {1694, 1694, "相同(状态，数据等)"},
    {1695, 1695, "空"},
    {1696, 1696, "没有资源"},
    {1697, 1697, "非自己"},
    {1698, 1698, "鱼竿不可用"},
    {1699, 1699, "加鱼饵数次用完"},
    {1700, 1700, "人数满"},
    {1701, 1701, "鱼竿已经上钩"},
    {1702, 1702, "鱼竿不用修理"},
    {1792, 1792, "没有扑克"},
    {1793, 1793, "水不足"},
    {1794, 1794, "结束太快"},
    {1795, 1795, "操作不允许"},
    {1796, 1796, "无效"},
    {1797, 1797, "太大"},
    {1798, 1798, "鱼已达最大"},
    {1920, 1920, "商家已关闭"},
    {1921, 1921, "无实体"},
    {1922, 1922, "未关联商家"},
    {1923, 1923, "商家不存在"},
    {1924, 1924, "考勤机同步职员"},
    {2048, 2048, "平台级冻结"},
    {2049, 2049, "平台级删除"},
    {2176, 2176, "创建鱼报失败"},
    {2304, 2304, "吧的工作人员已达最大"},
    {2305, 2305, "不是吧主工作人员"},
    {2306, 2306, "门票类型错误"},
    {2307, 2307, "门票价格错误"},
    {2308, 2308, "不是会员"},
    {2309, 2309, "有职务不能退出"},
    {2432, 2432, "未找到匹配记录"},
    {2433, 2433, "鱼数不正确"},
    {2560, 2560, "鱼塘数目不够"},
    {2561, 2561, "销售鱼塘失败"},
    {2562, 2562, "鱼塘转让失败"},
    {2688, 2688, "角色错误"},
    {2689, 2689, "角色时间过期"},
    {2816, 2816, "未关联厂家"},
    {65535, 65535, "未定义错误"},
};

std::string hexStatus(int32_t status) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "状态字:0x%x", static_cast<unsigned>(status));
    return buf;
}

}  // namespace

std::shared_ptr<TDXDataError> TDXDataError::errWithStatus(int32_t status, const uint8_t* bytes,
                                                          size_t length,
                                                          std::shared_ptr<TDXTLV> request) {
    auto e = std::make_shared<TDXDataError>();
    e->errStatus = status;
    e->tlvResult = std::make_shared<TDXTLV>(bytes ? std::span<const uint8_t>(bytes, length)
                                                  : std::span<const uint8_t>());
    e->tlvOriginal = std::move(request);
    return e;
}

std::shared_ptr<TDXDataError> TDXDataError::errWithStatus(int32_t status, TDXBytes&& bytes,
                                                          std::shared_ptr<TDXTLV> request) {
    auto e = std::make_shared<TDXDataError>();
    e->errStatus = status;
    e->tlvResult = std::make_shared<TDXTLV>(std::move(bytes));
    e->tlvOriginal = std::move(request);
    return e;
}

std::shared_ptr<TDXDataError> TDXDataError::errWithStatus(int32_t status,
                                                          std::shared_ptr<TDXTLV> request) {
    auto e = std::make_shared<TDXDataError>();
    e->errStatus = status;
    e->tlvOriginal = std::move(request);
    return e;
}

std::shared_ptr<TDXDataError> TDXDataError::errWithDesc(const std::string& text) {
    auto e = std::make_shared<TDXDataError>();
    if (!text.empty()) {
        e->errStatus = kStatusClient;
        e->errDesc_ = text;
    }
    return e;
}

bool TDXDataError::isSuccessStatus(int32_t status) {
    return status == 0 || status == kStatusMore || status == kStatusTransportMore ||
           status == kStatusLocal || status == -1;
}

bool TDXDataError::succeed() {
    const bool minusOneFails = errStatus == -1 && apiClass && apiClass->minusOneFails;
    if (isSuccessStatus(errStatus) && !minusOneFails) return true;
    char head[256];
    std::snprintf(head, sizeof head, "所在API:%s, 指令:%d, 错误状态字:0x%x, 是否服务器结果:%s, ",
                  apiClass ? apiClass->name.c_str() : "(null)", errCMD(),
                  static_cast<unsigned>(errStatus), isCallbackFromServer() ? "YES" : "NO");
    std::string line = head + errDesc();
    // The engine's own refusals say which part of it is missing, so a log reader need not
    // work the module out of the command number.
    int32_t cmd = errCMD();
    if (errStatus == kStatusNoModule || errStatus == kStatusNotSupport) {
        char why[160];
        std::snprintf(why, sizeof why,
                      errStatus == kStatusNoModule ? "（引擎没有第%d号模块，指令%d未执行）"
                                                   : "（引擎第%d号模块不处理指令%d）",
                      (cmd >> 8) & 0xFFFF, cmd);
        line += why;
    }
    TDXLAPI::cmdMonitor(line);
    return false;
}

bool TDXDataError::isSessionLost() const {
    return (errStatus == kStatusSessionExpired || errStatus == kStatusSessionTaken) &&
           TDXClientEnv::loginAccount().has_value();
}

static bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

const std::string& TDXDataError::errDesc() {
    if (blank(errDesc_)) parseMore();
    return errDesc_;
}

void TDXDataError::parseMore() {
    // The lost session is announced once per result by the command layer; the text stays plain.
    if (auto t = parseMoreStatus(errStatus)) {
        errDesc_ = *t;
        return;
    }
    if (apiClass && apiClass->parseMoreError) {
        if (auto t = apiClass->parseMoreError(*this); t && !blank(*t)) {
            errDesc_ = *t;
            return;
        }
    }
    errDesc_ = parseMoreCommon(errStatus);
}

std::optional<std::string> TDXDataError::parseMoreStatus(int32_t status) {
    switch (status) {
        case kStatusOffline:
            return "你的账号已下线";
        case kStatusClient:
            return "存在参数数据错误";
        case 0:
            return "操作成功";
        case kStatusNotSent:
            return "通讯失败,请检查您的网络~";
        case kStatusNoModule:
            return "无此模块";
        case kStatusNotSupport:
            return "无此命令";
        case kStatusFailed:
            return "未知错误";
        default:
            return std::nullopt;
    }
}

std::string TDXDataError::parseMoreCommon(int32_t status) {
    auto it = std::lower_bound(std::begin(kCommon), std::end(kCommon), status,
                               [](const StatusRun& r, int32_t s) { return r.last < s; });
    if (it != std::end(kCommon) && it->first <= status && status <= it->last) return it->text;
    return hexStatus(status);
}

bool TDXDataError::isCallbackFromServer() const {
    if (!tlvResult) return false;
    TDXTLV probe(tlvResult->data());
    if (!probe.seekTag(_Tag_From_Server)) return false;
    auto v = probe.currentValue();
    return !v.empty() && v[0] != 0;
}

std::shared_ptr<TDXDataError> TDXDataError::copy() const {
    auto e = std::make_shared<TDXDataError>();
    if (tlvResult) e->tlvResult = tlvResult->copy();
    if (tlvOriginal) e->tlvOriginal = tlvOriginal->copy();
    e->apiClass = apiClass;
    e->errStatus = errStatus;
    e->errDesc_ = errDesc_;
    return e;
}
