#include "client/foundation/TDXBuildSettings.h"

TDXBuildSettings& TDXBuildSettings::shared() {
    static TDXBuildSettings s;
    return s;
}

void TDXBuildSettings::reset() {
    shared() = TDXBuildSettings();
}

TDXFoundationHooks& TDXFoundationHooks::shared() {
    static TDXFoundationHooks h;
    return h;
}
