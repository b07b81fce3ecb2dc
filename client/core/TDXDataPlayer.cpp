#include "client/core/TDXDataPlayer.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Tags of the player record's two forms.
enum : uint16_t {
    kPlayerTagID = 3,
    kPlayerTagPhone = 4,
    kPlayerTagSurname = 18,
    kPlayerTagZodiac = 19,  // the honor flag in the account-state form
    kPlayerTagHoroscope = 20,
    kPlayerTagSealState = 134,
    kPlayerTagRegion = 144,
    kPlayerTagName = 256,
    kPlayerTagSignature = 259,  // the single flag in the account-state form
    kPlayerTagBirthday = 267,
    kPlayerTagGender = 268,
    kPlayerTagAge = 288,
    kPlayerTagOpen = 289,
    kPlayerTagRegister = 656,
    kPlayerTagFishType = 662,
    kPlayerTagReserved = 674,
    kPlayerTagSealValue = 706,
    kPlayerTagFishRank = 707,
    kPlayerTagForm = 739,
    kPlayerTagHaveCar = 741,
    kPlayerTagUpdateDate = 761,
    kPlayerTagWaterRank = 1285,
    kPlayerTagSeals = 1287,
    kPlayerTagSignWeek = 1675,
    kPlayerTagFishTeam = 2578,
    kPlayerTagFishBig = 4609,
    kPlayerTagBill = 4736,
    kPlayerTagTrigger = 4992,
    kPlayerTagSpell = 35095,
};

constexpr uint8_t kPlayerFormAccountState = 2;

constexpr std::array<const char*, 9> kPlayerSignNames = {
    "空章", "海螺章", "贝壳章", "海星章", "月亮章", "太阳章", "星星章", "银河章", "鱼帝章"};

struct PlayerCharmGroup {
    uint16_t first;
    TDXColor color;
    std::array<const char*, 10> words;
};
constexpr std::array<PlayerCharmGroup, 4> kPlayerCharmGroups = {{
    {848,
     0xFFFF7573,
     {"漂亮", "帅气", "幽默", "可爱", "沉稳", "大气", "骚包", "逗逼", "呆萌", "达人"}},
    {864,
     0xFF59D7A9,
     {"爽快", "风度", "温柔", "贤惠", "睿智", "亲和", "真诚", "君子", "愤青", "有为"}},
    {880,
     0xFFFFAE20,
     {"志同", "默契", "拍档", "良师", "益友", "同窗", "发小", "战友", "损友", "携手"}},
    {896,
     0xFF43C6F3,
     {"闺蜜", "死党", "红颜", "蓝颜", "灵犀", "莫逆", "死鬼", "手足", "忘年", "贵人"}},
}};

}  // namespace

void TDXDataPlayer::setDefaultValue() {
    TDXData::setDefaultValue();
    dataSign = TDXData::initWithTlv<TDXDataSign>(tlvData.get());
}

bool TDXDataPlayer::isAccountStateForm(const TDXTLV* tlv) {
    if (!tlv) return false;
    TDXTLV t(tlv->data());
    return (t.seekByte(kPlayerTagForm) & kPlayerFormAccountState) != 0;
}

void TDXDataPlayer::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    // A missing TLV reads as one without elements.
    TDXTLV t(tlv ? TDXTLV(tlv->data()) : TDXTLV());
    if (isAccountStateForm(&t)) return;

    setNickName(t.seekString(kPlayerTagName));
    signature = t.seekString(kPlayerTagSignature);
    registerTime = t.seekInt(kPlayerTagRegister);
    birthday = t.seekInt(kPlayerTagBirthday);
    tidemarID = t.seekString(kPlayerTagID);
    age = t.seekByte(kPlayerTagAge);
    gender = static_cast<uint8_t>(t.seekInt(kPlayerTagGender));
    open = t.seekByte(kPlayerTagOpen);
    nickSpell = t.seekString(kPlayerTagSpell);
    zodiac = t.seekInt(kPlayerTagZodiac);
    horoscope = t.seekInt(kPlayerTagHoroscope);
    surname()->surIndex = t.seekInt(kPlayerTagSurname);
    phone = t.seekString(kPlayerTagPhone);
    city()->regionCode = t.seekLargeInt(kPlayerTagRegion);

    if (auto seals = t.seekData(kPlayerTagSeals)) {
        TDXTLV inner(*seals);
        std::vector<uint32_t> list;
        for (bool ok = inner.seekTag(kPlayerTagSealValue); ok; ok = inner.nextTLV())
            list.push_back(inner.getAsInt());
        setSigns(std::move(list));
    }
    if (t.seekTag(kPlayerTagSignWeek)) {
        if (!dataSign) dataSign = TDXData::init<TDXDataSign>();
        dataSign->updateWithTlv(&t);
    }
}

void TDXDataPlayer::updateAccountStateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXTLV t(tlv->data());
    bill = t.seekShort(kPlayerTagBill);
    isHaveCar = t.seekByte(kPlayerTagHaveCar);
    isTrigger = t.seekByte(kPlayerTagTrigger);
    isHonor = t.seekByte(kPlayerTagZodiac);
    fishTeam = t.seekShort(kPlayerTagFishTeam);
    fishType = t.seekShort(kPlayerTagFishType);
    reserved = t.seekInt(kPlayerTagReserved);
    single = t.seekByte(kPlayerTagSignature);
    waterRank = t.seekByte(kPlayerTagWaterRank);
    fishChapterState = t.seekByte(kPlayerTagSealState);
    fishBig = t.seekByte(kPlayerTagFishBig);
    fishRank = t.seekByte(kPlayerTagFishRank);
    updateDate = t.seekInt(kPlayerTagUpdateDate);
}

void TDXDataPlayer::setNickName(const std::string& name) {
    std::shared_ptr<const TDXBytes> icon;
    if (nickNameText_) {
        icon = nickNameText_->dataIcon;
        if (!icon && !nickNameText_->array.empty()) icon = nickNameText_->array.front()->dataIcon;
    }
    nickName_ = name;
    nickNameText_.reset();
    if (!icon) return;  // made on the next read, from the code of that moment
    nickNameText();
    nickNameText_->dataIcon = icon;
    if (!nickNameText_->array.empty()) nickNameText_->array.front()->dataIcon = icon;
}

std::shared_ptr<TDXDataText> TDXDataPlayer::nickNameText() {
    if (!nickNameText_) {
        // Without a code there is no player to name: the text is the name alone (maybe empty).
        if (!playerCode)
            nickNameText_ = TDXDataText::initWithText(nickName_);
        else if (pType)
            nickNameText_ = TDXDataText::initWithCode(playerCode, pType, elementCode, nickName_);
        else
            nickNameText_ = TDXDataText::initWithCode(playerCode, nickName_);
    }
    return nickNameText_;
}

std::shared_ptr<TDXDataText> TDXDataPlayer::signText() {
    if (!signText_ || signText_->isEmpty()) {
        std::string list;
        for (size_t i = 0; i < signs.size(); ++i) {
            if (i) list += ',';
            list += std::to_string(signs[i]);
        }
        signText_ = TDXDataText::init();
        signText_->addFishSeal(playerCode, list);
    }
    return signText_;
}

std::shared_ptr<TDXdataRegion> TDXDataPlayer::city() {
    if (!city_) city_ = TDXData::init<TDXdataRegion>();
    return city_;
}

std::shared_ptr<TDXDataSurname> TDXDataPlayer::surname() {
    if (!surname_) surname_ = TDXData::init<TDXDataSurname>();
    return surname_;
}

std::string TDXDataPlayer::retrieval() const {
    if (!nickSpell.empty() && std::isalpha(static_cast<unsigned char>(nickSpell[0])))
        return std::string(
            1, static_cast<char>(std::toupper(static_cast<unsigned char>(nickSpell[0]))));
    return "#";
}

std::string TDXDataPlayer::getSignNameWithType(uint8_t type) {
    return type < kPlayerSignNames.size() ? kPlayerSignNames[type] : "";
}

std::string TDXDataPlayer::getSymbolNameWithType(uint16_t type, std::optional<TDXColor>* color) {
    // A group owns the types up to its upper bound, so a type in a gap below a group takes
    // that group's colour but has no word.
    const PlayerCharmGroup* group = nullptr;
    if (type <= 857)
        group = &kPlayerCharmGroups[0];
    else if (type <= 873)
        group = &kPlayerCharmGroups[1];
    else if (type <= 889)
        group = &kPlayerCharmGroups[2];
    else if (type <= 905)
        group = &kPlayerCharmGroups[3];
    if (color) {
        if (group)
            *color = group->color;
        else
            color->reset();
    }
    if (!group || type < group->first) return "";
    return std::string(group->words[type - group->first]) + "符";
}
