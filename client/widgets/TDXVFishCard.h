// The card of one net haul: icon top left, name and sale text in white beside it, the haul's
// date bottom left and its distance bottom right. Subviews appear on first read, sized by the
// card's width at that moment.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ui/UIView.h"

class TDXDataNetHarvest;
class TDXRichTextView;
namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVFishCard : public pf::UIView {
public:
    // Where the device is (longitude, latitude in millionths of a degree), for the distance;
    // installed by the location layer. Unset or empty: the distance reads "--".
    using Position = std::function<std::optional<std::pair<int32_t, int32_t>>()>;
    static Position& devicePosition();

    explicit TDXVFishCard(const pf::CGRect& frame);

    // Keeps the record, empties the card and, with a record, fills name, sale text, date and
    // distance. The icon is left for the owner to read (and so create) when it wants one.
    void setupData(const std::shared_ptr<TDXDataNetHarvest>& record);
    // Removes every subview; the next read of each creates it again.
    void reset();

    const std::shared_ptr<TDXDataNetHarvest>& dataCard() const { return data_; }

    pf::UIImageView* imgVIcon();
    TDXRichTextView* textVName();
    TDXRichTextView* textVSale();
    pf::UILabel* labelTime();
    pf::UILabel* labelDistence();
    void setImgVIcon(std::shared_ptr<pf::UIImageView> v) { icon_ = std::move(v); }
    void setTextVName(std::shared_ptr<TDXRichTextView> v) { name_ = std::move(v); }
    void setTextVSale(std::shared_ptr<TDXRichTextView> v) { sale_ = std::move(v); }
    void setLabelTime(std::shared_ptr<pf::UILabel> v) { time_ = std::move(v); }
    void setLabelDistence(std::shared_ptr<pf::UILabel> v) { distance_ = std::move(v); }

    // The texts the card shows for a record.
    static std::string saleText(const TDXDataNetHarvest& record);
    static std::string timeText(const TDXDataNetHarvest& record);
    static std::string distanceText(const TDXDataNetHarvest& record);

private:
    std::shared_ptr<TDXRichTextView> makeText(const pf::CGRect& frame);
    std::shared_ptr<pf::UILabel> makeLabel(const pf::CGRect& frame, bool right);

    std::shared_ptr<TDXDataNetHarvest> data_;
    std::shared_ptr<pf::UIImageView> icon_;
    std::shared_ptr<TDXRichTextView> name_, sale_;
    std::shared_ptr<pf::UILabel> time_, distance_;
};
