// Values each build supplies: the edition table, the hosts of the portal and of the outside
// services, and their keys. Kept in one place; the shell may override them at start (from the
// user defaults), tests freely. Keys here are never written to a log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDXDataEntityIssuer;

struct TDXOrgEdition {
    std::string bundleId;
    std::string word;  // forms the plist keys "IssuerCode<word>" and "IssuerCode<word>Debug"
};

struct TDXBuildSettings {
    // Edition table.
    std::string appStoreBundleId = "com.tidemar.client";
    std::string inhouseBundleId = "com.tidemar.client.inhouse";
    std::vector<TDXOrgEdition> orgEditions = {{"com.tidemar.harbor", "Harbor"},
                                              {"com.tidemar.lakeside", "Lakeside"}};
    std::string centerLiveBundleId = "com.tidemar.lakeside";
    // Editions whose chat carries no fish, scenes or games.
    std::vector<std::string> noChatFishBundleIds = {"com.tidemar.harbor"};
    std::string mainKeyGaode = "3f1c9a7be2d64085a1f0c4e7b92d6a58";
    std::string mainKeyWeChat = "wx5e7a1c3b9d2f4068";

    // Portal and static resources.
    std::string portalProduction = "https://portal.tidemar.example/portal/";
    std::string portalTest = "https://portal-test.tidemar.example/portal/";
    std::string staticResourceHost = "https://static.tidemar.example:8443";
    // Portal server (without "/portal") for address classification.
    std::string portalServerProduction = "https://portal.tidemar.example";
    std::string portalServerTest = "https://portal-test.tidemar.example";

    // Weather service.
    std::string weatherService = "http://weather.tidemar.example/data/?";
    std::string weatherAppId = "0a1b2c3d4e5f6071";
    std::string weatherPrivateKey = "tidemar_weather_sign_key_00001";

    // The map web service of static location pictures and its key.
    std::string mapWebHost = "https://maps.tidemar.example";
    std::string mapWebKey = "8d2e4b6f0a1c3e5d7f9b1a3c5e7d9f0b";
    // The app's store page, opened to update an edition that is not in-house.
    std::string appStorePage = "https://apps.tidemar.example/client";

    // Link previews.
    size_t previewMaxPageBytes = 1u << 20;
    size_t previewMaxImageBytes = 2u << 20;

    static TDXBuildSettings& shared();
    static void reset();
};

// What the foundation asks of the account layer; the shell installs it, tests set fakes.
struct TDXFoundationHooks {
    // The logged-in account's tester flag (chooses the test portal).
    std::function<bool()> isTester;
    // The logged-in account's edition record, re-completed when its settings load.
    std::function<std::shared_ptr<TDXDataEntityIssuer>()> accountIssuer;
    // Installs the edition record fetched after login on the logged-in account.
    std::function<void(std::shared_ptr<TDXDataEntityIssuer>)> setAccountIssuer;
    // The logged-in account's nickname as shown (crash reports name the account by it).
    std::function<std::string()> accountNickName;
    static TDXFoundationHooks& shared();
};
