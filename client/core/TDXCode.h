// 64-bit element codes taken apart and put back: gate 0-5, code 6-17, sub 18-21, number 22-33
// (serial: 18-33), type 34-38, server 39-62; bit 63 is kept by every setter. Room codes hold
// a room type in 18-25 and a room number in 26-33; photo codes a number in 22-29 and an index
// in 30-33.
#pragma once

#include <cstdint>
#include <memory>

class TDXCode {
public:
    TDXCode() = default;
    explicit TDXCode(uint64_t code) { initWithCode(code); }
    virtual ~TDXCode() = default;
    static std::shared_ptr<TDXCode> dataWithCode(uint64_t code) {
        return std::make_shared<TDXCode>(code);
    }

    virtual int64_t data() const { return static_cast<int64_t>(data_); }
    int8_t gate() const { return gate_; }
    int32_t code() const { return code_; }
    int32_t sub() const { return sub_; }
    int32_t number() const { return number_; }
    int32_t serial() const { return serial_; }
    int8_t type() const { return type_; }
    int32_t server() const { return server_; }

    virtual void setGate(int8_t v);
    virtual void setCode(int32_t v);
    virtual void setSub(int32_t v);
    virtual void setNumber(int32_t v);
    virtual void setSerial(int32_t v);
    virtual void setType(int8_t v);
    virtual void setServer(int32_t v);

    // Target code of a system session: the logged-in account's code, type 31, that number.
    static uint64_t getSessionTargetCode(uint32_t number);
    static uint64_t getCodeWithVeltoType(uint8_t type, uint64_t code);
    static uint64_t getCodeWithVeltoType(uint8_t type, uint64_t code, uint16_t subCode);
    static uint64_t getFishCode(uint32_t fishNumber);
    static bool isProductFish(uint64_t code);
    static bool isProductCar(uint64_t code);
    static uint64_t getProductCodeWithCar(uint64_t code);
    static bool isEntityNews(uint64_t code);

    // Reads a field of a packed code.
    static uint64_t bits(uint64_t v, int shift, int width) {
        return (v >> shift) & ((uint64_t{1} << width) - 1);
    }
    static uint64_t withBits(uint64_t v, int shift, int width, uint64_t field) {
        uint64_t mask = ((uint64_t{1} << width) - 1) << shift;
        return (v & ~mask) | ((field << shift) & mask);
    }

protected:
    void initWithCode(uint64_t code);
    uint64_t data_ = 0;
    int32_t code_ = 0;
    int8_t type_ = 0;
    int8_t gate_ = 0;
    int32_t server_ = 0, sub_ = 0, number_ = 0, serial_ = 0;
};

class TDXCodeRoom : public TDXCode {
public:
    explicit TDXCodeRoom(uint64_t code);
    static std::shared_ptr<TDXCodeRoom> dataWithCode(uint64_t code) {
        return std::make_shared<TDXCodeRoom>(code);
    }
    int64_t data() const override { return static_cast<int64_t>(room_); }
    uint32_t roomType() const { return roomType_; }
    void setRoomType(uint32_t v);
    void setGate(int8_t v) override;
    void setCode(int32_t v) override;
    void setType(int8_t v) override;
    void setServer(int32_t v) override;
    void setNumber(int32_t v) override;
    // The code of the room a player owns with that number (type 5, room type 7).
    static uint64_t getRoomCodeWithNumber(uint32_t number, uint64_t playerCode);

private:
    uint64_t room_ = 0;
    uint32_t roomType_ = 0;
};

class TDXCodePhoto : public TDXCode {
public:
    explicit TDXCodePhoto(uint64_t code);
    static std::shared_ptr<TDXCodePhoto> dataWithCode(uint64_t code) {
        return std::make_shared<TDXCodePhoto>(code);
    }
    // The photo code rebuilt from its fields: index (and bit 63) cleared.
    int64_t data() const override { return static_cast<int64_t>(photo_); }
    uint32_t index() const { return index_; }
    void setIndex(uint32_t v) { index_ = v; }
    void setGate(int8_t v) override;
    void setCode(int32_t v) override;
    void setType(int8_t v) override;
    void setServer(int32_t v) override;
    void setNumber(int32_t v) override;

private:
    uint64_t photo_ = 0;
    uint32_t index_ = 0;
};
