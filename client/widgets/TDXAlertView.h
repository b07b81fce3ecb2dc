// The app's one modal alert and bottom action sheet. Requests made while one shows wait in
// request order; the pressed button's index and whether it counts as cancel go to the callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/UIControl.h"

class TDXDataText;

class TDXAlertView : public pf::UIControl {
public:
    // index: the button's position (-1 for a touch on the backdrop).
    using Block = std::function<void(int64_t index, bool isCancel)>;
    // A title may be a string, a display text or a view (which then becomes the panel).
    using Title = std::variant<std::monostate, std::string, std::shared_ptr<TDXDataText>,
                               std::shared_ptr<pf::UIView>>;
    using Titles = std::optional<std::vector<std::string>>;

    static constexpr int64_t kButtonTagBase = 100000;
    static constexpr int64_t kSheetTag = 11011011;
    static constexpr int64_t kRemainCheckTag = 1001;

    static std::shared_ptr<TDXAlertView> sharedView();

    static void alertWithTitle(const Title& title, const Titles& btnTitles, Block block);
    static void alertWithTitle(const Title& title, const std::string& content,
                               const Titles& btnTitles, Block block);
    static void alertWithTitle(const Title& title, const std::string& content,
                               const Titles& btnTitles, const std::shared_ptr<pf::UIView>& inView,
                               Block block);
    static void alertWithDataText(const std::shared_ptr<TDXDataText>& text, const Titles& btnTitles,
                                  Block block);
    static void alertWithView(const std::shared_ptr<pf::UIView>& view, const Titles& btnTitles,
                              Block block);
    static void alertWithView(const std::shared_ptr<pf::UIView>& view,
                              const std::shared_ptr<pf::UIView>& inView, const Titles& btnTitles,
                              Block block);
    // The view is shown as it is, centred, with no buttons.
    static void alertWithView(const std::shared_ptr<pf::UIView>& view, Block block);
    static void actionSheetWithTitle(const std::string& title,
                                     const std::vector<std::string>& btnTitles, Block block);
    static void actionSheetWithDataText(const std::shared_ptr<TDXDataText>& text,
                                        const std::vector<std::string>& btnTitles, Block block);
    static void actionSheetWithView(const std::shared_ptr<pf::UIView>& view, bool withCancel,
                                    Block block);
    // The view itself is the sheet.
    static void actionSheetWithView(const std::shared_ptr<pf::UIView>& view, Block block);

    static void dismiss();
    static void dismissWhileComfirm(bool on);
    static void touchDismiss(bool on);
    static void autoCorner(bool on);
    static void specActionSheetTitleColor(const std::optional<pf::UIColor>& color);
    static std::shared_ptr<pf::UIView> viewForAlertRemain(const std::string& message,
                                                          const std::string& remain = "不再提醒");

    TDXAlertView();
    ~TDXAlertView() override;

    bool isShowing() const { return isShowing_; }
    bool isShowInBackgound() const;
    bool touchDismissOn() const { return touchDismiss_; }
    bool autoDismissOn() const { return autoDismiss_; }
    bool autoCornerOn() const { return autoCorner_; }
    size_t queuedCount() const { return views_.size(); }
    pf::UIView* customSuperView() const { return customSuperView_.get(); }

    // Instance operations.
    void showAlertWithObject(const Title& title, const std::string& content,
                             const Titles& btnTitles, const std::shared_ptr<pf::UIView>& inView,
                             Block block);
    void actionSheetWithObject(const Title& title, std::vector<std::string> btnTitles,
                               bool withCancel, Block block);
    void presentView(const std::shared_ptr<pf::UIView>& view, Block block);
    void dismissAlert();
    void clean();
    void alertBtnClicked(pf::UIControl& button);
    void handleTouch();

private:
    void showNow(const std::shared_ptr<pf::UIView>& view, Block block);
    void showAnimated();
    void showAlertEx();
    pf::UIView* sheet() const;
    void observeKeyboard();
    void keyboardChanged(bool shows, const pf::CGRect& end);

    bool isShowing_ = false;
    bool touchDismiss_ = false;
    bool autoDismiss_ = false;
    bool autoCorner_ = true;
    bool closing_ = false;
    bool isKeybordShowing_ = false;
    std::optional<pf::UIColor> specColor_;
    std::vector<std::shared_ptr<pf::UIView>> views_;
    std::vector<Block> blocks_;
    Block block_;
    std::shared_ptr<pf::UIView> customSuperView_;
    int keyboardToken_ = 0;
    uint64_t generation_ = 0;
};
