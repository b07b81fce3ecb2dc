// The engine's shared stores: created at engine start in a fixed order, deleted at stop.
#pragma once

#include <cstdint>

#include "share/drive/drive_lock.h"

class GTDPublic;
class GTDPlayer;
class GTDProduct;
class GTDPhoto;
class GTDMedia;
class GTDLand;

// Creates GTDPublic, then (unless the engine mode is 2) GTDPlayer, GTDProduct, GTDPhoto,
// GTDMedia and GTDLand. Returns 1; does nothing when they are open already.
int GTD_Open_Shared(uint32_t nEngineMode);
// Deletes them in their order of creation. Callers stop every looper first.
void GTD_Close_Shared();

GTDPublic* GTD_Public();
GTDPlayer* GTD_Player();
GTDProduct* GTD_Product();
GTDPhoto* GTD_Photo();
GTDLand* GTD_Land();

// Holds the media store for one call sequence (a find or insert and the calls that use
// the current table); the store is never swapped while one is held.
class GTD_Media_Lock {
public:
    GTD_Media_Lock();
    ~GTD_Media_Lock();
    GTD_Media_Lock(const GTD_Media_Lock&) = delete;
    GTD_Media_Lock& operator=(const GTD_Media_Lock&) = delete;
    GTDMedia* Media() const;  // null when the engine runs without shared stores
};

// Replaces the media store with an empty one: removes the video directory's files and both
// media cell files, under the media lock. Returns 1, or 0 without a media store.
int GTD_Reset_Media();
