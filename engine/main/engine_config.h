// Engine settings: values with built-in defaults, overridable from
// tidemar2.0/engine.conf under the root ("key = value" lines, '#' comments)
// and by tests. Parts of the engine add their fields here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct EngineConfig {
    // Keychain stand-in: one 0600 file per item, outside tidemar2.0/data/
    // (which the data-format check wipes). Relative to the root.
    std::string keychainDir = "tidemar2.0/keychain";
    // Echo engine log lines on the standard output.
    bool logConsole = true;

    // Transport: the registration endpoints (deployment kind 0, kinds 1 and 2),
    // the local server's ports, and the host whose resolution tells whether
    // the network is usable.
    std::string registerHost = "reg.tidemar.app";
    uint16_t registerPort = 8659;
    std::string registerHost2 = "reg2.tidemar.app";
    uint16_t registerPort2 = 50205;
    uint16_t localPortA = 50805;
    uint16_t localPortB = 50705;
    uint16_t localPortC = 0;
    std::string netCheckHost = "www.tidemar.app";

    // Account module: the source text and the two mask tables (hex) from which
    // the pre-login key is derived, the 15-character login check block shared
    // with the server, and the development run mode, which alone honours test
    // endpoints chosen by the user (an account name ending in "*").
    std::string accountKeySource = "Tm#Lk8vQ2p!xR5wZ";
    std::string accountKeyMask1 = "3a91c45e07b2d8f6196e42ab58c0d37f";
    std::string accountKeyMask2 = "e4075d9a2bc61f83704ad9e2b5163c8e";
    std::string loginCheckBlock = "TidemarCheck-01";
    bool developRun = false;
    // The 16-character key of the tokens the app and the service's web pages exchange.
    std::string webDataKey = "tdm-Web#Token-16";

    // Keys no field claims, kept for later readers.
    std::map<std::string, std::string> extra;
};

EngineConfig& Engine_Config();
// Back to the built-in defaults.
void Engine_Config_Reset();
// Sets one value by key; false for a malformed value of a known key (the
// field keeps its value). Unknown keys go to `extra`.
bool Engine_Config_Set(const std::string& key, const std::string& value);
// Reads the settings file (relative to the root when not absolute). 1 when
// read, 0 when absent or damaged (not text, or over 64 KiB: it is set aside as
// engine.conf.bad). Malformed lines are logged and skipped.
int Engine_Config_Load(const std::string& path = "tidemar2.0/engine.conf");
