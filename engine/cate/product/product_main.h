// The product module (module 0x05). What it answers today is the region tree kept in the
// shared public store: the sub-regions of a region for region pickers and the full name of a
// region code, downloading a missing level from the server first. The module's other
// commands are refused on both paths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class CDriveTLV;

// Tags of the module that the shared tag list has no name for.
enum Product_Tag : uint16_t {
    kProduct_Tag_Region = 144,  // a region code: the one named, or the parent listed
};

// The fields of a region code from the top: nation, province, city. Lower fields (county,
// town) are the client's; the engine works on these three.
constexpr uint64_t kGeography_City = 0x3FF000000ull;
constexpr uint64_t kGeography_Province = 0x3FC00000000ull;
constexpr uint64_t kGeography_Nation = 0x7FC0000000000ull;
constexpr uint64_t kGeography_Any = kGeography_City | kGeography_Province | kGeography_Nation;

// The public setting that says a region list was downloaded at least once.
constexpr uint64_t kGeography_Loaded_Setting = 2;

// A region element as the server sends it: code at 0, a word kept with the record at 32 and
// the name at 40 in a 64-byte field.
constexpr uint32_t kGeography_Record_Size = 104;

class CProductDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

class CProductServer : public CProductDriver {
public:
    using CProductDriver::CProductDriver;
    // The direct request path: the region download, answered as the server sent it.
    void On_Ins() override;

    // Asks the download server for the regions under tag 48 (0: the nations) on behalf of
    // the user in tag 5. Returns the request's serial, 0 when it failed at once.
    uint32_t Ins_Product_Geography(const CEngRspHandler& step);
};

class CProductMain : public CProductServer {
public:
    using CProductServer::CProductServer;
    void On_Cmd() override;

    void Cmd_Product_Geography();

    // Appends one entry {48 code, 256 name} per stored child of `parent`, then 669 = the
    // count. True when there was a child.
    static bool Geography_Get_LocalList(uint64_t parent, CDriveTLV* out);
    // The stored names of the nation, province and city of `code`, in that order; a level the
    // code does not have or the store lacks adds nothing.
    static std::string Geography_Get_Name(uint64_t code);

private:
    void Geography_Get_Land_From_Code();
    // Downloads the regions under the command's tag 48 (tag 144 when there is none), stores
    // them and marks the tree loaded, then runs `then` with the status whatever it is.
    void Geography_DownLoad(const std::function<void(uint32_t status)>& then);
};

// Registers the module under number 0x05.
void Product_Install();
