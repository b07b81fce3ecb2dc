// The chat input panels' list models and the files they live in: the "more" panel, the
// expression groups and the fish sticker groups, once per account and once for the device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/foundation/TDXLModeBase.h"

class TDXDataText;

class TDXLModeChatMore : public TDXLModeBase {
public:
    const char* className() const override { return "TDXLModeChatMore"; }
    // The account's "Expression" folder (the panel's own file lies directly in it).
    std::string configPath_Full() const override;
    std::string fileNameConfig_Full() const override;
    // The device-wide "Expression" folder.
    std::string iconPath_Full() const override;
    std::string fileNameConfigGloble_Full() const override;
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;
    virtual bool isGroup() const { return false; }
    // "exp_<fileName>.txt"; the entry's own list file, without a folder.
    std::string fileNameConfig() const;
    // The entry's picture (its image name in its picture folder), without a scale suffix.
    std::string iconName_Full() const;

    static std::string accountExpressionFolder();
    static std::string globalExpressionFolder();

    std::string fileName;
    int8_t eType = 0;
    std::string title, imageName, title_en, modeDesc, modeDesc_en;
};

// A group inside a panel: its file lies one folder deeper, in the folder named by fileName.
class TDXLModeChatMoreSub : public TDXLModeChatMore {
public:
    const char* className() const override { return "TDXLModeChatMoreSub"; }
    std::string configPath_Full() const override;
    std::string iconPath_Full() const override;
    bool isGroup() const override { return true; }
};

class TDXLModeChatMoreAnimate : public TDXLModeChatMoreSub {
public:
    const char* className() const override { return "TDXLModeChatMoreAnimate"; }
    // An entry of the pack folder `name`.
    static std::shared_ptr<TDXLModeChatMoreAnimate> initWithName(const std::string& name);
    // Animated stickers keep their still pictures in "PNG" and their animations in "GIF".
    std::string iconPath_Full() const override;
    std::string gifPath_Full() const;
    std::string gifName_Full() const;
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;
    int64_t indexDisp = 0;
};

class TDXLModeChatMoreFish : public TDXLModeChatMoreSub,
                             public std::enable_shared_from_this<TDXLModeChatMoreFish> {
public:
    const char* className() const override { return "TDXLModeChatMoreFish"; }
    static constexpr uint32_t kAddItem = 0xFFFFFFFF;
    uint64_t fishCode() const;
    // The fish's display label, made once; a label asked for while the weight is unknown (9 g
    // or less) also fetches the fish's weights, once, into this entry.
    std::shared_ptr<TDXDataText> nameText();
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;
    uint32_t fishType = 0, fishWeight = 0, fishWeightMax = 0, fishVersion = 0;

private:
    std::shared_ptr<TDXDataText> nameText_;
};
