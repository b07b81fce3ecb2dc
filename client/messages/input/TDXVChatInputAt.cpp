// The input bar's @ mentions and secret messages: names written into the text as markers,
// remembered with their codes, and split out again when the text is sent.
#include <algorithm>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXStringExt.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/widgets/TDXHUD.h"

namespace {

const std::string kSecret = "悄悄";

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

bool mentionIsPrivate(const TDXChatMention& m) {
    auto it = m.find("isPrivate");
    return it != m.end() && std::any_cast<bool>(it->second);
}

}  // namespace

TDXVChatInput::SenderLookup& TDXVChatInput::senderLookup() {
    static SenderLookup lookup = [](uint64_t code, auto done) {
        TDXLAPIPublic::get5ElementInfo(
            {code}, 4, [done](TDXList<TDXData5Element> list, const TDXDataErrorPtr& err) {
                if (err && !err->succeed()) {
                    done(std::nullopt, err->errDesc());
                    return;
                }
                if (!list || list->empty() || !list->front()) {
                    done(std::nullopt, {});
                    return;
                }
                done(TDXChatMember{list->front()->code, list->front()->name}, {});
            });
    };
    return lookup;
}

void TDXVChatInput::keyBoardAT(const std::vector<TDXChatMember>& members) {
    std::string text = currentText();
    if (!members.empty() && !text.empty()) {
        // Drop the "@" that opened the picker (one whole UTF-8 character).
        size_t cut = text.size() - 1;
        while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
        text.erase(cut);
    }
    for (const auto& m : members) {
        if (!dictNickCode.count(m.name)) nickOrder_.push_back(m.name);
        dictNickCode[m.name] = m.code;
        text += "@" + m.name + " ";
    }
    isParseAtMessage = true;
    setCurrentText(text);
    if (mTextView_) mTextView_->resignFirstResponder();
}

bool TDXVChatInput::insertSpecialTextWithMsg(const std::shared_ptr<TDXDataMsg>& msg,
                                             bool isPrivate) {
    if (!msg) return true;
    isParseAtMessage = true;
    TDXHUD::showWithType(TDXHUD::TypeSpinner);
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    senderLookup()(msg->msgSender,
                   [weak, msg, isPrivate](std::optional<TDXChatMember> member, const std::string&) {
                       TDXHUD::dismiss();
                       auto bar = weak.lock();
                       if (!bar || !member) return;
                       if (!bar->dictNickCode.count(member->name))
                           bar->nickOrder_.push_back(member->name);
                       bar->dictNickCode[member->name] = member->code;
                       bar->proAtMsg(isPrivate, msg);
                   });
    return true;
}

bool TDXVChatInput::proAtMsg(bool isPrivate, const std::shared_ptr<TDXDataMsg>& msg) {
    setAtInfo(currentText());
    const bool conflict =
        std::any_of(arrayPrivate.begin(), arrayPrivate.end(),
                    [&](const TDXChatMention& m) { return mentionIsPrivate(m) != isPrivate; });
    arrayPrivate.clear();
    if (conflict) {
        TDXHUD::showWithText(std::string("不能同时发送@消息和悄悄消息"));
        return false;
    }
    if (!msg) return true;
    TDXHUD::showWithType(TDXHUD::TypeSpinner);
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    senderLookup()(msg->msgSender,
                   [weak, isPrivate](std::optional<TDXChatMember> member, const std::string& err) {
                       TDXHUD::dismiss();
                       auto bar = weak.lock();
                       if (!bar) return;
                       if (!member) {
                           if (!err.empty()) TDXHUD::showWithType(TDXHUD::TypeFailure, err);
                           return;
                       }
                       if (!bar->dictNickCode.count(member->name))
                           bar->nickOrder_.push_back(member->name);
                       bar->dictNickCode[member->name] = member->code;
                       if (isPrivate)
                           bar->setPrivateMsg(member->name);
                       else
                           bar->setCurrentText(bar->currentText() + "@" + member->name + " ");
                       if (bar->mBtnSpeak_) bar->mBtnSpeak_->setHidden(true);
                       if (bar->mTextView_) {
                           bar->mTextView_->setHidden(false);
                           bar->mTextView_->becomeFirstResponder();
                       }
                   });
    return true;
}

void TDXVChatInput::setPrivateMsg(const std::string& name) {
    const std::string text = currentText();
    const std::string header = kSecret + "@" + name + " ";
    std::string rest = text;
    for (const auto& k : nickOrder_) {
        const std::string old = kSecret + "@" + k;
        // Only a header at the start, ended by its space or the end of the text.
        if (text.compare(0, old.size(), old) != 0) continue;
        if (text.size() > old.size() && text[old.size()] != ' ') continue;
        rest = text.size() > old.size() ? text.substr(old.size() + 1) : std::string();
        break;
    }
    setCurrentText(header + rest);
    if (mTextView_) {
        mTextView_->internalTextView()->setSelectedRange({pf::utf16Length(header), 0});
        mTextView_->becomeFirstResponder();
    }
}

void TDXVChatInput::setAtInfo(const std::string& whole) {
    if (!isParseAtMessage) return;
    strMsgHeader.clear();
    std::vector<TDXChatMention> found;
    std::string text = whole;
    size_t end = text.size();
    while (!isNilOrEmpty(text)) {
        const size_t at = end == 0 ? std::string::npos : text.rfind('@', end - 1);
        if (at == std::string::npos) break;
        const std::string tail = text.substr(at + 1);
        // The longest known name that starts the tail and ends at a space or the end.
        const std::string* best = nullptr;
        for (const auto& name : nickOrder_) {
            if (name.empty() || tail.compare(0, name.size(), name) != 0) continue;
            if (tail.size() > name.size() && tail[name.size()] != ' ') continue;
            if (!best || name.size() > best->size()) best = &name;
        }
        if (!best) {
            end = at;
            continue;
        }
        std::string head = text.substr(0, at);
        bool secret = false;
        if (head.size() >= kSecret.size() &&
            head.compare(head.size() - kSecret.size(), kSecret.size(), kSecret) == 0) {
            head.erase(head.size() - kSecret.size());
            secret = true;
        }
        TDXChatMention m;
        m["code"] = dictNickCode[*best];
        m["nickName"] = *best;
        m["desc"] = trimmed(tail.substr(best->size()));
        m["isPrivate"] = secret;
        found.push_back(std::move(m));
        text = head;
        end = text.size();
    }
    strMsgHeader = text;
    std::reverse(found.begin(), found.end());
    arrayPrivate = std::move(found);
}
