// The process-wide configuration every screen asks for its palette, fonts, separator thickness
// and storage folders, the Info.plist facts, and the edition configuration read from the
// edition plists of the "Issuer" bundle.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"

class TDXDataEntityIssuer;

class TDXThemeConfig {
public:
    static TDXThemeConfig& sharedInstance();
    // Fills the fixed values and ends with initPlist; runs once at creation (tests may rerun it).
    void initStatic();
    // (Re)reads the edition configuration; replaces issuer() with a new record.
    void initPlist();

    // Palette slots.
#define TDX_SLOT(hex)                 \
    pf::UIColor color_##hex() const { \
        return slot(#hex);            \
    }
    TDX_SLOT(21292c);
    TDX_SLOT(16a8ef);
    TDX_SLOT(ffffff);
    TDX_SLOT(666666);
    TDX_SLOT(999999);
    TDX_SLOT(333333);
    TDX_SLOT(d7d7d7);
    TDX_SLOT(e7e7e7);
    TDX_SLOT(1fa4ff);
    TDX_SLOT(f44336);
    TDX_SLOT(eeeeee);
    TDX_SLOT(f8f8f8);
    TDX_SLOT(ff9800);
    TDX_SLOT(77c8f0);
    TDX_SLOT(7d94f4);
    TDX_SLOT(81c026);
    TDX_SLOT(cdf6fd);
    TDX_SLOT(f3e14f);
    TDX_SLOT(f7dc26);
    TDX_SLOT(69d0d0);
    TDX_SLOT(ff8381);
    TDX_SLOT(ff7573);
    TDX_SLOT(59d7a9);
    TDX_SLOT(ffae20);
    TDX_SLOT(43c6f3);
    TDX_SLOT(e5e5e5);
    TDX_SLOT(e28701);
    TDX_SLOT(fab91c);
#undef TDX_SLOT

    // Role colours.
    pf::UIColor color_Title() const {
        return color_333333();
    }
    pf::UIColor color_Text() const {
        return color_333333();
    }
    pf::UIColor color_Chat_Title() const {
        return color_333333();
    }
    pf::UIColor color_Chat_Title_Sel() const {
        return color_333333();
    }
    pf::UIColor color_Content() const {
        return color_999999();
    }
    pf::UIColor color_Chat_Desc() const {
        return color_999999();
    }
    pf::UIColor color_Chat_Sub() const {
        return color_999999();
    }
    pf::UIColor color_Sign() const {
        return color_666666();
    }
    pf::UIColor color_Section_Text() const {
        return color_666666();
    }
    pf::UIColor color_Sign_Sel() const {
        return color_16a8ef();
    }
    pf::UIColor color_Btn_Blue() const {
        return color_16a8ef();
    }
    pf::UIColor color_NavTitle() const {
        return color_ffffff();
    }
    pf::UIColor color_Notify() const {
        return color_ffffff();
    }
    pf::UIColor color_Chat_Title_Out() const {
        return color_ffffff();
    }
    pf::UIColor color_Chat_Title_Out_Sel() const {
        return color_ffffff();
    }
    pf::UIColor color_Bg_TabVCell() const {
        return color_ffffff();
    }
    pf::UIColor color_Section() const {
        return color_eeeeee();
    }
    pf::UIColor color_Bg_VC() const {
        return color_eeeeee();
    }
    pf::UIColor color_Bg_Chat() const {
        return color_eeeeee();
    }
    pf::UIColor color_Separate() const {
        return color_d7d7d7();
    }
    pf::UIColor color_Btn_Disabled() const {
        return color_d7d7d7();
    }
    pf::UIColor color_Badge() const {
        return color_f44336();
    }
    pf::UIColor color_Btn_Red() const {
        return color_f44336();
    }
    pf::UIColor color_Bg_Nav() const {
        return color_21292c();
    }
    pf::UIColor color_Bg_Sta() const {
        return color_21292c();
    }
    pf::UIColor color_Bg_Search() const {
        return color_e7e7e7();
    }
    pf::UIColor color_Bg_Tab() const {
        return color_f8f8f8();
    }
    pf::UIColor color_Btn_Orange() const {
        return color_ff9800();
    }
    pf::UIColor color_Btn_Green() const {
        return color_69d0d0();
    }
    pf::UIColor color_Bg_TableView() const {
        return pf::UIColor::clearColor();
    }
    pf::UIColor color_Chat_Info_Bg() const;

    // Sizes 8..19 and 21, one point more on screens of scale above 2.0.
    double fontSize(int n) const;
    pf::UIFont font(int n) const;
#define TDX_SIZE(n)               \
    double fontSize_##n() const { \
        return fontSize(n);       \
    }                             \
    pf::UIFont font_##n() const { \
        return font(n);           \
    }
    TDX_SIZE(8);
    TDX_SIZE(9);
    TDX_SIZE(10);
    TDX_SIZE(11);
    TDX_SIZE(12);
    TDX_SIZE(13);
    TDX_SIZE(14);
    TDX_SIZE(15);
    TDX_SIZE(16);
    TDX_SIZE(17);
    TDX_SIZE(18);
    TDX_SIZE(19);
    TDX_SIZE(21);
#undef TDX_SIZE
    pf::UIFont font_Title() const {
        return font_17();
    }
    pf::UIFont font_AlertSheet() const {
        return font_17();
    }
    pf::UIFont font_Content() const {
        return font_14();
    }
    pf::UIFont font_Text() const {
        return font_14();
    }
    pf::UIFont font_Chat_Title() const {
        return font_16();
    }
    pf::UIFont font_NavItem() const {
        return font_16();
    }
    pf::UIFont font_Button() const {
        return font_15();
    }
    pf::UIFont font_Location() const {
        return font_15();
    }
    pf::UIFont font_AlertTitle() const {
        return font_15();
    }
    pf::UIFont font_AlertButton() const {
        return font_15();
    }
    pf::UIFont font_AlertInput() const {
        return font_13();
    }
    pf::UIFont font_Section() const {
        return font_12();
    }
    pf::UIFont font_Chat_Desc() const {
        return font_12();
    }
    pf::UIFont font_Notify() const {
        return font_11();
    }
    pf::UIFont font_AlertDesc() const {
        return font_11();
    }
    pf::UIFont font_Sign() const {
        return font_10();
    }
    pf::UIFont font_Chat_Info() const {
        return font_10();
    }
    pf::UIFont font_Address() const {
        return font_10();
    }
    pf::UIFont font_Title_Big() const;

    double height_Separate() const {
        return heightSeparate_;
    }
    const std::string& identifier() const {
        return identifier_;
    }
    uint8_t runingMode() const {
        return runingMode_;
    }
    void setRuningMode(uint8_t mode) {
        runingMode_ = mode;
    }
    const std::string& versionStr() const {
        return versionStr_;
    }
    const std::string& versionBuild() const {
        return versionBuild_;
    }
    uint32_t versionNum() const {
        return versionNum_;
    }
    uint32_t versionClient() const {
        return versionClient_;
    }
    uint16_t pxType() const;

    // Storage folders; the account ones are empty while nobody is logged in.
    static std::string path_Globle();
    static std::string path_Exception();
    static std::string path_Location();
    static std::string path_FishingImg();
    static std::string path_Url();
    static std::string path_PList();
    static std::string path_MediaCircle();
    static std::string path_MediaCircleMain();
    static std::string path_MediaChat();
    static std::string path_MediaTempSelect();
    static std::string path_AccountConfig();  // "<client root>/Tidemar/<code>"
    static std::string path_Account();
    static std::string path_TempVideo();
    static std::string path_TempAudio();
    static std::string path_TempAudioPlay();
    static std::string path_Weather();
    static std::string path_PlayerDetail();
    static std::string path_Document();

    // Edition configuration.
    std::shared_ptr<TDXDataEntityIssuer> issuer() const;
    uint64_t issuerTD() const;
    uint64_t issuerTDDebug() const;
    // Release and debug codes of an organisation edition by its word; (0, 0) when unknown.
    std::pair<uint64_t, uint64_t> issuerCodes(const std::string& word) const;
    uint64_t issuerApp() const;
    std::string imgCagetory() const;
    std::vector<std::string> arrRoleName() const;
    std::vector<std::string> arrRoleNameParty() const;
    std::vector<std::string> arrRoleNamePolice() const;
    bool hideApp_ChatFish() const;
    bool hideApp_ChatSence() const;
    bool hideApp_ChatGame() const;
    bool hideApp_ZoneFish() const;
    bool hideApp_ZoneFishCast() const;
    std::string issuerKeyGaode() const;
    std::string issuerKeyWeChat() const;
    std::string issuerKeyGoogle() const;
    bool hideExpense() const;
    bool hideNew() const;
    bool showWorkMore() const;
    std::vector<std::string> colorFeature() const;
    std::string issuerNameLaw() const;
    std::string issuerWorkInvite() const;
    std::string issuerWorkCard() const;
    std::string issuerWorkLesson() const;
    std::string issuerNameSelComp() const;
    std::string issuerNameSearchComp() const;
    std::string issuerNameQRComp() const;
    std::string issuerNameZonePublish() const;
    std::string issuerNamePlaceLocation() const;
    bool isInhouse() const;
    bool isCenterLive() const;

    struct Edition;

private:
    TDXThemeConfig();
    pf::UIColor slot(const char* hex) const;
    std::shared_ptr<const Edition> edition() const;

    std::map<std::string, pf::UIColor> slots_;
    double sizeIncrement_ = 0;
    double heightSeparate_ = 0.5;
    std::string identifier_, versionStr_, versionBuild_;
    uint8_t runingMode_ = 0;
    uint32_t versionNum_ = 0, versionClient_ = 0;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
