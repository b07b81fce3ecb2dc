#include "tests/peer/peer_weel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/cate/weel/weel_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr uint16_t kErr_Password = 1;
constexpr uint16_t kErr_Sms = 2;
constexpr uint16_t kErr_Money = 3;
constexpr uint16_t kErr_Card = 4;
constexpr uint16_t kErr_No_Wallet = 5;
constexpr uint16_t kErr_Gesture = 6;
constexpr uint32_t kGesture_Lock_At = 5;
constexpr uint32_t kGesture_Lock_Time = 600;
// Trade type codes as the wallet reports them.
constexpr const char* kTrade_Recharge = "0100";
constexpr const char* kTrade_Transfer = "0400";
constexpr const char* kTrade_Consume = "0200";
constexpr const char* kTrade_Withdraw = "0500";
// The status word of a finished trade.
constexpr const char* kTrade_Done = "SUCC";
constexpr int64_t kChina_Offset = 8 * 3600;
constexpr uint16_t kGift_Exists = 527;
constexpr uint32_t kGift_Type = 16;

std::string Digest(const std::string& text) {
    unsigned char d[16];
    CTDCrypto c;
    c.MD5(text.data(), static_cast<unsigned>(text.size()), d);
    return std::string(reinterpret_cast<const char*>(d), 16);
}

// A trade's time as the wallet writes it: "yyyy-MM-dd HH:mm:ss" on the service's (China's) clock.
std::string Trade_Time(uint32_t t) {
    time_t local = static_cast<time_t>(int64_t{t} + kChina_Offset);
    struct tm tm {};
    gmtime_r(&local, &tm);
    char when[24];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    return when;
}

std::string Data(CDriveTLV& t, uint16_t tag) {
    uint32_t n = 0;
    const unsigned char* v = t.SeekData(tag, &n);
    return v ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
}

CDriveTLV Nested(CDriveTLV& t, uint16_t tag) {
    uint32_t n = 0;
    const unsigned char* v = t.SeekData(tag, &n);
    CDriveTLV out;
    if (v && n) out.SetData(v, n);
    return out;
}

// One trade (amount in fen) with the other party's code.
CDriveTLV Trade_Element(const CPeerWeel::Trade& t) {
    CDriveTLV e;
    e.AddString(0x145A, Trade_Time(t.time).c_str());
    e.AddString(kTagPay_Trade_No, t.no.c_str());
    e.AddString(kTagPay_Trade_Text, t.text.c_str());
    e.AddString(kTagPay_Trade_State, t.state.c_str());
    e.AddString(0x1461, t.type.c_str());
    e.AddInt(kTagPay_Amount, static_cast<uint32_t>(static_cast<int32_t>(t.amount)));
    e.AddLargeInt(kTagWeel_Fish, t.other);
    return e;
}

CDriveTLV Card_Element(const CPeerWeel::Card& c) {
    CDriveTLV t;
    t.AddString(kTagPay_Card_Number, c.number.c_str());
    t.AddString(kTagPay_Bank_Number, c.bankNo.c_str());
    t.AddString(kTagPay_Branch_Number, c.branchNo.c_str());
    t.AddString(kTagPay_Holder, c.holder.c_str());
    t.AddString(kTagPay_Bank_Mobile, c.mobile.c_str());
    t.AddString(kTagPay_Bank_Name, c.bank.c_str());
    t.AddString(kTagPay_Account_Type, c.type.c_str());
    t.AddString(kTagPay_Account_Attr, c.attr.c_str());
    return t;
}

}  // namespace

CPeerWeel::CPeerWeel(CTestPeer& peer) {
    auto on = [&](uint32_t ins, PeerReply (CPeerWeel::*fn)(const PeerRequest&)) {
        peer.On(ins & ~(7u << 21), [this, fn](const PeerRequest& r) {
            std::lock_guard<std::mutex> g(m_lock);
            return (this->*fn)(r);
        });
    };
    // Only an account whose check passed reaches its basket, tank or gifts.
    auto checked = [&](uint32_t ins, PeerReply (CPeerWeel::*fn)(const PeerRequest&)) {
        peer.On(ins & ~(7u << 21), [this, fn](const PeerRequest& r) {
            std::lock_guard<std::mutex> g(m_lock);
            return r.bCheckOk ? (this->*fn)(r) : PeerReply::Status(kStatusSessionTaken);
        });
    };
    // ... and to its own wallet.
    auto wallet = [&](uint32_t ins, PeerReply (CPeerWeel::*fn)(Wallet&, const PeerRequest&)) {
        peer.On(ins & ~(7u << 21), [this, fn](const PeerRequest& r) {
            std::lock_guard<std::mutex> g(m_lock);
            PeerReply refusal;
            Wallet* w = Own(r, refusal);
            return w ? (this->*fn)(*w, r) : refusal;
        });
    };
    wallet(_Ins_Payment_Entry, &CPeerWeel::Entry);
    on(_Ins_Payment_FriendInfo, &CPeerWeel::Friend_Info);
    wallet(_Ins_Payment_SetPasswd, &CPeerWeel::Set_Password);
    wallet(_Ins_Payment_ForgotPasswd, &CPeerWeel::Forgot_Password);
    wallet(_Ins_Payment_VerifySms, &CPeerWeel::Sms);
    wallet(_Ins_Cash_Cart_VeltoSetOrder, &CPeerWeel::Order);
    wallet(_Ins_Payment_AccountConsumer, &CPeerWeel::Consume);
    wallet(_Ins_Payment_ValidatePasswd, &CPeerWeel::Validate);
    wallet(_Ins_Payment_SetGesturePasswd, &CPeerWeel::Gesture);
    wallet(_Ins_Payment_SignBankAcc, &CPeerWeel::Sign);
    wallet(_Ins_Payment_UnSignBankAcc, &CPeerWeel::Unsign);
    wallet(_Ins_Payment_QuerySignBankAcct, &CPeerWeel::Card_List);
    on(_Ins_Payment_QueryBank, &CPeerWeel::Banks);
    on(_Ins_Payment_QueryBranch, &CPeerWeel::Banks);
    on(_Ins_Payment_QueryArea, &CPeerWeel::Areas);
    wallet(_Ins_Payment_AccountRecharge, &CPeerWeel::Recharge);
    wallet(_Ins_Payment_AccountToBank, &CPeerWeel::To_Bank);
    wallet(_Ins_Payment_AccountTransfer, &CPeerWeel::Transfer);
    wallet(_Ins_Payment_QueryTradeList, &CPeerWeel::Trades);
    wallet(_Ins_Payment_QueryTradeDetail, &CPeerWeel::Trade_Detail);
    wallet(_Ins_Payment_RealName, &CPeerWeel::Real_Name);
    wallet(_Ins_Payment_FileUpload, &CPeerWeel::Upload);
    wallet(_Ins_Payment_GetFile, &CPeerWeel::Files);
    checked(_Ins_Fish_Ins_Weel, &CPeerWeel::Weel_List);
    checked(_Ins_Fish_Ins_Harvest, &CPeerWeel::Harvest);
    checked(_Ins_Settle_Ins_GetSettle, &CPeerWeel::Settle);
    checked(_Ins_Record_Ins_Fecord, &CPeerWeel::Bills);
    checked(_Ins_Fish_Ins_Send, &CPeerWeel::Send_Fish);
    checked(_Ins_Fish_Ins_SendWait, &CPeerWeel::Send_Fish);
    checked(_Ins_Fish_Ins_SendSafty, &CPeerWeel::Send_Fish);
    checked(_Ins_Fish_Ins_Knock, &CPeerWeel::Knock_Fish);
    checked(_Ins_Chain_Bit_List, &CPeerWeel::Bit_List);
    checked(_Ins_Fish_Ins_Tank, &CPeerWeel::Tank_Send);
    checked(_Ins_Fish_Tank_Fish, &CPeerWeel::Tank_View);
    checked(_Ins_Fish_Ins_CleanMoto, &CPeerWeel::Knock_Fish);
    checked(_Ins_Fish_Ins_GetDaily, &CPeerWeel::Daily_View);
}

void CPeerWeel::Seed_Wallet(uint64_t account, uint32_t balance, const std::string& password,
                            const std::string& card, const std::string& realName) {
    std::lock_guard<std::mutex> g(m_lock);
    Wallet& w = m_wallets[account];
    w.opened = true;
    w.balance = balance;
    w.password = password.empty() ? std::string() : Digest(password);
    char no[17];
    std::snprintf(no, sizeof no, "W%015llu",
                  static_cast<unsigned long long>(account % 1000000000000000ull));
    w.cardNo = no;
    w.phone = "13800000000";
    // An opened wallet has passed the real-name check.
    w.name = realName;
    w.certType = "00";
    Card c{card, "中国银行", "104", "104100000004", "持卡人", "13800000000", "01", "0"};
    w.cards.push_back(c);
}

void CPeerWeel::Seed_Basket(uint64_t account, const std::vector<std::array<uint8_t, 96>>& fish) {
    std::lock_guard<std::mutex> g(m_lock);
    auto& b = m_baskets[account];
    b.fish.insert(b.fish.end(), fish.begin(), fish.end());
    for (int i = 0; i < 7; ++i) TD_Put64(b.settle.data() + 8 * i, 1000u * (i + 1));
}

void CPeerWeel::Seed_Bills(uint64_t account, const std::vector<std::array<uint8_t, 64>>& bills) {
    std::lock_guard<std::mutex> g(m_lock);
    auto& b = m_baskets[account];
    b.bills.insert(b.bills.end(), bills.begin(), bills.end());
}

std::array<uint8_t, 96> CPeerWeel::Fish(uint64_t code, uint32_t time) {
    std::array<uint8_t, 96> f{};
    TD_Put64(f.data(), code);
    TD_Put32(f.data() + 8, 0x100u);
    TD_Put32(f.data() + 16, 500);
    TD_Put32(f.data() + 20, time);
    return f;
}

uint32_t CPeerWeel::Balance(uint64_t account) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_wallets.find(account);
    return it == m_wallets.end() ? 0 : it->second.balance;
}

size_t CPeerWeel::Cards(uint64_t account) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_wallets.find(account);
    return it == m_wallets.end() ? 0 : it->second.cards.size();
}

void CPeerWeel::Set_Time(uint32_t t) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nTime = t;
}

PeerReply CPeerWeel::Error(uint16_t code, const char* text) {
    PeerReply rep;
    rep.body.AddShort(kTagPay_Error, code);
    rep.body.AddString(kTagPay_Error_Text, text);
    return rep;
}

CPeerWeel::Wallet* CPeerWeel::Own(const PeerRequest& r, PeerReply& refusal) {
    if (!r.bCheckOk) {
        refusal = PeerReply::Status(kStatusSessionTaken);
        return nullptr;
    }
    return &m_wallets[r.nFrom];
}

bool CPeerWeel::Password_Ok(const Wallet& w, const PeerRequest& r) {
    CDriveTLV body(r.body);
    return !w.password.empty() && Data(body, kTagPay_Password) == w.password;
}

void CPeerWeel::Add_Trade(Wallet& w, const char* text, int64_t amount, const char* type,
                          uint64_t other) {
    Trade t;
    char no[24];
    std::snprintf(no, sizeof no, "T%08u", ++m_nTrade);
    t.no = no;
    t.text = text;
    t.state = kTrade_Done;
    t.time = m_nTime;
    t.type = type;
    t.amount = amount;
    t.other = other;
    w.trades.push_back(t);
}

PeerReply CPeerWeel::Entry(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    rep.body.AddChar(kTagPay_Opened, w.opened ? 1 : 0);
    rep.body.AddChar(kTagPay_Has_Password, w.password.empty() ? 0 : 1);
    rep.body.AddChar(kTagPay_Gesture_On, w.gesture.empty() ? 0 : 1);
    if (!w.gesture.empty()) rep.body.AddTLV(kTagPay_Password, w.gesture.data(), 16);
    rep.body.AddString(kTagPay_Card_No, w.cardNo.c_str());
    rep.body.AddString(kTagPay_Phone, w.phone.c_str());
    rep.body.AddInt(kTagPay_Balance, w.balance);
    if (!w.name.empty()) {
        CDriveTLV n;
        n.AddString(kTagPay_Legal_Name, w.name.c_str());
        n.AddString(kTagPay_Cert_Type, w.certType.c_str());
        n.AddString(kTagPay_Cert_Number, w.certNo.c_str());
        n.AddString(kTagPay_Cert_Expiry, w.certExpiry.c_str());
        n.AddString(kTagPay_Address, w.address.c_str());
        n.AddChar(kTagPay_Check_State, 1);
        rep.body.AddTLV(kTagPay_Real_Name, n.GetBuf(), n.GetLen());
    }
    return rep;
}

PeerReply CPeerWeel::Friend_Info(const PeerRequest& r) {
    PeerReply rep;
    auto it = m_wallets.find(r.nCode);
    bool opened = it != m_wallets.end() && it->second.opened;
    rep.body.AddChar(kTagPay_Opened, opened ? 1 : 0);
    if (opened) {
        rep.body.AddString(kTagPay_Card_No, it->second.cardNo.c_str());
        rep.body.AddString(kTagPay_Legal_Name, it->second.name.c_str());
        rep.body.AddChar(kTagPay_Check_State, it->second.name.empty() ? 0 : 1);
    }
    return rep;
}

PeerReply CPeerWeel::Set_Password(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    std::string fresh = Data(body, kTagPay_New_Password);
    if (fresh.size() != 16) return Error(kErr_Password, "新密码无效");
    if (!w.password.empty()) {
        if (!body.SeekTLV(kTagPay_Password)) return PeerReply::Status(kPay_Password_Set);
        if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    }
    w.password = fresh;
    w.opened = true;
    return rep;
}

PeerReply CPeerWeel::Forgot_Password(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    // A code only counts with the serial number of the sending it came with.
    if (std::string(body.SeekString(kTagPay_Sms_Code)) != kSmsCode ||
        std::string(body.SeekString(kTagPay_Sms_Serial)) != kSmsSerial)
        return Error(kErr_Sms, "验证码错误");
    std::string fresh = Data(body, kTagPay_New_Password);
    if (fresh.size() != 16) return Error(kErr_Password, "新密码无效");
    w.password = fresh;
    return rep;
}

PeerReply CPeerWeel::Sms(Wallet&, const PeerRequest& r) {
    PeerReply rep;
    rep.body.AddString(kTagPay_Sms_Serial, kSmsSerial);
    return rep;
}

PeerReply CPeerWeel::Validate(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    return Password_Ok(w, r) ? rep : Error(kErr_Password, "支付密码错误");
}

// Changing or switching off the gesture asks for the old gesture's digest.
PeerReply CPeerWeel::Gesture(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    std::string given = Data(body, kTagPay_Password);
    switch (r.nParam) {
        case kGesture_Set:
            if (given.size() != 16) return Error(kErr_Gesture, "手势密码无效");
            w.gesture = given;
            w.failures = 0;
            return rep;
        case kGesture_Validate:
            if (!w.gesture.empty() && given == w.gesture) {
                w.failures = 0;
                return rep;
            }
            ++w.failures;
            rep.body.AddInt(kTagWeel_More, w.failures);
            rep.body.AddInt(kTagWeel_Time, w.failures >= kGesture_Lock_At ? kGesture_Lock_Time : 0);
            rep.nStatus = w.failures >= kGesture_Lock_At ? kPay_Gesture_Locked : kPay_Gesture_Wrong;
            return rep;
        case kGesture_Change: {
            std::string fresh = Data(body, kTagPay_New_Password);
            if (w.gesture.empty() || given != w.gesture)
                return PeerReply::Status(kPay_Gesture_Wrong);
            if (fresh.size() != 16) return Error(kErr_Gesture, "手势密码无效");
            w.gesture = fresh;
            return rep;
        }
        case kGesture_Off:
            if (w.gesture.empty() || given != w.gesture)
                return PeerReply::Status(kPay_Gesture_Wrong);
            w.gesture.clear();
            return rep;
        default:
            return rep;
    }
}

PeerReply CPeerWeel::Sign(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    CDriveTLV body(r.body);
    if (std::string(body.SeekString(kTagPay_Sms_Code)) != kSmsCode)
        return Error(kErr_Sms, "验证码错误");
    CDriveTLV e = Nested(body, kTagPay_Bank_Card);
    Card c{e.SeekString(kTagPay_Card_Number),  e.SeekString(kTagPay_Bank_Name),
           e.SeekString(kTagPay_Bank_Number),  e.SeekString(kTagPay_Branch_Number),
           e.SeekString(kTagPay_Holder),       e.SeekString(kTagPay_Bank_Mobile),
           e.SeekString(kTagPay_Account_Type), e.SeekString(kTagPay_Account_Attr)};
    if (c.number.empty()) return Error(kErr_Card, "银行卡无效");
    auto it = std::find_if(w.cards.begin(), w.cards.end(),
                           [&](const Card& x) { return x.number == c.number; });
    if (it != w.cards.end())
        *it = c;
    else
        w.cards.push_back(c);
    return rep;
}

PeerReply CPeerWeel::Unsign(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    CDriveTLV body(r.body);
    CDriveTLV e = Nested(body, kTagPay_Bank_Card);
    std::string number = e.SeekString(kTagPay_Card_Number);
    auto it = std::find_if(w.cards.begin(), w.cards.end(),
                           [&](const Card& x) { return x.number == number; });
    if (it == w.cards.end()) return Error(kErr_Card, "银行卡未关联");
    w.cards.erase(it);
    return rep;
}

PeerReply CPeerWeel::Card_List(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    for (auto& c : w.cards) {
        CDriveTLV e = Card_Element(c);
        rep.body.AddTLV(kTagPay_Bank_Card, e.GetBuf(), e.GetLen());
    }
    return rep;
}

// The reference lists: two banks, their branches and a few areas.
PeerReply CPeerWeel::Banks(const PeerRequest& r) {
    PeerReply rep;
    struct Row {
        const char *name, *code;
        uint16_t codeTag;
    };
    std::vector<Row> rows;
    if ((r.nIns & ~(7u << 21)) == (_Ins_Payment_QueryBank & ~(7u << 21)))
        rows = {{"中国银行", "104", kTagPay_Bank_Number}, {"工商银行", "102", kTagPay_Bank_Number}};
    else if ((r.nIns & ~(7u << 21)) == (_Ins_Payment_QueryBranch & ~(7u << 21)))
        rows = {{"中国银行北京分行", "104100000004", kTagPay_Branch_Number}};
    else
        rows = {{"北京", "1000", kTagPay_Area_Code}, {"上海", "2900", kTagPay_Area_Code}};
    for (auto& row : rows) {
        CDriveTLV t;
        bool area = row.codeTag == kTagPay_Area_Code;
        t.AddString(area ? 0x1442 : kTagPay_Bank_Name, row.name);
        t.AddString(row.codeTag, row.code);
        rep.body.AddTLV(kTagPay_List_Item, t.GetBuf(), t.GetLen());
    }
    return rep;
}

PeerReply CPeerWeel::Areas(const PeerRequest& r) {
    struct Area {
        const char *name, *code, *parent;
    };
    static const Area kAreas[] = {
        {"北京", "1000", ""},     {"上海", "2900", ""},     {"朝阳", "1001", "1000"},
        {"海淀", "1002", "1000"}, {"浦东", "2901", "2900"}, {"徐汇", "2902", "2900"},
    };
    CDriveTLV body(r.body);
    const std::string kind = body.SeekString(kTagPay_List_Kind);
    const std::string parent = kind == "P" ? "" : body.SeekString(kTagPay_Area_Code);
    PeerReply rep;
    if (kind != "P" && parent.empty()) return rep;
    for (const auto& a : kAreas) {
        if (parent != a.parent) continue;
        CDriveTLV t;
        t.AddString(0x1442, a.name);
        t.AddString(kTagPay_Area_Code, a.code);
        if (*a.parent) t.AddString(0x1443, a.parent);
        rep.body.AddTLV(kTagPay_List_Item, t.GetBuf(), t.GetLen());
    }
    return rep;
}

PeerReply CPeerWeel::Recharge(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    CDriveTLV body(r.body);
    std::string card = body.SeekString(kTagPay_Card_Number);
    if (std::none_of(w.cards.begin(), w.cards.end(),
                     [&](const Card& c) { return c.number == card; }))
        return Error(kErr_Card, "银行卡未关联");
    uint32_t amount = body.SeekInt(kTagPay_Amount);
    w.balance += amount;
    Add_Trade(w, "充值", amount, kTrade_Recharge, 0);
    rep.body.AddInt(kTagPay_Balance, w.balance);
    rep.body.AddString(kTagPay_Trade_State, kTrade_Done);
    return rep;
}

PeerReply CPeerWeel::To_Bank(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    CDriveTLV body(r.body);
    uint32_t amount = body.SeekInt(kTagPay_Amount);
    if (amount == 0 || amount > w.balance) return Error(kErr_Money, "余额不足");
    w.balance -= amount;
    Add_Trade(w, "提现", amount, kTrade_Withdraw, 0);
    rep.body.AddInt(kTagPay_Balance, w.balance);
    rep.body.AddString(kTagPay_Trade_State, kTrade_Done);
    return rep;
}

PeerReply CPeerWeel::Transfer(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    CDriveTLV body(r.body);
    uint64_t to = body.SeekLargeInt(kTagPay_To_Account);
    auto it = m_wallets.find(to);
    if (to == r.nFrom || it == m_wallets.end() || !it->second.opened)
        return Error(kErr_No_Wallet, "对方未开通钱包");
    uint32_t amount = body.SeekInt(kTagPay_Amount);
    if (amount == 0 || amount > w.balance) return Error(kErr_Money, "余额不足");
    w.balance -= amount;
    it->second.balance += amount;
    std::string text = body.SeekString(kTagPay_Trade_Text);
    Add_Trade(w, text.empty() ? "转账" : text.c_str(), amount, kTrade_Transfer, to);
    Add_Trade(it->second, text.empty() ? "转账" : text.c_str(), amount, kTrade_Transfer, r.nFrom);
    rep.body.AddInt(kTagPay_Balance, w.balance);
    rep.body.AddString(kTagPay_Trade_State, kTrade_Done);
    return rep;
}

// Fish are sold in shares of 100 g at 102 fen a share; at most 9800 shares an order.
PeerReply CPeerWeel::Order(Wallet&, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    uint32_t shares = body.SeekInt(kTagWeel_More);
    if (shares == 0 || shares > 9800) return Error(kErr_Money, "充鱼份数无效");
    uint64_t no = m_nextOrder++;
    m_orders[no] = {r.nFrom, body.SeekLargeInt(kTagPay_Order_Player), shares, false};
    rep.body.AddLargeInt(kTagPay_Order, no);
    return rep;
}

// The price is the order's, not what the request says; an order is paid once, by its buyer.
PeerReply CPeerWeel::Consume(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    if (!Password_Ok(w, r)) return Error(kErr_Password, "支付密码错误");
    CDriveTLV body(r.body);
    auto it = m_orders.find(body.SeekLargeInt(kTagPay_Order));
    if (it == m_orders.end() || it->second.buyer != r.nFrom || it->second.paid)
        return Error(kErr_Money, "订单无效");
    uint32_t amount = it->second.shares * 102;
    // A card number means the bound card pays; otherwise the change balance does.
    const bool byCard = *body.SeekString(kTagPay_Card_Number) != '\0';
    if (!byCard && amount > w.balance) return Error(kErr_Money, "余额不足");
    if (!byCard) w.balance -= amount;
    it->second.paid = true;
    Add_Trade(w, "充鱼", amount, kTrade_Consume, it->second.receiver);
    rep.body.AddInt(kTagPay_Balance, w.balance);
    rep.body.AddString(kTagPay_Trade_State, kTrade_Done);
    return rep;
}

PeerReply CPeerWeel::Trades(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    uint32_t size = std::max<uint32_t>(1, body.SeekInt(kTagPay_Page_Size));
    // Pages count from 1; a request without one asks for the first.
    uint32_t page = std::max<uint32_t>(1, body.SeekInt(kTagPay_Page));
    auto total = static_cast<uint32_t>(w.trades.size());
    rep.body.AddInt(0x145B, total);
    rep.body.AddInt(0x145C, (total + size - 1) / size);
    rep.body.AddInt(0x145D, page);
    uint64_t first = uint64_t{page - 1} * size;
    for (uint64_t i = first; i < total && i < first + size; ++i) {
        const Trade& t = w.trades[total - 1 - i];
        CDriveTLV e = Trade_Element(t);
        rep.body.AddTLV(kTagPay_List_Item, e.GetBuf(), e.GetLen());
    }
    return rep;
}

PeerReply CPeerWeel::Trade_Detail(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    std::string no = body.SeekString(kTagPay_Trade_No);
    for (auto& t : w.trades) {
        if (t.no != no) continue;
        CDriveTLV e = Trade_Element(t);
        rep.body.AddTLV(kTagPay_List_Item, e.GetBuf(), e.GetLen());
        return rep;
    }
    return Error(kErr_Money, "交易不存在");
}

PeerReply CPeerWeel::Real_Name(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    CDriveTLV n = Nested(body, kTagPay_Real_Name);
    std::string name = n.SeekString(kTagPay_Legal_Name);
    if (name.empty()) return Error(kErr_Card, "姓名不能为空");
    w.name = name;
    w.certType = n.SeekString(kTagPay_Cert_Type);
    w.certNo = n.SeekString(kTagPay_Cert_Number);
    w.certExpiry = n.SeekString(kTagPay_Cert_Expiry);
    w.address = n.SeekString(kTagPay_Address);
    return rep;
}

PeerReply CPeerWeel::Upload(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    CDriveTLV body(r.body);
    w.files[body.SeekString(kTagPay_File_Type)] = Data(body, kTagPay_File);
    return rep;
}

PeerReply CPeerWeel::Files(Wallet& w, const PeerRequest& r) {
    PeerReply rep;
    for (auto& [type, bytes] : w.files) {
        CDriveTLV t;
        t.AddString(kTagPay_File_Type, type.c_str());
        t.AddTLV(kTagPay_File, bytes.data(), static_cast<uint32_t>(bytes.size()));
        rep.body.AddTLV(kTagWeel_Item, t.GetBuf(), t.GetLen());
    }
    return rep;
}

// A page of the records whose time word (at `timeAt`) is `from` or later: from the body's index,
// at most `limit`, each under `tag`, then whether more follow and the server's time.
template <size_t N>
PeerReply CPeerWeel::Page(const std::vector<std::array<uint8_t, N>>& records, uint32_t timeAt,
                          uint16_t tag, uint32_t from, CDriveTLV& body, uint32_t limit) {
    uint32_t index = body.SeekInt(kTagWeel_Index);
    PeerReply rep;
    uint32_t seen = 0, sent = 0;
    bool more = false;
    for (auto& rec : records) {
        if (TD_Get32(rec.data() + timeAt) < from) continue;
        if (seen++ < index) continue;
        if (sent == limit) {
            more = true;
            break;
        }
        rep.body.AddTLV(tag, rec.data(), N);
        ++sent;
    }
    rep.body.AddInt(kTagWeel_More, more ? 1 : 0);
    rep.body.AddInt(kTagWeel_Time, m_nTime);
    return rep;
}

// Basket pages of at most 1000 fish from the asked time, with the server's time.
PeerReply CPeerWeel::Weel_List(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint32_t count = body.SeekInt(kTagWeel_Count);
    return Page(m_baskets[r.nCode].fish, 20, kTagWeel_Record, body.SeekInt(kTagWeel_Time), body,
                count && count < kWeel_Page ? count : kWeel_Page);
}

PeerReply CPeerWeel::Harvest(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(kTagWeel_Fish);
    auto& b = m_baskets[r.nCode];
    auto it = std::find_if(b.fish.begin(), b.fish.end(), [&](const std::array<uint8_t, 96>& f) {
        return TD_Get64(f.data()) == code;
    });
    if (it == b.fish.end()) return PeerReply::Status(kWeel_No_Fish);
    TD_Put64(b.settle.data(), TD_Get64(b.settle.data()) + TD_Get32(it->data() + 16));
    b.fish.erase(it);
    PeerReply rep;
    rep.body.AddTLV(kTagWeel_Item, b.settle.data(), b.settle.size());
    return rep;
}

PeerReply CPeerWeel::Settle(const PeerRequest& r) {
    PeerReply rep;
    auto& b = m_baskets[r.nCode];
    rep.body.AddTLV(kTagWeel_Item, b.settle.data(), b.settle.size());
    return rep;
}

// Bills from the asked start time (tag 670), newest first, 1000 a page.
PeerReply CPeerWeel::Bills(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint32_t count = body.SeekInt(kTagWeel_Count);
    return Page(m_baskets[r.nCode].bills, 12, kTagWeel_Item, body.SeekInt(kTagWeel_Begin), body,
                count ? count : kWeel_Page);
}

// A gift per message code, waiting for its receiver (any account when none was named); its fish
// code lives on the sender's server.
PeerReply CPeerWeel::Send_Fish(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::string codes = Data(body, 0x8417), to = Data(body, 0x123);
    if (codes.size() < 8) return PeerReply::Status(kWeel_No_Fish);
    for (size_t i = 0; i + 8 <= codes.size(); i += 8) {
        uint64_t code = TD_Get64(reinterpret_cast<const uint8_t*>(codes.data()) + i);
        uint64_t receiver =
            i + 8 <= to.size() ? TD_Get64(reinterpret_cast<const uint8_t*>(to.data()) + i) : 0;
        if (!m_giftMsgs.insert(code).second) return PeerReply::Status(kGift_Exists);
        CTDCode fish;
        fish.SetType(kGift_Type);
        fish.SetSerial(++m_nGift);
        fish.SetServer(CTDCode(r.nFrom).GetServer());
        m_gifts.emplace(fish.GetData(), receiver);
    }
    return {};
}

// The gift named by the target code goes to the first one allowed to take it.
PeerReply CPeerWeel::Knock_Fish(const PeerRequest& r) {
    auto it = m_gifts.find(r.nCode);
    if (it == m_gifts.end() || (it->second && it->second != r.nFrom))
        return PeerReply::Status(kWeel_No_Fish);
    m_gifts.erase(it);
    return {};
}

std::vector<uint64_t> CPeerWeel::Gifts() {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<uint64_t> out;
    for (auto& [code, receiver] : m_gifts) out.push_back(code);
    return out;
}

void CPeerWeel::Seed_Bits(uint64_t account, uint32_t kind,
                          const std::vector<std::array<uint8_t, 32>>& bits) {
    std::lock_guard<std::mutex> g(m_lock);
    auto& list = m_bits[{account, kind}];
    list.insert(list.end(), bits.begin(), bits.end());
}

void CPeerWeel::Set_Bit_Page(uint32_t n) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nBitPage = n;
}

// Bits of a kind changed since the asked time (their sort value), from the asked index, at most
// the asked count or a page.
PeerReply CPeerWeel::Bit_List(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint32_t count = body.SeekInt(kTagWeel_Count);
    uint64_t owner = r.nCode ? r.nCode : r.nFrom;
    return Page(m_bits[{owner, r.nParam}], 12, kTagWeel_Item, body.SeekInt(kTagWeel_Time), body,
                std::min(count ? count : m_nBitPage, m_nBitPage));
}

// A visiting fish swims into the friend's tank: its address code, then the grams in bits 1-31
// of the word at offset 8, then its management number and the sender.
PeerReply CPeerWeel::Tank_Send(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t friendCode = body.SeekLargeInt(0x600);
    uint32_t grams = body.SeekInt(kTagWeel_Record);
    if (!friendCode || !grams) return PeerReply::Status(kWeel_No_Fish);
    std::array<uint8_t, 32> fish{};
    TD_Put64(fish.data(), ++m_nTankFish);
    TD_Put32(fish.data() + 8, grams << 1);
    TD_Put32(fish.data() + 16, body.SeekInt(kTagWeel_Fish_Number));
    TD_Put64(fish.data() + 24, r.nFrom);
    m_tanks[friendCode].push_back(fish);
    PeerReply rep;
    rep.body.AddLargeInt(kTagWeel_Fish, m_nTankFish);
    return rep;
}

PeerReply CPeerWeel::Tank_View(const PeerRequest& r) {
    PeerReply rep;
    for (auto& fish : m_tanks[r.nCode ? r.nCode : r.nFrom])
        rep.body.AddTLV(kTagWeel_Item, fish.data(), fish.size());
    return rep;
}

// The diary's daily figures.

void CPeerWeel::Seed_Daily(uint64_t account, const Daily& daily) {
    std::lock_guard<std::mutex> g(m_lock);
    m_daily[account] = daily;
}

PeerReply CPeerWeel::Daily_View(const PeerRequest& r) {
    constexpr uint16_t kTagDays = 0x83, kTagHarvest = 0x2BA, kTagTank = 0x29D, kTagBorn = 0x294,
                       kTagIssuers = 0x32F, kTagEntities = 0x32;
    PeerReply rep;
    auto it = m_daily.find(r.nFrom);
    if (it == m_daily.end()) return rep;
    const Daily& d = it->second;
    rep.body.AddInt(kTagDays, d.days);
    rep.body.AddInt(kTagHarvest, d.harvest);
    rep.body.AddInt(kTagTank, d.tank);
    rep.body.AddInt(kTagBorn, d.born ? 1 : 0);
    // Four 16-byte entries in one 64-byte value: code, update time, value.
    auto ranking = [](const std::vector<uint64_t>& codes) {
        std::array<uint8_t, 64> v{};
        for (size_t i = 0; i < codes.size() && i < 4; ++i) {
            TD_Put64(v.data() + 16 * i, codes[i]);
            TD_Put32(v.data() + 16 * i + 8, 1700000000u);
            TD_Put32(v.data() + 16 * i + 12, uint32_t(100 * (i + 1)));
        }
        return v;
    };
    if (!d.issuers.empty()) {
        auto v = ranking(d.issuers);
        rep.body.AddTLV(kTagIssuers, v.data(), v.size());
    }
    if (!d.entities.empty()) {
        auto v = ranking(d.entities);
        rep.body.AddTLV(kTagEntities, v.data(), v.size());
    }
    return rep;
}
