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
#include "engine/bridge/TDEngineNames.h"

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
    auto d = t.seekData(_Tag_Data);
    return std::make_shared<TDXTLV>(d ? *d : TDXBytes());
}

}  // namespace

void TDXVCMain::handleMessages(const std::shared_ptr<TDXTLV>& event) {
    if (!event) return;
    TDXTLV t(event->data());
    const uint32_t kind = t.seekInt(_Tag_Kind);
    std::any object;
    std::string name;
    auto& records = pushRecords();
    switch (kind) {
        case kNotify_Dialog_Ack:
        case kNotify_Dialog:
        case kNotify_Dialog_Deleted:
        case kNotify_Dialog_Other:
        case kNotify_Circle:
        case kNotify_Action:
        case kNotify_Mark:
        case kNotify_Tide:
        case kNotify_Media_Progress: {
            if ((kind == kNotify_Circle || kind == kNotify_Action) && !t.seekTag(_Tag_Data)) return;
            if (!records.buildRecords) return;
            std::vector<std::pair<std::string, std::any>> posts;
            records.buildRecords(kind, t, posts);
            for (auto& [n, o] : posts)
                if (!n.empty() && o.has_value()) postNotification(n, o);
            return;
        }
        case kNotify_Chat:
            if (records.parseMsg) records.parseMsg(t, 0, object, name);
            break;
        case kNotify_History: {
            auto in = innerOf(t);
            std::any msg;
            if (records.parseMsg && records.parseMsg(*in, in->seekLargeInt(_Tag_From), msg, name) &&
                msg.has_value() && !name.empty())
                object = std::vector<std::any>{msg, in};
            break;
        }
        case kNotify_Feed:
            object = innerOf(t);
            name = "Notification_MSG_Circle";
            break;
        case kNotify_Waves: {
            auto copy = std::make_shared<TDXTLV>(t.data());
            copy->addTagWithByte(_Tag_Wave, 1);
            copy->addTagWithInt(_Tag_Zone, 1);
            object = copy;
            name = "Notification_MSG_Circle";
            break;
        }
        case kNotify_Circle_Work:
            if (testMode()) TDXHUD::showWithText(std::string("工作圈变化来了"));
            if (t.seekTag(_Tag_Data)) {
                object = innerOf(t);
                name = "Notification_CircleWorkChanged";
            }
            break;
        case kNotify_Circle_Live:
            if (t.seekTag(_Tag_Data)) {
                object = innerOf(t);
                name = "Notification_CircleLiveChanged";
            }
            break;
        case kNotify_Login_Flag:
            object = std::make_shared<TDXTLV>(t.data());
            name = "Notification_QRLoginChanged";
            break;
        case kNotify_Msg_Status:
            if (t.seekTag(_Tag_Data)) {
                auto in = innerOf(t);
                object =
                    std::map<std::string, uint64_t>{{"msgCode", in->seekLargeInt(_Tag_MsgCode)},
                                                    {"status", in->seekInt(_Tag_Status)}};
                name = "Notification_MSG_Chat";
            }
            break;
        case kNotify_Login_Other: {
            uint32_t status = t.seekInt(_Tag_Status);
            std::optional<std::string> text;
            if (status == 0) {
                char buf[512];
                std::snprintf(
                    buf, sizeof buf, "于 %s 在 %s 设备上登录",
                    TDXDate::date2StringWithInterval(t.seekInt(_Tag_Time), int8_t(4)).c_str(),
                    t.seekString(_Tag_DeviceName).c_str());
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
        case kNotify_Setting:
            routeRedDot(t);
            return;
        case kNotify_Data_Cleared:
            TDXAlertView::alertWithTitle(
                std::string(
                    "亲~"
                    "，非常抱歉！\n由于本地数据出现问题，已进行了数据清理，给您带来的不便尽请谅解"),
                std::vector<std::string>{TDXBundle::localizedString("actConfirm")},
                [](int64_t, bool) { TDXAlertView::dismiss(); });
            return;
        case kNotify_Names_Changed: {
            if (testMode()) TDXHUD::showWithText(std::string("基础数据发生变化"));
            uint8_t op = t.seekByte(_Tag_Flag);
            uint64_t code = t.seekLargeInt(_Tag_Friend);
            if (TDXCode::dataWithCode(code)->type() != 0) return;
            auto part = std::make_shared<TDXDataPartion>();
            part->code = code;
            part->type = 1;
            if (op == 1 || op == 3) TDXDataText::setCacheData(part, false);
            if (op >= 2) {
                part->setTextShow(t.seekString(_Tag_NickName));
                part->textDecode = t.seekString(_Tag_NickName);
                TDXDataText::setCacheData(part, true);
            }
            return;
        }
        case kNotify_Network:
            object = static_cast<uint32_t>(t.seekInt(_Tag_NetUsable));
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
    uint32_t key = t.seekInt(_Tag_Eg_Key);
    uint64_t value = t.seekLargeInt(_Tag_Eg_Value);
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
    if (t.seekByte(_Tag_Flag) != 0) return;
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
        rec->relateCount = t.seekInt(_Tag_Count);
        rec->lValue = rec->relateCount;
        uint32_t type = t.seekInt(_Tag_Zone) & 0xFF;
        if (type == 3) type = 20;
        rec->circleType = type;
        rec->relateCode = t.seekLargeInt(_Tag_Relate);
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
