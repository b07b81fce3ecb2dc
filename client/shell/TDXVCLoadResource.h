// The root screen at an account's first login on the device: downloads the account's base data
// and shows its progress; at 100 % it hands the window back to the application delegate.
// A final failure offers a retry or a logout instead of waiting for ever.
#pragma once

#include <cstdint>
#include <memory>

#include "client/shell/TDXViewController.h"

class TDXImageView;
namespace pf {
class UILabel;
}

class TDXVCLoadResource : public TDXViewController {
public:
    ~TDXVCLoadResource() override;
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setupProgress();
    void cleanSelf() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // One answer of the import: step, its status, progress in percent, and whether the answer
    // is a failure that ends the import.
    void handleAnswer(uint32_t cmd, uint32_t status, uint32_t progress, bool finalFailure);

    uint32_t progress() const { return cProgress_; }
    pf::UILabel* labProgress() const { return labProgress_.lock().get(); }
    pf::UIView* viewProgress() const { return viewProgress_.lock().get(); }
    pf::UIView* viewBg() const { return viewBg_.lock().get(); }
    TDXImageView* imgVAnimate() const { return imgVAnimate_.lock().get(); }
    bool isDone() const { return done_; }

private:
    void startImport();
    void showFailure(const std::string& text);
    uint32_t cProgress_ = 0;
    uint32_t cCmd_ = 0;
    uint32_t cStatus_ = 0;
    bool done_ = false;
    uint64_t attempt_ = 0;
    std::weak_ptr<pf::UILabel> labProgress_;
    std::weak_ptr<pf::UIView> viewProgress_;
    std::weak_ptr<pf::UIView> viewBg_;
    std::weak_ptr<TDXImageView> imgVAnimate_;
};
