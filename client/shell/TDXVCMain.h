// The logged-in user's root: five tabs (messages, work circle, a centre tab chosen by the
// edition, the games hub, the me tab), each a navigation stack, and the router that turns every
// engine push into a typed notification.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXTLV.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"
#include "platform/ui/UIViewController.h"

class TDXUITabBarItem;
class TDXKeyValue;
class TDXLModeTab;

// What the router needs of the message model to turn message, session and circle events into
// records; the message model installs it. Without it those events post nothing.
struct TDXPushRecords {
    // Kind 50 and 51: the typed message and its notification name ("Notification_MSG_Chat",
    // "Notification_MSG_System"), or nothing for another conversation type.
    std::function<bool(const TDXTLV& msg, uint64_t target, std::any& object, std::string& name)>
        parseMsg;
    // Kinds 1, 21, 41 (a session record), 40 (a deleted session), 52, 53, 60, 61 (circle posts
    // and placeholders) and 100 (media progress): each fills the objects and names to post, in
    // order.
    std::function<void(uint32_t kind, const TDXTLV& event,
                       std::vector<std::pair<std::string, std::any>>& posts)>
        buildRecords;
};

class TDXVCMain : public pf::UITabBarController,
                  public pf::UITabBarControllerDelegate,
                  public TDXCleanable {
public:
    TDXVCMain();
    ~TDXVCMain() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setupReddot();
    void cleanSelf() override;
    bool hadCleaned() const { return cleaned_; }

    bool shouldSelectViewController(pf::UITabBarController&, pf::UIViewController&) override {
        return true;
    }
    void didSelectViewController(pf::UITabBarController& tbc, pf::UIViewController& vc) override;

    // The push router.
    void handleMessageEngine(const pf::Notification& n);
    void handleMessageSelf(const pf::Notification& n);
    void handleMessages(const std::shared_ptr<TDXTLV>& tlv);

    // The tab item at an index (the badge item every tab carries).
    TDXUITabBarItem* tabItemAt(size_t index) const;
    // The class name of the centre tab's root for this edition and record.
    static std::string centerClassName(bool hasIssuer, uint8_t centerType, bool isCenterLive);

    static TDXPushRecords& pushRecords();
    // The step counter's start and stop (the walking feature installs them).
    static std::function<void()>& startStepDetector();
    static std::function<void()>& stopStepDetector();
    // Releases the cached sticker boards (the chat input installs it).
    static std::function<void()>& cleanFaceBoards();

private:
    void applyDataClean();
    void routeRedDot(TDXTLV& t);
    void badgeStepTab1(TDXKeyValue& rec, bool& post);
    void gamesHubCount();
    void lightTab(size_t index, const std::vector<uint32_t>& keys);
    bool cleaned_ = false;
};
