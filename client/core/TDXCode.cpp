#include "client/core/TDXCode.h"

#include "client/core/TDXClientEnv.h"

namespace {
constexpr int kGate = 0, kCode = 6, kSub = 18, kNumber = 22, kType = 34, kServer = 39;
constexpr int kRoomType = 18, kRoomNumber = 26, kPhotoIndex = 30;
}  // namespace

void TDXCode::initWithCode(uint64_t v) {
    data_ = v;
    TDXCode::setGate(static_cast<int8_t>(bits(v, kGate, 6)));
    TDXCode::setCode(static_cast<int32_t>(bits(v, kCode, 12)));
    TDXCode::setSub(static_cast<int32_t>(bits(v, kSub, 4)));
    TDXCode::setNumber(static_cast<int32_t>(bits(v, kNumber, 12)));
    TDXCode::setSerial(static_cast<int32_t>(bits(v, kSub, 16)));
    TDXCode::setType(static_cast<int8_t>(bits(v, kType, 5)));
    TDXCode::setServer(static_cast<int32_t>(bits(v, kServer, 24)));
}

void TDXCode::setGate(int8_t v) {
    gate_ = v;
    data_ = withBits(data_, kGate, 6, static_cast<uint8_t>(v));
}
void TDXCode::setCode(int32_t v) {
    code_ = v;
    data_ = withBits(data_, kCode, 12, static_cast<uint32_t>(v));
}
void TDXCode::setSub(int32_t v) {
    sub_ = v;
    data_ = withBits(data_, kSub, 4, static_cast<uint32_t>(v));
}
void TDXCode::setNumber(int32_t v) {
    number_ = v;
    data_ = withBits(data_, kNumber, 12, static_cast<uint32_t>(v));
}
void TDXCode::setSerial(int32_t v) {
    serial_ = v;
    data_ = withBits(data_, kSub, 16, static_cast<uint32_t>(v));
}
void TDXCode::setType(int8_t v) {
    type_ = v;
    data_ = withBits(data_, kType, 5, static_cast<uint8_t>(v));
}
void TDXCode::setServer(int32_t v) {
    server_ = v;
    data_ = withBits(data_, kServer, 24, static_cast<uint32_t>(v));
}

uint64_t TDXCode::getSessionTargetCode(uint32_t number) {
    TDXCode c(TDXClientEnv::loginAccountCode());
    c.setType(31);
    c.setNumber(static_cast<int32_t>(number));
    return static_cast<uint64_t>(c.data());
}

uint64_t TDXCode::getCodeWithVeltoType(uint8_t type, uint64_t code) {
    const uint64_t t = bits(code, kType, 5);
    bool convert = false;
    switch (type) {
        case 0:
            convert = t != 2 && t != 3 && t != 7;
            break;
        case 2:
            convert = t == 2 || t == 3 || t == 5 || t == 7;
            break;
        case 3:
            convert = t == 3;
            break;
        default:
            break;
    }
    if (!convert) return code;
    TDXCode c(code);
    c.setType(static_cast<int8_t>(type));
    c.setNumber(0);
    c.setSub(0);
    return static_cast<uint64_t>(c.data());
}

uint64_t TDXCode::getCodeWithVeltoType(uint8_t type, uint64_t code, uint16_t subCode) {
    if (subCode == 0 || bits(code, kType, 5) != 2) return 0;
    TDXCode c(code);
    c.setNumber(subCode >> 3);
    c.setSub(subCode & 3);
    c.setType(static_cast<int8_t>(type));
    return static_cast<uint64_t>(c.data());
}

uint64_t TDXCode::getFishCode(uint32_t fishNumber) {
    TDXCode c(uint64_t{fishNumber} + 0x4000);
    c.setServer(258);
    c.setType(3);
    return static_cast<uint64_t>(c.data());
}

bool TDXCode::isProductFish(uint64_t code) {
    return bits(code, kType, 5) == 3 && code >= getFishCode(0) && code < getFishCode(848);
}

bool TDXCode::isProductCar(uint64_t code) {
    uint64_t low = bits(code, 0, 18);
    return bits(code, kType, 5) == 3 && low >= 28 && low <= 255;
}

uint64_t TDXCode::getProductCodeWithCar(uint64_t code) {
    if (!isProductCar(code)) return code;
    return withBits(code, kNumber, 12, 0);
}

bool TDXCode::isEntityNews(uint64_t code) {
    return bits(code, kType, 5) == 2 && bits(code, kNumber, 12) != 0;
}

// Room layout.

TDXCodeRoom::TDXCodeRoom(uint64_t v) {
    setGate(static_cast<int8_t>(bits(v, kGate, 6)));
    setCode(static_cast<int32_t>(bits(v, kCode, 12)));
    setServer(static_cast<int32_t>(bits(v, kServer, 24)));
    setType(static_cast<int8_t>(bits(v, kType, 5)));
    setRoomType(static_cast<uint32_t>(bits(v, kRoomType, 8)));
    setNumber(static_cast<int32_t>(bits(v, kRoomNumber, 8)));
}

void TDXCodeRoom::setRoomType(uint32_t v) {
    roomType_ = v;
    room_ = withBits(room_, kRoomType, 8, v);
}
void TDXCodeRoom::setGate(int8_t v) {
    TDXCode::setGate(v);
    room_ = withBits(room_, kGate, 6, static_cast<uint8_t>(v));
}
void TDXCodeRoom::setCode(int32_t v) {
    TDXCode::setCode(v);
    room_ = withBits(room_, kCode, 12, static_cast<uint32_t>(v));
}
void TDXCodeRoom::setType(int8_t v) {
    TDXCode::setType(v);
    room_ = withBits(room_, kType, 5, static_cast<uint8_t>(v));
}
void TDXCodeRoom::setServer(int32_t v) {
    TDXCode::setServer(v);
    room_ = withBits(room_, kServer, 24, static_cast<uint32_t>(v));
}
void TDXCodeRoom::setNumber(int32_t v) {
    TDXCode::setNumber(v);
    room_ = withBits(room_, kRoomNumber, 8, static_cast<uint32_t>(v));
}

uint64_t TDXCodeRoom::getRoomCodeWithNumber(uint32_t number, uint64_t playerCode) {
    TDXCodeRoom r(playerCode);
    r.setNumber(static_cast<int32_t>(number));
    r.setType(5);
    r.setRoomType(7);
    return static_cast<uint64_t>(r.data());
}

// Photo layout.

TDXCodePhoto::TDXCodePhoto(uint64_t v) {
    setGate(static_cast<int8_t>(bits(v, kGate, 6)));
    setCode(static_cast<int32_t>(bits(v, kCode, 12)));
    setServer(static_cast<int32_t>(bits(v, kServer, 24)));
    setType(static_cast<int8_t>(bits(v, kType, 5)));
    TDXCode::setSub(static_cast<int32_t>(bits(v, kSub, 4)));
    photo_ = withBits(photo_, kSub, 4, bits(v, kSub, 4));
    setNumber(static_cast<int32_t>(bits(v, kNumber, 8)));
    index_ = static_cast<uint32_t>(bits(v, kPhotoIndex, 4));
}

void TDXCodePhoto::setGate(int8_t v) {
    TDXCode::setGate(v);
    photo_ = withBits(photo_, kGate, 6, static_cast<uint8_t>(v));
}
void TDXCodePhoto::setCode(int32_t v) {
    TDXCode::setCode(v);
    photo_ = withBits(photo_, kCode, 12, static_cast<uint32_t>(v));
}
void TDXCodePhoto::setType(int8_t v) {
    TDXCode::setType(v);
    photo_ = withBits(photo_, kType, 5, static_cast<uint8_t>(v));
}
void TDXCodePhoto::setServer(int32_t v) {
    TDXCode::setServer(v);
    photo_ = withBits(photo_, kServer, 24, static_cast<uint32_t>(v));
}
void TDXCodePhoto::setNumber(int32_t v) {
    TDXCode::setNumber(v);
    photo_ = withBits(photo_, kNumber, 8, static_cast<uint32_t>(v));
}
