#include "client/contacts/addfriends/TDXLAPIAddFriend.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/core/TDXAnswerRead.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "platform/base/pinyin.h"
#include "platform/base/regex.h"
#include "platform/base/utf16.h"
#include "platform/device/device.h"

namespace {

using TDXAnswerRead::answerOf;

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
constexpr uint32_t _Cmd_Phone_Phone_Set = 5377;
constexpr uint32_t _Cmd_Phone_Phone_Get = 5378;
constexpr uint16_t kTagEntry = 696;
constexpr uint16_t kTagCount = 749;
constexpr uint16_t kTagNewList = 695;
constexpr uint16_t kTagListMode = 35104;
constexpr uint16_t kTagListFlag = 660;
constexpr uint16_t kTagRecord = 651;
constexpr size_t kNameLimit = 20;

const char* const kRefusedText =
    "您已拒绝访问通讯录，可能会影响到你通讯录中的Velto好友信息推荐提示。如要开启请前往设置-隐私-"
    "通讯录，允许Velto访问通讯录";

bool acceptedNumber(const std::string& n) {
    static const char* const patterns[] = {
        "^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\\d|705)\\d{7}$",
        "^1((3[0-2]|5[256]|8[56])\\d|709)\\d{7}$",
        "^1((33|53|8[09])\\d|349|700)\\d{7}$",
        "^0(10|2[0-5789]|\\d{3})\\d{7,8}$",
    };
    static const auto compiled = [] {
        std::vector<pf::Regex> list;
        for (const char* p : patterns)
            if (auto r = pf::Regex::compile(p)) list.push_back(std::move(*r));
        return list;
    }();
    for (const auto& r : compiled)
        if (r.matchesWhole(n)) return true;
    return false;
}

void addEntry(TDXTLV& t, const TDXDataAddFriend& e) {
    TDXTLV one;
    one.addTagWithString(kTagPhone, std::string_view(e.phone));
    one.addTagWithString(TDXDataAddFriend::kTagName, std::string_view(e.name));
    one.addTagWithInt(TDXDataAddFriend::kTagIndex, static_cast<uint32_t>(e.index));
    t.addTagWithData(kTagEntry, std::span<const uint8_t>(one.data()));
}

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIAddFriend::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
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

std::function<std::vector<pf::AddressBookPerson>()>& TDXLAPIAddFriend::addressBookSource() {
    static std::function<std::vector<pf::AddressBookPerson>()> source = [] {
        return pf::AddressBook().people();
    };
    return source;
}

TDXAddFriendList TDXLAPIAddFriend::entriesFromPeople(
    const std::vector<pf::AddressBookPerson>& people) {
    TDXAddFriendList out;
    for (const auto& p : people) {
        std::string name = p.familyName + p.givenName;
        if (pf::utf16Length(name) > kNameLimit) name = pf::cutUtf16(name, kNameLimit - 1);
        int32_t index = 0;
        if (!name.empty()) {
            const std::string letter = pf::pinyinIndexLetter(name);
            if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z')
                index = letter[0] - 'A' + 1;
        }
        std::string number;
        for (std::string n : p.phones) {
            if (n.find('-') != std::string::npos) {
                std::string digits;
                for (char c : n)
                    if (c >= '0' && c <= '9') digits += c;
                n = digits;
            }
            if (n.rfind("+86", 0) == 0) n = n.substr(3);
            std::string compact;
            for (char c : n)
                if (c != ' ') compact += c;
            if (acceptedNumber(compact)) {
                number = compact;
                break;
            }
        }
        if (name.empty() || number.empty()) continue;
        auto e = TDXData::init<TDXDataAddFriend>();
        e->name = name;
        e->index = index;
        e->phone = "+86" + number;
        e->phoneCode86 = std::strtoull(("86" + number).c_str(), nullptr, 10);
        out.push_back(e);
    }
    return out;
}

void TDXLAPIAddFriend::getAddressBook(BookBlock block) {
    auto main = TDXClientEnv::mainQueue();
    TDXClientEnv::globalQueue()([block, main] {
        using pf::AuthorizationStatus;
        using pf::PermissionKind;
        bool granted = pf::Device::authorizationStatus(PermissionKind::AddressBook) ==
                       AuthorizationStatus::Authorized;
        if (pf::Device::authorizationStatus(PermissionKind::AddressBook) ==
            AuthorizationStatus::NotDetermined) {
            // The user may take a while to answer; this worker waits for it.
            auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
            auto answer = std::make_shared<std::optional<bool>>();
            pf::Device::requestAccess(PermissionKind::AddressBook, [state, answer](bool ok) {
                std::lock_guard<std::mutex> g(state->first);
                *answer = ok;
                state->second.notify_all();
            });
            std::unique_lock<std::mutex> g(state->first);
            state->second.wait(g, [&] { return answer->has_value(); });
            granted = **answer;
        }
        if (!granted) {
            main([block] {
                if (block) block({}, TDXDataError::errWithDesc(kRefusedText));
            });
            return;
        }
        auto& source = addressBookSource();
        auto entries = entriesFromPeople(source ? source() : std::vector<pf::AddressBookPerson>{});
        main([block, entries] {
            if (block) block(entries, TDXDataError::errWithStatus(0, std::shared_ptr<TDXTLV>()));
        });
    });
}

void TDXLAPIAddFriend::updatePhoneBookToServer(const TDXAddFriendList& entries, uint8_t isNew,
                                               TDXResultBlock block) {
    auto t = request(_Cmd_Phone_Phone_Set);
    for (const auto& e : entries)
        if (e) addEntry(*t, *e);
    t->addTagWithInt(kTagCount, static_cast<uint32_t>(entries.size()));
    t->addTagWithByte(kTagNewList, isNew);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIAddFriend::getPhoneBook(int32_t mode, uint8_t flag, const TDXAddFriendList& entries,
                                    ListBlock block) {
    auto t = request(_Cmd_Phone_Phone_Get);
    t->addTagWithInt(kTagListMode, static_cast<uint32_t>(mode));
    t->addTagWithByte(kTagListFlag, flag);
    if (mode == 0) {
        TDXBytes packed;
        for (const auto& e : entries) {
            const uint64_t v = e ? e->phoneCode86 : 0;
            for (int k = 0; k < 8; ++k) packed.push_back(static_cast<uint8_t>(v >> (8 * k)));
        }
        t->addTagWithData(kTagCode, std::span<const uint8_t>(packed));
    } else if (mode > 0) {
        for (const auto& e : entries)
            if (e) addEntry(*t, *e);
        t->addTagWithInt(kTagCount, static_cast<uint32_t>(entries.size()));
    }
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) {
            block(std::nullopt, e);
            return;
        }
        TDXTLV r = answerOf(e);
        TDXAddFriendList list;
        for (bool ok = r.seekTag(kTagRecord); ok; ok = r.nextTLV()) {
            auto value = r.getAsData();
            if (!value) continue;
            list.push_back(
                TDXData::initWithTlv<TDXDataAddFriend>(std::span<const uint8_t>(*value)));
        }
        block(list, e);
    });
}
