// Plays a file the way the app's voice player does, on the manual clock, so a fuzz target
// reaches the decoding done while playing, and checks the player's own promises.
#pragma once

#include <chrono>
#include <string>

#include "platform/base/files.h"
#include "platform/dispatch/clock.h"
#include "platform/media/audio/audio_player.h"

// Sound longer than this is opened but not played through: the clock's ticks would cost more
// than the input is worth.
inline void Fuzz_Play_Audio(const std::string& path, const std::string& bytes,
                            double maxSeconds = 2.0) {
    if (!pf::writeFileAtomic(path, bytes)) __builtin_trap();
    std::string error;
    auto player = pf::AudioPlayer::withContentsOfFile(path, &error);
    if (!player) {
        if (error.empty()) __builtin_trap();
        return;
    }
    if (!(player->duration() > 0)) __builtin_trap();
    if (player->duration() > maxSeconds) return;
    pf::ManualClock clock;
    if (!player->play()) __builtin_trap();
    clock.advance(pf::fromSeconds(player->duration() + 0.1));
    if (player->isPlaying()) __builtin_trap();
}
