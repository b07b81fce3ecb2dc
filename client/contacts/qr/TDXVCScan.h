// The scan screen and the one dispatcher every scanned text goes through: the camera's picture
// read by zbar inside the scan square, or a picture from the album; the text is decoded as the
// app's QR payload and routed by its kind, and whatever it opens replaces the scan screens in
// the navigation stack. Text that is no app code is shown by the result screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/PhotoListCellModel.h"
#include "client/shell/TDXViewController.h"
#include "platform/media/qr/ZBarReaderView.h"

class TDXQRCode;

namespace pf {
class CameraSource;
class UIImage;
class UINavigationController;
}  // namespace pf

class TDXVCScan : public TDXViewController,
                  public pf::ZBarReaderViewDelegate,
                  public TDXPhotoListDelegate {
public:
    // Called with true when the dispatcher took the text; false when a picture held no code.
    using Block = std::function<void(bool taken, std::shared_ptr<void> object)>;
    static void registerScreens();

    static void scanQRCodeWithString(const std::string& text, pf::UIViewController* ctrVC,
                                     Block block = nullptr);
    // The first code's text in a still picture.
    static void scanQRCode(const std::shared_ptr<pf::UIImage>& image,
                           const std::function<void(bool found, const std::string& text)>& block);
    static void scanQRCode(const std::shared_ptr<pf::UIImage>& image, pf::UIViewController* ctrVC,
                           Block block);
    // Shows `vc` in place of every scan screen of the stack, cleaning those.
    static void pushToVC(const std::shared_ptr<pf::UIViewController>& vc,
                         pf::UINavigationController* nav);
    static void pressent(const std::shared_ptr<pf::UIViewController>& vc,
                         pf::UINavigationController* nav) {
        pushToVC(vc, nav);
    }
    // The rotated, normalised crop of `range` in a reader of `bounds`.
    static pf::CGRect getScanCrop(const pf::CGRect& range, const pf::CGRect& bounds);
    // Where the reader's pictures come from (the platform's camera unless a test sets one).
    static std::function<std::shared_ptr<pf::CameraSource>()>& cameraSource();

    void viewDidLoad() override;
    void setup() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cleanSelf() override;
    void readerViewDidReadSymbols(pf::ZBarReaderView& reader,
                                  const std::vector<pf::ZBarSymbol>& symbols,
                                  const std::shared_ptr<pf::UIImage>& image) override;
    // A picture picked from the album.
    void sendImage(const std::shared_ptr<pf::UIImage>& image) override;

    std::shared_ptr<pf::ZBarReaderView> mReaderView;
    std::weak_ptr<pf::UIImageView> imgScanner;
    bool stopAnimation = false;
    pf::CGRect scannerRange{};

private:
    static void route(const std::shared_ptr<TDXQRCode>& code, pf::UIViewController* ctrVC);
    void turnToImg();
    void scannerAnimation();
};

// A scanned text that is no app code, with a warning and a long-press menu to copy it or to
// forward it as a text message to friends or rooms.
class TDXVCScanResult : public TDXViewController {
public:
    static constexpr int64_t kTagCopy = 100, kTagForward = 101, kTagCancel = 102;

    void viewDidLoad() override;
    void setup() override;
    void showPureText();
    void copyText();
    // The long-press menu: "复制", "转发" and "取消" stacked, tagged 100 to 102.
    std::shared_ptr<pf::UIView> alertView();
    void showMenu();
    void btnClick(int64_t tag);
    // What the picker hands back: asks before the text goes to everything chosen.
    void forwardChosen(bool cancelled, const std::vector<std::shared_ptr<TDXData>>& chosen,
                       const std::weak_ptr<pf::UIViewController>& picker);

    uint64_t scanResultType = 0;
    std::shared_ptr<TDXQRCode> qrCode;
    std::string text;
};
