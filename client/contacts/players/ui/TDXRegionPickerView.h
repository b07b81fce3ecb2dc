// The province and city picker panel of the profile editor: two wheels over the region tree of
// the first country the service lists, and a "完成" button reporting the pair.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIPickerView.h"

class TDXdataRegion;
class TDXRegionPickerView;

namespace pf {
class UIButton;
}

class TDXRegionPickerViewDelegate {
public:
    virtual ~TDXRegionPickerViewDelegate() = default;
    // `region` is the province's name followed by the city's.
    virtual void pickerViewGetRegionStr(TDXRegionPickerView& view, const std::string& region,
                                        const std::shared_ptr<TDXdataRegion>& province,
                                        const std::shared_ptr<TDXdataRegion>& city) = 0;
};

class TDXRegionPickerView : public pf::UIView,
                            public pf::UIPickerViewDataSource,
                            public pf::UIPickerViewDelegate {
public:
    using Regions = std::vector<std::shared_ptr<TDXdataRegion>>;

    static std::shared_ptr<TDXRegionPickerView> initWithFrame(const pf::CGRect& frame);
    explicit TDXRegionPickerView(const pf::CGRect& frame);

    void setDelegate(const std::shared_ptr<TDXRegionPickerViewDelegate>& d) { delegate_ = d; }
    // Fills the wheels directly (the lists otherwise come from the service).
    void setProvinces(Regions provinces);
    void setCities(Regions cities);
    const Regions& provinces() const { return provinces_; }
    const Regions& cities() const { return cities_; }
    void clickBtn();

    int64_t numberOfComponents(pf::UIPickerView&) override { return 2; }
    int64_t numberOfRows(pf::UIPickerView&, int64_t component) override;
    std::optional<std::string> titleForRow(pf::UIPickerView&, int64_t row,
                                           int64_t component) override;
    void didSelectRow(pf::UIPickerView&, int64_t row, int64_t component) override;

private:
    void loadCities(size_t province);
    std::shared_ptr<pf::UIPickerView> pick_;
    std::shared_ptr<pf::UIButton> button_;
    std::weak_ptr<TDXRegionPickerViewDelegate> delegate_;
    Regions provinces_, cities_;
    size_t province_ = 0, city_ = 0;
};
