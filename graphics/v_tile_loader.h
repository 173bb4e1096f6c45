// LoadCreateVTileSet reads "VTSET.dat"; LoadFPVectorSets loads both vector
// sets of a data set for the first-person display.
#pragma once

#include "graphics/v_frame.h"
#include "graphics/v_tile.h"

namespace orvel {

// Reads "<folder>\<file>"; null (after "ERROR (LoadCreateVTileSet): Failed")
// on any failure, null silently when the file cannot be opened. The set
// belongs to the caller.
CVTileSet* LoadCreateVTileSet(const char* folder, const char* file);

// "VFSET.dat" and "VTSET.dat" of DATA<n>; 1 only when both loaded (else
// both outputs are null and nothing is kept).
int LoadFPVectorSets(CVTileSet** tileSet, CVFrameSet** frameSet, int dataSet);

}  // namespace orvel
