// The wide download button of the document explorer: its title drawn in a text layer above a
// grey mask that shrinks to the right as a download advances.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"

class TDXVDocumentButton : public pf::UIButton {
public:
    explicit TDXVDocumentButton(const pf::CGRect& frame);
    // The title and its colour live in the text layer, whatever the state.
    void setDocumentTitle(const std::string& title);
    void setDocumentTitleColor(const pf::UIColor& color, unsigned state);
    void setSelected(bool on) override;
    // The grey part still to come of a download at `percent`.
    void setProgress(double percent);

    std::shared_ptr<pf::CAShapeLayer> maskLayer;
    std::shared_ptr<pf::CATextLayer> titleLayer;
    std::optional<pf::UIColor> colorNormal, colorSelected;
};
