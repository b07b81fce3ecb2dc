// The file of a chat message: its icon, name and one wide button that downloads it (filling
// from the left as the download advances) or offers it to other apps. A downloaded text file is
// shown full screen with a bottom bar to open it elsewhere or forward it; a tap on it hides and
// shows the bars.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"

class TDXVDocumentButton;
namespace pf {
class UIControl;
class UIImageView;
class UILabel;
class UIScrollView;
}  // namespace pf

class TDXVCDocumentExplorer : public TDXViewController {
public:
    static constexpr int64_t kOpenTag = 22000;
    static constexpr int64_t kForwardTag = 22001;

    ~TDXVCDocumentExplorer() override;
    void setMsg(const TDXMsg& m) { msg = m; }
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void hiddenViews(bool hidden);
    void buttonClicked(pf::UIControl& button);
    void btnTap(pf::UIControl& button);
    void handleTap();
    void swipeTap();
    void handleProgressChanged(const pf::Notification& n);
    void cleanSelf() override;

    // The text of a file in the first encoding that reads it: UTF-8, GB 18030, then GBK.
    static std::optional<std::string> readText(const std::string& path);

    // Offers the file to other apps. The platform has no open-in menu yet: the app installs
    // the handler that hands a file to another application.
    void presentOpenInMenu();
    static std::function<bool(const std::string& path)>& openInHandler();
    // Forwarding goes through the chat screen's own forward of a message.
    std::function<void(const TDXMsg&)> onForward;

    TDXMsg msg;
    bool needDownload = false;
    bool isNeedHidden = false;
    // The shown document: a downloaded text file, as text.
    std::weak_ptr<pf::UIScrollView> webView;
    std::weak_ptr<pf::UILabel> docText;
    std::weak_ptr<pf::UIView> btnView;
    std::weak_ptr<pf::UIImageView> imgView;
    std::weak_ptr<pf::UILabel> labTitle;
    std::weak_ptr<TDXVDocumentButton> btnDownload;

private:
    // Text files are the documents the platform can show; other types open in other apps.
    bool canShow() const;
    pf::ObserverToken progressToken_ = 0;
};
