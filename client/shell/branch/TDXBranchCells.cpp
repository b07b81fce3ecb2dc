#include "client/shell/branch/TDXBranchCells.h"

#include <cmath>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"

using namespace pf;

namespace {
double cellScreenWidth() {
    return TDXBundle::mainScreenBounds().width;
}
}  // namespace

TDXVSquareCell::TDXVSquareCell(const std::string& reuseIdentifier)
    : TDXTableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    TDXVSquareCell::setup();
}

void TDXVSquareCell::setup() {
    TDXTableViewCell::setup();
    auto& theme = TDXThemeConfig::sharedInstance();
    double s = cellScreenWidth();
    double l11 = lineHeightUsed(theme.font_11()), l21 = lineHeightUsed(theme.font_21()),
           l10 = lineHeightUsed(theme.font_10());
    imgVAds_ = std::make_shared<UIImageView>(CGRect(24, 4, 100, 75));
    labResult_ = std::make_shared<UILabel>(CGRect(24, 100 - 5 - l11, s - 101, l11));
    labResult_->setFont(theme.font_11());
    labResult_->setTextAlignment(NSTextAlignment::Natural);
    labTitle_ = std::make_shared<UILabel>(CGRect(136, 15, s - 148, l21));
    labTitle_->setFont(theme.font_21());
    labTitle_->setTextAlignment(NSTextAlignment::Right);
    labDesc_ = std::make_shared<UILabel>(CGRect(136, 15 + l21 + 5, s - 148, l10));
    labDesc_->setFont(theme.font_10());
    labDesc_->setTextAlignment(NSTextAlignment::Right);
    for (auto v :
         {std::static_pointer_cast<UIView>(imgVAds_), std::static_pointer_cast<UIView>(labResult_),
          std::static_pointer_cast<UIView>(labTitle_), std::static_pointer_cast<UIView>(labDesc_)})
        contentView()->addSubview(v);
}

void TDXVSquareCell::setupData(const TDXSquareRow& row) {
    dicData = row;
    imgVAds_->setImage(imageWithFileName(row.text("imageName")));
    labTitle_->setText(row.text("title"));
    labDesc_->setText(row.text("desc"));
    std::string result = row.text("result");
    labResult_->setText(result);
    CGRect f = imgVAds_->frame();
    imgVAds_->setFrame(CGRect(f.origin.x, result.empty() ? 12 : 4, f.size.width, f.size.height));
    for (UILabel* l : {labTitle_.get(), labDesc_.get(), labResult_.get()})
        l->setTextColor(row.color);
}

CGSize TDXVBranchCollectionCell::getCollectionViewSize() {
    double s = cellScreenWidth();
    long columns = std::max(1L, long(std::trunc(s)) / 100);
    return CGSize{s / double(columns), 108};
}

TDXVBranchCollectionCell::TDXVBranchCollectionCell(const CGRect& frame)
    : UICollectionViewCell(frame) {
    // The tile's own arrangement: icon on top, title and description under it.
    CGSize size = getCollectionViewSize();
    imgVIcon_ = std::make_shared<UIImageView>(CGRect((size.width - 40) / 2, 16, 40, 40));
    imgVIcon_->setContentMode(UIViewContentMode::ScaleAspectFit);
    labTitle_ = std::make_shared<UILabel>(CGRect(4, 62, size.width - 8, 20));
    labTitle_->setTextAlignment(NSTextAlignment::Center);
    labDesc_ = std::make_shared<UILabel>(CGRect(4, 84, size.width - 8, 16));
    labDesc_->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(imgVIcon_);
    contentView()->addSubview(labTitle_);
    contentView()->addSubview(labDesc_);
    awakeFromNib();
}

void TDXVBranchCollectionCell::awakeFromNib() {
    auto& theme = TDXThemeConfig::sharedInstance();
    CGSize size = getCollectionViewSize();
    double inset = theme.height_Separate() * TDXBundle::mainScreenScale();
    auto white = std::make_shared<UIView>(CGRect(inset, 0, size.width - inset, 108));
    white->setBackgroundColor(UIColor::whiteColor());
    insertSubview(white, 0);
    labTitle_->setTextColor(theme.color_Title());
    labTitle_->setFont(theme.font_Content());
    labDesc_->setTextColor(theme.color_Content());
    labDesc_->setFont(theme.font_Sign());
}

void TDXVBranchCollectionCell::setupData(const std::shared_ptr<TDXLModeBranch>& entry) {
    if (!entry || mode_.lock() == entry) return;
    mode_ = entry;
    labTitle_->setText(entry->title());
    labDesc_->setText(entry->branchDesc());
    imgVIcon_->setImage(imageWithFileName(entry->imageName));
}

void TDXVBranchCollectionCell::setHighlighted(bool on) {
    UICollectionViewCell::setHighlighted(on);
    setAlpha(on ? 0.75 : 1.0);
}
