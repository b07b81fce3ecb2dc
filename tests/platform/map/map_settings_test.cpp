#include "platform/map/map_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/defaults.h"
#include "platform/device/location.h"
#include "platform/map/places.h"
#include "platform/map/tiles.h"

using namespace pf;

TEST(MapSettings, DefaultsFetchNothingAndBadValuesAreNamed) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tdx_mapsettings_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        UserDefaults empty((dir / "empty.plist").string());
        EXPECT_EQ(applyMapSettings(empty), "");
        EXPECT_EQ(TileStore::shared().urlTemplate(), "") << "no tile server unless one is set";
        EXPECT_TRUE(LocationSource::shared().settings().useSystemService);
        EXPECT_FALSE(LocationSource::shared().settings().fixedPoint);
    }
    {
        UserDefaults d((dir / "set.plist").string());
        d.setString("MapTileURLTemplate", "https://tiles.example/{z}/{x}/{y}.png");
        d.setString("LocationFixedPoint", "30.66,104.07");
        d.setBool("LocationUseSystemService", false);
        EXPECT_EQ(applyMapSettings(d), "");
        EXPECT_EQ(TileStore::shared().urlTemplate(), "https://tiles.example/{z}/{x}/{y}.png");
        ASSERT_TRUE(LocationSource::shared().settings().fixedPoint);
        EXPECT_DOUBLE_EQ(LocationSource::shared().settings().fixedPoint->longitude, 104.07);
        EXPECT_FALSE(LocationSource::shared().settings().useSystemService);
    }
    {
        UserDefaults bad((dir / "bad.plist").string());
        bad.setString("MapTileURLTemplate", "file:///etc/{z}");
        bad.setString("LocationFixedPoint", "north pole");
        bad.setString("MapPlaceServiceURL", "ftp://x");
        std::string problems = applyMapSettings(bad);
        EXPECT_NE(problems.find("MapTileURLTemplate"), std::string::npos);
        EXPECT_NE(problems.find("LocationFixedPoint"), std::string::npos);
        EXPECT_NE(problems.find("MapPlaceServiceURL"), std::string::npos);
        EXPECT_EQ(TileStore::shared().urlTemplate(), "");
        EXPECT_FALSE(LocationSource::shared().settings().fixedPoint);
    }
    TileStore::shared().reset();
    LocationSource::shared().reset();
    setPlaceSource(nullptr);
    std::filesystem::remove_all(dir);
}
