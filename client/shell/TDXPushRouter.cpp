// The push router of the main tab controller: one engine event in, a typed notification out.
#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"

namespace {

bool testMode() {
    return TDXThemeConfig::sharedInstance().runingMode() == 0;
}

std::shared_ptr<TDXDataAccount> account() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

std::shared_ptr<TDXDataEntityIssuer> issuer() {
    auto acc = account();
    return acc ? acc->issuer : nullptr;
}

std::shared_ptr<TDXTLV> innerOf(TDXTLV& t) {
    auto d = t.seekData(0x28B);
    return std::make_shared<TDXTLV>(d ? *d : TDXBytes());
}

}  // namespace

void TDXVCMain::handleMessages(const std::shared_ptr<TDXTLV>& event) {
    if (!event) return;
    TDXTLV t(event->data());
    const uint32_t kind = t.seekInt(0x2B4);
    std::any object;
    std::string name;
    auto& records = pushRecords();
    switch (kind) {
        case 1:
        case 21:
        case 40:
        case 41:
        case 52:
        case 53:
        case 60:
        case 61:
        case 100: {
            if ((kind == 52 || kind == 53) && !t.seekTag(0x28B)) return;
            if (!records.buildRecords) return;
            std::vector<std::pair<std::string, std::any>> posts;
            records.buildRecords(kind, t, posts);
            for (auto& [n, o] : posts)
                if (!n.empty() && o.has_value()) postNotification(n, o);
            return;
        }
        case 50:
            if (records.parseMsg) records.parseMsg(t, 0, object, name);
            break;
        case 51: {
            auto in = innerOf(t);
            std::any msg;
            if (records.parseMsg && records.parseMsg(*in, in->seekLargeInt(0x122), msg, name) &&
                msg.has_value() && !name.empty())
                object = std::vector<std::any>{msg, in};
            break;
        }
        case 54:
            object = innerOf(t);
            name = "Notification_MSG_Circle";
            break;
        case 55: {
            auto copy = std::make_shared<TDXTLV>(t.data());
            copy->addTagWithByte(0xA13, 1);
            copy->addTagWithInt(0x124, 1);
            object = copy;
            name = "Notification_MSG_Circle";
            break;
        }
        case 57:
            if (testMode()) TDXHUD::showWithText(std::string("工作圈变化来了"));
            if (t.seekTag(0x28B)) {
                object = innerOf(t);
                name = "Notification_CircleWorkChanged";
            }
            break;
        case 59:
            if (t.seekTag(0x28B)) {
                object = innerOf(t);
                name = "Notification_CircleLiveChanged";
            }
            break;
        case 70:
            object = std::make_shared<TDXTLV>(t.data());
            name = "Notification_QRLoginChanged";
            break;
        case 102:
            if (t.seekTag(0x28B)) {
                auto in = innerOf(t);
                object = std::map<std::string, uint64_t>{{"msgCode", in->seekLargeInt(0x8012)},
                                                         {"status", in->seekInt(0x2AA)}};
                name = "Notification_MSG_Chat";
            }
            break;
        case 103: {
            uint32_t status = t.seekInt(0x2AA);
            std::optional<std::string> text;
            if (status == 0) {
                char buf[512];
                std::snprintf(buf, sizeof buf, "于 %s 在 %s 设备上登录",
                              TDXDate::date2StringWithInterval(t.seekInt(0x290), int8_t(4)).c_str(),
                              t.seekString(0x0C).c_str());
                text = buf;
            } else if (status == 1) {
                text = "已过期";
            } else if (status == 2) {
                text = "异常，登陆失败";
                if (auto acc = account()) acc->strPassword.clear();
            }
            if (text) {
                object = *text;
                name = "Notification_HadOffline";
            }
            break;
        }
        case 104:
            routeRedDot(t);
            return;
        case 105:
            TDXAlertView::alertWithTitle(
                std::string(
                    "亲~"
                    "，非常抱歉！\n由于本地数据出现问题，已进行了数据清理，给您带来的不便尽请谅解"),
                std::vector<std::string>{TDXBundle::localizedString("actConfirm")},
                [](int64_t, bool) { TDXAlertView::dismiss(); });
            return;
        case 106: {
            if (testMode()) TDXHUD::showWithText(std::string("基础数据发生变化"));
            uint8_t op = t.seekByte(0x294);
            uint64_t code = t.seekLargeInt(0x600);
            if (TDXCode::dataWithCode(code)->type() != 0) return;
            auto part = std::make_shared<TDXDataPartion>();
            part->code = code;
            part->type = 1;
            if (op == 1 || op == 3) TDXDataText::setCacheData(part, false);
            if (op >= 2) {
                part->setTextShow(t.seekString(0x100));
                part->textDecode = t.seekString(0x100);
                TDXDataText::setCacheData(part, true);
            }
            return;
        }
        case 107:
            object = static_cast<uint32_t>(t.seekInt(0x501));
            name = "Notification_Network_Changed";
            break;
        default:
            return;
    }
    if (object.has_value() && !name.empty()) postNotification(name, object);
}

void TDXVCMain::badgeStepTab1(TDXKeyValue& rec, bool& post) {
    auto* item = tabItemAt(1);
    if (rec.isRelated) {
        if (item) item->badgeCount = rec.relateCount;
    } else if (selectedIndex() == 1) {
        post = false;
        return;
    }
    if (item) {
        item->hasNew = rec.lValue != 0;
        item->updateBadge();
    }
}

void TDXVCMain::routeRedDot(TDXTLV& t) {
    uint32_t key = t.seekInt(0x8907);
    uint64_t value = t.seekLargeInt(0x8908);
    if (testMode()) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "红点通知来了 key:%u value:%llu", key,
                      static_cast<unsigned long long>(value));
        TDXHUD::showWithText(std::string(buf));
    }
    auto rec = TDXData::init<TDXKeyValue>();
    rec->aKey = key;
    rec->lValue = value;
    rec->valueType = 4;
    rec->tlvData = std::make_shared<TDXTLV>(t.data());
    if (t.seekByte(0x294) != 0) return;
    bool post = true;
    if (key == 8216) {
        rec->tabIndex = 1;
        badgeStepTab1(*rec, post);
    } else if (key == 8217) {
        rec->tabIndex = 2;
    } else if ((key >= 8218 && key <= 8224) || key == 8226 || key == 8227 || key == 8228) {
        rec->tabIndex = 3;
    } else if (key == 8225 || (key >= 8229 && key <= 8233) || key == 8243) {
        rec->tabIndex = 4;
    } else if (key == 8241) {
        rec->isRelated = true;
        rec->relateCount = t.seekInt(0x29D);
        rec->lValue = rec->relateCount;
        uint32_t type = t.seekInt(0x124) & 0xFF;
        if (type == 3) type = 20;
        rec->circleType = type;
        rec->relateCode = t.seekLargeInt(0x800A);
        auto is = issuer();
        switch (type) {
            case 0:
                if (is && is->hideFriendZone) return;
                [[fallthrough]];
            case 1:
                if (is && is->hidePart) return;
                gamesHubCount();
                rec->tabIndex = 3;
                break;
            case 2:
                rec->tabIndex = 1;
                badgeStepTab1(*rec, post);
                break;
            default:
                // Type 3 (stored as 20) is posted like any other unrouted type.
                break;
        }
    }
    if (post) postNotification("Notification_ReddotChanged", rec);
}
