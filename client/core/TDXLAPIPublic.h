// Commands that belong to no single feature: basic element facts, rankings, fish weights,
// papers, the server clock, portal page data and share links, element images, settings,
// housekeeping and version checks. Answers and completions run on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXDataEntity.h"
#include "client/core/TDXLAPI.h"
#include "client/core/TDXSmallRecords.h"

class TDXDataEntityIssuer;
class TDXLModeAddress;

template <class T>
using TDXList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

// A picture to upload: kind, size style (0, 1, 2) and bytes.
struct TDXUploadImage {
    uint8_t mediaSubType = 0;
    uint8_t mediaFlag = 0;
    TDXBytes mediaData;
};

// The facts of the placemark model the stored-address commands carry.
struct TDXAddressFacts {
    std::string bssid;
    int32_t longitude = 0, latitude = 0;
    std::string country, province, city, desc;
};

// The crash the account's settings keep, as the report carries it.
struct TDXCrashReport {
    std::string body;     // without the app name
    std::string version;  // "<version>.<build>"
    std::string time;     // local "yyyy-MM-dd HH:mm:ss"
    std::string appName;  // the edition's app name, for the crash file
    std::string folder;   // the exception folder, for the crash file
    // Clears the crash from the settings that held it, when they are still the loaded ones.
    std::function<void()> forget;
};

// What the public commands read of the configuration above the command layer: the placemark
// model, the edition record, the account settings and the theme. The foundation installs them
// at start (TDXFoundationSetup::installCommandSources); a missing source finds nothing.
struct TDXPublicSources {
    // The location service (a call asks once for latitude and longitude), when there is one.
    std::function<std::function<void(std::function<void(double lat, double lon)>)>()> locate;
    std::function<std::shared_ptr<TDXLModeAddress>(const TDXAddressFacts&)> makeAddress;
    std::function<TDXAddressFacts(const TDXLModeAddress&)> addressFacts;
    // The edition record from the service's packed bytes (null: none came), completed for an
    // issuer code.
    std::function<std::shared_ptr<TDXDataEntityIssuer>(const TDXSharedBytes&, uint64_t code)>
        makeIssuer;
    // Installs the edition record on the logged-in account.
    std::function<void(std::shared_ptr<TDXDataEntityIssuer>)> installIssuer;
    // The crash to report, when there is one.
    std::function<std::optional<TDXCrashReport>()> crashReport;
    // The edition's position names for a company type.
    std::function<std::vector<std::string>(uint8_t comType)> roleNames;
};

class TDXLAPIPublic : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIPublic"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIPublic>(), tlv, std::move(q), std::move(b));
    }

    // Queries.
    static void get5ElementInfo(
        const std::vector<uint64_t>& codes, uint8_t getType,
        std::function<void(TDXList<TDXData5Element>, const TDXDataErrorPtr&)> block);
    static void get5ElementSelf(
        int8_t kind,
        std::function<void(int8_t, TDXList<TDXData5Element>, const TDXDataErrorPtr&)> block);
    static void delete5ElementData(int8_t kind,
                                   const std::vector<std::shared_ptr<TDXData5Element>>& elements,
                                   TDXResultBlock block);
    static void getEntityList(
        const std::string& name,
        std::function<void(TDXList<TDXDataEntitySponsor>, const TDXDataErrorPtr&)> block);
    static void getRankWithType(
        uint8_t kind,
        std::function<void(uint32_t, TDXList<TDXDataRank>, const TDXDataErrorPtr&)> block);
    static void getFishWeight(
        uint32_t fish,
        std::function<void(std::shared_ptr<TDXDataFishMap>, const TDXDataErrorPtr&)> block);
    static void getPaperWithType(
        uint8_t kind, uint64_t owner, uint64_t paperCode,
        std::function<void(std::shared_ptr<TDXDataPaper>, const TDXDataErrorPtr&)> block);
    static void getPaperWithType(
        uint8_t kind, uint64_t owner,
        std::function<void(TDXList<TDXDataPaper>, const TDXDataErrorPtr&)> block);
    // The entity of the first basic record, when it came as an entity brief (tag 50).
    static void getEntityInfo(
        uint64_t code, uint8_t getType,
        std::function<void(std::shared_ptr<TDXDataEntity>, const TDXDataErrorPtr&)> block);
    // A merchant's ship record with the merchant's seals appended to its seal list.
    static void getFamousInfo(
        uint64_t code,
        std::function<void(std::shared_ptr<TDXDataFamous>, const TDXDataErrorPtr&)> block);
    // The operations from here to setLocalAddress, getEntityIssuer to saveLog, and
    // TDXDataEntity::getWorkRoleName read the placemark model, the edition and the account
    // settings through sources() (TDXLAPIPublicAccount.cpp).
    // Community grids near a point (both 0.0: near the device, after a location fix).
    static void getGridList(
        uint32_t kind, double lon, double lat,
        std::function<void(TDXList<TDXDataGrid>, const TDXDataErrorPtr&)> block);
    // The address stored for a Wi-Fi access point at a coordinate (millionths of a degree).
    static void getLocalAddress(
        int32_t lon, int32_t lat, const std::string& bssid,
        std::function<void(std::shared_ptr<TDXLModeAddress>, const TDXDataErrorPtr&)> block);
    static void setLocalAddress(const TDXLModeAddress& address, TDXResultBlock block);
    // The server clock minus the device clock, corrected by half the round trip.
    static void getServerTime(std::function<void(int64_t offset)> block);

    // Portal page descriptions and sealing.
    static std::shared_ptr<TDXTLV> getWebData(uint8_t kind);
    static std::shared_ptr<TDXTLV> getWorkCircleWebData(uint8_t kind, uint64_t code,
                                                        uint64_t elementCode, uint64_t linkCode,
                                                        uint8_t type, uint64_t entityCode = 0);
    static std::shared_ptr<TDXTLV> getSenceData(uint8_t kind, int64_t id, int64_t category);
    static void encryptTlvData(const std::shared_ptr<TDXTLV>& tlv, TDXResultBlock block);
    static void getWeChatUrl(uint8_t kind, uint64_t msgCode, uint64_t fromCode, uint32_t token,
                             std::function<void(const std::string&, const TDXDataErrorPtr&)> block);
    static void getWeChatForScene(
        int64_t scene, uint64_t entityCode, int64_t fish,
        std::function<void(const std::string&, const TDXDataErrorPtr&)> block);
    // The share link for sealed bytes, on the portal the account uses.
    static std::string shareLink(const TDXBytes& sealed);
    // Portal hosts (settings) and the edition facts the sealing request carries.
    static std::string& portalServer();
    static std::string& portalTestServer();
    static uint64_t& issuerEntityCode();
    // The edition's issuer code. The theme owns it (it follows the account's mode), and the
    // foundation installs it here as the source at start; 0 while none is installed.
    static uint64_t issuerApp();
    static void setIssuerAppSource(std::function<uint64_t()> source);

    // Plain web requests (GET or POST without a body), http and https only; the completion gets
    // the answer's bytes or the error, on the main queue.
    static void requestData(
        const std::string& url, bool isPost, bool cache, uint32_t timeout,
        std::function<void(std::optional<TDXBytes>, std::optional<std::string>)> block);
    static void requestData(
        const std::string& url, bool isPost,
        std::function<void(std::optional<TDXBytes>, std::optional<std::string>)> block) {
        requestData(url, isPost, true, 5, std::move(block));
    }

    // Element images: completions get the whole answer buffer (the image record's source).
    static void getElementImage(
        uint64_t code, uint8_t getType, uint32_t dlType, bool sign, uint8_t imgStyle,
        std::function<void(std::shared_ptr<const TDXBytes>, const TDXDataErrorPtr&)> block);
    static void getNavigationPic(
        uint64_t code, uint8_t getType, uint16_t pxType, uint8_t index, uint8_t imgStyle,
        std::function<void(std::shared_ptr<const TDXBytes>, const TDXDataErrorPtr&)> block);
    static void setElementImage(uint64_t code, uint32_t dlType, const std::string& nickname,
                                const std::string& sign, const std::vector<TDXUploadImage>& imgs,
                                std::function<void(uint64_t, const TDXDataErrorPtr&)> block);
    static void setElementImageWithType(
        uint32_t type, uint64_t role, uint64_t imageCode, uint32_t dlType,
        const std::string& nickname, const std::string& sign,
        const std::vector<TDXUploadImage>& imgs,
        std::function<void(uint64_t, const TDXDataErrorPtr&)> block);
    static void deleteElementImage(uint64_t code, uint8_t deleteType, uint32_t dlType,
                                   TDXResultBlock block);
    static void setWorkBg(uint64_t code, uint8_t role, const std::vector<TDXUploadImage>& imgs,
                          std::function<void(uint64_t, const TDXDataErrorPtr&)> block);
    static void getImageLaunchAds(
        uint32_t slot, uint16_t pxType,
        std::function<void(std::optional<TDXBytes>, const TDXDataErrorPtr&)> block);

    // Settings and housekeeping.
    static void setPublicSetting(
        const std::vector<std::shared_ptr<TDXKeyValue>>& list, uint8_t isPlayer,
        std::function<void(TDXList<TDXKeyValue>, const TDXDataErrorPtr&)> block);
    static void getPublicSetting(
        const std::vector<std::shared_ptr<TDXKeyValue>>& list, uint8_t isPlayer, uint8_t valueType,
        std::function<void(TDXList<TDXKeyValue>, const TDXDataErrorPtr&)> block);
    static void cleanRedDot_Circle(uint32_t key, TDXResultBlock block);
    static void appNoticicationConfigWithToken(const TDXBytes& token, uint8_t msgRemind,
                                               uint8_t deviceType, uint8_t voiceRemind,
                                               TDXResultBlock block);
    static void cleanMsgInSetting(TDXResultBlock block);
    static void cleanCacheInSetting(TDXResultBlock block);
    // Fetches the edition record after login and installs it on the account, also on failure.
    static void getEntityIssuer(
        std::function<void(std::shared_ptr<TDXDataEntityIssuer>, const TDXDataErrorPtr&)> block);
    // Sends the last crash of the account's settings once; the crash is forgotten only after
    // the server took it. The completion is never called.
    static void uploadLog(TDXResultBlock block = nullptr);
    // Writes the last crash to the exception folder on a background queue.
    static void saveLog();
    // Network name and access-point identifier of the current Wi-Fi network, synchronously.
    static void getWifiInfo(const std::function<void(std::optional<std::string> ssid,
                                                     std::optional<std::string> bssid)>& block);
    static void getResourceData(std::function<void(uint32_t cmd, uint32_t status, uint32_t progress,
                                                   const TDXDataErrorPtr&)>
                                    block);
    // Device model name for a hardware identifier.
    static std::string deviceVersion(const std::string& machine);
    static std::string deviceVersion();
    static void getNewVersionWithSystem(
        uint32_t packedVersion,
        std::function<void(std::shared_ptr<TDXDataVersion>, const TDXDataErrorPtr&)> block);
    static void getNewVersionDesc(
        uint32_t packedVersion, uint32_t old,
        std::function<void(std::optional<std::string>, uint32_t, const TDXDataErrorPtr&)> block);
    // The version piece of an app store page ("softwareVersion" marker), as a record.
    static std::shared_ptr<TDXDataVersion> versionFromStorePage(const std::string& page);
    // Whether this build is an in-house build (the version check asks the engine then).
    static bool& isInhouse();
    // Reads the app store page; set by the platform layer.
    static std::function<std::optional<std::string>()>& storePageReader();
    static TDXPublicSources& sources();
};
