// The verification text that goes with a friend application: the screen only collects it and
// hands it to the opener's block on the finish button; the opener sends and closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"

class TDXVTextLimitInput;

class TDXVCAddFriendsApply : public TDXViewController {
public:
    using Block = std::function<void(const std::string& text)>;
    static std::shared_ptr<TDXVCAddFriendsApply> initWihtBlock(Block block);
    // Opened by name, the block and the player come in the screen's parameters.
    static constexpr const char* kParamBlock = "block";
    static constexpr const char* kParamPlayerCode = "playerCode";

    void viewDidLoad() override;
    void setup() override;
    void finish();

    Block aBlock;
    uint64_t playerCode = 0;
    std::weak_ptr<TDXVTextLimitInput> text;
};
