// What the diagram pages view reads of a player's picture model: its kind, its player, the
// images it draws and the load that fetches and draws them. The friends-picture model is one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pf {
class UIImage;
}

class TDXDiagramPictureModel {
public:
    virtual ~TDXDiagramPictureModel() = default;

    virtual int32_t pictureType() const = 0;
    virtual uint64_t playerCode() const = 0;
    // Fetches and draws the images, then calls `completion` on the main queue (at once when the
    // images are drawn already without error). Each failed request calls it with false, so it
    // may run more than once.
    virtual void loadData(std::function<void(bool success)> completion) = 0;
    // No blessing image for the blessings kind; no main image for every other kind.
    virtual bool isError() = 0;
    // The drawer's "picture_main", "picture_other" and "picture_array"; each may be empty.
    virtual std::shared_ptr<pf::UIImage> imgOmenMain() = 0;
    virtual std::shared_ptr<pf::UIImage> imgOmenOther() = 0;
    virtual std::vector<std::shared_ptr<pf::UIImage>> images() = 0;
};
