// The engine clock: every "now" and every timed wait of the engine goes
// through it. Real time by default; tests run it faster with a scale factor
// so that a 30-second heartbeat passes in milliseconds.
#pragma once

#include <cstdint>

// Engine time in microseconds / milliseconds / seconds since the Unix epoch.
uint64_t Drive_Now_Us();
uint64_t Drive_Now_Ms();
uint32_t Drive_Now_Sec();

// Engine time runs `factor` times faster than real time from now on (>= 1e-3).
// Time stays continuous across a change.
void Drive_Clock_Set_Scale(double factor);
double Drive_Clock_Scale();
// Moves engine time forward at once (tests: day changes, ages).
void Drive_Clock_Advance_Ms(uint64_t ms);

// Real microseconds that a wait of `ms` engine milliseconds lasts.
uint64_t Drive_Clock_Real_Us(uint64_t ms);

// Sleeps `ms` engine milliseconds.
void Drive_Sleep(uint32_t ms);
