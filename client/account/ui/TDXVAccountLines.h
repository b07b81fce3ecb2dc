// Two one-line views of the newer account screens: the terms line with its check box and link,
// and the customer-service hotline line, which offers to call the number.
#pragma once

#include <memory>

#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

class TDXVAccountAgreementView;

class TDXVAccountAgreementViewDelegate {
public:
    virtual ~TDXVAccountAgreementViewDelegate() = default;
    // The box was ticked or cleared; `agreed` already holds the new state.
    virtual void accountAgrementViewDidClickedSelection(TDXVAccountAgreementView& view) {}
    // The link was tapped: the host opens the terms page.
    virtual void accountAgrementViewDidClickedDetail(TDXVAccountAgreementView& view) {}
};

class TDXVAccountAgreementView : public pf::UIView {
public:
    static std::shared_ptr<TDXVAccountAgreementView> initWithFrame(const pf::CGRect& frame);

    bool agreed() const { return agreed_; }
    void setAgreed(bool on);
    std::weak_ptr<TDXVAccountAgreementViewDelegate> delegate;

    pf::UIButton* btnService() const { return btnService_.get(); }
    pf::UIButton* btnArea() const { return btnArea_.get(); }
    pf::UIButton* btnDetail() const { return btnDetail_.get(); }

private:
    void build();
    void methodUpdateStatus();
    void actionClickedAgreement();
    void actionCilickedDetail();

    bool agreed_ = false;
    std::shared_ptr<pf::UIButton> btnService_, btnArea_, btnDetail_;
    std::shared_ptr<pf::UILabel> label_;
};

class TDXVAccountHotlineView : public pf::UIView {
public:
    static std::shared_ptr<TDXVAccountHotlineView> initWithFrame(const pf::CGRect& frame);
    void layoutSubviews() override;
    pf::UIButton* btnTitle() const { return btnTitle_.get(); }
    void actionClickedPhone();

private:
    void build();
    std::shared_ptr<pf::UIButton> btnTitle_;
};
