// The rows of the diary book: the news row (a title over an icon and a line of text) and the
// harvest row (today's harvest, the tank, today's seals), with the small icon-and-dot view the
// harvest row uses. The cells show what the screen hands them and report picture taps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXDataText.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

// An icon with a red dot in its top right corner.
class TDXImageViewRed : public pf::UIView {
public:
    static std::shared_ptr<TDXImageViewRed> initWithFrame(const pf::CGRect& frame);
    explicit TDXImageViewRed(const pf::CGRect& frame);
    void setImgIcon(std::shared_ptr<pf::UIImage> image);
    void setIsShowRed(bool show);
    pf::UIImageView* imgV() const { return imgV_.get(); }
    pf::UIView* imgRed() const { return imgRed_.get(); }

private:
    std::shared_ptr<pf::UIImageView> imgV_;
    std::shared_ptr<pf::UIView> imgRed_;
};

class TDXTableViewCellDiaryGetDelegate {
public:
    virtual ~TDXTableViewCellDiaryGetDelegate() = default;
    virtual void diaryViewSealClick() = 0;
    virtual void diaryTankImgClick() = 0;
    virtual void diarylabDescClick() = 0;
    virtual void diaryFishImgClick() = 0;
};

// One seal of today as the harvest row shows it.
struct TDXDiarySeal {
    std::shared_ptr<TDXDataText> nameText;
    bool getSeal = false;
};

class TDXTableViewCellDiaryGet : public pf::UITableViewCell {
public:
    static constexpr const char* kReuseID = "DiaryGetCellIdentifier";
    static std::shared_ptr<TDXTableViewCellDiaryGet> make();
    TDXTableViewCellDiaryGet();
    static double getCellHeight230() { return 230; }
    static double getCellHeight200() { return 186; }

    void setFishRoom(uint32_t grams);
    // New: "a fish was born" with the first fish's name and the dot; else the count.
    void setFishTank(uint32_t count, bool isNew, const std::vector<std::string>& names);
    void setSealImgIcon(const std::vector<TDXDiarySeal>& seals);

    bool fishAdded = false;
    std::weak_ptr<TDXTableViewCellDiaryGetDelegate> delegate;

    pf::UILabel* labFish() const { return labFish_.get(); }
    pf::UILabel* labTank() const { return labTank_.get(); }
    pf::UILabel* labGet() const { return labGet_.get(); }
    pf::UILabel* labtxt() const { return labtxt_.get(); }
    pf::UIView* viewIcon() const { return viewIcon_.get(); }
    TDXImageViewRed* imgVR() const { return imgVR_.get(); }
    pf::UIImageView* imgFish() const { return imgFish_.get(); }

private:
    void setupUI();
    std::shared_ptr<pf::UIImageView> imgFish_;
    std::shared_ptr<TDXImageViewRed> imgVR_;
    std::shared_ptr<pf::UILabel> labFish_, labTank_, labGet_, labtxt_;
    std::shared_ptr<pf::UIView> viewIcon_;
};

class TDXTableViewCellDiaryShow : public pf::UITableViewCell {
public:
    static constexpr const char* kReuseID = "DiaryShowCellIdentifier";
    static std::shared_ptr<TDXTableViewCellDiaryShow> make();
    TDXTableViewCellDiaryShow();
    static double getCellHeight() { return 95; }

    pf::UILabel* labTitle() const { return labTitle_.get(); }
    pf::UILabel* txtVTitle() const { return txtVTitle_.get(); }
    pf::UIImageView* imgV() const { return imgV_.get(); }
    pf::UILabel* labRDesc() const { return labRDesc_.get(); }
    pf::UIView* redView() const { return redView_.get(); }

private:
    void setupUI();
    std::shared_ptr<pf::UILabel> labTitle_, txtVTitle_, labRDesc_;
    std::shared_ptr<pf::UIImageView> imgV_;
    std::shared_ptr<pf::UIView> redView_;
};
