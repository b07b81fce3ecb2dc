// The one-field editors of the own profile: the signature, the nickname or surname, and the
// user-visible ID (set once). Each saves its field, posts "refreshData" with the record it was
// given and returns to the profile editor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXVTextLimitInput.h"

class TDXDataPlayer;

namespace pf {
class UIButton;
class UILabel;
}  // namespace pf

// The notification the editors post after a save; the object is the changed record.
constexpr const char* kNotifyRefreshData = "refreshData";

class TDXVCPlayerInfoSign : public TDXViewController, public TDXVLimitTextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCPlayerInfoSign";
    static constexpr int64_t kMaxLength = 35;

    std::shared_ptr<TDXDataPlayer> player;

    void viewDidLoad() override;
    void setup() override;
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override;
    void navRightItemClicked();
    void cleanSelf() override;

    TDXVTextLimitInput* input() const { return input_.get(); }
    pf::UILabel* labInputNum() const { return labInputNum_.get(); }
    const std::string& contentText() const { return contentText_; }

private:
    std::shared_ptr<TDXVTextLimitInput> input_;
    std::shared_ptr<pf::UILabel> labInputNum_;
    std::string contentText_;
    bool hasSet_ = false;
};

class TDXVCPlayerInfoName : public TDXViewController, public TDXVLimitTextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCPlayerInfoName";
    static constexpr int64_t kNickLimit = 8;
    static constexpr int64_t kSurnameLimit = 6;

    std::shared_ptr<TDXDataPlayer> player;

    void viewDidLoad() override;
    void setup() override;
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override;
    void navRightItemClicked();
    void cleanSelf() override;

    bool isInfoName() const { return isInfoName_; }
    int64_t limit() const { return isInfoName_ ? kNickLimit : kSurnameLimit; }
    TDXVTextLimitInput* input() const { return input_.get(); }
    pf::UILabel* labInput() const { return labInput_.get(); }

private:
    void saved(const std::string& hudText);
    std::shared_ptr<TDXVTextLimitInput> input_;
    std::shared_ptr<pf::UILabel> labInput_;
    std::string inputText_;
    bool isInfoName_ = true;
    bool hasSet_ = false;
};

class TDXVCPlayerInfoNumber : public TDXViewController, public TDXVLimitTextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCPlayerInfoNumber";

    std::shared_ptr<TDXDataPlayer> dataPlayer;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override;
    bool limitTextLimitInputShouldChangeTextInRange(TDXVTextLimitInput& input, pf::NSRange range,
                                                    const std::string& text) override;
    // The local check of the typed ID; a refusal is shown in the HUD.
    bool checkStr(const std::string& text);
    void checkBtn();
    void navRightItemClicked();
    void cleanSelf() override;

    bool isVaild() const { return isVaild_; }
    TDXVTextLimitInput* input() const { return input_.get(); }
    pf::UIButton* checkButton() const { return checkButton_.get(); }
    // The edition's name for the ID.
    std::string idName() const;

private:
    std::shared_ptr<TDXVTextLimitInput> input_;
    std::shared_ptr<pf::UIButton> checkButton_;
    std::string checkStr_;
    bool isVaild_ = false;
};
