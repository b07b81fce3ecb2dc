// The whole text of a post on a page of its own ("全文"), and the grid of all its pictures
// ("所有图片"). The text page reads (a long press copies the whole text) or, opened from the
// favourites, edits the text and hands the edit back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITextField.h"

class TDXRichTextView;
namespace pf {
class UIImageView;
class UIScrollView;
}  // namespace pf

class TDXVCCircleTextDetailDelegate {
public:
    virtual ~TDXVCCircleTextDetailDelegate() = default;
    virtual void didTextChanged(const std::string& text) = 0;
};

class TDXVCCircleTextDetail : public TDXViewController,
                              public pf::UITextViewDelegate,
                              public TDXMenuDropDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleTextDetail";
    TDXVCCircleTextDetail();

    void viewDidLoad() override;
    void cleanSelf() override;
    void setup();
    void showMenu();
    // "编辑文字" starts editing; the other entries do nothing here.
    void menuDropDidSelectItemAtIndex(TDXMenuDrop& menu, int64_t row) override;
    void startEditing();
    void editDone();
    void textViewDidChange(pf::UITextView& tv) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    // The back action: asks first when an edit was not saved.
    void pullBack();
    // Puts the whole text on the pasteboard; nothing for an empty text.
    void copy();

    std::string strContent;
    bool isFromCollection = false;
    std::weak_ptr<TDXVCCircleTextDetailDelegate> delegate;
    std::weak_ptr<pf::UIScrollView> scrollView;
    std::weak_ptr<TDXRichTextView> richTextView;
    std::weak_ptr<pf::UITextView> textView;
    bool isTextChaged = false;

private:
    void setRightItem(bool editing);
};

class TDXVCCircleAlIThumb : public TDXViewController,
                            public pf::UICollectionViewDataSource,
                            public pf::UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "TDXVCCircleAlIThumb";
    static constexpr const char* kReuseID = "TDXVCCircleRankDropCellReuseID";
    // Columns and the thumbnail side for a screen width.
    static int64_t columnsFor(double width) { return width >= 375 ? 5 : 4; }
    static double sideFor(double width);
    TDXVCCircleAlIThumb();

    void viewDidLoad() override;
    void setup();
    void setupData() override;
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;

    std::weak_ptr<TDXDataMsgCircle> msgCircle;
    std::weak_ptr<pf::UICollectionView> collectionView;
    std::vector<TDXCircle> items;
};
