#include "client/rooms/TDXDataRoom.h"

#include <optional>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataPartion.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

// A fixed-size record of a tag, zero-filled past what was sent and cut beyond its size; empty
// when the tag is absent.
std::optional<TDXBytes> fixedRecord(const TDXTLV* tlv, uint16_t tag, size_t size) {
    if (!tlv) return std::nullopt;
    TDXTLV t(tlv->data());
    auto v = t.seekData(tag);
    if (!v) return std::nullopt;
    v->resize(size, 0);
    return v;
}

TDXColor contentColor() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Content());
}

}  // namespace

// ---- group ----

void TDXDataGroup::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    auto rec = fixedRecord(tlv, _Tag_Group, kRecordSize);
    if (!rec) return;
    TDXPacked p(*rec);
    code = p.u64(0);
    const uint32_t flags = p.u32(8);
    roleType_ = (flags >> 2) & 3;
    isRoomHelp = (flags >> 5) & 1;
    msgNotice = static_cast<uint8_t>((flags >> 13) & 3);
    token_ = p.u32(12);
    TDXTLV t(tlv->data());
    setRoomName(t.seekString(_Tag_Room_Name));
    memberCount_ = t.seekInt(_Tag_Count);
}

std::shared_ptr<TDXDataText> TDXDataGroup::roomNameText() {
    if (!roomNameText_) roomNameText_ = TDXDataText::initWithCode(code, roomName_, contentColor());
    return roomNameText_;
}

void TDXDataGroup::setRoomName(const std::string& name) {
    roomName_ = name;
    if (!roomNameText_) return;
    auto icon = roomNameText_->dataIcon;
    roomNameText_.reset();
    roomNameText()->dataIcon = std::move(icon);
}

TDXDataRoom* TDXDataGroup::pulledRoom() const {
    return roomNameText_ ? dynamic_cast<TDXDataRoom*>(roomNameText_->dataPulled.get()) : nullptr;
}

uint32_t TDXDataGroup::memberCount() {
    if (memberCount_ == 0)
        if (auto* r = pulledRoom(); r && r != this) memberCount_ = r->memberCount();
    return memberCount_;
}

uint32_t TDXDataGroup::token() {
    if (token_ == 0)
        if (auto* r = pulledRoom(); r && r != this) token_ = r->token();
    return token_;
}

uint32_t TDXDataGroup::roleType() {
    if (roleType_ == 0)
        if (auto* r = pulledRoom(); r && r != this) roleType_ = r->roleType();
    return roleType_;
}

// ---- room ----

void TDXDataRoom::updateWithTlv(const TDXTLV* tlv) {
    TDXDataGroup::updateWithTlv(tlv);
    auto rec = fixedRecord(tlv, _Tag_Room, kRecordSize);
    if (!rec) return;
    isPulled = true;
    TDXPacked p(*rec);
    code = p.u64(0);
    const uint16_t flags = p.u16(8);
    ext = flags & 1;
    freeEntry = (flags >> 1) & 1;
    freeLeave = (flags >> 2) & 1;
    invite = (flags >> 3) & 3;
    menu = (flags >> 5) & 1;
    hall = (flags >> 6) & 1;
    isNoGiftWalk = (flags >> 7) & 1;
    show = (flags >> 11) & 0x1F;
    grade = p.u8(10);
    gameType = p.u8(11);
    cursor = p.u32(12);
    setMemberCount(p.u16(16));
    bubbleFish = p.u8(19);
    bubbleBank = p.u32(20);
    lastMember = p.u64(24);
    clubCode = p.u64(32);
    sponsorCode = p.u64(40);
    maxMemberCount = p.u32(48);
    donateFish = p.u32(52);
    gameStart = p.u32(56);
    gameEnd = p.u32(60);
    taskLinker = p.u64(64);
    isTaskEnd = p.u32(72) & 1;
    TDXTLV t(tlv->data());
    setRoomName(t.seekString(_Tag_NickName));
    roomSign = t.seekString(_Tag_Sign);
    mArrScene.clear();
    for (size_t off = 96; off < 122; off += 2) mArrScene.push_back(p.u16(off));
    forbitState = static_cast<uint8_t>((flags >> 9) & 3);
    isForbit = forbitState == 1 || forbitState == 2;
    forbitTime = p.u32(124);
    reportCount = p.u16(122);
}

uint64_t TDXDataRoom::entityCode() const {
    const uint16_t kind = roomType();
    if (kind == kRoomKindGroup || kind == kRoomKindTask) return sponsorCode;
    return TDXCodeRoom::getCodeWithVeltoType(kRoomKindEntity, code);
}

uint16_t TDXDataRoom::roomType() const {
    return static_cast<uint16_t>(TDXCodeRoom::dataWithCode(code)->roomType() & 0xFFFF);
}

void TDXDataRoom::pullMembers() {
    auto self = std::static_pointer_cast<TDXDataRoom>(shared_from_this());
    TDXLAPIRoom::roomMemberList(code, token(), 1, kRoomGetLocalElseServer,
                                [self](TDXRoomMembers list, const TDXDataErrorPtr&) {
                                    if (list && !list->empty()) self->mArrMember_ = *list;
                                });
}

std::shared_ptr<TDXDataText> TDXDataRoom::txtSearch() {
    if (!txtSearch_) txtSearch_ = TDXDataText::init();
    return txtSearch_;
}

std::shared_ptr<TDXDataText> TDXDataRoom::txtSearchDesc() {
    if (!txtSearchDesc_) txtSearchDesc_ = TDXDataText::init();
    return txtSearchDesc_;
}

void TDXDataRoomSchool::updateWithTlv(const TDXTLV* tlv) {
    TDXDataRoom::updateWithTlv(tlv);
    auto rec = fixedRecord(tlv, _Tag_Room, kRecordSize);
    if (!rec) return;
    TDXPacked p(*rec);
    schoolStart = p.u32(64);
    schoolEnd = p.u32(68);
    paper = p.u64(72);
    target = p.u32(80);
    ticket = p.u32(84);
}

// ---- member ----

void TDXDataRoomMember::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    tlvData = std::make_shared<TDXTLV>(tlv->data());
    auto rec = fixedRecord(tlv, _Tag_Room_Single, kRecordSize);
    if (!rec) return;
    TDXPacked p(*rec);
    playerCode = p.u64(0);
    const uint32_t flags = p.u32(8);
    isVisitor = (flags >> 2) & 1;
    roleType = (flags >> 3) & 7;
    number = (flags >> 6) & 0xFF;
    roleEx = static_cast<uint16_t>((flags >> 14) & 0xFF);
    hasCleanMsg = (flags >> 22) & 1;
    lastUpdateTime = p.u32(16);
    token = p.u32(20);
    today = p.u32(28);
    nickName = p.text(32, kNameSize);
    nickSpell = p.text(64, kSpellSize);
}

std::shared_ptr<TDXDataText> TDXDataRoomMember::memberNameText() {
    pType = TDXDataPartion::kRoomMember;
    elementCode = roomCode;
    if (!nickNameText_)
        nickNameText_ = TDXDataText::initWithCode(playerCode, pType, elementCode, nickName);
    nickNameText_->color = contentColor();
    nickNameText_->elementCode = roomCode;
    nickNameText_->roomToken = token;
    return nickNameText_;
}

std::shared_ptr<TDXMemberGroup> TDXMemberGroup::groupWithTitle(const std::string& title) {
    auto g = std::make_shared<TDXMemberGroup>();
    g->title = title;
    return g;
}
