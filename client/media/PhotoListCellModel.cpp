#include "client/media/PhotoListCellModel.h"

#include <utility>

#include "platform/graphics/image.h"

float PhotoListCellModel::size() const {
    if (asset) {
        auto rep = asset->defaultRepresentation();
        return rep ? float(rep->size()) : 0.0f;
    }
    if (!image) return 0;
    return float(image->jpegData(1.0).size());
}

std::shared_ptr<PhotoListCellModel> PhotoListCellModel::withAsset(pf::ALAssetPtr asset,
                                                                  int64_t index) {
    auto m = init<PhotoListCellModel>();
    m->asset = std::move(asset);
    m->index = index;
    return m;
}

std::shared_ptr<PhotoListCellModel> PhotoListCellModel::withImage(
    std::shared_ptr<pf::UIImage> image) {
    auto m = init<PhotoListCellModel>();
    m->image = std::move(image);
    return m;
}
