#include "client/core/TDXCode.h"

#include <gtest/gtest.h>

#include "FakeEngine.h"

namespace {

constexpr uint64_t kFish0 = 258ull * (1ull << 39) + 3ull * (1ull << 34) + 16384;

uint64_t make(uint64_t type, uint64_t server, uint64_t low18, uint64_t sub = 0,
              uint64_t number = 0) {
    return (server << 39) | (type << 34) | (number << 22) | (sub << 18) | low18;
}

TEST(TDXCode, DecodesTheFishCode) {
    TDXCode c(kFish0);
    EXPECT_EQ(c.type(), 3);
    EXPECT_EQ(c.server(), 258);
    EXPECT_EQ(c.gate(), 0);
    EXPECT_EQ(c.code(), 256);
    EXPECT_EQ(c.sub(), 0);
    EXPECT_EQ(c.number(), 0);
    EXPECT_EQ(c.serial(), 0);
    EXPECT_EQ(TDXCode::getFishCode(0), kFish0);
    EXPECT_TRUE(TDXCode::isProductFish(kFish0));
    EXPECT_TRUE(TDXCode::isProductFish(TDXCode::getFishCode(847)));
    EXPECT_FALSE(TDXCode::isProductFish(TDXCode::getFishCode(848)));
}

TEST(TDXCode, SettersWriteOnlyTheirBits) {
    TDXCode c(make(2, 5, 77, 1, 9));
    c.setNumber(4096);
    EXPECT_EQ(c.number(), 4096);
    EXPECT_EQ(TDXCode::bits(static_cast<uint64_t>(c.data()), 22, 12), 0u);
    EXPECT_EQ(TDXCode(static_cast<uint64_t>(c.data())).sub(), 1);

    TDXCode high((1ull << 63) | make(0, 1, 1));
    high.setServer(0xABCDEF);
    EXPECT_TRUE(static_cast<uint64_t>(high.data()) >> 63);
    EXPECT_EQ(TDXCode(static_cast<uint64_t>(high.data())).server(), 0xABCDEF);

    TDXCode s(make(0, 1, 1, 2, 3));
    s.setSerial(0xFFFF);
    EXPECT_EQ(s.sub(), 2);  // the stored views stay until decoded afresh
    EXPECT_EQ(TDXCode(static_cast<uint64_t>(s.data())).sub(), 15);
}

TEST(TDXCode, OwnerOfAType) {
    const uint64_t room = make(5, 7, 100, 3, 44);
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(2, room), make(2, 7, 100));
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(3, room), room);
    const uint64_t entity = make(2, 7, 100, 1, 5);
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(0, entity), entity);
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(0, make(6, 7, 100, 1, 5)), make(0, 7, 100));
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(4, room), room);

    EXPECT_EQ(TDXCode::getCodeWithVeltoType(7, make(2, 7, 100), 0), 0u);
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(7, make(0, 7, 100), 9), 0u);
    EXPECT_EQ(TDXCode::getCodeWithVeltoType(7, make(2, 7, 100), (12 << 3) | 2),
              make(7, 7, 100, 2, 12));
}

TEST(TDXCode, CarsAndNews) {
    EXPECT_TRUE(TDXCode::isProductCar(make(3, 1, 28)));
    EXPECT_TRUE(TDXCode::isProductCar(make(3, 1, 255, 0, 9)));
    EXPECT_FALSE(TDXCode::isProductCar(make(3, 1, 27)));
    EXPECT_FALSE(TDXCode::isProductCar(make(3, 1, 256)));
    EXPECT_EQ(TDXCode::getProductCodeWithCar(make(3, 1, 40, 1, 9)), make(3, 1, 40, 1, 0));
    EXPECT_EQ(TDXCode::getProductCodeWithCar(make(3, 1, 300, 1, 9)), make(3, 1, 300, 1, 9));
    EXPECT_TRUE(TDXCode::isEntityNews(make(2, 1, 1, 0, 1)));
    EXPECT_FALSE(TDXCode::isEntityNews(make(2, 1, 1, 3, 0)));
}

TEST(TDXCode, RoomAndPhotoLayouts) {
    const uint64_t player = make(0, 9, 200);
    uint64_t room = TDXCodeRoom::getRoomCodeWithNumber(300, player);
    TDXCodeRoom r(room);
    EXPECT_EQ(r.number(), 44);
    EXPECT_EQ(r.roomType(), 7u);
    EXPECT_EQ(r.type(), 5);
    EXPECT_EQ(r.sub(), 0);
    EXPECT_EQ(r.serial(), 0);
    EXPECT_EQ(static_cast<uint64_t>(r.data()), room);
    EXPECT_EQ(TDXCode::bits(room, 26, 8), 44u);

    uint64_t photo = make(0, 9, 200, 2, 17) | (5ull << 30) | (1ull << 63);
    TDXCodePhoto p(photo);
    EXPECT_EQ(p.index(), 5u);
    EXPECT_EQ(p.number(), 17);
    const uint64_t cleared = photo & ~(0xFull << 30) & ~(1ull << 63);
    EXPECT_EQ(static_cast<uint64_t>(p.data()), cleared);
    p.setIndex(0);
    EXPECT_EQ(static_cast<uint64_t>(p.data()), cleared);
}

TEST(TDXCode, SessionTarget) {
    fake::World world;
    EXPECT_EQ(TDXCode::getSessionTargetCode(7), (31ull << 34) | (7ull << 22));
    TDXLoginAccount a;
    a.accountCode = make(0, 4, 99);
    TDXClientEnv::setLoginAccount(a);
    EXPECT_EQ(TDXCode::getSessionTargetCode(7), make(31, 4, 99, 0, 7));
}

}  // namespace
