#include "client/core/TDXDataPlayer.h"

#include <cctype>
#include <string>

namespace {
constexpr uint16_t kTagSignWeek = 1675;
}  // namespace

void TDXDataPlayer::setDefaultValue() {
    TDXData::setDefaultValue();
    dataSign = TDXData::initWithTlv<TDXDataSign>(tlvData.get());
}

void TDXDataPlayer::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlv || !dataSign) return;
    TDXTLV t(tlv->data());
    if (t.seekTag(kTagSignWeek)) dataSign->updateWithTlv(&t);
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
    // Without a code there is no player to name: the text is the name alone (maybe empty).
    if (!nickNameText_)
        nickNameText_ = playerCode ? TDXDataText::initWithCode(playerCode, nickName_)
                                   : TDXDataText::initWithText(nickName_);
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

std::string TDXDataPlayer::retrieval() const {
    if (!nickSpell.empty() && std::isalpha(static_cast<unsigned char>(nickSpell[0])))
        return std::string(
            1, static_cast<char>(std::toupper(static_cast<unsigned char>(nickSpell[0]))));
    return "#";
}
