#include "client/contacts/charms/TDXVFriendsBattleCell.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXImageName.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<TDXVFriendsBattleCell> TDXVFriendsBattleCell::make(
    const std::string& reuseIdentifier) {
    return TDXTableViewCellBase::initWithStyle<TDXVFriendsBattleCell>(
        pf::UITableViewCellStyle::Default, reuseIdentifier);
}

void TDXVFriendsBattleCell::setup() {
    TDXTableViewCellOneSmall::setup();
    setWidthRightLabDesc(kRightDescWidth);
}

std::string TDXVFriendsBattleCell::stringOf(const TDXBattleRow& row, const std::string& key) {
    auto it = row.find(key);
    if (it == row.end()) return {};
    if (const auto* s = std::any_cast<std::string>(&it->second)) return *s;
    return {};
}

void TDXVFriendsBattleCell::setData(const TDXBattleRow& row, int64_t sign) {
    setSeparateBottomX(sign == 1 ? 0.5 : 0);
    imgVIcon()->setImage(imageWithFileName(stringOf(row, "image")));
    txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(stringOf(row, "title")));
    auto lv = row.find("lv");
    if (lv != row.end() && std::any_cast<std::string>(&lv->second)) {
        labRightDesc()->setText(std::any_cast<std::string>(lv->second));
        if (auto arrow = btnRightIfAny()) arrow->setHidden(true);
    } else {
        if (auto desc = labRightDescIfAny()) desc->setText(std::string());
        btnRight()->setHidden(false);
    }
    setNeedsLayout();
}

std::shared_ptr<pf::NSMutableAttributedString> battleResultLine(const std::string& name,
                                                                const std::string& amount,
                                                                const pf::UIColor& plain,
                                                                const pf::UIColor& accent,
                                                                const pf::UIFont& font) {
    const std::string lead = "落后";
    auto text = std::make_shared<pf::NSMutableAttributedString>(lead + name + amount + "g");
    pf::TextAttributes base;
    base.font = font;
    base.foregroundColor = plain;
    text->setAttributes(base, pf::NSRange{0, text->length()});
    const size_t from = pf::utf16Length(lead) + pf::utf16Length(name);
    text->setForegroundColor(accent, pf::NSRange{from, pf::utf16Length(amount) + 1});
    return text;
}
