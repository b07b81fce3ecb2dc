#include "client/contacts/addfriends/TDXLAPIAddFriend.h"

#include <memory>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "platform/base/regex.h"
#include "platform/base/utf16.h"

namespace {

constexpr uint32_t _Cmd_Element_Ins_Home = 305;
constexpr uint32_t _Cmd_Player_Code_By_Account = 779;
constexpr uint32_t _Cmd_Phone_Get_PhoneBook_SearchByPhone = 5379;

constexpr uint16_t kTagKind = 739;
constexpr uint16_t kTagID = 3;
constexpr uint16_t kTagAccount = 5;
constexpr uint16_t kTagPhone = 4;
constexpr uint16_t kTagCode = 48;
constexpr uint16_t kTagFlag = 679;
constexpr uint32_t kLookupByID = 3;
constexpr int32_t kStatusNotRegistered = 80;

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIAddFriend::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

TDXTLV answerOf(const TDXDataErrorPtr& e) {
    return e && e->tlvResult ? TDXTLV(e->tlvResult->data()) : TDXTLV();
}

bool succeeded(const TDXDataErrorPtr& e) {
    return e && e->succeed();
}

}  // namespace

std::optional<std::string> TDXLAPIAddFriend::parseMoreError(TDXDataError& e) {
    if (e.errCMD() == static_cast<int32_t>(_Cmd_Phone_Get_PhoneBook_SearchByPhone) &&
        e.errStatus == kStatusNotRegistered)
        return std::string("未注册Velto");
    return std::nullopt;
}

std::string TDXLAPIAddFriend::idToSend(const std::string& text) {
    static const auto mobile = pf::Regex::compile(
        "^(0|86|17951)?((13[0-9]|15[012356789]|17[678]|18[0-9]|14[57])[0-9]{8})\\*?$");
    if (!mobile) return text;
    auto m = mobile->firstMatch(text);
    if (!m || m->groups.size() < 2) return text;
    return "+86" + pf::substringUtf16(text, m->groups[1]);
}

void TDXLAPIAddFriend::getCodeWithID(const std::string& tidemarID, CodeBlock block) {
    auto t = request(_Cmd_Element_Ins_Home);
    t->addTagWithInt(kTagKind, kLookupByID);
    t->addTagWithString(kTagID, std::string_view(idToSend(tidemarID)));
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        block(succeeded(e) ? answerOf(e).seekLargeInt(kTagCode) : 0, e);
    });
}

void TDXLAPIAddFriend::getCodeWithAccout(const std::string& account, CodeBlock block) {
    auto t = request(_Cmd_Player_Code_By_Account);
    t->addTagWithString(kTagAccount, std::string_view(account));
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        block(succeeded(e) ? answerOf(e).seekLargeInt(kTagCode) : 0, e);
    });
}

void TDXLAPIAddFriend::getCodeWithPhone(const std::string& phone, PhoneBlock block) {
    auto t = request(_Cmd_Phone_Get_PhoneBook_SearchByPhone);
    t->addTagWithString(kTagPhone, std::string_view(phone));
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) {
            block(0, false, e);
            return;
        }
        TDXTLV r = answerOf(e);
        block(r.seekLargeInt(kTagCode), r.seekByte(kTagFlag) == 0, e);
    });
}
