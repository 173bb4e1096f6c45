// The engine's exported entry.
#pragma once

#define ORVEL_EXPORT __attribute__((visibility("default")))

// instance: not used on this platform. reserved: the host's OrvelHostOptions
// (null: a real window, defaults). commandLine: the settings file, or "".
extern "C" ORVEL_EXPORT int ExeMain(void* instance, void* reserved, const char* commandLine);
