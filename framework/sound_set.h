// Sound sets: the sounds of a data set keyed by 16-bit sound id, read from
// "SSET.dat", with aliases (several ids naming one sound). A set is a
// CVPIList of CWaveSound pointers filled with the ring rule from slot 0; the
// set owns its sounds, each once however many ids name it.
#pragma once

#include <cstdint>

namespace orvel {

class CVPIList;
class CWaveSound;

// Reads "%s\\%s" (folder, file): null when the file cannot be opened, when
// it has no "SS:" line, or on any error (the set read so far is deleted, so
// one missing .wav file leaves no sounds at all).
CVPIList* LoadCreateSoundSet(const char* folder, const char* fileName);
// "SSET.dat" of "DATA%d".
CVPIList* LoadDataSoundSet(int n);
// Loads "%s\\%d.wav" (folder, id) and adds it under the id with the ring
// rule; a sound the ring overwrites is destroyed unless an alias still
// names it. 1 or 0.
int LoadSoundIntoSet(CVPIList* set, std::uint16_t id, const char* folder);
// A loaded sound with its output open, or null.
CWaveSound* LoadCreateSound(const char* path);
// Destroys every sound once (aliases emptied), then the set.
void DeleteSoundSet(CVPIList* set);
// Empties every slot naming the id's sound and destroys it. 0 without a
// set, for id 0 or when the id is absent.
int DeleteSoundByID(CVPIList* set, std::uint16_t id);
// 1 for id 0 (nothing played); 0 without a set or sound; else PlaySound.
int PlaySoundByID(CVPIList* set, std::uint16_t id, int mode);
// 1 for a null sound; else PlaySound.
int PlaySoundObj(CWaveSound* sound, int mode);
// Null for id 0, no set or no sound.
CWaveSound* GetSoundByID(CVPIList* set, std::uint16_t id);

}  // namespace orvel
