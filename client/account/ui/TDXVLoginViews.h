// The views that give the older account screens their look on the blue background: form rows,
// the note under a form, the screens' own navigation bar and the hotline line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

// One form row: a title and, by type, a chooser (1), a field with a get-code button (2), a
// field (3) or a password field (4); a hairline under it.
class TDXVLoginDetailCell : public pf::UIView {
public:
    enum : int32_t { kPlain = 0, kChooser = 1, kCode = 2, kField = 3, kPassword = 4 };
    static std::shared_ptr<TDXVLoginDetailCell> initWithFrame(const pf::CGRect& frame,
                                                              int32_t cellType = kPlain);
    static std::shared_ptr<pf::UITextField> getTextField();

    int32_t cellType() const { return cellType_; }
    void setTitle(const std::string& text);
    void setPlaceHolder(const std::string& text);
    void setAreaDesc(const std::string& text);
    const std::string& title() const { return title_; }
    const std::string& placeHolder() const { return placeHolder_; }
    const std::string& areaDesc() const { return areaDesc_; }

    pf::UIButton* button() const { return button_.get(); }
    const std::shared_ptr<pf::UIButton>& buttonShared() const { return button_; }
    pf::UITextField* textField() const { return textField_.get(); }
    pf::UILabel* labTitle() const { return labTitle_.get(); }
    pf::UILabel* labDetail() const { return labDetail_.get(); }
    void layoutSubviews() override;

private:
    void setupUI();

    int32_t cellType_ = kPlain;
    std::string title_, placeHolder_, areaDesc_;
    std::shared_ptr<pf::UIButton> button_;
    std::shared_ptr<pf::UITextField> textField_;
    std::shared_ptr<pf::UILabel> labTitle_, labDetail_;
    std::shared_ptr<pf::CALayer> layerLine_, layerLineV_;
    std::shared_ptr<pf::UIImageView> imgVArrow_;
};

class TDXVLoginDetailFooterDelegate {
public:
    virtual ~TDXVLoginDetailFooterDelegate() = default;
    virtual void turnServiceDetailButtonDidClicked() {}
    virtual void agreeTermsDidChanged(bool agreed) {}
};

// The note under a form: the terms row (0), the password rule with the app name (1), the guest
// ID note (2), nothing (3) or the short password rule (4).
class TDXVLoginDetailFooter : public pf::UIView {
public:
    static std::shared_ptr<TDXVLoginDetailFooter> initWithFrame(const pf::CGRect& frame,
                                                                int32_t type = 0);
    void setFooterWithText(const std::string& text);
    bool isSelected() const { return btnService_ && btnService_->isSelected(); }
    void agreeServiceTerms();
    void turnServiceDetail();

    std::weak_ptr<TDXVLoginDetailFooterDelegate> delegate;
    int32_t type() const { return type_; }
    pf::UIButton* btnService() const { return btnService_.get(); }
    pf::UIButton* btnArea() const { return btnArea_.get(); }
    pf::UIButton* btnDetail() const { return btnDetail_.get(); }

private:
    void setupUI();
    int32_t type_ = 0;
    std::shared_ptr<pf::UIButton> btnService_, btnArea_, btnDetail_;
};

// The bar the older screens draw themselves: a centred title, image buttons at the ends and an
// optional divider line.
class TDXVLoginNavigationBar : public pf::UIView {
public:
    static std::shared_ptr<TDXVLoginNavigationBar> initWithFrame(const pf::CGRect& frame);
    void setTitle(const std::string& text);
    void setDividerLine(bool show);
    bool showDividerLine() const { return showDividerLine_; }
    void setLeftButton(std::function<void()> action, const std::string& norImage,
                       const std::string& highImage);
    void setRightButton(std::function<void()> action, const std::string& norImage,
                        const std::string& highImage);

    pf::UILabel* labTitle() const { return labTitle_.get(); }
    pf::UIView* viewDividerLine() const { return viewDividerLine_.get(); }

private:
    void setButton(bool left, std::function<void()> action, const std::string& norImage,
                   const std::string& highImage);
    bool showDividerLine_ = false;
    std::shared_ptr<pf::UILabel> labTitle_;
    std::shared_ptr<pf::UIView> viewDividerLine_;
};

// "客服热线：" and the edition's number; a tap offers the call.
class TDXVLoginTidemarService : public pf::UIView {
public:
    static std::shared_ptr<TDXVLoginTidemarService> initWithFrame(const pf::CGRect& frame);
    void layoutSubviews() override;
    void labServerPhoneClicked();
    pf::UILabel* labServerPhone() const { return labServerPhone_.get(); }

private:
    std::shared_ptr<pf::UILabel> labServerPhone_;
};
