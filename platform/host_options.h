// What the host program tells the engine about how to run. The host passes a
// pointer to this record as the reserved argument of ExeMain; a null pointer
// means a real window with default settings. Plain C so the host can fill it.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrvelHostOptions {
  int headless;                /* 1: no window, virtual time */
  const char* keysFile;        /* scripted input, or null */
  const char* transcriptFile;  /* lines of the text displays, or null */
  const char* soundLogFile;    /* wave-output events, or null */
  int hasSeed;                 /* 1: seed the random generator with seed */
  unsigned int seed;
  int hasLocalTime;            /* 1: the clock reads the time below */
  int hour, minute, second, millisecond;
  const char* startDir;        /* where the host was started: relative
                                  dump: and snap: files go there; or null */
  unsigned long long timeLimitMs; /* headless: a run whose virtual clock
                                     passes this ends at once with exit
                                     code 3 (a hang); 0 = no limit */
} OrvelHostOptions;

#ifdef __cplusplus
}
#endif
