#include "client/media/picker/TDXVPhotoDetailFooter.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaLayout.h"
#include "platform/ui/UILabel.h"

TDXVPhotoDetailFooterView::TDXVPhotoDetailFooterView(const pf::CGRect& frame)
    : pf::UICollectionReusableView(frame) {
    setupUI();
}

void TDXVPhotoDetailFooterView::setupUI() {
    // As wide as the screen whatever the footer's own frame.
    lblCount_ = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, mediaScreenSize().width, kHeight});
    lblCount_->setTextColor(colorWithARGBString("#6d6d6d"));
    lblCount_->setFont(TDXThemeConfig::sharedInstance().font_Content());
    lblCount_->setTextAlignment(pf::NSTextAlignment::Center);
    addSubview(lblCount_);
}
