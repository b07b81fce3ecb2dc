// Circle items: main posts (TDMsgCycle) with everything that hangs on them, sub pictures
// and comments (TDMsgCycleSub); the deletion of a post or of every post of a target.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_tide.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_store_log.h"

namespace {

// The deletion state of a tide mark (flag bits 2-3): 2 hides a post the user deleted.
constexpr uint32_t kTide_Del_Mask = 3u << 2;
constexpr uint32_t kTide_Del_Local = 2u << 2;

}  // namespace

// ---- TDMsgCycle

Gable_Message* TDMsgCycle::getCurTable() {
    return m_pStore ? m_pStore->Circle_Table(0) : nullptr;
}

uint32_t TDMsgCycle::msgProcess(uint32_t ui) {
    if (!m_pCsg) return 0;
    const Record_Cessage h = *Head();
    if (h.Rank() != 1) return TDMsg::msgProcess(ui);
    if (h.Type() == MsgTypeDelete && !ui) {
        // A deletion notice of a post: the post with its dependants and mark, then the notice.
        // Like any recall it acts only on a post of the same page and sender.
        const uint64_t target = Csg_Ext_Large(m_pCsg, m_nLen, _Tag_Code);
        Gable_Message* posts = Paged_Table();
        const Record_Cessage* stored = posts ? posts->GetCessage(target, 0, 0) : nullptr;
        if (stored && (stored->nSender != h.nSender || stored->nFrom != h.nFrom)) {
            DRIVE_LOG("错误：删除通知不是同一个发送者，忽略");
            return 1;
        }
        if (TDMsg* c = Clone()) {
            c->Head()->nCode = target;
            c->deleteMsg(0);
            deleteMsg(0);
            delete c;
        }
        DRIVE_LOG("鱼圈自己的MsgTypeDelete\n");
        return TDMsg::msgProcess(ui);
    }
    if (h.Type() == MsgTypeNormal) {
        if (ui)
            Attach_Names();
        else
            DRIVE_LOG("鱼圈自己的MsgTypeNormal\n");
        return 1;
    }
    return TDMsg::msgProcess(ui);
}

void TDMsgCycle::Delete_Dependants(uint64_t nPost, uint64_t nPage) {
    for (int i = 1; i <= 2; ++i) {
        Gable_Message* t = m_pStore->Circle_Table(i);
        t->Set_Cache_Code(nPage);
        std::vector<std::pair<uint64_t, uint32_t>> items;  // own code, level
        t->Select_Cessage(0, nPost, 2, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
            if (stage != 0 || len < kStored_Size) return 0;
            TDStored s = TDStored::Read(data);
            if (s.nKey == nPost) items.emplace_back(s.nOther, (s.nFlag >> 5) & 3);
            return 0;
        });
        for (auto& [code, level] : items) {
            if (i == 1)
                DRIVE_LOG("删除子图 msgCode = %lld", static_cast<long long>(code));
            else
                DRIVE_LOG("删除评论 msgCode = %lld", static_cast<long long>(nPost));
            t->Set_Cache_Code(nPage);
            t->Delete_Cessage(code, nPost, level);
        }
    }
    Gable_Aessage* a = m_pStore->Action_Table();
    a->Set_Cache_Code(nPage);
    std::vector<Record_AessageEx> acts;
    a->Select_Aessage(nPost, 1, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
        if (stage == 0 && len >= sizeof(Record_AessageEx)) {
            Record_AessageEx r;
            std::memcpy(&r, data, sizeof r);
            acts.push_back(r);
        }
        return 0;
    });
    for (auto& r : acts) {
        DRIVE_LOG("删除评论 msgCode = %lld", static_cast<long long>(nPost));
        a->Delete_Aessage(&r);
    }
}

uint32_t TDMsgCycle::deleteMsg(int keep_mark) {
    if (!m_pCsg || !m_pStore) return 1;
    const Record_Cessage h = *Head();
    const uint32_t cycle = h.Zone();
    if (h.Local()) {
        m_pStore->SendBox_Table()->Delete_SendBox(Gable_Code_Us(h.nCode));
    } else if (cycle != kCycle_Show) {
        Gable_Message* t = Keyed(m_pStore->Circle_Table(0));
        t->Set_Cache_Code(h.nFrom);
        if (const Record_Cessage* post = t->GetCessage(h.nCode, 0, 0))
            Delete_Dependants(post->nCode, h.nFrom);
    } else if (h.Type() != 0) {
        Delete_Dependants(h.nCode, h.nFrom);
    } else if (GTDUser* u = User()) {
        u->Delete_Wave(h.nCode);
    }

    if (cycle == kCycle_Show) {
        // The record of a show-circle post stays; its tide mark carries the deletion.
        Cecord_Tide tide{};
        tide.nCode = h.nCode;
        Gable_Tide_Mark* tm = m_pStore->Tide_Table();
        if (tm->Get_Tide_Mark(&tide)) {
            if ((tide.nFlag & kTide_Del_Mask) == 0) tide.nFlag |= kTide_Del_Local;
            tm->Insert_Tide_Mark(&tide);
        }
    } else if (!keep_mark && h.Rank() == 1) {
        Gable_Cycle_Mark* m = m_pStore->Load_Mark_Table(cycle, h.Barb(), h.nFrom);
        if (!m || !m->Delete_Mark(&h.nCode)) DRIVE_LOG("删除mark false");
    }
    if (cycle != kCycle_Show || h.Type() == 1) TDMsg::deleteMsg(0);
    return 1;
}

uint32_t TDMsgCycle::targetMsgDelete() {
    if (!m_pCsg || !m_pStore) return 0;
    const Record_Cessage h = *Head();
    CDriveTLV marks;
    if (!m_pStore->Select_DeleteMark_Friend(&marks, h.Zone(), h.Barb(), h.nFrom)) {
        DRIVE_LOG("retCount = 0 Select_Mark找不到指定的mark");
        return 0;
    }
    Gable_Message* posts = Keyed(m_pStore->Circle_Table(0));
    for (int ok = marks.SeekTLV(_Tag_Data); ok; ok = marks.NextTLV()) {
        if (marks.GetTag() != _Tag_Data || marks.GetTagLen() < sizeof(Cecord_Cycle_Mark)) continue;
        Cecord_Cycle_Mark mark;
        std::memcpy(&mark, marks.GetValue(), sizeof mark);
        Keyed(posts)->Set_Cache_Code(mark.nFrom);
        const Record_Cessage* stored = posts->GetCessage(mark.nCode, 0, 0);
        if (!stored || posts->Body_Size() < kCessage_Head) continue;
        const Record_Cessage post = *stored;
        if (post.Zone() == kCycle_Work &&
            Csg_Ext_Large(posts->Body(), posts->Body_Size(), _Tag_Msg_Entity) != h.nFrom)
            continue;
        Delete_Dependants(post.nCode, mark.nFrom);
        Gable_Cycle_Mark* mt = m_pStore->Load_Mark_Table(post.Zone(), post.Barb(), h.nFrom);
        if (!mt || !mt->Delete_Mark(&post.nCode)) DRIVE_LOG("删除mark false");
        posts->Set_Cache_Code(mark.nFrom);
        posts->Delete_Cessage(post.nCode, 0, 0);
    }
    return 1;
}

// ---- the feed and a post's detail

void TDMsgCycle::Build_Element(CDriveTLV& elem, const uint8_t* mark, uint32_t nMarkLen,
                               bool bDetail) {
    const Record_Cessage h = *Head();
    const uint32_t cycle = h.Zone();
    elem.AddInt(_Tag_Zone, cycle);
    elem.AddTLV(_Tag_P1, mark, nMarkLen);

    uint64_t post = 0, page = 0;
    bool equalTimes = false;
    if (cycle == kCycle_Show) {
        Cecord_Tide tide{};
        std::memcpy(&tide, mark, std::min<size_t>(nMarkLen, sizeof tide));
        DRIVE_LOG("cecord_mark.msgCode:%lld, nRankFrom:%lld, nRank:%d, nLevel:%d",
                  static_cast<long long>(tide.nCode), static_cast<long long>(tide.nFrom),
                  tide.Has_Content() ? 1 : 0, (tide.nTimeWord >> 8) & 3);
        if (!tide.Has_Content()) {
            // An unranked tide has no post: its waves stand in for the sub list.
            CDriveTLV waves;
            if (GTDUser* u = User()) {
                u->Select_Wave(nullptr, [&](const Cecord_Wave* w) -> int {
                    if (w->nCode == tide.nCode) waves.AddTLV(_Tag_Data, w, sizeof *w);
                    return 1;
                });
            }
            if (waves.GetLen()) {
                DRIVE_LOG("添加浪数据到_tag_p3 长度:%d", static_cast<int>(waves.GetLen()));
                elem.AddTLV(_Tag_P3, waves.GetBuf(), waves.GetLen());
            }
            return;
        }
        post = tide.nCode;
        page = tide.nFrom;
        equalTimes = tide.nRecvTime == tide.nUpdateTime;
    } else {
        Cecord_Cycle_Mark m{};
        std::memcpy(&m, mark, std::min<size_t>(nMarkLen, sizeof m));
        DRIVE_LOG("cecord_mark.nbarb = %d,ncycleType:%d,msgCode:%lld,nFrom:%lld nUpdateTime:%llu",
                  m.Barb() ? 1 : 0, m.Cycle(), static_cast<long long>(m.nCode),
                  static_cast<long long>(m.nFrom), static_cast<unsigned long long>(m.nUpdateTime));
        post = m.nCode;
        page = m.nFrom;
        equalTimes = m.nRecvTime == m.nUpdateTime;
    }
    if (bDetail) elem.AddInt(_Tag_Flag, Is_Friend(page) ? 1 : 0);

    DRIVE_LOG("加载主消息...");
    Gable_Message* posts = Keyed(m_pStore->Circle_Table(0));
    posts->Set_Cache_Code(page);
    if (!posts->GetCessage(post, 0, 0) || posts->Body_Size() < kCessage_Head) {
        DRIVE_LOG("读取不到对应code:%llu的消息\n", static_cast<unsigned long long>(post));
        if (equalTimes && !bDetail)
            DRIVE_LOG("错误：存在异常情况====>>>>>>消息没有，mark有，但时间一样，理论上不应该！");
        return;
    }
    DRIVE_LOG("找到了code:%llu对应的主消息", static_cast<unsigned long long>(post));
    if (TDMsg* p = m_pStore->New_Msg(posts->Body(), posts->Body_Size())) {
        p->uiProcess();
        elem.AddTLV(_Tag_P2, p->Csg(), p->Length());
        DRIVE_LOG("把主消息:%llu加入结果_Tag_P2 中", static_cast<unsigned long long>(post));
        delete p;
    }

    CDriveTLV sub;
    if (bDetail)
        DRIVE_LOG("开始加载子Selka");
    else
        DRIVE_LOG("开始加载nMainCode:%llu 的子Selka", static_cast<unsigned long long>(post));
    for (int i = 1; i <= 2; ++i) {
        Gable_Message* t = m_pStore->Circle_Table(i);
        t->Set_Cache_Code(page);
        t->Select_Cessage(1, post, 2, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
            if (stage == 0) return len >= kStored_Size && TDStored::Read(data).nKey == post ? 1 : 0;
            if (len < kCessage_Head) return 0;
            if (i == 1) {
                sub.AddTLV(_Tag_Data, data, len);
                return 0;
            }
            if (!bDetail && Read_Head(data).Type() == MsgTypeDelete) return 0;
            if (TDMsg* p = m_pStore->New_Msg(data, len)) {
                p->uiProcess();
                sub.AddTLV(_Tag_Data, p->Csg(), p->Length());
                delete p;
            }
            return 0;
        });
    }
    if (sub.GetLen()) {
        DRIVE_LOG("tlv_Sub加载到_Tag_P3");
        elem.AddTLV(_Tag_P3, sub.GetBuf(), sub.GetLen());
    }

    CDriveTLV acts;
    Gable_Aessage* a = m_pStore->Action_Table();
    a->Set_Cache_Code(page);
    GTDPublic* pub = GTD_Public();
    a->Select_Aessage(post, 1, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
        if (stage != 0 || len < sizeof(Record_AessageEx)) return 0;
        Record_AessageEx r;
        std::memcpy(&r, data, sizeof r);
        std::string name = pub ? pub->Get_Brief_Name(r.nSender) : std::string();
        DRIVE_LOG("mainCode:%llu,sender:%llu,status:0x%x,actCount:%d,nSendId:%llu,name:%s",
                  static_cast<unsigned long long>(post), static_cast<unsigned long long>(r.nSender),
                  r.nStatus, r.Counter(), static_cast<unsigned long long>(r.nSendID), name.c_str());
        std::vector<uint8_t> v(data, data + sizeof r);
        if (!name.empty()) {
            CDriveTLV n;
            n.AddString(_Tag_P1, name.c_str());
            v.insert(v.end(), n.GetBuf(), n.GetBuf() + n.GetLen());
        }
        acts.AddTLV(_Tag_Data, v.data(), static_cast<uint32_t>(v.size()));
        return 0;
    });
    if (acts.GetLen()) {
        DRIVE_LOG("tlv_Act加载到_Tag_P4");
        elem.AddTLV(_Tag_P4, acts.GetBuf(), acts.GetLen());
    }
}

uint32_t TDMsgCycle::loadMsg(uint64_t nTime, uint8_t bNew, uint32_t nCount) {
    if (!m_pCsg || !m_pStore) return 0;
    const Record_Cessage h = *Head();
    DRIVE_LOG(" TDMsgCycle loadMsg开始");
    DRIVE_LOG("nBarb:%d,nCycleType:%d,nFrom:%lld", h.Barb() ? 1 : 0, h.Zone(),
              static_cast<long long>(h.nFrom));
    CDriveTLV marks;
    uint32_t n = h.Zone() == kCycle_Show
                     ? m_pStore->Select_Tide(&marks, h.Barb(), h.nFrom, nTime, bNew,
                                             static_cast<int>(nCount))
                     : m_pStore->Select_Mark(&marks, h.Zone(), h.Barb(), h.nFrom, nTime, bNew,
                                             static_cast<int>(nCount), 0);
    if (n == 0) {
        DRIVE_LOG("retCount = 0 Select_Mark找不到mark");
        return 0;
    }
    DRIVE_LOG("取到了%d条符合的记录", n);
    CDriveTLV answer;
    uint32_t taken = 0;
    for (int ok = marks.SeekTLV(_Tag_Data); ok; ok = marks.NextTLV()) {
        if (marks.GetTag() != _Tag_Data) continue;
        // Copy out: building the element walks other tables, not this answer.
        std::vector<uint8_t> mark(marks.GetValue(), marks.GetValue() + marks.GetTagLen());
        CDriveTLV elem;
        Build_Element(elem, mark.data(), static_cast<uint32_t>(mark.size()), false);
        answer.AddTLV(_Tag_Data, elem.GetBuf(), elem.GetLen());
        ++taken;
    }
    answer.AddChar(_Tag_Flag, 2);
    answer.AddInt(_Tag_Zone, h.Zone());
    answer.AddChar(_Tag_Barb, h.Barb() ? 1 : 0);
    answer.AddLargeInt(_Tag_From, h.nFrom);
    answer.AddInt(_Tag_Count, taken);
    m_pStore->Msg_Notify(kNotify_Feed, answer.GetBuf(), answer.GetLen(), 0);
    return taken;
}

void TDMsgCycle::GetMsgDetail(CDriveTLV* out, uint64_t code) {
    if (!out || !m_pCsg || !m_pStore) return;
    const Record_Cessage h = *Head();
    DRIVE_LOG("nBarb:%d,nCycleType:%d,nFrom:%lld", h.Barb() ? 1 : 0, h.Zone(),
              static_cast<long long>(h.nFrom));
    std::vector<uint8_t> mark;
    if (h.Zone() == kCycle_Show) {
        Cecord_Tide tide{};
        tide.nCode = code;
        if (m_pStore->Tide_Table()->Get_Tide_Mark(&tide))
            mark.assign(reinterpret_cast<uint8_t*>(&tide),
                        reinterpret_cast<uint8_t*>(&tide) + sizeof tide);
    } else if (Gable_Cycle_Mark* t = m_pStore->Load_Mark_Table(h.Zone(), h.Barb(), h.nFrom)) {
        Cecord_Cycle_Mark m{};
        m.nCode = code;
        if (t->Get_Mark(&m))
            mark.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    }
    if (mark.empty()) {
        DRIVE_LOG("retCount = 0 Select_Mark找不到mark");
        return;
    }
    DRIVE_LOG("取到了%d条符合的记录", 1);
    CDriveTLV elem;
    Build_Element(elem, mark.data(), static_cast<uint32_t>(mark.size()), true);
    out->AddTLV(_Tag_Data, elem.GetBuf(), elem.GetLen());
}

// ---- TDMsgCycleSub

Gable_Message* TDMsgCycleSub::getCurTable() {
    if (!m_pStore || !m_pCsg) return nullptr;
    switch (Head()->Rank()) {
        case 2:
            return m_pStore->Circle_Table(1);
        case 3:
            return m_pStore->Circle_Table(2);
        default:
            return nullptr;
    }
}

uint32_t TDMsgCycleSub::msgProcess(uint32_t ui) {
    if (!m_pCsg) return 0;
    const Record_Cessage h = *Head();
    if (!h.Keyed_By_Linker()) return TDMsg::msgProcess(ui);
    const uint8_t type = h.Type();
    if ((h.Class() == 16 && type == MsgTypeNormal) || type == 36 || type == 37) {
        if (ui)
            Attach_Names();
        else
            m_pStore->RelatedSelf_Process(m_pCsg, m_nLen, h.Rank(), 0);
        return 1;
    }
    if (type != MsgTypeDelete) return TDMsg::msgProcess(ui);
    if (ui) {
        Attach_Names();
        return 1;
    }
    if (Is_Self()) {
        deleteMsg(0);
        return 1;
    }
    // The item of another user goes through the messaging module, which also asks the server.
    CDriveTLV tlv;
    tlv.AddLargeInt(_Tag_Msg_Main, Csg_Ext_Large(m_pCsg, m_nLen, _Tag_Sub_Revoked));
    tlv.AddLargeInt(_Tag_From, h.nFrom);
    tlv.AddInt(_Tag_Msg_Delete, h.Rank());
    tlv.AddChar(_Tag_P1, 0);
    tlv.AddLargeInt(_Tag_Linker, h.nLinker);
    tlv.AddInt(_Tag_Zone, h.Zone());
    tlv.AddChar(_Tag_Type, 32);
    tlv.AddLargeInt(_Tag_MsgCode, h.nCode);
    tlv.AddLargeInt(_Tag_Barb, h.Barb() ? 1 : 0);
    Post_Cmd(_Cmd_Msg_Del_Msg, tlv);
    return 1;
}

uint32_t TDMsgCycleSub::deleteMsg(int keep_mark) {
    if (m_pCsg && m_pStore && Head()->Local())
        m_pStore->SendBox_Table()->Delete_SendBox(Gable_Code_Us(Head()->nCode));
    return TDMsg::deleteMsg(keep_mark);
}
