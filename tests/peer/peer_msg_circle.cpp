#include "tests/peer/peer_msg_circle.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_clock.h"

namespace {

enum : uint16_t {
    kCircleTagOwner = 0x800A,
    kCircleTagAction = 0x800C,
    kCircleTagRange = 0x8404,
    kCircleTagHook = 0x8410,
    kCircleTagCode16 = 0x8012,
    kCircleTagPacket = 0x8009,
    kCircleTagItem = 0x2B0,
    kCircleTagMerchant = 0x170,
    kCircleTagLetterArg = 0x30A,
    kCircleTagLetterSendId = 0x8417,
};

enum : uint16_t {
    kCircleStNoAccount = 80,
    kCircleStBad = 1,
};

uint64_t Circle_Get64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint32_t Circle_Get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A mark's update time: seconds at 12, microseconds in bits 12-31 of the word at 8.
uint64_t Circle_Mark_Time(const CPeerMsgCircle::Item& m) {
    return uint64_t{Circle_Get32(m.data() + 12)} * 1000000 + (Circle_Get32(m.data() + 8) >> 12);
}

}  // namespace

CPeerMsgCircle::CPeerMsgCircle(CTestPeer& peer, Keys keys) : m_peer(peer), m_keys(std::move(keys)) {
    for (uint32_t ins :
         {_Ins_Chat_Set_Rank_Action, _Ins_Gift_Ins_Friend, _Ins_Chat_Set_Room_Rank_Action})
        m_peer.On(ins, [this](const PeerRequest& r) { return Set_Action(r); });
    for (uint32_t ins : {_Ins_Msg_Get_Rank_mark, _Ins_Room_Ins_Mank})
        m_peer.On(ins, [this](const PeerRequest& r) { return Get_Marks(r); });
    m_peer.On(_Ins_Fish_Ins_Barb, [this](const PeerRequest& r) { return Set_Barb(r); });
    m_peer.On(_Ins_Wave_Get_Tide, [this](const PeerRequest& r) { return Get_Tides(r); });
    m_peer.On(_Ins_Wave_Get_Wave, [this](const PeerRequest& r) { return Get_Waves(r); });
    for (uint32_t ins : {_Ins_Msg_Get_Code, _Ins_Room_Ins_Rank})
        m_peer.On(ins, [this](const PeerRequest& r) { return Get_Post(r); });
    m_peer.On(_Ins_Chat_Set_Rank, [this](const PeerRequest& r) { return Set_Post(r); });
}

void CPeerMsgCircle::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    for (uint64_t a : accounts) m_accounts[a] = true;
}

void CPeerMsgCircle::Add_Mark(uint64_t circle, const Item& item) {
    std::lock_guard<std::mutex> g(m_lock);
    m_marks[circle].push_back(item);
}

void CPeerMsgCircle::Add_Tide(uint64_t account, const Item& item) {
    std::lock_guard<std::mutex> g(m_lock);
    m_tides[account].push_back(item);
}

void CPeerMsgCircle::Add_Wave(uint64_t merchant, const Item& wave) {
    std::lock_guard<std::mutex> g(m_lock);
    m_waves[merchant].push_back(wave);
}

void CPeerMsgCircle::Add_Post(uint64_t owner, const std::vector<uint8_t>& rec) {
    std::lock_guard<std::mutex> g(m_lock);
    m_posts[owner].push_back(rec);
}

void CPeerMsgCircle::Add_Post_Action(uint64_t owner, const std::vector<uint8_t>& action) {
    std::lock_guard<std::mutex> g(m_lock);
    m_postActions[owner].push_back(action);
}

void CPeerMsgCircle::Refuse_Actions(uint16_t status) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nRefuse = status;
}

std::vector<std::array<uint8_t, 64>> CPeerMsgCircle::Actions(uint64_t owner) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_actions.find(owner);
    return it == m_actions.end() ? std::vector<std::array<uint8_t, 64>>{} : it->second;
}

uint64_t CPeerMsgCircle::Circle_Of(uint64_t user, uint64_t owner, uint32_t type, bool hook) {
    if (owner) return owner;
    uint32_t number = 19;
    if (!hook) {
        switch (type) {
            case 0:
                number = 1;
                break;
            case 1:
                number = 17;
                break;
            case 2:
                number = 18;
                break;
            case 3:
                number = 30;
                break;
            default:
                return 0;
        }
    }
    CTDCode c(user);
    c.SetType(31);
    c.SetNumber(number);
    return c.GetData();
}

bool CPeerMsgCircle::Signed(const PeerRequest& r, uint64_t& user) {
    user = r.nFrom;
    std::array<uint8_t, 16> a{}, b{};
    return m_accounts.count(user) && m_keys && m_keys(user, a, b) && r.bCheckOk;
}

PeerReply CPeerMsgCircle::Set_Action(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    if (m_nRefuse) return PeerReply::Status(m_nRefuse);
    CDriveTLV body(r.body);
    uint64_t owner = body.SeekLargeInt(kCircleTagOwner);
    uint32_t n = 0;
    const unsigned char* v = body.SeekData(kCircleTagAction, &n);
    if (!v || n != 64) return PeerReply::Status(kCircleStBad);
    if (CTDCode(owner).GetType() != 5 && !m_accounts.count(owner))
        return PeerReply::Status(kCircleStNoAccount);
    std::array<uint8_t, 64> rec{};
    std::memcpy(rec.data(), v, 64);
    m_actions[owner].push_back(rec);
    uint64_t code = Next_Code();
    if (r.nIns == _Ins_Chat_Set_Rank_Action) Keep_Post_Action(user, code, rec);
    uint8_t id[16] = {};
    std::memcpy(id + 8, &code, 8);
    PeerReply rep;
    rep.body.AddTLV(kCircleTagCode16, id, 16);
    return rep;
}

uint64_t CPeerMsgCircle::Next_Code() {
    uint64_t t = Drive_Now_Us();
    if (t <= m_nLastTime) t = m_nLastTime + 1;
    m_nLastTime = t;
    return (t / 1000000) | ((t % 1000000) << 32);
}

std::vector<CPeerMsgCircle::Barb> CPeerMsgCircle::Barbs(uint64_t owner) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_barbs.find(owner);
    return it == m_barbs.end() ? std::vector<Barb>{} : it->second;
}

// A fish letter: kept under the circle it was sent to, answered with its code as one integer.
PeerReply CPeerMsgCircle::Set_Barb(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    if (m_nRefuse) return PeerReply::Status(m_nRefuse);
    if (!m_accounts.count(r.nCode)) return PeerReply::Status(kCircleStNoAccount);
    CDriveTLV body(r.body);
    Barb b;
    b.from = user;
    b.related = body.SeekLargeInt(kCircleTagCode16);
    b.arg = body.SeekInt(kCircleTagLetterArg);
    b.sendId = body.SeekLargeInt(kCircleTagLetterSendId);
    b.code = Next_Code();
    m_barbs[r.nCode].push_back(b);
    PeerReply rep;
    rep.body.AddLargeInt(kCircleTagCode16, b.code);
    return rep;
}

PeerReply CPeerMsgCircle::Get_Marks(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV body(r.body);
    uint64_t start = 0, end = ~0ull;
    uint32_t n = 0;
    if (const unsigned char* v = body.SeekData(kCircleTagRange, &n); v && n == 16) {
        start = Circle_Get64(v);
        end = Circle_Get64(v + 8);
    }
    uint64_t owner = r.nIns == _Ins_Room_Ins_Mank ? r.nCode : body.SeekLargeInt(kCircleTagOwner);
    uint64_t circle = Circle_Of(user, owner, r.nParam, body.SeekChar(kCircleTagHook) & 1);
    PeerReply rep;
    for (const Item& m : m_marks[circle]) {
        uint64_t t = Circle_Mark_Time(m);
        if (t >= start && t <= end) rep.body.AddTLV(_Tag_Data, m.data(), 32);
    }
    return rep;
}

PeerReply CPeerMsgCircle::Get_Tides(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    PeerReply rep;
    for (const Item& t : m_tides[user]) rep.body.AddTLV(kCircleTagItem, t.data(), 32);
    return rep;
}

PeerReply CPeerMsgCircle::Get_Waves(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV body(r.body);
    PeerReply rep;
    for (const Item& w : m_waves[body.SeekLargeInt(kCircleTagMerchant)])
        rep.body.AddTLV(kCircleTagItem, w.data(), 32);
    rep.body.AddInt(_Tag_Time, Drive_Now_Sec());
    return rep;
}

PeerReply CPeerMsgCircle::Get_Post(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    // Once friendships are known, a person's posts are served only to the person and friends.
    if (r.nIns == _Ins_Msg_Get_Code && m_friends && r.nCode != user && !m_friends(r.nCode, user))
        return PeerReply::Status(kCircleStNoAccount);
    CDriveTLV body(r.body);
    uint64_t post = body.SeekLargeInt(_Tag_Code);
    uint64_t first = ~0ull, latest = 0;
    auto seen = [&](uint64_t code) {
        uint64_t t = (code & 0xFFFFFFFFu) * 1000000 + ((code >> 32) & 0xFFFFF);
        first = std::min(first, t);
        latest = std::max(latest, t);
    };
    PeerReply rep;
    for (const auto& m : m_posts[r.nCode]) {
        if (m.size() < 56) continue;
        uint64_t code = Circle_Get64(m.data()), related = Circle_Get64(m.data() + 32);
        if (code != post && related != post) continue;
        rep.body.AddTLV(0x810, m.data(), static_cast<uint32_t>(m.size()));
        seen(code);
    }
    for (const auto& a : m_postActions[r.nCode]) {
        if (a.size() < 40 || Circle_Get64(a.data()) != post) continue;
        rep.body.AddTLV(_Tag_Data, a.data(), static_cast<uint32_t>(a.size()));
        seen(Circle_Get64(a.data() + 16));
    }
    // Nothing left of the post: the span still says how far the server looked.
    if (!latest) first = 0, latest = Drive_Now_Us();
    uint8_t span[16];
    std::memcpy(span, &first, 8);
    std::memcpy(span + 8, &latest, 8);
    rep.body.AddTLV(_Tag_Time, span, 16);
    return rep;
}

void CPeerMsgCircle::Set_Friends(Friends friends) {
    std::lock_guard<std::mutex> g(m_lock);
    m_friends = std::move(friends);
}

std::vector<std::vector<uint8_t>> CPeerMsgCircle::Posts(uint64_t owner) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_posts.find(owner);
    return it == m_posts.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
}

std::vector<CPeerMsgCircle::Item> CPeerMsgCircle::Marks(uint64_t circle) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_marks.find(circle);
    return it == m_marks.end() ? std::vector<Item>{} : it->second;
}

uint64_t CPeerMsgCircle::Owner_Of_Post(uint64_t post) {
    if (!post) return 0;
    for (const auto& [owner, recs] : m_posts)
        for (const auto& m : recs)
            if (m.size() >= 56 && Circle_Get64(m.data()) == post && !Circle_Get64(m.data() + 32))
                return owner;
    return 0;
}

void CPeerMsgCircle::Touch_Post(uint64_t owner, uint64_t post, uint32_t zone) {
    // The time of the change just coded, so that marks move on even within one clock tick.
    const uint64_t now = m_nLastTime;
    const uint32_t sec = static_cast<uint32_t>(now / 1000000);
    const uint32_t word = static_cast<uint32_t>(now % 1000000) << 12;
    bool marked = false;
    for (auto& [circle, items] : m_marks)
        for (Item& m : items)
            if (Circle_Get64(m.data()) == post) {
                uint32_t flags = Circle_Get32(m.data() + 8) & 0xFFFu;
                uint32_t w = flags | word;
                std::memcpy(m.data() + 8, &w, 4);
                std::memcpy(m.data() + 12, &sec, 4);
                marked = true;
            }
    if (marked) return;
    Item m{};
    std::memcpy(m.data(), &post, 8);
    std::memcpy(m.data() + 8, &word, 4);
    std::memcpy(m.data() + 12, &sec, 4);
    std::memcpy(m.data() + 24, &owner, 8);
    for (const auto& [reader, seeded] : m_accounts) {
        if (reader != owner && !(m_friends && m_friends(owner, reader))) continue;
        m_marks[Circle_Of(reader, 0, zone, false)].push_back(m);
    }
}

void CPeerMsgCircle::Keep_Post_Action(uint64_t user, uint64_t code,
                                      const std::array<uint8_t, 64>& rec) {
    const uint64_t post = Circle_Get64(rec.data());
    const uint64_t owner = Owner_Of_Post(post);
    // A post this peer never took, or one the sender may not see: kept as a request only.
    if (!owner || (owner != user && !(m_friends && m_friends(owner, user)))) return;
    // The request is already in the pulled layout; the server adds its code and the sender.
    std::vector<uint8_t> a(rec.begin(), rec.begin() + 40);
    std::memcpy(a.data() + 16, &code, 8);
    std::memcpy(a.data() + 24, &user, 8);
    const uint32_t zone = static_cast<uint32_t>(Circle_Get64(a.data() + 8) >> 61);
    m_postActions[owner].push_back(std::move(a));
    Touch_Post(owner, post, zone);
}

// A post or a comment: the sender must be the signed account, a comment must answer a post
// the sender can see. Posts are kept under their poster, comments under the post's owner.
PeerReply CPeerMsgCircle::Set_Post(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    if (m_nRefuse) return PeerReply::Status(m_nRefuse);
    CDriveTLV body(r.body);
    uint32_t n = 0;
    const unsigned char* v = body.SeekData(kCircleTagPacket, &n);
    if (!v || n < 56 || Circle_Get64(v + 24) != user) return PeerReply::Status(kCircleStBad);
    std::vector<uint8_t> rec(v, v + n);
    const uint64_t flag = Circle_Get64(rec.data() + 8);
    const uint32_t kind = static_cast<uint32_t>(flag >> 6) & 3,
                   zone = static_cast<uint32_t>(flag >> 19) & 7;
    const uint64_t related = Circle_Get64(rec.data() + 32);
    uint64_t owner = user;
    // Ranks 2 and 3 both file a record under a post (a comment is sent with rank 3).
    if (kind == 2 || kind == 3) {
        owner = Owner_Of_Post(related);
        if (!owner) return PeerReply::Status(kCircleStBad);
        if (owner != user && !(m_friends && m_friends(owner, user)))
            return PeerReply::Status(kCircleStNoAccount);
    } else if (kind != 1 || related) {
        return PeerReply::Status(kCircleStBad);
    }
    const uint64_t code = Next_Code();
    std::memcpy(rec.data(), &code, 8);
    m_posts[owner].push_back(std::move(rec));
    Touch_Post(owner, kind == 1 ? code : related, zone);
    uint8_t id[16] = {};
    std::memcpy(id + 8, &code, 8);
    PeerReply rep;
    rep.body.AddTLV(kCircleTagCode16, id, 16);
    return rep;
}

void CPeerMsgCircle::Serve_Post_Deletes() {
    CTestPeer::Handler others = m_peer.HandlerOf(_Ins_Msg_Delete_Message);
    m_peer.On(_Ins_Msg_Delete_Message,
              [this, others](const PeerRequest& r) { return Delete_Post(r, others); });
}

PeerReply CPeerMsgCircle::Delete_Post(const PeerRequest& r, const CTestPeer::Handler& others) {
    {
        std::lock_guard<std::mutex> g(m_lock);
        uint64_t user = 0;
        if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
        CDriveTLV body(r.body);
        const uint64_t post = body.SeekLargeInt(_Tag_Code);
        auto& mine = m_posts[user];
        auto isPost = [post](const std::vector<uint8_t>& m) {
            return m.size() >= 56 && Circle_Get64(m.data()) == post && !Circle_Get64(m.data() + 32);
        };
        if (post && std::any_of(mine.begin(), mine.end(), isPost)) {
            // Only the poster reaches here: a post is kept under its poster alone.
            std::erase_if(mine, [&](const std::vector<uint8_t>& m) {
                return isPost(m) || (m.size() >= 56 && Circle_Get64(m.data() + 32) == post);
            });
            std::erase_if(m_postActions[user], [post](const std::vector<uint8_t>& a) {
                return a.size() >= 8 && Circle_Get64(a.data()) == post;
            });
            for (auto& [circle, items] : m_marks)
                std::erase_if(items,
                              [post](const Item& m) { return Circle_Get64(m.data()) == post; });
            return PeerReply{};
        }
    }
    return others ? others(r) : PeerReply::Status(kCircleStBad);
}
