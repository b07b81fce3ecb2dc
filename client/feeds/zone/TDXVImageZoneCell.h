// One page of the zone banner: a full-size picture with a dark caption band for its title, and
// for a fixed page an optional centred description. A page is a fixed page (a dictionary), an
// organisation or a community activity; the pictures of the last two are fetched on demand.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "client/core/TDXData.h"
#include "platform/ui/UICollectionView.h"

namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

// A fixed page: "image" (a full-screen picture of the app), "title", "desc" and "color"
// (a pf::UIColor for the description), each optional.
using TDXBannerPage = std::map<std::string, std::any>;

class TDXVImageZoneCell : public pf::UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TDXVImageZoneCell";

    explicit TDXVImageZoneCell(const pf::CGRect& frame = pf::CGRect{});
    static std::shared_ptr<TDXVImageZoneCell> initWithFrame(const pf::CGRect& frame);
    void setupUI();
    // A page: a TDXBannerPage, a TDXDataEntity or a TDXDataLiveActivity (others show nothing).
    void setupData(const std::any& page);

    pf::UIImageView* imgV() const { return imgV_.get(); }
    pf::UILabel* labCom() const { return labCom_.get(); }
    pf::UILabel* labDesc() const { return labDesc_.get(); }
    pf::UIView* band() const { return band_.get(); }
    std::any dataPage;

    void layoutSubviews() override;

private:
    std::shared_ptr<pf::UIImageView> imgV_;
    std::shared_ptr<pf::UIView> band_;
    std::shared_ptr<pf::UILabel> labCom_, labDesc_;
};
