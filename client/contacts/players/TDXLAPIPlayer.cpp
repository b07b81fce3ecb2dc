#include "client/contacts/players/TDXLAPIPlayer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "client/contacts/players/TDXPlayerTags.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/shell/AppDelegate.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/map/places.h"

using namespace player_tags;

namespace {

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIPlayer::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

// A reading copy of the answer, so parsing never moves the shared cursor.
TDXTLV answerOf(const TDXDataErrorPtr& e) {
    return e && e->tlvResult ? TDXTLV(e->tlvResult->data()) : TDXTLV();
}

bool succeeded(const TDXDataErrorPtr& e) {
    return e && e->succeed();
}

template <class R>
std::vector<std::shared_ptr<R>> packedRecordsOf(TDXTLV& t, uint16_t tag) {
    std::vector<std::shared_ptr<R>> out;
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV())
        out.push_back(TDXData::initWithData<R>(t.currentValue()));
    return out;
}

// Little-endian 32-bit values of a fixed-size list: missing ones read 0, extra bytes are ignored.
std::vector<uint32_t> fixedInts(const std::optional<TDXBytes>& value, size_t count) {
    std::vector<uint32_t> out;
    if (!value) return out;
    TDXPacked p(*value);
    for (size_t i = 0; i < count; ++i) out.push_back(p.u32(i * 4));
    return out;
}

std::shared_ptr<TDXDataAccount> loggedInAccount() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

TDXPlayerPtr playerOf(const TDXDataErrorPtr& e) {
    if (!succeeded(e)) return nullptr;
    TDXTLV t = answerOf(e);
    return TDXData::initWithTlv<TDXDataPlayer>(&t);
}

void fail(const TDXLAPIPlayer::FailureBlock& failure, const TDXDataErrorPtr& e) {
    if (failure) failure(e ? e->errDesc() : std::string());
}

// Name-cache kinds: the mask, the optional kind of five-element data, the answer tag, the part
// type the names are cached under and how each value is laid out.
enum class NameLayout { Element5, RecordA, RecordB, RecordC };
struct NameKind {
    uint32_t mask;
    std::optional<uint32_t> kind;
    uint16_t tag;
    uint32_t pType;
    NameLayout layout;
};

NameKind nameKindOf(uint8_t type) {
    switch (type) {
        case 0:
            return {1, 1, kTagData, TDXDataPartion::kPlayer, NameLayout::Element5};
        case 1:
            return {2, {}, kTagFriend, TDXDataPartion::kDisplayName, NameLayout::RecordA};
        case 2:
            return {4, {}, kTagRoomNick, TDXDataPartion::kRoomMember, NameLayout::RecordB};
        case 3:
            return {8, {}, kTagStaffName, TDXDataPartion::kWorkMember, NameLayout::RecordB};
        case 4:
            return {16, {}, kTagRoomName, TDXDataPartion::kRoom, NameLayout::RecordC};
        case 5:
            return {1, 2, kTagEntity, TDXDataPartion::kEntity, NameLayout::Element5};
        case 6:
            return {1, 4, kTagProduct, TDXDataPartion::kProduct, NameLayout::Element5};
        case 7:
            return {32, {}, kTagPlayerNick, TDXDataPartion::kPlayer, NameLayout::RecordA};
        default:
            return {1, {}, kTagPlayerNick, TDXDataPartion::kPlayer, NameLayout::Element5};
    }
}

// What a profile row shows while the user has no ID.
constexpr const char* kTidemarIDUnset = "未设置";

// Record sizes and the offset and width of the name in each.
constexpr size_t kRecordASize = 48, kRecordBSize = 56, kRecordCSize = 208;

// The parts one element of a name-cache answer gives: the name part, and for a player of the
// five-element store also its seal part.
std::vector<TDXPartion> partsOfElement(const NameKind& k, std::span<const uint8_t> value) {
    auto part = std::make_shared<TDXDataPartion>();
    part->type = k.pType;
    std::vector<TDXPartion> out{part};
    auto name = [&](const std::string& n) { part->setName(n); };
    switch (k.layout) {
        case NameLayout::RecordA: {
            std::array<uint8_t, kRecordASize> raw{};
            std::copy_n(value.begin(), std::min(value.size(), raw.size()), raw.begin());
            TDXPacked p(raw);
            part->code = p.u64(0);
            name(p.text(8, 40));
            break;
        }
        case NameLayout::RecordB: {
            std::array<uint8_t, kRecordBSize> raw{};
            std::copy_n(value.begin(), std::min(value.size(), raw.size()), raw.begin());
            TDXPacked p(raw);
            part->code = p.u64(0);
            part->elementCode = p.u64(8);
            name(p.text(16, 40));
            break;
        }
        case NameLayout::RecordC: {
            std::array<uint8_t, kRecordCSize> raw{};
            std::copy_n(value.begin(), std::min(value.size(), raw.size()), raw.begin());
            TDXPacked p(raw);
            part->code = p.u64(0);
            name(p.text(8, 200));
            break;
        }
        case NameLayout::Element5: {
            // The record reader finds the packed record under its own tag.
            TDXTLV wrapped;
            uint16_t tag = kTagData;
            if (k.tag == kTagEntity || k.tag == kTagProduct) tag = k.tag;
            wrapped.addTagWithData(tag, value);
            auto rec = TDXData::initWithTlv<TDXData5Element>(&wrapped);
            part->code = rec->code;
            switch (TDXCode::dataWithCode(rec->code)->type()) {
                case 0:
                    part->type = TDXDataPartion::kPlayer;
                    break;
                case 1:
                    part->type = TDXDataPartion::kElement1;
                    break;
                case 4:
                    part->type = TDXDataPartion::kLand;
                    break;
                default:
                    break;
            }
            name(rec->name);
            if (TDXCode::dataWithCode(rec->code)->type() == 0) {
                auto seal = std::make_shared<TDXDataPartion>();
                seal->type = TDXDataPartion::kFishSeal;
                seal->code = rec->code;
                seal->setName(rec->sealString());
                out.push_back(seal);
            }
            break;
        }
    }
    return out;
}

}  // namespace

// ---- failure texts ----

std::optional<std::string> TDXLAPIPlayer::parseMoreError(TDXDataError& e) {
    const int32_t s = e.errStatus;
    switch (e.errCMD()) {
        case _Cmd_Set_PlayerInfo:
            if (s == 512) return "Velto号为空";
            if (s == 522) return "Velto号不存在";
            if (s == 527) return "Velto号存在";
            break;
        case _Cmd_Player_Set_Vest:
            if (s == 517) return "Velto号格式错误";
            if (s == 522) return "名称为空";
            if (s == 523) return "Velto号为空";
            if (s == 552) return "副号没空间";
            if (s == 1685) return "鱼数不够";
            break;
        case _Cmd_Player_Get_Step:
            if (s == 560) return "检查失败";
            break;
        case _Cmd_Acct_Set_Password:
            if (s == 537) return "原密码和新密码不能一样";
            if (s == 82) return "原密码错误";
            break;
        case _Cmd_Operator_Ins_ComparePassword:
            if (s == 82) return "密码对比不一致";
            if (s == 517) return "密码错误";
            if (s == 512) return "请输入密码";
            break;
        case _Cmd_Element_Ins_ReplacePhone: {
            TDXTLV asked(e.tlvOriginal ? TDXTLV(e.tlvOriginal->data()) : TDXTLV());
            switch (asked.seekInt(kTagMode)) {
                case 1:
                    if (s == 512) return "新手机号码不存在";
                    if (s == 513) return "旧手机号码不存在";
                    if (s == 517) return "新旧号码一致";
                    if (s == 527) return "新号码已被使用";
                    break;
                case 2:
                    if (s == 385) return "验证码生成失败";
                    break;
                case 3:
                    if (s == 8) return "验证码失效";
                    if (s == 385) return "短信验证失败";
                    if (s == 513) return "你输入的验证码不存在";
                    if (s == 522) return "旧账号不存在";
                    if (s == 1029) return "验证码不一致";
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

// ---- player queries and cached names ----

void TDXLAPIPlayer::getPlayerBasic(uint64_t code, uint8_t part, uint8_t getType,
                                   PlayerBlock block) {
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithInt(kTagPart, part);
    t->addTagWithInt(kTagMode, 1);
    t->addTagWithLargeInt(kTagCode, code);
    t->addTagWithInt(kTagGetType, getType);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (block) block(playerOf(e), e);
    });
}

void TDXLAPIPlayer::getPlayerPhone(uint8_t getType, PlayerBlock block) {
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithInt(kTagPart, kPlayerPartPhone);
    t->addTagWithInt(kTagGetType, getType);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (block) block(playerOf(e), e);
    });
}

void TDXLAPIPlayer::getPlayerSign(uint64_t code, uint8_t getType, PlayerBlock block) {
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithInt(kTagPart, kPlayerPartCacheNames);
    t->addTagWithInt(kTagGetType, getType);
    t->addTagWithLargeInt(kTagPlayer, code);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (block) block(playerOf(e), e);
    });
}

void TDXLAPIPlayer::getPlayerIcon(uint64_t code, uint8_t style, uint8_t getType, PhotoBlock block) {
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithInt(kTagPart, kPlayerPartIcon);
    t->addTagWithLargeInt(kTagPlayer, code);
    t->addTagWithInt(kTagGetType, getType);
    static constexpr std::array<uint16_t, 3> kSizes = {kTagThumb, kTagMedium, kTagRaw};
    if (style < kSizes.size()) t->addTagWithByte(kSizes[style], 1);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        std::shared_ptr<TDXDataPhoto> photo;
        if (succeeded(e)) {
            TDXTLV r = answerOf(e);
            photo = TDXData::initWithTlv<TDXDataPhoto>(&r);
        }
        block(photo, e);
    });
}

void TDXLAPIPlayer::getPlayerDispName(uint64_t context, uint32_t token, uint64_t playerCode,
                                      uint8_t showType, uint8_t getType, PlayerBlock block) {
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithInt(kTagPart, kPlayerPartName);
    t->addTagWithInt(kTagMode, showType);
    // The engine's own lookup of rule 1 only answers from the device.
    t->addTagWithInt(kTagGetType, showType == 1 ? uint8_t{kPlayerGetLocal} : getType);
    t->addTagWithLargeInt(kTagPlayer, playerCode);
    t->addTagWithLargeInt(kTagCode, playerCode);
    if (context) {
        t->addTagWithLargeInt(kTagContext, context);
        t->addTagWithInt(kTagToken, token);
    } else {
        t->addTagWithLargeInt(kTagContext,
                              showType ? TDXClientEnv::loginAccountCode() : playerCode);
    }
    post(t, [block, playerCode](const TDXDataErrorPtr& e) {
        if (!block) return;
        auto player = TDXData::init<TDXDataPlayer>();
        player->playerCode = playerCode;
        TDXTLV r = answerOf(e);
        player->setNickName(r.seekString(kTagName));
        player->nickSpell = r.seekString(kTagSpell);
        block(player, e);
    });
}

void TDXLAPIPlayer::getCacheNameWithType(uint8_t type, PartionsBlock block) {
    const NameKind k = nameKindOf(type);
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithInt(kTagPart, kPlayerPartCacheNames);
    t->addTagWithInt(kTagNameMask, k.mask);
    if (k.kind) t->addTagWithInt(kTagMode, *k.kind);
    cmdPost(t, TDXClientEnv::globalQueue(), [block, k](const TDXDataErrorPtr& e) {
        if (!succeeded(e)) {
            if (block) block(std::nullopt, e);
            return;
        }
        TDXTLV r = answerOf(e);
        TDXPartionList unnamed;
        std::vector<TDXCacheEntry> names, seals;
        TDXPartion lastName, lastSeal;
        for (bool ok = r.seekTag(k.tag); ok; ok = r.nextTLV()) {
            for (const auto& part : partsOfElement(k, r.currentValue())) {
                if (!part->textDecode || part->textDecode->empty()) {
                    unnamed.push_back(part);
                    continue;
                }
                TDXCacheEntry entry{part->code, TDXDataText::getCachePartionType(part, true),
                                    *part->textDecode, part->elementCode};
                if (part->type == TDXDataPartion::kFishSeal) {
                    seals.push_back(std::move(entry));
                    lastSeal = part;
                } else {
                    names.push_back(std::move(entry));
                    lastName = part;
                }
            }
        }
        if (!names.empty()) TDXDataText::setCacheData(names, lastName);
        if (!seals.empty()) TDXDataText::setCacheData(seals, lastSeal);
        if (block) block(unnamed, e);
    });
}

void TDXLAPIPlayer::getFishPictureWithType(uint32_t type, uint64_t playerCode,
                                           TDXResultBlock block) {
    auto t = request(_Cmd_Player_Get_Omen);
    if (playerCode) t->addTagWithLargeInt(kTagOmenPlayer, playerCode);
    t->addTagWithInt(kTagMode, type);
    cmdPost(t, TDXClientEnv::globalQueue(), std::move(block));
}

void TDXLAPIPlayer::getIssuerAndEntityWithCode(uint64_t code, FishRankBlock block) {
    auto t = request(_Cmd_Get_PlayerInfo);
    t->addTagWithLargeInt(kTagCode, code);
    t->addTagWithInt(kTagGetType, kPlayerGetServer);
    t->addTagWithInt(kTagPart, kPlayerPartPersonal);
    t->addTagWithInt(kTagMode, 3);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        FishRankList out;
        for (auto [tag, entity] : {std::pair{kTagIssuerRank, true}, std::pair{kTagEntity, false}}) {
            TDXTLV inner(r.seekData(tag).value_or(TDXBytes{}));
            auto rank = TDXData::initWithTlv<TDXDataFishRank>(&inner);
            rank->setIsEntity(entity);
            out.push_back(rank);
        }
        block(out, e);
    });
}

// ---- profile and account-setting writes ----

void TDXLAPIPlayer::setPlayerInfo(const TDXPlayerPtr& player, uint32_t part, uint32_t param,
                                  TDXResultBlock block) {
    auto t = request(_Cmd_Set_PlayerInfo);
    auto p = player ? player : TDXData::init<TDXDataPlayer>();
    const bool writesID =
        part == kPlayerSetID || part == kPlayerSetAccount || part == kPlayerSetHome;
    if (writesID && p->tidemarID == kTidemarIDUnset) {
        // The placeholder of a profile row is not an ID: refuse it as the server refuses an
        // empty one, without a request.
        auto e = TDXDataError::errWithDesc("Velto号为空");
        TDXClientEnv::mainQueue()([block, e] {
            if (block) block(e);
        });
        return;
    }
    if (part == kPlayerSetID) {
        t->addTagWithInt(kTagMode, 0);
        t->addTagWithString(kTagID, p->tidemarID);
    } else if (part == kPlayerSetNameIcon) {
        t->addTagWithInt(kTagSetPart, part);
        t->addTagWithLargeInt(kTagPlayer, p->playerCode);
        auto icon = p->nickNameText()->dataIcon;
        static constexpr std::array<uint16_t, 3> kSizes = {kTagThumb, kTagMedium, kTagRaw};
        if (param == kPlayerSetNameSign) {
            t->addTagWithString(kTagName, p->nickName());
            t->addTagWithString(kTagSignature, p->signature);
        } else if (param <= kPlayerSetRaw) {
            t->addTagWithData(kSizes[param - 1], icon.get());
        }
    } else if (part == kPlayerSetPersonal) {
        t->addTagWithInt(kTagSetPart, part);
        switch (param) {
            case kPlayerSetBirthday:
                // A birthday not chosen yet is not written: the server keeps the one it has.
                if (p->birthday) t->addTagWithInt(kTagBirthday, p->birthday);
                break;
            case kPlayerSetZodiac:
                t->addTagWithInt(kTagZodiac, p->zodiac);
                break;
            case kPlayerSetHoroscope:
                t->addTagWithInt(kTagHoroscope, p->horoscope);
                break;
            case kPlayerSetSurname:
                t->addTagWithInt(kTagSurname, p->surname()->surIndex);
                break;
            default:
                break;
        }
        if (p->gender) t->addTagWithInt(kTagGender, p->gender);
    } else if (part == kPlayerSetAccount || part == kPlayerSetHome) {
        t->addTagWithInt(kTagSetPart, part);
        t->addTagWithInt(kTagMode, param);
        t->addTagWithString(kTagID, p->tidemarID);
    } else {
        t->addTagWithInt(kTagSetPart, part);
        t->addTagWithInt(kTagMode, 1);
        t->addTagWithLargeInt(kTagRegion, p->city()->regionCode);
    }
    post(t, std::move(block));
}

void TDXLAPIPlayer::setPlayerInfoBirthDay(uint64_t playerCode, uint32_t date,
                                          TDXResultBlock block) {
    auto t = request(_Cmd_Player_Set_PlayerInfo);
    t->addTagWithInt(kTagBirthday, date);
    t->addTagWithLargeInt(kTagCode, playerCode);
    post(t, std::move(block));
}

void TDXLAPIPlayer::setPlayerIcon(uint64_t playerCode, const TDXBytes& thubData,
                                  const TDXBytes& mediaData, const TDXBytes& rawData,
                                  TDXResultBlock block) {
    auto t = request(_Cmd_Set_PlayerInfo);
    t->addTagWithInt(kTagSetPart, kPlayerSetNameIcon);
    t->addTagWithLargeInt(kTagPlayer, playerCode);
    t->addTagWithData(kTagThumb, &thubData);
    t->addTagWithData(kTagMedium, &mediaData);
    t->addTagWithData(kTagRaw, &rawData);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (succeeded(e)) {
            TDXTLV r = answerOf(e);
            cmdMonitor("player picture stored as " + std::to_string(r.seekLargeInt(kTagPicture)));
        }
        if (block) block(e);
    });
}

void TDXLAPIPlayer::getPlayerSettingInfoWithParam(uint8_t getType, uint32_t infoParam,
                                                  TDXResultBlock block) {
    auto t = request(_Cmd_Player_Get_Step);
    t->addTagWithInt(kTagPart, getType);
    t->addTagWithInt(kTagMode, infoParam);
    post(t, [block, infoParam](const TDXDataErrorPtr& e) {
        auto account = loggedInAccount();
        if (succeeded(e) && account) {
            TDXTLV r = answerOf(e);
            auto marked = [&] {
                TDXTLV m(r.data());
                m.addTagWithByte(kTagMode, static_cast<uint8_t>(infoParam));
                return m;
            };
            if (infoParam & kPlayerInfoSwitches) {
                TDXTLV m = marked();
                account->updateWithTlv(&m);
            } else if (infoParam & kPlayerInfoAccountState) {
                TDXTLV m = marked();
                account->updateAccountStateWithTlv(&m);
                std::vector<uint32_t> signs;
                for (bool ok = r.seekTag(kTagSignList); ok; ok = r.nextTLV())
                    signs.push_back(r.getAsShort());
                account->setSigns(std::move(signs));
            } else if (infoParam & kPlayerInfoOperators) {
                account->arrOperatorCode.clear();
                for (bool ok = r.seekTag(kTagOperators); ok; ok = r.nextTLV())
                    account->arrOperatorCode.push_back(r.getAsLargeInt());
            } else if (infoParam & kPlayerInfoFishChapters) {
                account->arrFishChapterCount.clear();
                for (bool ok = r.seekTag(kTagSeals); ok; ok = r.nextTLV())
                    account->arrFishChapterCount.push_back(r.getAsInt());
            } else if (infoParam & kPlayerInfoFishSigns) {
                account->arrFishSignCount.clear();
                for (bool ok = r.seekTag(kTagFishSigns); ok; ok = r.nextTLV())
                    account->arrFishSignCount.push_back(r.getAsShort());
            }
        }
        if (block) block(e);
    });
}

void TDXLAPIPlayer::setPlayerSettingInfo(const std::shared_ptr<TDXDataAccount>& account,
                                         uint32_t group, TDXResultBlock block) {
    auto t = request(_Cmd_Player_Set_Step);
    t->addTagWithInt(kTagMode, group);
    using Switch = std::pair<uint16_t, uint8_t TDXDataAccount::*>;
    std::vector<Switch> switches;
    switch (group) {
        case kPlayerSettingCycle:
            switches = {{292, &TDXDataAccount::enableCycleInfo}};
            break;
        case kPlayerSettingReminder:
            switches = {{695, &TDXDataAccount::enableNews},
                        {293, &TDXDataAccount::enableSound},
                        {294, &TDXDataAccount::enableVibrate},
                        {295, &TDXDataAccount::enableNight},
                        {32777, &TDXDataAccount::enableMsgDetail}};
            break;
        case kPlayerSettingWave:
            switches = {{2579, &TDXDataAccount::enableWave}};
            break;
        case kPlayerSettingPrivacy:
            switches = {{32774, &TDXDataAccount::enableStranger},
                        {2569, &TDXDataAccount::enablePullGoup}};
            break;
        case kPlayerSettingCarBubble:
            switches = {{1280, &TDXDataAccount::enableCarBubble}};
            break;
        case kPlayerSettingFeeds:
            // The part-reply switch goes out in 660 though the settings answer carries it in 698.
            switches = {{777, &TDXDataAccount::enableCircleSend},
                        {269, &TDXDataAccount::enableCircleReply},
                        {696, &TDXDataAccount::enableCirclePraise},
                        {643, &TDXDataAccount::enablePartSend},
                        {660, &TDXDataAccount::enablePartReply},
                        {644, &TDXDataAccount::enablePartPraise}};
            break;
        case kPlayerSettingPhoneCheck:
            switches = {{660, &TDXDataAccount::enablePhoneCheck}};
            break;
        case kPlayerSettingPhoneBook:
            switches = {{660, &TDXDataAccount::enablePhoneBook}};
            break;
        default:
            break;
    }
    if (account)
        for (const auto& [tag, field] : switches) t->addTagWithByte(tag, (*account).*field);
    post(t, std::move(block));
}

// The requests below carry passwords and codes: they are handed to the engine as they are and
// never written to the client log (the log writes the command and status of an answer only).
void TDXLAPIPlayer::changePassword(const std::string& oldPassword, const std::string& newPassword,
                                   TDXResultBlock block) {
    auto t = request(_Cmd_Acct_Set_Password);
    t->addTagWithString(kTagNewPassword, newPassword);
    t->addTagWithString(kTagOldPassword, oldPassword);
    t->addTagWithString(kTagDevice, getUUID().value_or(""));
    post(t, std::move(block));
}

void TDXLAPIPlayer::comparePassword(const std::string& password, TDXResultBlock block) {
    auto t = request(_Cmd_Operator_Ins_ComparePassword);
    t->addTagWithLargeInt(kTagCode, TDXClientEnv::loginAccountCode());
    t->addTagWithString(kTagPassword, password);
    post(t, std::move(block));
}

void TDXLAPIPlayer::changePhone(const std::string& newPhone, const std::string& oldPhone,
                                uint32_t param, uint8_t flag, const std::string& code,
                                TDXResultBlock block) {
    auto t = request(_Cmd_Element_Ins_ReplacePhone);
    t->addTagWithString(kTagID, newPhone);
    t->addTagWithString(kTagPhone, oldPhone);
    t->addTagWithInt(kTagMode, param);
    if (param == 3) {
        t->addTagWithByte(kTagFlag, flag);
        t->addTagWithString(kTagVerifyCode, code);
    }
    post(t, std::move(block));
}

void TDXLAPIPlayer::getPlayerSafeInfo(uint8_t param, TDXResultBlock block) {
    auto t = request(_Cmd_Player_Get_PlayerSafe);
    t->addTagWithByte(kTagPart, param);
    post(t, std::move(block));
}

void TDXLAPIPlayer::setPlayerProtection(uint8_t on, TDXResultBlock block) {
    auto t = request(_Cmd_Player_Set_Safe);
    t->addTagWithInt(kTagMode, 5);
    t->addTagWithByte(kTagProtection, on);
    post(t, std::move(block));
}

void TDXLAPIPlayer::addAccountRelation(const std::string& tidemarID, const std::string& nickName,
                                       TDXResultBlock block) {
    auto t = request(_Cmd_Player_Set_Vest);
    t->addTagWithString(kTagName, nickName);
    t->addTagWithString(kTagID, tidemarID);
    post(t, std::move(block));
}

void TDXLAPIPlayer::setRelationRemin(uint64_t code, uint8_t flag, TDXResultBlock block) {
    auto t = request(_Cmd_Player_Vest_Info_Remind);
    t->setCode(code);
    t->addTagWithInt(kTagPart, 0);
    t->addTagWithByte(kTagFlag, flag);
    post(t, std::move(block));
}

void TDXLAPIPlayer::getRelationRemin(uint64_t code, SwitchBlock block) {
    auto t = request(_Cmd_Player_Vest_Info_Remind);
    t->setCode(code);
    t->addTagWithInt(kTagPart, 1);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV r = answerOf(e);
        block(succeeded(e) ? r.seekByte(kTagFlag) : 0, e);
    });
}

// ---- regions and surnames ----

void TDXLAPIPlayer::getGeographyList(uint32_t level, uint64_t regionCode, RegionListBlock block) {
    auto t = request(_Cmd_Product_Geography);
    t->addTagWithInt(kTagMode, level);
    if (regionCode) t->addTagWithLargeInt(kTagRegion, regionCode);
    post(t, [block, regionCode](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) {
            block(std::nullopt, e);
            return;
        }
        TDXTLV r = answerOf(e);
        TDXRegionList list;
        for (bool ok = r.seekTag(kTagData); ok; ok = r.nextTLV()) {
            TDXTLV inner(r.currentValue());
            auto region = TDXData::initWithTlv<TDXdataRegion>(&inner);
            region->regionParent = regionCode;
            list.push_back(region);
        }
        block(list, e);
    });
}

void TDXLAPIPlayer::getGeographyRegion(uint64_t regionCode, RegionBlock block) {
    auto t = request(_Cmd_Product_Geography);
    t->addTagWithInt(kTagMode, 0);
    t->addTagWithLargeInt(kTagRegion, regionCode);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXRegionPtr region;
        if (succeeded(e)) {
            TDXTLV r = answerOf(e);
            std::optional<TDXBytes> last;
            for (bool ok = r.seekTag(kTagData); ok; ok = r.nextTLV()) last = r.getAsData();
            if (last) region = TDXData::initWithTlv<TDXdataRegion>(std::span<const uint8_t>(*last));
        }
        block(region, e);
    });
}

void TDXLAPIPlayer::reverseGeographyWithCode(uint64_t code, RegionNameBlock block) {
    auto t = request(_Cmd_Product_Geography);
    t->addTagWithInt(kTagMode, 0);
    t->addTagWithLargeInt(kTagRegionReverse, code);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) {
            block(std::nullopt, e);
            return;
        }
        // The name comes in the region element of the answer, or at its top level.
        TDXTLV r = answerOf(e);
        std::string name;
        if (auto element = r.seekData(kTagData)) name = TDXTLV(*element).seekString(kTagName);
        if (name.empty()) name = r.seekString(kTagName);
        block(std::map<std::string, std::string>{{"reginName", name}}, e);
    });
}

namespace {

const char* const kLocationFailed = "获取位置失败";

// One level of the location chain: lists the level under the parent and takes the first
// region named as the placemark's entry, then runs the next step with it.
void chainLevel(uint32_t level, uint64_t parent, std::vector<std::string> names,
                TDXRegionList found, TDXLAPIPlayer::RegionListBlock block) {
    TDXLAPIPlayer::getGeographyList(
        level, parent,
        [level, names, found, block](const std::optional<TDXRegionList>& list,
                                     const TDXDataErrorPtr& e) mutable {
            TDXRegionPtr match;
            if (list)
                for (const auto& r : *list)
                    if (r->reginName == names[level - 1]) {
                        match = r;
                        break;
                    }
            if (!match) {
                if (block) block(std::nullopt, TDXDataError::errWithDesc(kLocationFailed));
                return;
            }
            found.push_back(match);
            if (level == 3) {
                if (block) block(found, e);
                return;
            }
            chainLevel(level + 1, match->regionCode, names, found, block);
        });
}

}  // namespace

void TDXLAPIPlayer::getGeographySelf(int32_t longitude, int32_t latitude, RegionListBlock block) {
    auto geocoder = pf::CLGeocoder::make();
    pf::CLLocation where(latitude / 1e6, longitude / 1e6);
    geocoder->reverseGeocodeLocation(where, [geocoder, block](
                                                const std::vector<pf::CLPlacemark>& marks,
                                                const pf::PlaceError*) {
        if (marks.empty()) {
            if (block) block(std::nullopt, TDXDataError::errWithDesc(kLocationFailed));
            return;
        }
        const auto& m = marks.front();
        chainLevel(1, 0, {m.address("Country"), m.address("State"), m.address("City")}, {}, block);
    });
}

void TDXLAPIPlayer::getSurName(uint32_t index, uint32_t param, SurnameBlock block) {
    auto t = request(_Cmd_Public_Down_Surname_Name);
    t->addTagWithInt(kTagMode, param);
    if (param == 1) t->addTagWithInt(kTagSurnameIndex, index);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        std::shared_ptr<TDXDataSurname> s;
        if (succeeded(e)) {
            TDXTLV r = answerOf(e);
            s = TDXData::initWithTlv<TDXDataSurname>(&r);
        }
        block(s, e);
    });
}

void TDXLAPIPlayer::getSurNameIndex(const std::vector<std::string>& names, SurnameBlock block) {
    auto t = request(_Cmd_Public_Down_Surname_Index);
    for (const auto& n : names) t->addTagWithString(kTagName, n);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        std::shared_ptr<TDXDataSurname> s;
        if (succeeded(e)) {
            TDXTLV r = answerOf(e);
            s = TDXData::initWithTlv<TDXDataSurname>(&r);
        }
        block(s, e);
    });
}

// ---- rankings ----

void TDXLAPIPlayer::playerGetOmenRankWithCode(uint64_t code, OmenRankBlock success,
                                              FailureBlock failure) {
    auto t = request(_Cmd_Player_Get_OmenRank);
    t->addTagWithLargeInt(kTagOmenPlayer, code);
    t->addTagWithInt(kTagGetType, 2);
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (!succeeded(e)) return fail(failure, e);
        if (!success) return;
        TDXTLV r = answerOf(e);
        std::shared_ptr<TDXDataOmen> omen;
        if (auto v = r.seekData(kTagData)) omen = TDXData::initWithData<TDXDataOmen>(*v);
        auto list = [&](uint16_t tag, size_t n) { return fixedInts(r.seekData(tag), n); };
        std::vector<uint32_t> sex;
        for (uint16_t tag : {kTagSexMale, kTagSexFemale})
            if (r.seekTag(tag)) sex.push_back(r.getAsInt());
        success(omen, list(kTagZodiacList, 12), list(kTagSolarList, 12), list(kTagElementList, 5),
                sex);
    });
}

void TDXLAPIPlayer::playerGetStepCountWithCode(uint64_t code, StepCountBlock success,
                                               FailureBlock failure) {
    auto t = request(_Cmd_Player_Get_OmenRank);
    t->addTagWithInt(kTagMode, 1);
    t->addTagWithLargeInt(kTagOmenPlayer, code);
    t->addTagWithInt(kTagGetType, 2);
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (!succeeded(e)) return fail(failure, e);
        TDXTLV r = answerOf(e);
        if (success) success(r.seekInt(kTagStepCount), r.seekInt(kTagTime));
    });
}

void TDXLAPIPlayer::playerGetOmenUpWithParam(uint32_t param, uint64_t playerCode, int8_t rankType,
                                             uint32_t time, TDXResultBlock block) {
    auto t = request(_Cmd_Player_Get_OmenUp);
    t->addTagWithInt(kTagMode, param);
    if (param == 0) {
        t->addTagWithLargeInt(kTagFriend, playerCode);
        t->addTagWithInt(kTagTime, time);
        t->addTagWithByte(kTagRankType, static_cast<uint8_t>(rankType));
    }
    post(t, std::move(block));
}

void TDXLAPIPlayer::playerGetFiveRankWithParam(uint32_t param, uint32_t count, uint64_t time,
                                               FiveRankBlock success, FailureBlock failure) {
    auto t = request(_Cmd_Player_Get_FiveRank);
    t->addTagWithInt(kTagGetType, param);
    if (param == 0) t->addTagWithInt(kTagCount, count);
    if (param == 1 || param == 3) t->addTagWithLargeInt(kTagTime, time);
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (!succeeded(e)) return fail(failure, e);
        TDXTLV r = answerOf(e);
        if (success) success(fiveRankDaysWithTLV(&r, TDXClientEnv::loginAccountCode()));
    });
}

TDXLAPIPlayer::FiveRankDays TDXLAPIPlayer::fiveRankDaysWithTLV(const TDXTLV* tlv,
                                                               uint64_t accountCode) {
    FiveRankDays days;
    if (!tlv) return days;
    TDXTLV r(tlv->data());
    for (bool ok = r.seekTag(kTagSolarList); ok; ok = r.nextTLV()) {
        TDXTLV day(r.currentValue());
        const uint64_t time = day.seekLargeInt(kTagTime);
        const uint64_t from = day.seekLargeInt(kTagContext);
        const uint32_t dayNumber = day.seekInt(kTagDay);
        std::vector<uint32_t> averages = fixedInts(day.seekData(kTagAverages), 5);
        std::vector<uint32_t> places = fixedInts(day.seekData(kTagPlaces), 5);
        averages.resize(5);
        places.resize(5);
        std::vector<std::shared_ptr<TDXDataRankItem>> own;
        if (auto v = day.seekData(kTagZodiacList))
            for (size_t off = 0; off + TDXDataRankItem::kOwnSize <= v->size();
                 off += TDXDataRankItem::kOwnSize)
                own.push_back(TDXData::initWithData<TDXDataRankItem>(
                    std::span<const uint8_t>(v->data() + off, TDXDataRankItem::kOwnSize)));
        std::vector<std::shared_ptr<TDXDataFiveRank>> five;
        for (int8_t k = 0; k < 5; ++k) {
            auto rank = TDXData::init<TDXDataFiveRank>();
            rank->rankDay = dayNumber;
            rank->rankFrom = from;
            rank->rankTime = time;
            rank->rankAverage = averages[static_cast<size_t>(k)];
            rank->rankIndex = places[static_cast<size_t>(k)] + 1;
            if (static_cast<size_t>(k) < own.size()) {
                rank->rankSelf = own[static_cast<size_t>(k)];
                rank->rankSelf->itemWho = accountCode;
                rank->rankSelf->itemIndex = rank->rankIndex;
                rank->rankSelf->itemRankType = k;
            }
            rank->setRankType(k);
            if (auto v = day.seekData(static_cast<uint16_t>(kTagData + k))) {
                uint32_t index = 0;
                for (size_t off = 0; off + TDXDataRankItem::kListSize <= v->size();
                     off += TDXDataRankItem::kListSize) {
                    auto item = TDXData::initWithData<TDXDataRankItem>(
                        std::span<const uint8_t>(v->data() + off, TDXDataRankItem::kListSize));
                    item->itemIndex = ++index;
                    rank->mArrRank.push_back(item);
                }
            }
            five.push_back(rank);
        }
        days.push_back(std::move(five));
    }
    return days;
}

void TDXLAPIPlayer::playerGetFiveRankUpParam(uint8_t param, uint64_t time, uint64_t sender,
                                             int8_t rankType, FiveRankUpBlock success,
                                             FailureBlock failure) {
    auto t = request(_Cmd_Player_Get_FiveRank_Up);
    t->addTagWithLargeInt(kTagTime, time);
    t->addTagWithByte(kTagGetType, param);
    if (param == 1 || param == 3) t->addTagWithByte(kTagMode, static_cast<uint8_t>(rankType));
    if (param == 4) t->addTagWithLargeInt(kTagSender, sender);
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (!succeeded(e)) return fail(failure, e);
        TDXTLV r = answerOf(e);
        if (success) success(packedRecordsOf<TDXDataFiveRankUp>(r, kTagData));
    });
}

// ---- roles, licences and seals ----

void TDXLAPIPlayer::playerGetSelalList(SealListBlock block) {
    post(request(_Cmd_Chat_GetSealMsg), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) return block(std::nullopt, e);
        TDXTLV r = answerOf(e);
        block(packedRecordsOf<TDXDataSeal>(r, kTagData), e);
    });
}

bool TDXLAPIPlayer::operatorRoleMatches(int64_t requested, int64_t roleType) {
    switch (requested) {
        case 44:
            return roleType >= 2 && roleType <= 9;
        case 147:
            return roleType >= 48 && roleType <= 50;
        case 4096:
            return true;
        default:
            return roleType == requested;
    }
}

void TDXLAPIPlayer::playerGetOperatorRoleWithDataType(uint8_t dataType, int64_t roleType,
                                                      RoleListBlock success, FailureBlock failure) {
    auto t = request(_Cmd_Player_Get_MyBusinessList);
    t->addTagWithByte(kTagGetType, dataType);
    post(t, [roleType, success, failure](const TDXDataErrorPtr& e) {
        if (!succeeded(e)) return fail(failure, e);
        TDXTLV r = answerOf(e);
        auto all = packedRecordsOf<TDXDataOperatorRole>(r, kTagData);
        std::vector<std::shared_ptr<TDXDataOperatorRole>> kept;
        for (const auto& role : all)
            if (operatorRoleMatches(roleType, role->roleType)) kept.push_back(role);
        if (success) success(kept);
    });
}

void TDXLAPIPlayer::playerGetLicenseWithDataType(uint8_t dataType, LicenseListBlock block) {
    auto t = request(_Cmd_Player_Licenselist);
    t->addTagWithByte(kTagGetType, dataType);
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) return block(std::nullopt, e);
        TDXTLV r = answerOf(e);
        block(packedRecordsOf<TDXDataLicense>(r, kTagData), e);
    });
}

void TDXLAPIPlayer::getSystemRoleListForPerson(SystemRoleListBlock block) {
    post(request(_Cmd_Player_Eg_GetSystemRoles), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!succeeded(e)) return block(std::nullopt, e);
        TDXTLV r = answerOf(e);
        block(packedRecordsOf<TDXDataRoles>(r, kTagData), e);
    });
}
