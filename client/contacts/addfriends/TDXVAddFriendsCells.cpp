#include "client/contacts/addfriends/TDXVAddFriendsCells.h"

#include <algorithm>

#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr uint32_t kHighlight = 0xFF16A8EFu;
constexpr uint32_t kTitle = 0xFF333333u;
constexpr uint32_t kContent = 0xFF999999u;

}  // namespace

std::shared_ptr<TDXDataText> highlightedText(const std::string& string, pf::Range range,
                                             uint32_t normal, const std::string& placeholder) {
    auto text = TDXDataText::init();
    if (string.empty()) {
        text->addText(placeholder, normal);
        return text;
    }
    // A range found in a name's initials may reach past the name.
    const size_t units = pf::utf16Length(string);
    const size_t from =
        std::min(range.location == pf::Range::kNotFound ? 0 : range.location, units);
    const size_t len = std::min(range.length, units - from);
    text->addText(pf::substringUtf16(string, pf::Range{0, from}), normal);
    text->addText(pf::substringUtf16(string, pf::Range{from, len}), kHighlight);
    text->addText(pf::substringUtf16(string, pf::Range{from + len, units - from - len}), normal);
    return text;
}

void TDXVAddFriendsContactAddCell::setup() {
    TDXTableViewCellTwo::setup();
    std::weak_ptr<TDXVAddFriendsContactAddCell> weak =
        std::static_pointer_cast<TDXVAddFriendsContactAddCell>(sharedView());
    btnRightOpr()->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto self = weak.lock()) self->cellBtnClicked();
    });
}

void TDXVAddFriendsContactAddCell::cellBtnClicked() {
    if (auto d = delegate1.lock()) d->onClickAddFriendBtn(*this, addData, isSearchCell);
}

void TDXVAddFriendsContactAddCell::setupData(const std::shared_ptr<TDXDataAddFriend>& data) {
    addData = data;
    if (!data) return;
    txtVTitle()->redrawViewWithTDXDataText(
        highlightedText(data->name, data->rangeName, kTitle, "字符串为空"));
    if (isMain) {
        auto second = TDXDataText::initWithText("手机号：", kContent);
        auto phone = highlightedText(data->phone, data->rangeContent, kContent, "字符串为空");
        for (const auto& p : phone->array) second->array.push_back(p);
        txtVSecond()->redrawViewWithTDXDataText(second);
        btnRightOpr()->setHidden(true);
    } else {
        txtVSecond()->redrawViewWithTDXDataText(data->textName());
        changeBtnState(data->addState);
    }
    setImageDataText(*imgVIcon(), data->textName());
}

void TDXVAddFriendsContactAddCell::setupDic(const std::map<std::string, std::string>& dic) {
    btnRightOpr()->setHidden(true);
    auto get = [&](const char* k) {
        auto it = dic.find(k);
        return it == dic.end() ? std::string() : it->second;
    };
    imgVIcon()->setImage(imageWithFileName(get("imgName")));
    txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(get("title")));
    txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText(get("content")));
}

void TDXVAddFriendsContactAddCell::changeBtnState(int32_t state) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto btn = btnRightOpr();
    btn->setHidden(false);
    if (state == 0) {
        btn->setEnabled(true);
        setColorRightOpr(theme.color_16a8ef());
        btn->setTitle(std::string("添加"), pf::UIControlStateNormal);
        btn->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
        btn->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateDisabled);
        return;
    }
    btn->setEnabled(false);
    setColorRightOpr(pf::UIColor::clearColor());
    btn->setBackgroundColorForState(pf::UIColor::clearColor(), pf::UIControlStateNormal);
    const std::string title = state == 1 ? "等待添加" : "已添加";
    btn->setTitle(title, pf::UIControlStateNormal);
    btn->setTitle(title, pf::UIControlStateDisabled);
    btn->setTitleColor(theme.color_Content(), pf::UIControlStateNormal);
    btn->setTitleColor(theme.color_Content(), pf::UIControlStateDisabled);
}

void TDXVAddFriendsContactAddCell::setHideTopLine(bool on) {
    hideTopLine = on;
    setHideTopSeparate(on);
    setNeedsLayout();
}

void TDXVAddFriendsContractApplyCell::setup() {
    TDXTableViewCellOne::setup();
    btnRight();
    auto desc = labRightDesc();
    desc->setText("短信邀请");
    desc->setTextAlignment(pf::NSTextAlignment::Right);
}

void TDXVAddFriendsContractApplyCell::setupData(const std::shared_ptr<TDXDataAddFriend>& data) {
    setHideLeftIcon(true);
    if (!data) return;
    txtVTitle()->redrawViewWithTDXDataText(
        highlightedText(data->name, data->rangeName, kTitle, "数据为空"));
}

void TDXVAddFriendsContractApplyCell::setupRightStr(const std::string& title,
                                                    const std::string& value) {
    setHideLeftIcon(true);
    setSeparateBottomX(1);
    txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title));
    setWidthRightLabDesc(100);
    labRightDesc()->setText(value);
}

void TDXVAddFriendsContractApplyCell::setHideTopLine(bool on) {
    hideTopLine = on;
    setHideTopSeparate(on);
    setNeedsLayout();
}
